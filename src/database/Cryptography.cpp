#include "Cryptography.h"

#include <openssl/evp.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The built-in pass phrase; its UTF-16LE code units are hashed into the key.
constexpr char16_t kPassPhrase[] = u"%)+#/\u00A7?(tkrw=)#382|)7@5^(";
constexpr int kBlock = 8;

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

std::array<unsigned char, 16> deriveKey()
{
    std::array<unsigned char, 16> key{};
    QByteArray units;
    for (const char16_t *p = kPassPhrase; *p; ++p) {
        units.append(static_cast<char>(*p & 0xFF));
        units.append(static_cast<char>(*p >> 8));
    }
    unsigned int length = 0;
    EVP_Digest(units.constData(), static_cast<size_t>(units.size()), key.data(), &length, EVP_md5(), nullptr);
    return key;
}

// Triple DES of whole blocks with the two-key variant, without padding.
// iv == nullptr selects ECB. Returns false when the library fails.
bool tripleDes(const unsigned char *iv, bool encrypt, const unsigned char *in, int length, unsigned char *out)
{
    if (length == 0)
        return true;
    // One context per kind and thread keeps its key schedule; each call only
    // sets the chaining value afresh. Many small reads (record headers) would
    // otherwise spend much of their time scheduling the same key.
    thread_local CipherCtx contexts[2][2];
    CipherCtx &ctx = contexts[iv ? 1 : 0][encrypt ? 1 : 0];
    if (!ctx) {
        CipherCtx fresh(EVP_CIPHER_CTX_new());
        const EVP_CIPHER *cipher = iv ? EVP_des_ede_cbc() : EVP_des_ede_ecb();
        if (!fresh || EVP_CipherInit_ex(fresh.get(), cipher, nullptr, Cryptography::Key().data(), nullptr, encrypt ? 1 : 0) != 1)
            return false;
        EVP_CIPHER_CTX_set_padding(fresh.get(), 0);
        ctx = std::move(fresh);
    }
    if (EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, nullptr, iv, encrypt ? 1 : 0) != 1)
        return false;
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, in, length) != 1 || written != length)
        return false;
    int tail = 0;
    return EVP_CipherFinal_ex(ctx.get(), out + written, &tail) == 1 && tail == 0;
}

std::array<unsigned char, 8> deriveIV()
{
    std::array<unsigned char, 8> iv{};
    const std::array<unsigned char, 8> zero{};
    tripleDes(nullptr, true, zero.data(), kBlock, iv.data());
    return iv;
}

// Transforms n bytes: whole blocks in CBC mode, then the last n mod 8 bytes
// XORed with the encryption of the final chaining value. Both directions use
// the same keystream for the tail, taken from the cipher text. A text taken
// up in the middle passes the cipher block before it as startChain (none: the
// IV, as at the start of a file).
bool transform(bool encrypt, const unsigned char *in, qsizetype n, unsigned char *out,
               const unsigned char *startChain = nullptr)
{
    const qsizetype whole = n - n % kBlock;
    // One EVP call handles any length up to INT_MAX; split larger inputs on
    // block edges and carry the chaining value across.
    unsigned char chain[kBlock];
    std::memcpy(chain, startChain ? startChain : Cryptography::IV().data(), kBlock);
    constexpr qsizetype kMaxStep = (qsizetype(1) << 30);
    for (qsizetype done = 0; done < whole;) {
        const int step = static_cast<int>(std::min(whole - done, kMaxStep));
        if (!tripleDes(chain, encrypt, in + done, step, out + done))
            return false;
        // The next chaining value is the last cipher block of this step.
        std::memcpy(chain, (encrypt ? out : in) + done + step - kBlock, kBlock);
        done += step;
    }
    const int rest = static_cast<int>(n - whole);
    if (rest > 0) {
        unsigned char keystream[kBlock];
        if (!tripleDes(nullptr, true, chain, kBlock, keystream))
            return false;
        for (int i = 0; i < rest; ++i)
            out[whole + i] = static_cast<unsigned char>(in[whole + i] ^ keystream[i]);
    }
    return true;
}

} // namespace

namespace Cryptography {

const std::array<unsigned char, 16> &Key()
{
    static const std::array<unsigned char, 16> key = deriveKey();
    return key;
}

const std::array<unsigned char, 8> &IV()
{
    static const std::array<unsigned char, 8> iv = deriveIV();
    return iv;
}

} // namespace Cryptography

bool IsEncrypted(QByteArrayView bytes)
{
    return bytes.size() >= qsizetype(kCryptMarker.size())
        && std::memcmp(bytes.data(), kCryptMarker.data(), kCryptMarker.size()) == 0;
}

void CryptStream(QByteArrayView source, QByteArray &destination, unsigned char mode)
{
    // The destination's buffer is reused (resize keeps its capacity), so
    // repeated calls do not fault in fresh pages for every file.
    const auto markerSize = static_cast<qsizetype>(kCryptMarker.size());
    const auto *in = reinterpret_cast<const unsigned char *>(source.data());
    if (mode == kCryptEncrypt) {
        destination.resize(markerSize + source.size());
        auto *out = reinterpret_cast<unsigned char *>(destination.data());
        std::memcpy(out, kCryptMarker.data(), kCryptMarker.size());
        if (!transform(true, in, source.size(), out + markerSize))
            destination.resize(markerSize);
        return;
    }
    if (source.size() < markerSize || !IsEncrypted(source)) {
        // Fewer bytes than the marker read as nothing; other content is plain.
        destination = source.size() < markerSize ? QByteArray() : source.toByteArray();
        return;
    }
    const qsizetype n = source.size() - markerSize;
    destination.resize(n);
    if (!transform(false, in + markerSize, n, reinterpret_cast<unsigned char *>(destination.data())))
        destination.clear();
}

void DecryptPrefix(QByteArrayView source, QByteArray &destination, bool goOn)
{
    if (!IsEncrypted(source)) {
        destination.clear();
        return;
    }
    const auto markerSize = static_cast<qsizetype>(kCryptMarker.size());
    const auto *in = reinterpret_cast<const unsigned char *>(source.data()) + markerSize;
    const qsizetype cipher = source.size() - markerSize;
    const qsizetype whole = cipher - cipher % kBlock;
    // Blocks decrypted by an earlier call on a shorter prefix stay; the
    // chain goes on from the cipher block before the first new one.
    qsizetype done = goOn ? destination.size() : 0;
    if (done % kBlock != 0 || done > whole)
        done = 0;
    destination.resize(whole);
    auto *out = reinterpret_cast<unsigned char *>(destination.data());
    if (!transform(false, in + done, whole - done, out + done, done > 0 ? in + done - kBlock : nullptr))
        destination.clear();
}

bool CryptStreamUpdate(QByteArrayView source, QByteArray &destination, qsizetype agreeing)
{
    const auto markerSize = static_cast<qsizetype>(kCryptMarker.size());
    const bool holdsCipher = destination.size() >= markerSize && IsEncrypted(destination);
    agreeing = holdsCipher ? std::clamp<qsizetype>(agreeing, 0, std::min(source.size(), destination.size() - markerSize)) : 0;
    // Every whole block before the one holding the first differing byte is
    // a whole block of the earlier text too, so its cipher text stands, and
    // the last of them is the chaining value for the rest.
    const qsizetype start = agreeing - agreeing % kBlock;
    destination.resize(markerSize + source.size());
    auto *out = reinterpret_cast<unsigned char *>(destination.data());
    std::memcpy(out, kCryptMarker.data(), kCryptMarker.size());
    unsigned char chain[kBlock];
    std::memcpy(chain, start == 0 ? Cryptography::IV().data() : out + markerSize + start - kBlock, kBlock);
    const auto *in = reinterpret_cast<const unsigned char *>(source.data());
    if (transform(true, in + start, source.size() - start, out + markerSize + start, chain))
        return true;
    destination.resize(markerSize);
    return false;
}
