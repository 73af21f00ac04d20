// Decrypting arbitrary file content: never crashes, keeps the length rules,
// and encrypting the result gives the file back when it carried the marker.
#include "database/Cryptography.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QByteArray plain;
    CryptStream(input, plain, kCryptDecrypt);
    if (size < kCryptMarker.size()) {
        if (!plain.isEmpty())
            std::abort();
        return 0;
    }
    if (!IsEncrypted(input)) {
        if (plain != input)
            std::abort();
        return 0;
    }
    if (plain.size() != qsizetype(size - kCryptMarker.size()))
        std::abort();
    QByteArray again;
    CryptStream(plain, again, kCryptEncrypt);
    if (again != input)
        std::abort();
    return 0;
}
