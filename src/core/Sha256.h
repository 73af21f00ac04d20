#pragma once
// SHA-256 through OpenSSL's EVP interface, for the caches that recognise a
// file by its bytes and for the fingerprints of records.

#include <QByteArray>
#include <QByteArrayView>

// The 32-byte digest; empty when the library fails.
QByteArray Sha256(QByteArrayView bytes);
