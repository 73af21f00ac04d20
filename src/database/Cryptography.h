#pragma once
// Record and index files can be stored encrypted. An encrypted file is a
// 10-byte marker followed by the two-key Triple DES cipher text of the plain
// bytes, exactly as long as they are: whole 8-byte blocks in CBC mode, a last
// 1 to 7 bytes XORed with the encrypted final chaining value. Key and IV are
// fixed, so every installation reads every other's files.
//
// Decrypting recognises the marker and passes any other content through
// unchanged; this is what lets a database hold plain and encrypted files side
// by side. There is no integrity check: damaged cipher text decrypts to wrong
// bytes of the same length.

#include <QByteArray>
#include <QByteArrayView>
#include <array>

enum : unsigned char {
    kCryptDecrypt = 0, // any value other than kCryptEncrypt decrypts
    kCryptEncrypt = 1,
};

// The bytes every encrypted file starts with.
inline constexpr std::array<unsigned char, 10> kCryptMarker = {
    0x01, 0x23, 0x45, 0x56, 0x67, 0x78, 0x89, 0x10, 0xAB, 0xFF};

// Replaces destination by the encrypted (mode == kCryptEncrypt) or decrypted
// form of the whole source. Decrypting fewer than 10 bytes yields nothing;
// decrypting content without the marker copies it unchanged. Source and
// destination must not share memory. A failure of the cipher library ends
// the operation silently with what was written so far.
void CryptStream(QByteArrayView source, QByteArray &destination, unsigned char mode);

// Decrypts the beginning of a longer encrypted file: source is the marker and
// the first cipher bytes. CBC lets every whole 8-byte block be decrypted from
// the block before it, so destination receives the plain bytes of the whole
// blocks, exactly as decrypting the complete file gives them there; the bytes
// of a last partial block are left out (only at the file's real end are they
// decrypted differently). Source without the marker yields nothing.
// With goOn, destination holds what an earlier call gave for a shorter prefix
// of the same file: those blocks are kept and only the blocks after them
// decrypted.
void DecryptPrefix(QByteArrayView source, QByteArray &destination, bool goOn = false);

// Brings destination, the encrypted form of an earlier text whose first
// `agreeing` bytes equal source's, to the encrypted form of source, as
// CryptStream(source, destination, kCryptEncrypt) would: only the blocks from
// the one holding the first differing byte on (and the short tail) are
// encrypted again. A destination without the marker is encrypted whole.
// False when the cipher library failed (destination then holds the marker only).
bool CryptStreamUpdate(QByteArrayView source, QByteArray &destination, qsizetype agreeing);

// True when the bytes start with the marker.
bool IsEncrypted(QByteArrayView bytes);

namespace Cryptography {
// The 16-byte two-key Triple DES key (K1 K2; K3 = K1) and the IV derived from
// the built-in pass phrase.
const std::array<unsigned char, 16> &Key();
const std::array<unsigned char, 8> &IV();
} // namespace Cryptography
