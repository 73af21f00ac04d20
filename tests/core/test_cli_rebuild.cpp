// kavisto-cli rebuild: the report on stdout, the lock held by another
// process, the record files an index misses (listed, added only with
// --add), and a rebuild that dies or meets a failing disk at any moment,
// which leaves the old index or the new one, never neither. Every rebuild
// here is a real kavisto-cli process.
#include "RepairFixture.h"
#include "TestSupport.h"
#include "database/DatabaseLock.h"
#include "database/ProcessIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::TFixtureRecord;

namespace {

// Three records in a date order different from their list order. A rebuild from the folder alone
// lists them by date_time as Kilo, Hotel, Alpha, with nothing after the '|'.
const std::vector<TFixtureRecord> kRecords = {
    {"Kilo", "20260301_080000", "k.dat"},
    {"Alpha", "20260305_080000", "a.dat"},
    {"Hotel", "20260302_080000", "h.dat"},
};

// exitCode stays -1 when the process times out or does not exit normally, so no real exit code is
// mistaken for success.
struct TRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs kavisto-cli with a 0.3 lock wait, so a held lock fails quickly instead of stalling the
// test. Any process waits up to 120 s.
TRun runCli(const QStringList &args, const QProcessEnvironment &extra = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVISTO_LOCK_WAIT"), QStringLiteral("0.3"));
    // The extra variables are inserted after the lock wait, so a caller could override it.
    // failingDisk uses this to add the fault variables.
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KAVISTO_CLI_PATH), args);
    TRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Letters only, as record file names are.
QString letterName(int n)
{
    QString name = QStringLiteral("Rec");
    // Four base-26 digits, lowest first, each one a letter. For example, 27 → 1, 1, 0, 0 →
    // "Recbbaa". Numbers 0 to 399 therefore give 400 distinct names.
    for (int i = 0; i < 4; ++i, n /= 26)
        name += QChar(u'a' + n % 26);
    return name;
}

} // namespace

// init gives each test a fresh directory holding Lab.dat and its Lab folder, built from kRecords.
// killed replaces this with a database of its own.
class TestCliRebuild : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString Index() const { return FDir->filePath(QStringLiteral("Lab.dat")); }
    QString Folder() const { return FDir->filePath(QStringLiteral("Lab")); }
    QString Backup() const { return Index() + QStringLiteral(".bak"); }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // A failure here stops the test before it runs on a half-built database.
        QVERIFY(TestSupport::MakeRepairDatabase(Index(), kRecords, true));
    }
    void cleanup() { FDir.reset(); }

    void report()
    {
        const QByteArray whole = TestSupport::ReadFile(Index());
        // Cuts the last 20 bytes so the index is damaged. The rebuild must then split the three
        // records between kept and recovered.
        const QByteArray plainCut = whole.first(whole.size() - 20);
        TestSupport::WriteFile(Index(), plainCut);
        TestSupport::WriteFile(Folder() + "/Junk", "not a record\r\n");
        const TRun run = runCli({"rebuild", Index()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QList<QByteArray> lines = run.out.split('\n');
        QVERIFY2(lines.size() >= 3, run.out.constData());
        QVERIFY2(lines[0].startsWith("kept\t"), run.out.constData());
        QVERIFY2(lines[1].startsWith("recovered\t"), run.out.constData());
        // mid(5) skips "kept\t" and mid(10) skips "recovered\t", so the two counts must add up to
        // the three records.
        QCOMPARE(lines[0].mid(5).toInt() + lines[1].mid(10).toInt(), 3);
        QVERIFY2(run.out.contains("unreadable\tJunk\t(2014)"), run.out.constData());
        QVERIFY2(run.err.contains("Lab.dat.bak"), run.err.constData());
        // The backup holds the damaged index exactly as it was before the rebuild.
        QCOMPARE(TestSupport::ReadFile(Backup()), plainCut);
        QCOMPARE(TestSupport::IndexEntries(Index()).size(), 3);
        // An unreadable file is reported but left in the folder, and the lock file is removed
        // after the run.
        QVERIFY(QFileInfo::exists(Folder() + "/Junk"));
        QVERIFY(!QFileInfo::exists(FDir->filePath("Lab.lock")));
    }

    void deletedIndex()
    {
        QVERIFY(QFile::remove(Index()));
        const TRun run = runCli({"rebuild", Index()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, QByteArray("kept\t0\nrecovered\t3\n"));
        // Without an index every record is recovered from the folder. They come back in date
        // order, and the part after '|' is empty.
        QCOMPARE(TestSupport::IndexEntries(Index()), (QStringList{"Kilo|", "Hotel|", "Alpha|"}));
    }

    void noDatabase()
    {
        // A database path whose index and folder are both absent is an error, and the rebuild must
        // not create the folder.
        const TRun run = runCli({"rebuild", FDir->filePath("None.dat")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("does not exist"));
        QVERIFY(!QFileInfo::exists(FDir->filePath("None")));
    }

    void lockedByAnotherProcess_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("rebuild") << QStringList{};
        QTest::newRow("adding orphans") << QStringList{"--orphans", "--add"};
    }
    void lockedByAnotherProcess()
    {
        QFETCH(QStringList, options);
        const QByteArray whole = TestSupport::ReadFile(Index());
        // A halved index plus an orphan file gives both modes real work. The lock alone must then
        // stop them before anything is written.
        TestSupport::WriteFile(Index(), whole.first(whole.size() / 2));
        TestSupport::WriteFile(Folder() + "/Oscar", TestSupport::FiringRecord("20250101_090000", "Oscar").ToBytes());
        const QByteArray before = TestSupport::ReadFile(Index());
        // This test program is the other process.
        TDatabaseLock ours(Index());
        QCOMPARE(ours.TryLock(), TDatabaseLock::TResult::Acquired);
        const TRun run = runCli(QStringList{"rebuild"} + options + QStringList{Index()});
        // Exit code 3 means the lock is held. The message must name the user and host of this test
        // process, which holds it.
        QCOMPARE(run.exitCode, 3);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.contains(CurrentProcess().User) && err.contains(CurrentProcess().Host), qPrintable(err));
        QCOMPARE(TestSupport::ReadFile(Index()), before);
        // No backup either: the command stops before its first write.
        QVERIFY(!QFileInfo::exists(Backup()));
        QVERIFY(ours.IsLocked());
    }

    // A record file without index entry, as an import killed before its
    // index write leaves it.
    void orphans()
    {
        TestSupport::WriteFile(Folder() + "/Oscar", TestSupport::FiringRecord("20250101_090000", "Oscar").ToBytes());
        const QByteArray before = TestSupport::ReadFile(Index());
        // --orphans without --add only lists. The index stays byte-identical and no backup is
        // made.
        TRun run = runCli({"rebuild", "--orphans", Index()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // The date_time 20250101_090000 is printed as "2025-01-01 09:00:00".
        QCOMPARE(run.out, QByteArray("orphan\tOscar\t2025-01-01 09:00:00\n"));
        QCOMPARE(TestSupport::ReadFile(Index()), before);
        QVERIFY(!QFileInfo::exists(Backup()));

        // --add appends the orphan at the end even though its date is the oldest, and backs up the
        // index as it was before.
        run = runCli({"rebuild", "--orphans", "--add", Index()});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, QByteArray("added\t1\n"));
        QCOMPARE(TestSupport::IndexEntries(Index()),
                 (QStringList{"Kilo|k.dat", "Alpha|a.dat", "Hotel|h.dat", "Oscar|"}));
        QCOMPARE(TestSupport::ReadFile(Backup()), before);

        // Once added, Oscar is no longer an orphan, so the listing is empty.
        run = runCli({"rebuild", "--orphans", Index()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());

        // An index that is no index is not added to; the rebuild is.
        TestSupport::WriteFile(Index(), TestSupport::ReadFile(TestSupport::DataPath("processdata/press.dat")));
        // With a furnace file in place of the index, the add exits 1, points to the plain rebuild
        // command and leaves the file untouched.
        run = runCli({"rebuild", "--orphans", "--add", Index()});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("kavisto-cli rebuild DB"), run.err.constData());
        QCOMPARE(TestSupport::ReadFile(Index()), TestSupport::ReadFile(TestSupport::DataPath("processdata/press.dat")));
    }

    // A failing write or sync at every step of a rebuild: the index is the
    // old one or the new one, and a backup is either absent or whole.
    void failingDisk_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("write") << QStringLiteral("write");
        QTest::newRow("sync") << QStringLiteral("sync");
    }
    // The unfaulted rebuild first gives the reference result. Round k then makes the k-th write or
    // sync fail through the preloaded library. A round where the marker file does not appear had
    // no k-th call, which ends the loop.
    void failingDisk()
    {
        QFETCH(QString, call);
        const QByteArray whole = TestSupport::ReadFile(Index());
        const QByteArray old = whole.first(whole.size() / 2);
        TestSupport::WriteFile(Index(), old);
        TestSupport::WriteFile(Folder() + "/Oscar", TestSupport::FiringRecord("20250101_090000", "Oscar").ToBytes());
        QCOMPARE(runCli({"rebuild", Index()}).exitCode, 0);
        const QByteArray rebuilt = TestSupport::ReadFile(Index());
        const QString marker = FDir->filePath("hit");
        int hits = 0;
        for (int k = 1; k < 100; ++k) {
            TestSupport::WriteFile(Index(), old);
            // The backup and marker from the previous round are removed, so that each check sees
            // only this round's effects.
            QFile::remove(Backup());
            QFile::remove(marker);
            QProcessEnvironment fault;
            fault.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KAVISTO_FAULT_SHIM_PATH));
            fault.insert(QStringLiteral("KAVISTO_FAULT_CALL"), call);
            fault.insert(QStringLiteral("KAVISTO_FAULT_AT"), QString::number(k));
            fault.insert(QStringLiteral("KAVISTO_FAULT_HIT"), marker);
            const TRun run = runCli({"rebuild", Index()}, fault);
            const QByteArray index = TestSupport::ReadFile(Index());
            // After any fault, the index is exactly the old bytes or exactly the rebuilt ones.
            QVERIFY2(index == old || index == rebuilt, qPrintable(QStringLiteral("%1 %2").arg(call).arg(k)));
            if (QFileInfo::exists(Backup()))
                QCOMPARE(TestSupport::ReadFile(Backup()), old);
            if (!QFileInfo::exists(marker)) {
                QCOMPARE(run.exitCode, 0);
                QCOMPARE(index, rebuilt);
                break;
            }
            ++hits;
            // A fault that ends the command is reported; one it survives
            // (a sync of the lock's refresh) leaves the new index.
            QVERIFY(run.exitCode == 1 || index == rebuilt);
            // The backup is complete before the index is touched.
            if (index == rebuilt)
                QCOMPARE(TestSupport::ReadFile(Backup()), old);
        }
        // At least two faulted rounds, so the loop did more than end at once.
        QVERIFY(hits >= 2);
    }

    // Killed at random moments while it reads a few hundred record files
    // and writes: the old index or the new one, never neither.
    void killed()
    {
        // A new directory replaces the one made by init, which is deleted along with it. The 400
        // added record files make the rebuild last long enough for the kills to land inside it.
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(TestSupport::MakeRepairDatabase(Index(), kRecords, false));
        const QByteArray record = TestSupport::FiringRecord("20250101_090000", "many").ToBytes();
        for (int i = 0; i < 400; ++i)
            TestSupport::WriteFile(Folder() + QLatin1Char('/') + letterName(i), record);
        const QByteArray old = TestSupport::ReadFile(Index());
        QCOMPARE(runCli({"rebuild", Index()}).exitCode, 0);
        const QByteArray rebuilt = TestSupport::ReadFile(Index());
        QVERIFY(rebuilt != old);

        // A fixed seed gives the same sequence of kill delays on every run.
        QRandomGenerator random(1717);
        int oldSeen = 0;
        int newSeen = 0;
        for (int round = 0; round < 30; ++round) {
            TestSupport::WriteFile(Index(), old);
            QFile::remove(Backup());
            QProcess child;
            // Started without runCli, so the process inherits the test's environment unchanged.
            // Each round's rebuild must take over the lock left by the previous kill.
            child.start(QStringLiteral(KAVISTO_CLI_PATH), {"rebuild", Index()});
            QVERIFY(child.waitForStarted());
            // bounded(0, 120) gives a delay of 0 to 119 ms before the kill.
            QTest::qSleep(int(random.bounded(0, 120)));
            child.kill();
            QVERIFY(child.waitForFinished());
            // A kill leaves the lock to the next writer, which takes it over.
            const QByteArray index = TestSupport::ReadFile(Index());
            QVERIFY2(index == old || index == rebuilt, qPrintable(QString::number(round)));
            (index == old ? oldSeen : newSeen) += 1;
            if (QFileInfo::exists(Backup()))
                QCOMPARE(TestSupport::ReadFile(Backup()), old);
        }
        // The split between old and new is only logged. A run may see either outcome, or both.
        qInfo("%d kills left the old index, %d the new one", oldSeen, newSeen);
        // The database repairs after every kill.
        TestSupport::WriteFile(Index(), old);
        // After the last kill, a full rebuild from the old index must give exactly the reference
        // result again.
        QCOMPARE(runCli({"rebuild", Index()}).exitCode, 0);
        QCOMPARE(TestSupport::ReadFile(Index()), rebuilt);
    }
};

QTEST_GUILESS_MAIN(TestCliRebuild)
#include "test_cli_rebuild.moc"
