// Rebuilding a database's index from its record files: after the index was
// deleted, cut at many points or replaced by garbage, every readable record
// is back; entries the old index still names keep their order and source
// names, the others follow by the firing's date and time, then file name;
// files that are no records are listed and stay; the old index is kept as
// ".bak" without ever overwriting an earlier backup. And the record files an
// intact index does not name: listed, and added only on request.
#include "RepairFixture.h"
#include "TestSupport.h"
#include "core/DataTypes.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "database/IndexRebuild.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

using TestSupport::TFixtureRecord;

namespace {

// In index order. Their firings, earliest first: Kilo, Delta and Hotel (the
// same minute: file name decides), Alpha, Bravo; Echo names no date.
const std::vector<TFixtureRecord> kRecords = {
    {"Kilo", "20260301_080000", "k.dat"},  {"Alpha", "20260305_080000", "a.dat"},
    {"Hotel", "20260302_080000", "h.dat"}, {"Delta", "20260302_080000", "d.dat"},
    {"Echo", "", "e.dat"},                 {"Bravo", "20260310_120000", "b.dat"},
};
const QStringList kDateOrder = {"Kilo", "Delta", "Hotel", "Alpha", "Bravo", "Echo"};

QString entry(const QString &file, const QString &org = {})
{
    return file + QLatin1Char('|') + org;
}

// The index expected when the entries `kept` (file, source) survive: they
// first, then every other record by date.
QStringList expectedAfter(const QStringList &kept)
{
    QStringList entries = kept;
    QStringList keptFiles;
    for (const QString &line : kept)
        keptFiles << line.section(QLatin1Char('|'), 0, 0);
    for (const QString &file : kDateOrder)
        if (!keptFiles.contains(file))
            entries << entry(file);
    return entries;
}

} // namespace

class TestIndexRebuild : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString Index() const { return FDir->filePath(QStringLiteral("Lab.dat")); }
    QString Folder() const { return FDir->filePath(QStringLiteral("Lab")); }
    QString Backup() const { return Index() + QStringLiteral(".bak"); }

    TRebuildResult Rebuild()
    {
        TDatabaseLock lock(Index());
        if (lock.TryLock() != TDatabaseLock::TResult::Acquired)
            return {};
        return RebuildIndex(Index(), lock);
    }

    // Every record of the rebuilt database reads back as the record its
    // file was made from.
    void VerifyRecordsRead()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(Index(), TKAVDataBase::TOpenMode::Read));
        for (int i = 0; i < db.Count(); ++i) {
            bool ok = false;
            const TLineList lines = db.GetRecord(i, &ok);
            QVERIFY(ok);
            TKAV kav;
            ReadProcessData(lines, kav);
            QCOMPARE(kav.str60job_name, db.RecordFile(i));
        }
    }

    QByteArray PlainIndex()
    {
        QByteArray plain;
        CryptStream(TestSupport::ReadFile(Index()), plain, kCryptDecrypt);
        return plain;
    }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        QVERIFY(TestSupport::MakeRepairDatabase(Index(), kRecords, false));
    }
    void cleanup() { FDir.reset(); }

    void deletedIndex()
    {
        QVERIFY(QFile::remove(Index()));
        const TRebuildResult result = Rebuild();
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QCOMPARE(result.Kept, 0);
        QCOMPARE(result.Recovered, 6);
        QVERIFY(result.Unreadable.empty());
        QCOMPARE(TestSupport::IndexEntries(Index()), expectedAfter({}));
        VerifyRecordsRead();
        // There was no old index to keep.
        QVERIFY(result.Backup.isEmpty());
        QVERIFY(!QFileInfo::exists(Backup()));
    }

    // Cut after line `line` of the index (0-based; -1 cuts inside the first
    // line) and `more` bytes into the next one (-1: between its CR and LF).
    void cutIndex_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("more");
        QTest::newRow("inside the magic") << -1 << 5;
        QTest::newRow("after the header") << 2 << 0;
        QTest::newRow("inside the first file name") << 2 << 2;
        QTest::newRow("after a file name") << 3 << 0;
        QTest::newRow("inside a source name") << 4 << 2;
        QTest::newRow("between CR and LF") << 6 << -1;
        QTest::newRow("after two entries") << 6 << 0;
        QTest::newRow("inside the last source name") << 13 << 3;
        QTest::newRow("after the last entry but its line break") << 14 << -2;
    }
    void cutIndex()
    {
        QFETCH(int, line);
        QFETCH(int, more);
        const QByteArray whole = TestSupport::ReadFile(Index());
        qsizetype cut = 0;
        for (int l = 0; l <= line; ++l)
            cut = whole.indexOf("\r\n", cut) + 2;
        cut += more;
        const QByteArray old = whole.first(cut);
        TestSupport::WriteFile(Index(), old);

        // Lines complete before the cut count; a cut line does not. A CR
        // without its LF still ends its line.
        const int complete = more == -2 ? line : line + 1;
        QStringList kept;
        for (int i = 0; i < int(kRecords.size()); ++i) {
            const int fileLine = 3 + 2 * i;
            if (fileLine >= complete)
                break;
            kept << entry(kRecords[size_t(i)].File, fileLine + 1 < complete ? kRecords[size_t(i)].OrgName : QString());
        }
        const TRebuildResult result = Rebuild();
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QCOMPARE(result.Kept, int(kept.size()));
        QCOMPARE(result.Recovered, 6 - int(kept.size()));
        QCOMPARE(TestSupport::IndexEntries(Index()), expectedAfter(kept));
        VerifyRecordsRead();
        QCOMPARE(TestSupport::ReadFile(Backup()), old);
    }

    void garbageIndex_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<QStringList>("kept");
        QByteArray random(4096, Qt::Uninitialized);
        QRandomGenerator generator(17);
        for (char &c : random)
            c = char(generator.bounded(256));
        QTest::newRow("random bytes") << random << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("a furnace file")
            << TestSupport::ReadFile(TestSupport::DataPath("processdata/press.dat")) << QStringList{};
        // Garbage that reads as the older format: only names of existing
        // files count, and they come without source names.
        QTest::newRow("reads as the older format")
            << QByteArray("C:\\Lab\\x.dat\r\nC:\\Lab\\x\r\nZulu\r\nBravo\r\nAlpha\r\nBravo\r\n")
            << QStringList{entry("Bravo"), entry("Alpha")};
    }
    void garbageIndex()
    {
        QFETCH(QByteArray, garbage);
        QFETCH(QStringList, kept);
        TestSupport::WriteFile(Index(), garbage);
        const TRebuildResult result = Rebuild();
        QVERIFY2(result.Ok, qPrintable(result.Error));
        QCOMPARE(result.Kept, int(kept.size()));
        QCOMPARE(TestSupport::IndexEntries(Index()), expectedAfter(kept));
        VerifyRecordsRead();
        QCOMPARE(TestSupport::ReadFile(Backup()), garbage);
        // Plain records, an index that was no index: a plain index.
        QVERIFY(!IsEncrypted(TestSupport::ReadFile(Index())));
    }

    // Names of missing files and names given twice go; the rest stays.
    void entriesNamingMissingFiles()
    {
        QVERIFY(QFile::remove(Folder() + "/Hotel"));
        TestSupport::WriteFile(Index(), PlainIndex() + "Kilo\r\nagain.dat\r\n");
        const TRebuildResult result = Rebuild();
        QVERIFY(result.Ok);
        QCOMPARE(result.Kept, 5);
        QCOMPARE(result.Dropped, 2);
        QCOMPARE(result.Recovered, 0);
        QCOMPARE(TestSupport::IndexEntries(Index()),
                 (QStringList{entry("Kilo", "k.dat"), entry("Alpha", "a.dat"), entry("Delta", "d.dat"),
                              entry("Echo", "e.dat"), entry("Bravo", "b.dat")}));
    }

    void encryptedDatabaseStaysEncrypted()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(TestSupport::MakeRepairDatabase(Index(), kRecords, true));
        const QByteArray whole = TestSupport::ReadFile(Index());
        const QByteArray old = whole.first(whole.size() / 2 + 3);
        TestSupport::WriteFile(Index(), old);
        const TRebuildResult result = Rebuild();
        QVERIFY(result.Ok);
        QCOMPARE(result.Kept + result.Recovered, 6);
        QVERIFY(IsEncrypted(TestSupport::ReadFile(Index())));
        QCOMPARE(TestSupport::ReadFile(Backup()), old);
        VerifyRecordsRead();
        // Without any index the records' form decides.
        QVERIFY(QFile::remove(Index()));
        QVERIFY(Rebuild().Ok);
        QVERIFY(IsEncrypted(TestSupport::ReadFile(Index())));
        QCOMPARE(TestSupport::IndexEntries(Index()), expectedAfter({}));
    }

    void fileThatIsNoRecordIsListedAndLeft()
    {
        const QByteArray junk("not a record\r\n");
        TestSupport::WriteFile(Folder() + "/Junk", junk);
        TestSupport::WriteFile(Folder() + "/Short", TestSupport::ReadFile(Folder() + "/Kilo").first(40));
        QVERIFY(QFile::remove(Index()));
        const TRebuildResult result = Rebuild();
        QVERIFY(result.Ok);
        QCOMPARE(result.Recovered, 6);
        QCOMPARE(int(result.Unreadable.size()), 2);
        QCOMPARE(result.Unreadable[0].File, QStringLiteral("Junk"));
        QCOMPARE(result.Unreadable[1].File, QStringLiteral("Short"));
        QVERIFY(result.Unreadable[0].Error.startsWith(QStringLiteral("(2014)")));
        QCOMPARE(TestSupport::ReadFile(Folder() + "/Junk"), junk);
        QCOMPARE(TestSupport::IndexEntries(Index()), expectedAfter({}));
    }

    void intactIndexIsNotWritten()
    {
        const QByteArray before = TestSupport::ReadFile(Index());
        const TRebuildResult result = Rebuild();
        QVERIFY(result.Ok);
        QVERIFY(!result.Written);
        QCOMPARE(result.Kept, 6);
        QCOMPARE(TestSupport::ReadFile(Index()), before);
        QVERIFY(!QFileInfo::exists(Backup()));
    }

    // An earlier backup is never overwritten: the same bytes stay, other
    // bytes move to the first free numbered name.
    void earlierBackups()
    {
        const QByteArray whole = TestSupport::ReadFile(Index());
        TestSupport::WriteFile(Index(), whole.first(whole.size() - 9));
        const QByteArray first = TestSupport::ReadFile(Index());
        QVERIFY(Rebuild().Ok);
        QCOMPARE(TestSupport::ReadFile(Backup()), first);

        // The same cut again: the backup holds these bytes already.
        TestSupport::WriteFile(Index(), first);
        TRebuildResult result = Rebuild();
        QVERIFY(result.Ok);
        QVERIFY(result.EarlierBackup.isEmpty());
        QVERIFY(!QFileInfo::exists(Backup() + "-2"));

        // Another damage: the earlier backup moves aside.
        const QByteArray second = whole.first(whole.size() / 2);
        TestSupport::WriteFile(Index(), second);
        TestSupport::WriteFile(Backup() + "-2", "taken");
        result = Rebuild();
        QVERIFY(result.Ok);
        QCOMPARE(result.EarlierBackup, Backup() + "-3");
        QCOMPARE(TestSupport::ReadFile(Backup()), second);
        QCOMPARE(TestSupport::ReadFile(Backup() + "-2"), QByteArray("taken"));
        QCOMPARE(TestSupport::ReadFile(Backup() + "-3"), first);
    }

    void refusedWithoutTheLock()
    {
        QVERIFY(QFile::remove(Index()));
        TDatabaseLock notTaken(Index());
        QVERIFY(!RebuildIndex(Index(), notTaken).Ok);
        QVERIFY(!AddOrphans(Index(), notTaken).Ok);
        QVERIFY(!QFileInfo::exists(Index()));
    }

    // An index without its record folder (copied alone, a share not
    // mounted) is left as it is.
    void missingRecordFolder()
    {
        const QByteArray before = TestSupport::ReadFile(Index());
        QVERIFY(QDir(Folder()).removeRecursively());
        const TRebuildResult result = Rebuild();
        QVERIFY(!result.Ok);
        QVERIFY(result.Error.startsWith(QStringLiteral("(2014)")));
        QCOMPARE(TestSupport::ReadFile(Index()), before);
        QVERIFY(!QFileInfo::exists(Backup()));
    }

    // A record file whose index entry was never written (an import killed
    // in between) or whose removal failed (a delete).
    void orphans()
    {
        const QByteArray before = TestSupport::ReadFile(Index());
        TestSupport::WriteFile(Folder() + "/Papa", TestSupport::FiringRecord("20250101_090000", "Papa").ToBytes());
        TestSupport::WriteFile(Folder() + "/Oscar", TestSupport::FiringRecord("20250101_090000", "Oscar").ToBytes());
        TestSupport::WriteFile(Folder() + "/Junk", "not a record\r\n");
        // What a killed writer leaves is no orphan.
        TestSupport::WriteFile(Folder() + "/Oscar.a1B2c3", "half");

        const TOrphanList list = FindOrphans(Index());
        QVERIFY(list.Ok);
        QCOMPARE(int(list.Files.size()), 3);
        QCOMPARE(list.Files[0].File, QStringLiteral("Oscar"));
        QCOMPARE(list.Files[1].File, QStringLiteral("Papa"));
        QCOMPARE(list.Files[2].File, QStringLiteral("Junk"));
        QVERIFY(list.Files[0].Readable && list.Files[1].Readable && !list.Files[2].Readable);
        QCOMPARE(list.Files[0].Fired, QDateTime(QDate(2025, 1, 1), QTime(9, 0), QTimeZone::utc()));
        QCOMPARE(TestSupport::ReadFile(Index()), before);

        TDatabaseLock lock(Index());
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        const TRebuildResult result = AddOrphans(Index(), lock);
        QVERIFY(result.Ok);
        QCOMPARE(result.Recovered, 2);
        QCOMPARE(int(result.Unreadable.size()), 1);
        QStringList expected;
        for (const TFixtureRecord &record : kRecords)
            expected << entry(record.File, record.OrgName);
        expected << entry("Oscar") << entry("Papa");
        QCOMPARE(TestSupport::IndexEntries(Index()), expected);
        QCOMPARE(TestSupport::ReadFile(Backup()), before);
        QVERIFY(QFileInfo::exists(Folder() + "/Junk"));
        // Nothing left to add.
        const TOrphanList after = FindOrphans(Index());
        QCOMPARE(int(after.Files.size()), 1);
    }

    // Records longer than the part of them that is read for their date.
    void largeRecords_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }
    void largeRecords()
    {
        QFETCH(bool, encrypt);
        TLineList record = TestSupport::FiringRecord("20240229_235959", "Large");
        for (int i = 0; i < 4000; ++i)
            record.Add(QStringLiteral("%1;900;0;0;0").arg(1000 + i));
        QByteArray bytes = record.ToBytes();
        QByteArray noRecord = QByteArray(30000, 'x');
        if (encrypt) {
            QByteArray encrypted;
            CryptStream(bytes, encrypted, kCryptEncrypt);
            bytes = encrypted;
            CryptStream(noRecord, encrypted, kCryptEncrypt);
            noRecord = encrypted;
        }
        QVERIFY(bytes.size() > 3 * 8192);
        TestSupport::WriteFile(Folder() + "/Large", bytes);
        TestSupport::WriteFile(Folder() + "/Noise", noRecord);
        const TOrphanList list = FindOrphans(Index());
        QCOMPARE(int(list.Files.size()), 2);
        QCOMPARE(list.Files[0].File, QStringLiteral("Large"));
        QVERIFY(list.Files[0].Readable);
        QCOMPARE(list.Files[0].Encrypted, encrypt);
        QCOMPARE(list.Files[0].Fired, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), QTimeZone::utc()));
        QCOMPARE(list.Files[1].File, QStringLiteral("Noise"));
        QVERIFY(!list.Files[1].Readable);
    }

    // Adding orphans changes nothing else, not even entries of missing files;
    // an index that is no index is left to the rebuild.
    void addingOrphansKeepsTheIndex()
    {
        QVERIFY(QFile::remove(Folder() + "/Echo"));
        TestSupport::WriteFile(Folder() + "/Oscar", TestSupport::FiringRecord("20250101_090000", "Oscar").ToBytes());
        TDatabaseLock lock(Index());
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        QVERIFY(AddOrphans(Index(), lock).Ok);
        const QStringList entries = TestSupport::IndexEntries(Index());
        QCOMPARE(entries.size(), 7);
        QCOMPARE(entries[4], entry("Echo", "e.dat"));
        QCOMPARE(entries[6], entry("Oscar"));

        TestSupport::WriteFile(Index(), "garbage\x01\x02");
        const TRebuildResult refused = AddOrphans(Index(), lock);
        QVERIFY(!refused.Ok);
        QVERIFY(refused.Error.startsWith(QStringLiteral("(2014)")));
        QCOMPARE(TestSupport::ReadFile(Index()), QByteArray("garbage\x01\x02"));
    }

    void soundIndex()
    {
        TDatabaseScan scan;
        QVERIFY(ScanDatabase(Index(), scan));
        QVERIFY(IndexIsSound(scan));
        const QByteArray whole = TestSupport::ReadFile(Index());
        TestSupport::WriteFile(Index(), whole.first(whole.size() - 3));
        QVERIFY(ScanDatabase(Index(), scan));
        QVERIFY(scan.IndexCut);
        QVERIFY(!IndexIsSound(scan));
        TestSupport::WriteFile(Index(), whole);
        QVERIFY(QFile::remove(Folder() + "/Alpha"));
        QVERIFY(ScanDatabase(Index(), scan));
        QVERIFY(!IndexIsSound(scan));
    }
};

QTEST_GUILESS_MAIN(TestIndexRebuild)
#include "test_indexrebuild.moc"
