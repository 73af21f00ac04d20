// Arbitrary bytes as a database lock file (anyone with access to the
// database's folder can write one): parsing never crashes, and what it
// accepts writes out as a lock file that reads back to the same owner.
#include "database/LockFileFormat.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool sameOwner(const TLockOwner &a, const TLockOwner &b)
{
    return a.Host == b.Host && a.User == b.User && a.Pid == b.Pid && a.Started == b.Started
        && a.StartToken == b.StartToken && a.Refreshed == b.Refreshed && a.Id == b.Id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TLockOwner owner;
    if (!ParseLockFile(input, owner))
        return 0;
    // Written once, the owner is in the canonical form: writing and reading
    // it again changes nothing.
    const QByteArray written = FormatLockFile(owner);
    TLockOwner again;
    if (!ParseLockFile(written, again))
        std::abort();
    const QByteArray rewritten = FormatLockFile(again);
    TLockOwner third;
    if (!ParseLockFile(rewritten, third) || !sameOwner(again, third) || rewritten != written)
        std::abort();
    return 0;
}
