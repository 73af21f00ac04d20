/*
 * Computes SHA-256 in one EVP_Digest call and returns an empty array when that call fails.
 */
#include "Sha256.h"

#include <openssl/evp.h>

QByteArray Sha256(QByteArrayView bytes)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), static_cast<size_t>(bytes.size()), reinterpret_cast<unsigned char *>(digest.data()),
                   &size, EVP_sha256(), nullptr)
        != 1)
        return {};
    // Trims the buffer of maximum digest size down to the 32 bytes written.
    digest.resize(size);
    return digest;
}
