/*
 * Each fingerprint clears the editable fields of a firing copy, writes it back as process data,
 * joins the lines as UTF-8 with CR LF and hashes the result with SHA-256. Stored records are
 * decrypted and parsed first. Furnace files the import would skip give an empty result.
 */
#include "RecordFingerprint.h"

#include "Cryptography.h"
#include "processdata/FurnaceText.h"
#include "core/LineList.h"
#include "core/Sha256.h"
#include "processdata/ProcessData.h"

QByteArray FiringFingerprint(const TKAV &firing)
{
    TKAV unedited = firing;
    // Only these four fields are cleared. Every other field, measured points included, enters the
    // hash.
    unedited.str60job_number.clear();
    unedited.str60job_name.clear();
    unedited.str60job_comment.clear();
    unedited.Comments.clear();
    QStringList lines;
    WriteProcessData(lines, unedited);
    QByteArray text;
    for (const QString &line : lines) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return Sha256(text);
}

QByteArray StoredRecordFingerprint(QByteArrayView storedBytes)
{
    QByteArray plain;
    CryptStream(storedBytes, plain, kCryptDecrypt);
    TKAV firing;
    ReadProcessData(TLineList::FromBytes(plain), firing);
    return FiringFingerprint(firing);
}

QByteArray FurnaceFileFingerprint(QByteArray fileBytes)
{
    const TLineViews lines(std::move(fileBytes));
    if (ImportSkipReason(lines))
        return {};
    TKAV firing;
    ReadProcessData(lines, firing);
    return FiringFingerprint(firing);
}
