#pragma once
// Whole-file reads and crash-safe whole-file writes: the one reader and the
// one writer of the record database, the import, the database lock and the
// command-line companion.
//
// Reads take only regular files: a symbolic link, a folder, a FIFO or a device
// is refused without being opened for blocking reads, and a file larger than
// kMaxFileSize is refused before a byte of it is read, so a hostile or mistaken
// path can neither hang the program nor exhaust its memory.
//
// A write goes to a temporary file "<target>.XXXXXX" (six random characters)
// in the target's folder. Every step is checked: each write, the file sync,
// the close, the rename over the target and the sync of the folder that makes
// the rename itself durable. Until the rename the old file stays as it was and
// the temporary file is removed again on failure; a process killed during a
// write leaves a temporary file of that shape behind. A target that is no
// regular file (a link, a folder, a FIFO, a device) is never written, and the
// rename replaces a name, never the target of a link.

#include <QByteArray>
#include <QString>

namespace FileStore {

// 256 MB: a 36,000-point firing takes about 0.7 MB, so only damaged or
// mistaken files reach it.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

enum class TReadStatus {
    Ok,
    Unreadable,     // missing, no permission, an I/O error
    NotRegularFile, // a symbolic link, a folder, a FIFO, a device, a socket
    TooLarge,       // more than kMaxFileSize bytes
};

// Reads the whole regular file; on any status but Ok bytes are empty and
// *reason (when given) holds the system's words for the failure.
TReadStatus ReadFile(const QString &path, QByteArray &bytes, QString *reason = nullptr);
// ReadFile() == Ok.
bool ReadWholeFile(const QString &path, QByteArray &bytes);
// The numbered message for a failed read of the file shown as shownPath:
// the size message for TooLarge, (2014) otherwise.
QString ReadErrorText(TReadStatus status, const QString &shownPath);

struct TWriteReport {
    // True once the new file has replaced the target, also when the folder
    // sync after it failed (the write then still counts as failed).
    bool Replaced = false;
    QString Reason; // the failed step and the system's words, on failure
};

// False when any step fails; the target is then unchanged unless
// report->Replaced says the rename happened before the failure.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, TWriteReport *report = nullptr);

// Test seam for cut-off writes, not a user option: the write number `skip`
// from now (0 = the next one) stops after `bytes` bytes as if the program had
// died there and reports failure; the writes before it complete normally.
// The cut applies once. CancelCutWrite() removes a pending cut.
void CutWrite(int skip, qint64 bytes);
void CancelCutWrite();
// True once the pending cut has happened (tests check that it was reached).
bool CutWriteHappened();

} // namespace FileStore
