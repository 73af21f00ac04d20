#pragma once
// The content of a database lock file: who holds the lock and when the
// holder last said it is still at work. UTF-8 text, one "key=value" per line
// after a first line that names the format; lines end with LF:
//
//   Kavisto database lock
//   host=labor-pc
//   user=anna
//   pid=4711
//   started=2026-12-13T08:15:02.250Z
//   process=<boot id>:<start tick>
//   refreshed=2026-12-13T09:41:00.125Z
//   id=9f0c2a41d3b87e55
//
// host, user, pid: the holding process. started: when that process started
// (UTC). process: the start token of ProcessIdentity.h (may be empty), which
// tells the holder from a later process with the same id on the same host.
// refreshed: when the holder last rewrote the file (UTC, the holder's clock);
// a lock from another host that has not been refreshed for a while is taken
// to be abandoned. id: random, different for every acquisition, so that a
// holder recognises its own file. Unknown keys are ignored, so later fields
// do not break older readers.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct TLockOwner {
    QString Host;
    QString User;
    qint64 Pid = 0;
    QDateTime Started;
    QString StartToken;
    QDateTime Refreshed;
    QString Id;
};

QByteArray FormatLockFile(const TLockOwner &owner);
// False when the bytes are no lock file of this format (wrong first line, no
// host, no pid or no valid refresh time).
bool ParseLockFile(const QByteArray &bytes, TLockOwner &owner);
