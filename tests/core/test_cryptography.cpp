// Encrypted record files: marker, key, chaining, the tail rule and the
// pass-through of plain files, checked against the openssl command.
#include "database/Cryptography.h"

#include <openssl/evp.h>

#include <QProcess>
#include <QTest>

namespace {

// Produces deterministic test bytes. The i >> 8 term varies the 256-byte cycle of (i * 131 + 7),
// so long inputs do not repeat every 256 bytes.
QByteArray pattern(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) ^ (i >> 8));
    return bytes;
}

QByteArray encrypt(const QByteArray &plain)
{
    QByteArray out;
    CryptStream(plain, out, kCryptEncrypt);
    return out;
}

QByteArray decrypt(const QByteArray &bytes)
{
    QByteArray out;
    CryptStream(bytes, out, kCryptDecrypt);
    return out;
}

QByteArray marker()
{
    return QByteArray(reinterpret_cast<const char *>(kCryptMarker.data()), kCryptMarker.size());
}

// Only the first 16 key bytes are taken, the size of a two-key triple cipher key as used with
// openssl's -des-ede modes below.
QByteArray keyHex()
{
    return QByteArray(reinterpret_cast<const char *>(Cryptography::Key().data()), 16).toHex();
}

// Runs "openssl enc" over the input; the test fails when the command does.
QByteArray opensslEnc(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), QStringList{QStringLiteral("enc")} + args);
    if (!process.waitForStarted())
        qFatal("openssl cannot be started");
    process.write(input);
    // Closing the write channel tells openssl the input has ended; otherwise it would wait for
    // more and waitForFinished would time out.
    process.closeWriteChannel();
    process.waitForFinished();
    if (process.exitCode() != 0)
        qFatal("openssl failed: %s", process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// Encrypts exactly one 8-byte block in ECB mode without padding, which gives the raw block cipher
// output the tests use as keystream.
QByteArray opensslEcbBlock(const QByteArray &block)
{
    return opensslEnc({"-des-ede-ecb", "-nopad", "-K", QString::fromLatin1(keyHex())}, block);
}

} // namespace

class TestCryptography : public QObject {
    Q_OBJECT
private slots:
    void cipherSelfTestVector()
    {
        // The cipher's published three-key vector: the library does what we rely on.
        const unsigned char key[24] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                       0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10,
                                       0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67};
        const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xE7};
        unsigned char out[16] = {};
        int n = 0;
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        QVERIFY(EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, key, nullptr) == 1);
        // With padding off, the update call returns exactly the one 8-byte block, which n is
        // checked against.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        QVERIFY(EVP_EncryptUpdate(ctx, out, &n, plain, 8) == 1);
        EVP_CIPHER_CTX_free(ctx);
        QCOMPARE(n, 8);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 8).toHex(' ').toUpper(), QByteArray("DE 0B 7C 06 AE 5E 0E D5"));
    }

    void keyIsMd5OfUtf16PassPhrase()
    {
        QCOMPARE(keyHex(), QByteArray("04a774809e85e054f4a04f1c669b8277"));
        const QByteArray iv(reinterpret_cast<const char *>(Cryptography::IV().data()), 8);
        // The IV must equal the block encryption of eight zero bytes under the key, computed
        // independently by openssl.
        QCOMPARE(iv, opensslEcbBlock(QByteArray(8, '\0')));
    }

    // Even an empty text gets the marker, so an encrypted empty file is just the marker, and
    // decrypting it gives nothing.
    void emptyStream()
    {
        QCOMPARE(encrypt({}), marker());
        QCOMPARE(decrypt(marker()), QByteArray());
    }

    // The sizes straddle multiples of the 8-byte block and of 8192, so whole blocks, a trailing
    // partial block and large inputs are all exercised.
    void roundTripAndLength_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {1, 5, 7, 8, 9, 15, 16, 17, 100, 8190, 8191, 8192, 8193, 16384, 16389})
            QTest::addRow("%d", n) << n;
    }
    void roundTripAndLength()
    {
        QFETCH(int, n);
        const QByteArray plain = pattern(n);
        const QByteArray cipher = encrypt(plain);
        // There is no padding: the cipher text is the marker followed by exactly n bytes. For
        // example, n = 13 gives 23 bytes.
        QCOMPARE(cipher.size(), 10 + n);
        QVERIFY(cipher.startsWith(marker()));
        QVERIFY(cipher.mid(10) != plain);
        QCOMPARE(decrypt(cipher), plain);
        QCOMPARE(encrypt(plain), cipher); // fixed key and IV: same text, same file
    }

    // With fewer than 8 bytes there is no whole block, so the tail rule uses the IV itself. Each
    // plain byte is XORed with the encryption of the IV.
    void shortTextIsXoredWithEncryptedIV()
    {
        const QByteArray plain("ABCDE");
        const QByteArray ivBytes(reinterpret_cast<const char *>(Cryptography::IV().data()), 8);
        const QByteArray keystream = opensslEcbBlock(ivBytes);
        QByteArray expected(5, '\0');
        for (int i = 0; i < 5; ++i)
            expected[i] = static_cast<char>(plain[i] ^ keystream[i]);
        QCOMPARE(encrypt(plain).mid(10), expected);
    }

    void matchesOpensslCbc_data()
    {
        QTest::addColumn<int>("n");
        for (int n : {8, 13, 8190, 8192, 8193, 65539})
            QTest::addRow("%d", n) << n;
    }
    void matchesOpensslCbc()
    {
        QFETCH(int, n);
        const QByteArray plain = pattern(n);
        const QByteArray cipher = encrypt(plain).mid(10);
        // whole is n rounded down to a multiple of 8. For example, 13 gives 8, and 8193 gives
        // 8192.
        const int whole = n - n % 8;
        const QByteArray ivHex = QByteArray(reinterpret_cast<const char *>(Cryptography::IV().data()), 8).toHex();
        const QByteArray reference = opensslEnc(
            {"-des-ede-cbc", "-nopad", "-K", QString::fromLatin1(keyHex()), "-iv", QString::fromLatin1(ivHex)},
            plain.left(whole));
        QCOMPARE(cipher.left(whole), reference);
        // The tail: plain XOR the encryption of the last cipher block.
        if (n % 8) {
            // The keystream for the tail is the encryption of the last whole cipher block. For n =
            // 13, the block at 0..7 is encrypted, and bytes 8..12 are the plain bytes XOR its
            // first five bytes.
            const QByteArray keystream = opensslEcbBlock(cipher.mid(whole - 8, 8));
            for (int i = 0; i < n % 8; ++i)
                QCOMPARE(cipher[whole + i], static_cast<char>(plain[whole + i] ^ keystream[i]));
        }
    }

    // Inputs shorter than the 10-byte marker decrypt to nothing. Ten or more bytes that do not
    // start with the exact marker are returned unchanged.
    void plainContentPassesThrough_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("9 bytes") << QByteArray("123456789") << QByteArray();
        QTest::newRow("marker cut short") << marker().left(9) << QByteArray();
        QTest::newRow("10 bytes") << QByteArray("1234567890") << QByteArray("1234567890");
        QTest::newRow("text") << QByteArray("KAV-DB-Version1\r\n") << QByteArray("KAV-DB-Version1\r\n");
        QTest::newRow("marker with one byte wrong") << QByteArray(marker()).replace(3, 1, "\x67") + "abc"
                                                    << QByteArray(marker()).replace(3, 1, "\x67") + "abc";
    }
    void plainContentPassesThrough()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(decrypt(bytes), expected);
    }

    // Damage is not detected: a flipped bit still decrypts to 1000 bytes of different text. A file
    // cut by three bytes decrypts to three bytes fewer.
    void damagedCipherKeepsLength()
    {
        QByteArray cipher = encrypt(pattern(1000));
        cipher[500] = static_cast<char>(cipher[500] ^ 0x40);
        const QByteArray plain = decrypt(cipher);
        QCOMPARE(plain.size(), 1000);
        QVERIFY(plain != pattern(1000));
        cipher.chop(3);
        QCOMPARE(decrypt(cipher).size(), 997);
    }

    void destinationIsReplaced()
    {
        QByteArray out("old content");
        CryptStream(QByteArray("1234"), out, kCryptDecrypt);
        QCOMPARE(out, QByteArray());
        out = "old content";
        // Passing 7 as the mode shows that anything but the encrypt mode takes the decrypt path,
        // so the short input yields an empty destination.
        CryptStream(QByteArray("abc"), out, 7); // any mode other than 1 decrypts
        QCOMPARE(out, QByteArray());
    }

    // Re-encrypting from the first changed byte gives the bytes of a whole
    // encryption; the earlier text's tail (not CBC) must not be kept.
    void updateMatchesWholeEncryption_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QByteArray>("text");
        const QByteArray base = QByteArray("0123456789abcdef").repeated(4); // 64 bytes, whole blocks
        QTest::newRow("append to whole blocks") << base << base + "new entry\r\n";
        QTest::newRow("append after a tail") << base + "abc" << base + "abcdefghijk";
        QTest::newRow("tail grows to a whole block") << base + "abc" << base + "abcdefgh";
        QTest::newRow("change in the middle") << base << QByteArray(base).replace(37, 3, "XYZ");
        QTest::newRow("delete in the middle") << base << QByteArray(base).remove(20, 11);
        QTest::newRow("change in the first block") << base << QByteArray(base).replace(0, 1, "!");
        QTest::newRow("cut to a tail") << base + "abcdefgh" << base.left(13);
        QTest::newRow("emptied") << base << QByteArray();
        QTest::newRow("from nothing") << QByteArray() << base + "x";
        QTest::newRow("unchanged") << base + "abc" << base + "abc";
    }
    void updateMatchesWholeEncryption()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, text);
        // Counts the leading bytes both texts share. For example, base+"abc" against
        // base+"abcdefghijk" gives 67, and that offset is handed to CryptStreamUpdate as where the
        // texts first differ.
        qsizetype agreeing = 0;
        while (agreeing < earlier.size() && agreeing < text.size() && earlier[agreeing] == text[agreeing])
            ++agreeing;
        QByteArray whole;
        CryptStream(text, whole, kCryptEncrypt);
        QByteArray cipher;
        CryptStream(earlier, cipher, kCryptEncrypt);
        // The cipher of the earlier text is updated in place, and the result must equal a fresh
        // encryption of the new text byte for byte.
        QVERIFY(CryptStreamUpdate(text, cipher, agreeing));
        QCOMPARE(cipher, whole);
    }

    // What the destination holds when it is no cipher text of the earlier
    // text at all: it is encrypted whole, whatever it was told.
    void updateOfNoCipherTextEncryptsWhole_data()
    {
        QTest::addColumn<QByteArray>("destination");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("0123456789abcdef0123456789abcdef");
        QTest::newRow("marker only") << QByteArray(reinterpret_cast<const char *>(kCryptMarker.data()), 10);
    }
    void updateOfNoCipherTextEncryptsWhole()
    {
        QFETCH(QByteArray, destination);
        const QByteArray text("0123456789abcdef0123456789abcdefXYZ");
        QByteArray whole;
        CryptStream(text, whole, kCryptEncrypt);
        // 30 claims a shared prefix with an earlier text, but since the destination holds no
        // cipher text the claim must be ignored.
        QVERIFY(CryptStreamUpdate(text, destination, 30));
        QCOMPARE(destination, whole);
    }
};

QTEST_GUILESS_MAIN(TestCryptography)
#include "test_cryptography.moc"
