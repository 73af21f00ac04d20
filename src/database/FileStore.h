#pragma once
// Whole-file reads and crash-safe whole-file writes for the record database.
// A write goes to a temporary file in the target's folder and replaces the
// target by renaming only when every byte is on disk, so a write that is cut
// off (crash, power loss, full disk) leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace FileStore {

// False when the file cannot be opened or read; bytes are then empty.
bool ReadWholeFile(const QString &path, QByteArray &bytes);
// False when any step fails; the target is then unchanged.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

// Test seam for cut-off writes, not a user option: the write number `skip`
// from now (0 = the next one) stops after `bytes` bytes as if the program had
// died there and reports failure; the writes before it complete normally.
// The cut applies once. CancelCutWrite() removes a pending cut.
void CutWrite(int skip, qint64 bytes);
void CancelCutWrite();
// True once the pending cut has happened (tests check that it was reached).
bool CutWriteHappened();

} // namespace FileStore
