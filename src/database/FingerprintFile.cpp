/*
 * Writes and reads the fingerprint cache file. FormatFingerprintFile emits the header lines, one
 * line per entry sorted by name, and a closing line with the checksum of everything before it.
 * ParseFingerprintFile checks that checksum, then the header, then every entry line, before it
 * accepts any entry.
 */
#include "FingerprintFile.h"

#include "core/Sha256.h"

#include <QList>
#include <QStringList>

namespace {

// Changes whenever an entry's meaning changes, so older files are made anew.
const QByteArray kFormat = QByteArrayLiteral("kavisto-fingerprints 1");
const QByteArray kEnd = QByteArrayLiteral("end");
// This is the raw SHA-256 size in bytes; its hexadecimal form has 64 characters.
constexpr qsizetype kShaSize = 32;

bool IsHexDigest(const QByteArray &text)
{
    if (text.size() != 2 * kShaSize)
        return false;
    // Only lowercase digits are accepted, which is what toHex writes.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

bool IsStorableFileName(const QString &file)
{
    // Tab and line breaks separate the file's fields and lines, so a name holding one would break
    // its line.
    return !file.isEmpty() && !file.contains(QLatin1Char('\t')) && !file.contains(QLatin1Char('\n'))
        && !file.contains(QLatin1Char('\r'));
}

QByteArray FormatFingerprintFile(const QString &indexPath, const TFingerprintEntries &entries)
{
    QByteArray bytes = kFormat + '\n' + indexPath.toUtf8() + '\n';
    // Sorted, so the same entries always give the same file.
    QStringList files = entries.keys();
    files.sort();
    for (const QString &file : files) {
        const TFingerprintEntry &entry = entries[file];
        // Entries with bad names or digests of the wrong length are left out, and the write still
        // goes ahead.
        if (!IsStorableFileName(file) || entry.StoredSha.size() != kShaSize || entry.Fingerprint.size() != kShaSize)
            continue;
        bytes += file.toUtf8() + '\t' + entry.StoredSha.toHex() + '\t' + entry.Fingerprint.toHex() + '\n';
    }
    // The checksum covers every byte up to and including the newline before "end", which is
    // exactly what the parser hashes as first(endAt + 1).
    bytes += kEnd + '\t' + Sha256(bytes).toHex() + '\n';
    return bytes;
}

bool ParseFingerprintFile(const QByteArray &bytes, const QString &indexPath, TFingerprintEntries &entries)
{
    entries.clear();
    const qsizetype endAt = bytes.lastIndexOf('\n' + kEnd + '\t');
    if (endAt < 0 || !bytes.endsWith('\n'))
        return false;
    // The checksum starts at endAt + 5, past the newline, "end" and the tab, and chopped(1) drops
    // the final newline, leaving the 64 digits.
    const QByteArray checksum = bytes.mid(endAt + 2 + kEnd.size()).chopped(1);
    if (!IsHexDigest(checksum) || QByteArray::fromHex(checksum) != Sha256(QByteArrayView(bytes).first(endAt + 1)))
        return false;
    // first(endAt) stops before the newline that precedes "end", so the split gives no empty
    // trailing line.
    const QList<QByteArray> lines = bytes.first(endAt).split('\n');
    if (lines.size() < 2 || lines[0] != kFormat || lines[1] != indexPath.toUtf8())
        return false;
    TFingerprintEntries read;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3 || !IsHexDigest(fields[1]) || !IsHexDigest(fields[2]))
            return false;
        const QString file = QString::fromUtf8(fields[0]);
        // The round-trip comparison refuses names whose bytes are not valid UTF-8, because they
        // decode to a different string; a duplicate name is refused too.
        if (!IsStorableFileName(file) || file.toUtf8() != fields[0] || read.contains(file))
            return false;
        read.insert(file, TFingerprintEntry{QByteArray::fromHex(fields[1]), QByteArray::fromHex(fields[2])});
    }
    // Entries are assigned only on full success, so every failure above leaves them empty.
    entries = std::move(read);
    return true;
}
