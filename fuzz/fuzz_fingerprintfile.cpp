// Fingerprint cache files from the user's cache folder, possibly damaged or
// written by another version: reading never crashes, and a file that reads
// writes back to a file that reads to the same entries.
#include "database/FingerprintFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The index path is the second line when there is one.
    const QString indexPath = QString::fromUtf8(bytes.split('\n').value(1));
    TFingerprintEntries entries;
    if (!ParseFingerprintFile(bytes, indexPath, entries)) {
        if (!entries.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = FormatFingerprintFile(indexPath, entries);
    TFingerprintEntries again;
    if (!ParseFingerprintFile(written, indexPath, again))
        std::abort();
    if (again.size() != entries.size())
        std::abort();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const auto found = again.constFind(it.key());
        if (found == again.cend() || found->StoredSha != it->StoredSha || found->Fingerprint != it->Fingerprint)
            std::abort();
    }
    return 0;
}
