#pragma once
// Who a process is, in terms another process can check later: the host it
// runs on, the user, its process id and a token of its start. A process id
// alone is not enough, since ids are reused: the start token (boot id and
// start tick on Linux, creation time on Windows) tells a living process from
// a newer one that got the same id.

#include <QDateTime>
#include <QString>

struct TProcessIdentity {
    QString Host;
    QString User;
    qint64 Pid = 0;
    QDateTime Started;  // UTC; invalid when the system does not tell
    QString StartToken; // empty when the system does not tell
};

// This process.
const TProcessIdentity &CurrentProcess();

enum class TProcessState { Running, Gone, Unknown };

// Whether process pid on this host is still the one that had startToken. An
// empty token checks only that some process has the id.
TProcessState LocalProcessState(qint64 pid, const QString &startToken);

// Host names compare without regard to case.
bool SameHost(const QString &a, const QString &b);
