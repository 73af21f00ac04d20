/*
 * Keeps the index's plain and encrypted bytes between writes. Plain cuts the image back to the
 * first record marked changed and encodes only the records from there on. It moves the whole image
 * between Windows-1252 and UTF-8 when that is needed, and on its first call after Seed it finds
 * how much of the stored cipher text still matches. Encrypted then has CryptStreamUpdate redo the
 * cipher from FCipherAgrees on. FRecordStart, FForeignBefore and FCipherAgrees must describe
 * FPlain again after every truncation.
 */
#include "IndexImage.h"

#include "Cryptography.h"
#include "core/LineList.h"

#include <algorithm>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The rule TLineList::EffectiveEncoding applies to the first line: a text
// that begins with the characters of a byte-order mark is written as UTF-8.
bool startsLikeByteOrderMark(const QString &line)
{
    return line.startsWith(u"\u00EF\u00BB\u00BF") || line.startsWith(u"\u00FF\u00FE") || line.startsWith(u"\u00FE\u00FF");
}

} // namespace

void TIndexImage::Reset()
{
    FValid = false;
    FHeader.clear();
    FPlain.clear();
    FRecordStart.clear();
    // A single zero means no records, and no foreign lines before record 0.
    FForeignBefore.assign(1, 0);
    // INT_MAX means that no record is marked changed.
    FChangedFrom = INT_MAX;
    FCipher.clear();
    FCipherAgrees = 0;
    FSeedPlain.clear();
    FSeedStored.clear();
}

void TIndexImage::Seed(QByteArray plainAsRead, QByteArray storedAsRead)
{
    Reset();
    // A plain stored index has no cipher blocks to reuse, so nothing is seeded.
    if (!IsEncrypted(storedAsRead))
        return; // only cipher text is worth keeping
    FSeedPlain = std::move(plainAsRead);
    FSeedStored = std::move(storedAsRead);
}

bool TIndexImage::AppendLine(const QString &line, bool &foreign)
{
    if (FUtf8) {
        FPlain += line.toUtf8();
        // In UTF-8 every line can be written; foreign only records that the line is outside
        // Windows-1252, so Plain can tell whether the image may go back to Windows-1252.
        foreign = foreign || !TextCodec::IsWindows1252(line);
    } else if (!TextCodec::EncodeWindows1252(line, FPlain)) {
        return false;
    }
    FPlain += "\r\n";
    return true;
}

void TIndexImage::Rebuild(const QStringList &header, bool utf8)
{
    FUtf8 = utf8;
    FHeader = header;
    FPlain.clear();
    FRecordStart.clear();
    FForeignBefore.assign(1, 0);
    // Header bytes may change, so no cipher byte is assumed to match any more.
    FCipherAgrees = 0;
    if (FUtf8)
        FPlain += kUtf8Bom;
    // A header that forces UTF-8 keeps the image in UTF-8 even when no record needs it.
    FHeaderForcesUtf8 = !header.isEmpty() && startsLikeByteOrderMark(header.first());
    for (const QString &line : header) {
        bool foreign = false;
        if (!AppendLine(line, foreign) || foreign)
            FHeaderForcesUtf8 = true;
    }
    FValid = true;
}

bool TIndexImage::AppendRecords(const QStringList &files, const QStringList &orgNames, int first)
{
    const int n = static_cast<int>(files.size());
    FRecordStart.reserve(static_cast<size_t>(n));
    FForeignBefore.reserve(static_cast<size_t>(n) + 1);
    for (int i = first; i < n; ++i) {
        // The offset is taken before the record's lines, so truncating to FRecordStart[i] removes
        // record i and every record after it.
        FRecordStart.push_back(FPlain.size());
        bool foreign = false;
        if (!AppendLine(files[i], foreign) || !AppendLine(orgNames.value(i), foreign))
            return false;
        // This keeps a running count: FForeignBefore[i + 1] is FForeignBefore[i] plus one when
        // record i has a foreign line.
        FForeignBefore.push_back(FForeignBefore.back() + (foreign ? 1 : 0));
    }
    return true;
}

const QByteArray &TIndexImage::Plain(const QStringList &header, const QStringList &files, const QStringList &orgNames)
{
    const int n = static_cast<int>(files.size());
    // For example, with 100 records built, MarkChanged(40) and lists that now hold 38 records,
    // first is min(40, 38, 100) = 38. The image is cut at FRecordStart[38], which removes the two
    // deleted records.
    int first = std::min({FChangedFrom, n, static_cast<int>(FRecordStart.size())});
    if (!FValid || header != FHeader) {
        // A changed header rebuilds the whole image; UTF-8 is kept only when the old image was
        // valid and in UTF-8.
        Rebuild(header, FUtf8 && FValid);
        first = 0;
    }
    // One pass in the image's encoding; a change of encoding moves every
    // byte, so the image is then built again in the other one.
    for (int pass = 0; pass < 3; ++pass) {
        // When first equals the number of records built, nothing is cut and the new records are
        // simply appended.
        const qsizetype cut = first < static_cast<int>(FRecordStart.size()) ? FRecordStart[static_cast<size_t>(first)] : FPlain.size();
        FPlain.truncate(cut);
        FRecordStart.resize(static_cast<size_t>(first));
        FForeignBefore.resize(static_cast<size_t>(first) + 1);
        // Cipher bytes past the cut no longer describe what will be written.
        FCipherAgrees = std::min(FCipherAgrees, cut);
        const bool fits = AppendRecords(files, orgNames, first);
        // For example, a record that fails in Windows-1252 sets needsUtf8, and the image is
        // rebuilt in UTF-8. On the second pass the encodings agree and the loop stops. A UTF-8
        // image with no foreign line goes back to Windows-1252.
        const bool needsUtf8 = !fits || FHeaderForcesUtf8 || FForeignBefore.back() > 0;
        if (needsUtf8 == FUtf8)
            break;
        Rebuild(header, needsUtf8);
        first = 0;
    }
    // The seed serves only the first Plain after Seed and is cleared here.
    if (!FSeedStored.isEmpty()) {
        // The file as read encrypts the bytes it shares with the new image.
        const qsizetype common = std::min(FPlain.size(), FSeedPlain.size());
        const auto differs = std::mismatch(FPlain.cbegin(), FPlain.cbegin() + common, FSeedPlain.cbegin());
        // For example, if the new image and the image as read agree on their first 500 bytes, the
        // stored cipher text is kept and counted as matching those 500 bytes.
        FCipherAgrees = differs.first - FPlain.cbegin();
        FCipher = std::move(FSeedStored);
        FSeedPlain.clear();
        FSeedStored.clear();
    }
    return FPlain;
}

const QByteArray &TIndexImage::Encrypted()
{
    // After a failure FCipherAgrees is 0, so the next call encrypts from the start.
    if (!CryptStreamUpdate(FPlain, FCipher, FCipherAgrees)) {
        FCipherAgrees = 0;
        return FCipher;
    }
    FCipherAgrees = FPlain.size();
    return FCipher;
}
