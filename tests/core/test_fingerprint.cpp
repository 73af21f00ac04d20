// The fingerprint that recognises a furnace file already in the database:
// the same file always matches the record it became, also after the user
// edited the record's order number, name, notice or remarks, in either text
// encoding and stored plain or encrypted; a different firing never matches.
// The cache of a database's fingerprints is never trusted: an edited or
// copied record file is fingerprinted again, a damaged cache is made anew.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/DataTypes.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "database/FingerprintCache.h"
#include "database/RecordFingerprint.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The four furnace files every database here is made of. MakeDatabase imports them in this order,
// so the tests take record i to hold kFixtures[i], as cacheFollowsTheRecords does with records 1,
// 2 and 3.
const QStringList kFixtures = {"ceramic_one_rise.dat", "ceramic_two_rises.dat", "press.dat", "sintering.dat"};

// Raw bytes of a fixture, untouched, as an import would read them from disk; fingerprints of
// furnace files are taken of these bytes.
QByteArray fixtureBytes(const QString &name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + name));
}

// Imports the furnace file's bytes as the import does; returns the record number.
int importBytes(TKAVDataBase &db, const QByteArray &bytes, const QString &name)
{
    // The record is stored in the canonical form that TestSupport makes of the bytes, not the
    // bytes themselves, so a match later shows that the fingerprint survives that conversion.
    // Every caller treats a negative return as a failed store.
    return db.Add(TestSupport::CanonicalRecord(bytes), name);
}

QByteArray storedBytes(const TKAVDataBase &db, int i)
{
    // Reads record i's file straight from the record folder as it lies on disk, encrypted when the
    // database encrypts; StoredRecordFingerprint has to work on these bytes rather than on what
    // GetRecord returns.
    return TestSupport::ReadFile(db.RecordFolder() + QLatin1Char('/') + db.RecordFile(i));
}

// The furnace file with the first data point's temperature changed by one.
QByteArray withChangedMeasurement(const QByteArray &bytes)
{
    // Splitting on '\n' leaves any '\r' at the line ends, so joining with '\n' gives the file back
    // byte for byte apart from the one changed field.
    QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // The line after the one starting with "prg_seconds" is taken as the first data point and
        // its field 1 as the temperature, so "0;20;..." becomes "0;21;...".
        if (!lines[i].startsWith("prg_seconds"))
            continue;
        QList<QByteArray> fields = lines[i + 1].split(';');
        fields[1] = QByteArray::number(fields[1].trimmed().toInt() + 1);
        lines[i + 1] = fields.join(';');
        return lines.join('\n');
    }
    // Without a "prg_seconds" line the result is empty; differentFiringsDiffer checks for that, so
    // such a fixture cannot pass unnoticed.
    return {};
}

} // namespace

// Every test builds its database in a fresh temporary folder and hands CacheFolder() to the cache,
// except cacheLivesInTheUsersCacheFolder, which checks the default cache location.
class TestFingerprint : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString Index() const { return FDir->filePath(QStringLiteral("Lab.dat")); }
    // Inside the test's own folder, so any cache made here disappears with FDir.
    QString CacheFolder() const { return FDir->filePath(QStringLiteral("cache")); }

    void MakeDatabase(TKAVDataBase &db)
    {
        // QVERIFY in this helper returns only from the helper; a failure is still recorded, but
        // the calling test goes on.
        QVERIFY(db.OpenDB(Index(), TKAVDataBase::TOpenMode::Create));
        for (const QString &name : kFixtures)
            QVERIFY(importBytes(db, fixtureBytes(name), name) >= 0);
    }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        // Test mode points QStandardPaths at a test location, so CacheLocation in
        // cacheLivesInTheUsersCacheFolder is not the user's real cache folder.
        QStandardPaths::setTestModeEnabled(true);
    }
    void init()
    {
        // Every test gets an empty folder, so no index, record or cache survives from the test
        // before.
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }
    void cleanup()
    {
        FDir.reset();
    }

    void furnaceFileMatchesItsRecord_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<bool>("utf8");
        for (const QString &name : kFixtures) {
            QTest::addRow("%s, plain", qPrintable(name)) << name << false << false;
            QTest::addRow("%s, encrypted", qPrintable(name)) << name << true << false;
            // The UTF-8 row is always encrypted as well; the plain rows cover only the file as it
            // is.
            QTest::addRow("%s, UTF-8 file", qPrintable(name)) << name << true << true;
        }
    }
    void furnaceFileMatchesItsRecord()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, encrypt);
        QFETCH(bool, utf8);
        QByteArray bytes = fixtureBytes(fixture);
        if (utf8)
            bytes = QByteArray("\xEF\xBB\xBF") + QString::fromLatin1(bytes).toUtf8();
        // The second argument is the row's encrypt flag; no error sink is given.
        TKAVDataBase db(nullptr, encrypt);
        QVERIFY(db.OpenDB(Index(), TKAVDataBase::TOpenMode::Create));
        const int record = importBytes(db, bytes, fixture);
        QVERIFY(record >= 0);
        const QByteArray fingerprint = FurnaceFileFingerprint(bytes);
        // The fingerprint has a fixed length of 32 bytes whatever the file.
        QCOMPARE(fingerprint.size(), 32);
        // The file's fingerprint and the one read back from the stored record file must agree,
        // although one comes from raw furnace bytes and the other from canonical and perhaps
        // encrypted ones.
        QCOMPARE(StoredRecordFingerprint(storedBytes(db, record)), fingerprint);
        // The same file again gives the same fingerprint.
        QCOMPARE(FurnaceFileFingerprint(fixtureBytes(fixture)), FurnaceFileFingerprint(fixtureBytes(fixture)));

        // The user edits the fields that may be edited: still the same.
        QVERIFY(TestSupport::EditJobFields(db, record));
        // EditJobFields rewrote the record file on disk; the fingerprint is read from the new
        // bytes and must not move.
        QCOMPARE(StoredRecordFingerprint(storedBytes(db, record)), fingerprint);
    }

    void differentFiringsDiffer_data()
    {
        QTest::addColumn<QByteArray>("changed");
        const QByteArray press = fixtureBytes("press.dat");
        // Each row changes exactly one thing in the press firing, or takes another firing
        // altogether; every one must give another fingerprint.
        QTest::newRow("one measured point") << withChangedMeasurement(press);
        QByteArray date = press;
        date.replace("date_time;20260314_101010", "date_time;20260314_101011");
        QTest::newRow("the date") << date;
        QByteArray program = press;
        program.replace("program_name;Press 920", "program_name;Press 921");
        QTest::newRow("the program name") << program;
        QTest::newRow("another firing") << fixtureBytes("sintering.dat");
    }
    void differentFiringsDiffer()
    {
        QFETCH(QByteArray, changed);
        // QByteArray::replace leaves the bytes alone when the text is not found, so this guard
        // makes sure each row really differs from press.dat.
        QVERIFY(!changed.isEmpty() && changed != fixtureBytes("press.dat"));
        QVERIFY(FurnaceFileFingerprint(changed) != FurnaceFileFingerprint(fixtureBytes("press.dat")));
    }

    void skippedFileHasNone()
    {
        // Both kinds of file the import skips, too few lines and a first line without "block", get
        // an empty fingerprint.
        QVERIFY(FurnaceFileFingerprint("block;core\r\nshort\r\n").isEmpty());
        QVERIFY(FurnaceFileFingerprint(fixtureBytes("press.dat").replace("block;core", "Block;core")).isEmpty());
    }

    void cacheLivesInTheUsersCacheFolder()
    {
        // CachePath depends on the index path alone, so it can be asked for before any database is
        // opened.
        const QString path = TFingerprintCache::CachePath(Index());
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
        QVERIFY(!path.startsWith(FDir->path()));
        QVERIFY(path != TFingerprintCache::CachePath(FDir->filePath(QStringLiteral("Other.dat"))));
        TKAVDataBase db;
        MakeDatabase(db);
        // Without a folder argument the cache goes to the default path, and constructing it writes
        // the file there.
        const TFingerprintCache cache(db);
        QCOMPARE(cache.Path(), path);
        QVERIFY(QFileInfo::exists(path));
        // Nothing beside the database but its index, folder and lock.
        QCOMPARE(QDir(FDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"Lab", "Lab.dat"}));
        // The default location lies outside FDir, so the file is removed here by hand.
        QFile::remove(path);
    }

    void cacheFollowsTheRecords()
    {
        TKAVDataBase db;
        MakeDatabase(db);
        {
            const TFingerprintCache cache(db, CacheFolder());
            // Computed counts the records fingerprinted from their files while the cache was made;
            // 4 is every record of the new database.
            QCOMPARE(cache.Computed(), 4);
            QVERIFY(!cache.WasDiscarded());
            for (const QString &name : kFixtures)
                QVERIFY(cache.ContainsFurnaceFile(fixtureBytes(name)));
            QVERIFY(!cache.ContainsFurnaceFile(withChangedMeasurement(fixtureBytes("press.dat"))));
        }
        {
            // Taken from the cache now.
            const TFingerprintCache cache(db, CacheFolder());
            // The second construction takes all four from the cache file and fingerprints none.
            QCOMPARE(cache.Computed(), 0);
            QCOMPARE(cache.Count(), 4);
        }
        // An edit rewrites a record file: fingerprinted again, still found.
        TKAV kav;
        ReadProcessData(db.GetRecord(1), kav);
        kav.str60job_name = QStringLiteral("umbenannt");
        TLineList edited;
        WriteProcessData(edited, kav);
        // Record 1 is rewritten through the database with a new job name, a field that does not
        // change the fingerprint.
        QVERIFY(db.SetRecord(1, edited));
        {
            const TFingerprintCache cache(db, CacheFolder());
            // Only the rewritten record is fingerprinted again, and its firing is still found.
            QCOMPARE(cache.Computed(), 1);
            QVERIFY(cache.ContainsFurnaceFile(fixtureBytes(kFixtures[1])));
        }
        // A record file copied over another: the copy's firing counts, the
        // overwritten one's is gone.
        const QString target = db.RecordFolder() + QLatin1Char('/') + db.RecordFile(3);
        // Record 3's file is overwritten outside the database with the stored bytes of record 2.
        QVERIFY(FileStore::WriteWholeFile(target, storedBytes(db, 2)));
        {
            const TFingerprintCache cache(db, CacheFolder());
            // The cache notices the one changed file and fingerprints it again; record 3's old
            // firing is then gone and record 2's firing is found.
            QCOMPARE(cache.Computed(), 1);
            QVERIFY(!cache.ContainsFurnaceFile(fixtureBytes(kFixtures[3])));
            QVERIFY(cache.ContainsFurnaceFile(fixtureBytes(kFixtures[2])));
        }
    }

    void addRecordAfterAnImport()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(Index(), TKAVDataBase::TOpenMode::Create));
        QVERIFY(importBytes(db, fixtureBytes("press.dat"), "press.dat") >= 0);
        TFingerprintCache cache(db, CacheFolder());
        const QByteArray sintering = fixtureBytes("sintering.dat");
        QVERIFY(!cache.ContainsFurnaceFile(sintering));
        const int record = importBytes(db, sintering, "sintering.dat");
        // AddRecord fingerprints the new record into the open cache, so it is found without making
        // the cache anew.
        QVERIFY(cache.AddRecord(db, record));
        QVERIFY(cache.ContainsFurnaceFile(sintering));
        // db.Count() is one past the last record, and AddRecord refuses it.
        QVERIFY(!cache.AddRecord(db, db.Count()));
        // The next run finds both in the file.
        const TFingerprintCache again(db, CacheFolder());
        // The next cache finds both fingerprints in the file, so AddRecord wrote the file as well.
        QCOMPARE(again.Computed(), 0);
        QVERIFY(again.ContainsFurnaceFile(sintering));
    }

    void damagedCacheIsMadeAnew_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut") << QStringLiteral("cut");
        QTest::newRow("one byte changed") << QStringLiteral("flip");
        QTest::newRow("garbage") << QStringLiteral("garbage");
        QTest::newRow("empty") << QStringLiteral("empty");
        QTest::newRow("of another database") << QStringLiteral("other");
    }
    void damagedCacheIsMadeAnew()
    {
        QFETCH(QString, damage);
        TKAVDataBase db;
        MakeDatabase(db);
        // A cache made and dropped at once, only to write the file and learn its path.
        const QString path = TFingerprintCache(db, CacheFolder()).Path();
        QByteArray bytes = TestSupport::ReadFile(path);
        if (damage == QLatin1String("cut")) {
            // Drops the last third of the file.
            bytes.chop(bytes.size() / 3);
        } else if (damage == QLatin1String("flip")) {
            // The last fingerprint digit of the first entry.
            const qsizetype entryStart = bytes.indexOf('\n', bytes.indexOf('\n') + 1) + 1;
            const qsizetype at = bytes.indexOf('\n', entryStart) - 1;
            // '0' becomes '1' and anything else '0', so the byte always changes.
            bytes[at] = bytes[at] == '0' ? '1' : '0';
        } else if (damage == QLatin1String("garbage")) {
            bytes = QByteArray(300, '\x7f');
        } else if (damage == QLatin1String("empty")) {
            bytes.clear();
        } else {
            // A complete and valid cache file, but one made for Other.dat; it must not be taken
            // for this database's.
            TKAVDataBase other;
            QVERIFY(other.OpenDB(FDir->filePath("Other.dat"), TKAVDataBase::TOpenMode::Create));
            QVERIFY(importBytes(other, fixtureBytes("press.dat"), "press.dat") >= 0);
            bytes = TestSupport::ReadFile(TFingerprintCache(other, CacheFolder()).Path());
        }
        TestSupport::WriteFile(path, bytes);
        const TFingerprintCache cache(db, CacheFolder());
        // Each kind of damage makes the cache throw the file away and fingerprint all four records
        // again; all are still found.
        QVERIFY(cache.WasDiscarded());
        QCOMPARE(cache.Computed(), 4);
        for (const QString &name : kFixtures)
            QVERIFY(cache.ContainsFurnaceFile(fixtureBytes(name)));
        // Made anew: trusted again next time.
        QVERIFY(!TFingerprintCache(db, CacheFolder()).WasDiscarded());
    }
};

// Runs every private slot above with a core application only.
QTEST_GUILESS_MAIN(TestFingerprint)
#include "test_fingerprint.moc"
