// The database's header read: only the beginning of a record file is read
// and decrypted, yet the header read from it must equal the header of the
// whole record, for plain and encrypted files in every text encoding and
// wherever the first prefix happens to end (inside the byte-order mark, a
// character, a line or the cipher's blocks).
#include "TestSupport.h"
#include "core/DataTypes.h"
#include "core/ResourceStrings.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "processdata/ProcessHeaderExtent.h"
#include "search/SearchRun.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TTextEncoding)

namespace {

// A canonical record with non-ASCII texts everywhere the header reaches.
TLineList canonicalRecord(TTextEncoding encoding, int remarks, int points)
{
    TKAV kav;
    kav.str60user_name = QStringLiteral("Müller €");
    kav.str60material_name = QStringLiteral("Zirkon ä");
    kav.str60program_name = QStringLiteral("Glanz 𝄞");
    kav.str60date_time = QStringLiteral("20100315_143000");
    kav.strDeviceType = QStringLiteral("Ofen é");
    kav.str60serial_number = QStringLiteral("SN-4711");
    kav.str60job_number = QStringLiteral("A-17");
    kav.str60job_name = QStringLiteral("Krone ß");
    kav.str60job_comment = QStringLiteral("eilig ü");
    for (int i = 0; i < remarks; ++i)
        kav.Comments.append(QStringLiteral("Bemerkung %1 – ÄÖÜ €").arg(i));
    for (int t = 0; t < points; ++t)
        kav.BurnDataPoints.Add(TBurnDataPoint{t, 400 + t, t % 100, 0, 0});
    TLineList lines;
    lines.Encoding = encoding;
    WriteProcessData(lines, kav);
    return lines;
}

// The header texts and remarks as one comparable list.
QStringList headerOf(const TKAV &kav)
{
    QStringList texts;
#define KAVISTO_COLLECT(name) texts << kav.name;
    KAVISTO_HEADER_TEXTS(KAVISTO_COLLECT)
#undef KAVISTO_COLLECT
    return texts + QStringList{QStringLiteral("--")} + kav.Comments;
}

QStringList fullHeader(TKAVDataBase &db, int i)
{
    TKAV kav;
    ReadProcessHeader(db.GetRecord(i), kav);
    return headerOf(kav);
}

} // namespace

class TestRecordHeader : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;

    QString indexPath(const QString &name) const { return FTemp.path() + '/' + name + ".dat"; }

    // A database holding the one record, stored in its encoding.
    void storeRecord(TKAVDataBase &db, const QString &name, const TLineList &record, bool encrypted)
    {
        QVERIFY(db.OpenDB(indexPath(name), TKAVDataBase::TOpenMode::Create));
        db.SetUseEncryption(encrypted);
        QCOMPARE(db.Add(record, "source.txt"), 0);
    }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FTemp.isValid());
    }

    void equalsFullRead_data()
    {
        QTest::addColumn<TTextEncoding>("encoding");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<int>("remarks");
        const std::pair<const char *, TTextEncoding> encodings[] = {
            {"ansi", TTextEncoding::Ansi}, {"utf8", TTextEncoding::Utf8},
            {"utf16le", TTextEncoding::Utf16LE}, {"utf16be", TTextEncoding::Utf16BE}};
        for (const auto &[name, encoding] : encodings)
            for (bool encrypted : {false, true})
                for (int remarks : {0, 3, 60}) {
                    const QByteArray tag = QByteArray(name) + (encrypted ? " encrypted" : " plain") + " remarks "
                        + QByteArray::number(remarks);
                    QTest::newRow(tag.constData()) << encoding << encrypted << remarks;
                }
    }

    // Every first prefix from one byte up to past the header: the header
    // comes out the same, the lines are the first lines of the record, and
    // the cursor stays where it was.
    void equalsFullRead()
    {
        QFETCH(TTextEncoding, encoding);
        QFETCH(bool, encrypted);
        QFETCH(int, remarks);
        TKAVDataBase db;
        const TLineList record = canonicalRecord(encoding, remarks, 400);
        storeRecord(db, QStringLiteral("eq%1%2%3").arg(int(encoding)).arg(encrypted).arg(remarks), record, encrypted);
        const QStringList expected = fullHeader(db, 0);
        const TLineList full = db.GetRecord(0);
        db.GetRecord(-1); // cursor to -1
        const qsizetype bytes = QFileInfo(db.RecordFolder() + '/' + db.RecordFile(0)).size();
        QVERIFY(bytes > 4000);
        for (qsizetype first = 1; first < 3000; first += (first < 80 ? 1 : 37)) {
            bool ok = false;
            const TLineList lines = db.GetRecordHeader(0, ProcessHeaderComplete, &ok, nullptr, first);
            QVERIFY(ok);
            QCOMPARE(lines.Encoding, full.Encoding);
            QVERIFY2(lines.Count() < full.Count(), "the whole record was read for a header");
            QCOMPARE(lines.Lines, full.Lines.mid(0, lines.Count()));
            TKAV kav;
            ReadProcessHeader(lines, kav);
            QCOMPARE(headerOf(kav), expected);
            QCOMPARE(db.ActualRecord(), -1);
        }
    }

    void headerReachingTheEnd_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<TTextEncoding>("encoding");
        QTest::addColumn<bool>("encrypted");
        // Remarks that run to the end: only the whole file shows where they end.
        const QStringList remarksToEnd = canonicalRecord(TTextEncoding::Ansi, 40, 0).Lines.mid(0, 13)
            + QStringList{"comment;letzte Bemerkung ohne Zeilenende"};
        // A key no line begins with is searched inside every line of the text.
        QStringList keyAtEnd = canonicalRecord(TTextEncoding::Ansi, 2, 300).Lines;
        keyAtEnd.removeAt(keyAtEnd.indexOf(QRegularExpression("^user_name;.*")));
        keyAtEnd.append("user_name;Spät");
        QStringList keyInsideLater = keyAtEnd;
        keyInsideLater.last() = "x;user_name;Versteckt";
        for (bool encrypted : {false, true}) {
            const QByteArray suffix = encrypted ? " encrypted" : " plain";
            QTest::newRow(("remarks to end" + suffix).constData()) << remarksToEnd << TTextEncoding::Utf8 << encrypted;
            QTest::newRow(("key at end" + suffix).constData()) << keyAtEnd << TTextEncoding::Utf16LE << encrypted;
            QTest::newRow(("key inside later line" + suffix).constData()) << keyInsideLater << TTextEncoding::Ansi << encrypted;
        }
    }

    // When the header blocks reach the end of the file, the file is read
    // whole, its last partial cipher block included.
    void headerReachingTheEnd()
    {
        QFETCH(QStringList, lines);
        QFETCH(TTextEncoding, encoding);
        QFETCH(bool, encrypted);
        TKAVDataBase db;
        storeRecord(db, QStringLiteral("end%1").arg(QTest::currentDataTag()).replace(' ', '_'),
                    TLineList(lines, encoding), encrypted);
        const TLineList full = db.GetRecord(0);
        const QStringList expected = fullHeader(db, 0);
        for (qsizetype first : {1, 7, 64, 1024}) {
            const TLineList read = db.GetRecordHeader(0, ProcessHeaderComplete, nullptr, nullptr, first);
            QCOMPARE(read.Lines, full.Lines);
            TKAV kav;
            ReadProcessHeader(read, kav);
            QCOMPARE(headerOf(kav), expected);
        }
    }

    void decryptPrefix_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("steps"); // prefix lengths of the cipher text, in order
        QTest::newRow("short file, one block") << 20 << QList<int>{-8};
        QTest::newRow("partial blocks left out") << 100 << QList<int>{3, 13, 61};
        QTest::newRow("growing across a chunk edge") << 20000 << QList<int>{256, 384, 8190, 8200, 16385};
        QTest::newRow("shrinking starts afresh") << 600 << QList<int>{512, 64, 500};
        QTest::newRow("a longer file's blocks are not taken") << 600 << QList<int>{-512, -64};
    }

    // Each step gives the whole blocks of the full decryption, also when it
    // goes on from the blocks of the step before.
    void decryptPrefix()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, steps);
        QByteArray plain(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            plain[i] = char(i * 31 + i / 7);
        QByteArray cipher;
        CryptStream(plain, cipher, kCryptEncrypt);
        // A negative step starts afresh on a buffer holding other bytes.
        QByteArray out(1024, 'x');
        for (int step : steps) {
            const bool goOn = step > 0;
            step = std::abs(step);
            DecryptPrefix(QByteArrayView(cipher).first(10 + step), out, goOn);
            QCOMPARE(out, plain.first(step - step % 8));
        }
        DecryptPrefix(plain, out);
        QCOMPARE(out, QByteArray());
    }

    // The search's reader: same header as a full read, and a missing record
    // file is reported by its path.
    void readRecordHeader()
    {
        TKAVDataBase db;
        storeRecord(db, "reader", canonicalRecord(TTextEncoding::Utf8, 5, 3600), true);
        TKAV kav;
        kav.str60user_name = "alt";
        QString error;
        QVERIFY(ReadRecordHeader(db, 0, kav, &error));
        QCOMPARE(headerOf(kav), fullHeader(db, 0));

        const QString file = db.RecordFolder() + '/' + db.RecordFile(0);
        QVERIFY(QFile::remove(file));
        QVERIFY(!ReadRecordHeader(db, 0, kav, &error));
        QVERIFY2(error.contains(db.RecordFile(0)), qPrintable(error));
        QVERIFY(error.startsWith("(2014)"));
        QCOMPARE(headerOf(kav), headerOf(TKAV()));
    }

    // A record file shorter than the encryption marker reads as nothing,
    // as in a full read; a record number out of range gives nothing.
    void tinyFilesAndOutOfRange()
    {
        TKAVDataBase db;
        storeRecord(db, "tiny", TLineList(QStringList{"user_name;X"}), false);
        TestSupport::WriteFile(db.RecordFolder() + '/' + db.RecordFile(0), "user_n");
        bool ok = false;
        QCOMPARE(db.GetRecordHeader(0, ProcessHeaderComplete, &ok).Count(), 0);
        QVERIFY(ok);
        QCOMPARE(db.GetRecordHeader(1, ProcessHeaderComplete, &ok).Count(), 0);
        QVERIFY(ok);
        QCOMPARE(db.GetRecordHeader(-1, ProcessHeaderComplete, &ok).Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecordHeader)
#include "test_recordheader.moc"
