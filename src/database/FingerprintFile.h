#pragma once
// The file of a database's fingerprint cache (FingerprintCache.h), UTF-8:
//   "kavisto-fingerprints 1"
//   the absolute path of the database's index file
//   per record file: name TAB SHA-256 of its stored bytes TAB fingerprint
//     (both as 64 hexadecimal digits)
//   "end" TAB the SHA-256 of every byte before this line
// A file that breaks any of this, or belongs to another index, is refused
// as a whole.

#include <QByteArray>
#include <QHash>
#include <QString>

struct TFingerprintEntry {
    QByteArray StoredSha;   // SHA-256 of the record file as stored
    QByteArray Fingerprint; // RecordFingerprint.h
};
using TFingerprintEntries = QHash<QString, TFingerprintEntry>; // by record file name

// A record file name that can stand in a line of the file.
bool IsStorableFileName(const QString &file);
// The file's bytes; entries sorted by file name, those with names that
// cannot be stored left out.
QByteArray FormatFingerprintFile(const QString &indexPath, const TFingerprintEntries &entries);
// False, with entries empty, unless the bytes are a whole file of indexPath.
bool ParseFingerprintFile(const QByteArray &bytes, const QString &indexPath, TFingerprintEntries &entries);
