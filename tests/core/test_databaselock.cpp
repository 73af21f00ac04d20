// The database lock between real processes: a holder killed with SIGKILL,
// processes racing for a free lock, locks left by other hosts (written by
// hand with an old or a fresh refresh time), a reused process id, the refresh
// thread, and the removal of what killed writers leave behind.
//
// The test program is its own child: started with --hold-lock it takes a
// lock and keeps it until its standard input closes; with --race-lock it
// waits for a start file, makes one attempt and reports the result.
#include "TestSupport.h"
#include "database/DatabaseLock.h"
#include "database/LeftoverTemporaries.h"
#include "database/LockFileFormat.h"
#include "database/ProcessIdentity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Reads standard input until end of file. The parent ends it with closeWriteChannel, so a child
// holds its lock exactly as long as the test wants. A SIGKILL skips this, and the child never gets
// past it.
void waitForStdinToClose()
{
    while (std::getchar() != EOF) {
    }
}

// Child mode --hold-lock takes the lock with the given refresh interval and waits up to 30 s. It
// prints "locked" so the parent's nextLine knows the lock file exists, then holds the lock until
// its standard input closes. The exit code is 1 when the lock was not acquired.
int holdLock(const QString &index, int refreshMs)
{
    TDatabaseLock lock(index, std::chrono::milliseconds(refreshMs));
    if (lock.Lock(30s) != TDatabaseLock::TResult::Acquired)
        return 1;
    std::printf("locked\n");
    // The child's stdout is a pipe and so fully buffered. Without this flush the parent would not
    // see "locked" until the child exits.
    std::fflush(stdout);
    waitForStdinToClose();
    return 0;
}

// Child mode --race-lock builds its lock object before printing "ready", so only TryLock runs
// after the start file appears. Polling every 200 µs puts all racers' attempts close together.
int raceLock(const QString &index, const QString &startFile)
{
    TDatabaseLock lock(index);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFileInfo::exists(startFile))
        QThread::usleep(200);
    const TDatabaseLock::TResult result = lock.TryLock();
    std::printf("%s\n", result == TDatabaseLock::TResult::Acquired ? "acquired"
                        : result == TDatabaseLock::TResult::Held   ? "held"
                                                                   : "failed");
    std::fflush(stdout);
    // The winner keeps its lock until the parent closes every racer's input. Otherwise a slower
    // racer could acquire after the winner let go and be counted as a second "acquired".
    waitForStdinToClose();
    return 0;
}

// Attempts the lock again and again while another process holds it; says
// "failed" when an attempt failed instead of finding the lock held.
int tryLockRepeatedly(const QString &index, int attempts)
{
    std::printf("ready\n");
    std::fflush(stdout);
    bool failed = false;
    for (int i = 0; i < attempts; ++i) {
        // A new lock object for each attempt. An attempt that ends Held just goes out of scope
        // before the next one.
        TDatabaseLock lock(index);
        const TDatabaseLock::TResult result = lock.TryLock();
        // Only Failed stops the loop. Held is the expected answer while the parent holds the lock.
        if (result == TDatabaseLock::TResult::Failed) {
            std::printf("failed: %s\n", qPrintable(lock.Error()));
            failed = true;
            break;
        }
    }
    if (!failed)
        std::printf("ok\n");
    std::fflush(stdout);
    return 0;
}

// Runs this same test binary with child-mode arguments, which main dispatches before any test
// runs. The caller owns the process. The unique_ptr lets a vector hold racers, since QProcess
// cannot be copied.
std::unique_ptr<QProcess> startSelf(const QStringList &args)
{
    auto child = std::make_unique<QProcess>();
    child->start(QCoreApplication::applicationFilePath(), args);
    return child;
}

// Reads the child's next line (waits for it).
QByteArray nextLine(QProcess &child)
{
    // Waits up to 60 s in 100 ms steps. On timeout, readLine returns whatever is there, possibly
    // nothing, so the caller's comparison fails instead of hanging. trimmed drops the newline.
    QDeadlineTimer deadline(60000);
    while (!child.canReadLine() && !deadline.hasExpired())
        child.waitForReadyRead(100);
    return child.readLine().trimmed();
}

// Builds a lock record as another process would have written it. The user is always "bob", which
// existingLock checks through Holder(). Started lies an hour before the refresh time.
TLockOwner owner(const QString &host, qint64 pid, const QString &token, const QDateTime &refreshed)
{
    TLockOwner o;
    o.Host = host;
    o.User = QStringLiteral("bob");
    o.Pid = pid;
    o.Started = refreshed.addSecs(-3600);
    o.StartToken = token;
    o.Refreshed = refreshed;
    o.Id = QStringLiteral("c0ffee");
    return o;
}

// The pid of a process that has ended.
qint64 endedPid()
{
    // Starts the command-line program with no arguments and waits for it to end, giving a pid
    // whose process has finished.
    QProcess child;
    child.start(QStringLiteral(KAVISTO_CLI_PATH), {});
    child.waitForStarted();
    const qint64 pid = child.processId();
    child.waitForFinished();
    return pid;
}

TLockOwner readLock(const QString &path)
{
    TLockOwner o;
    // The result of parsing is ignored. For an unparsable file the fields keep their default
    // values.
    ParseLockFile(TestSupport::ReadFile(path), o);
    return o;
}

} // namespace

// init and cleanup give each test function a fresh temporary directory. index and lockFile are
// derived from that directory, so no test sees another's files.
class TestDatabaseLock : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString index() const { return FDir->filePath(QStringLiteral("Lab.dat")); }
    QString lockFile() const { return FDir->filePath(QStringLiteral("Lab.lock")); }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }
    void cleanup() { FDir.reset(); }

    // The index's extension is replaced by .lock, and a name without one gets .lock appended. An
    // index already named .lock gets a second .lock, so the lock path never equals the index path.
    void lockFileBesideTheIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("lock");
        QTest::newRow("index with .dat") << "/d/Lab.dat" << "/d/Lab.lock";
        QTest::newRow("name without extension") << "/d/Lab" << "/d/Lab.lock";
        // Both indexes would share the record folder /d/Lab, so the lock too.
        QTest::newRow("other extension") << "/d/Lab.idx" << "/d/Lab.lock";
        QTest::newRow("index named .lock") << "/d/Lab.lock" << "/d/Lab.lock.lock";
    }
    void lockFileBesideTheIndex()
    {
        QFETCH(QString, index);
        QFETCH(QString, lock);
        QCOMPARE(TDatabaseLock::LockPathFor(index), lock);
    }

    // A lock left by somebody else: taken over only when abandoned.
    void existingLock_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("ageSeconds"); // modification time of the file
        QTest::addColumn<int>("staleAfterMs");
        QTest::addColumn<bool>("takenOver");
        // now is taken once while the rows are built, and every refresh time below is relative to
        // it.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const TProcessIdentity &me = CurrentProcess();
        const int tenMinutes = 10 * 60 * 1000;
        // Other hosts are judged by refresh time against the stale time. 11 minutes exceeds the
        // 10-minute stale time, so the lock is taken over; 1 minute is below it, so it is held.
        QTest::newRow("other host, refreshed 11 minutes ago")
            << FormatLockFile(owner("server-a", 4711, "x:1", now.addSecs(-11 * 60))) << 0 << tenMinutes << true;
        QTest::newRow("other host, refreshed 1 minute ago")
            << FormatLockFile(owner("server-a", 4711, "x:1", now.addSecs(-60))) << 0 << tenMinutes << false;
        // A refresh time 5 minutes in the future does not count as stale.
        QTest::newRow("other host, clock ahead")
            << FormatLockFile(owner("server-a", 4711, "x:1", now.addSecs(300))) << 0 << tenMinutes << false;
        // With a stale time of 2000 ms, a refresh 5 s old is already stale.
        QTest::newRow("other host, shorter stale time")
            << FormatLockFile(owner("server-a", 4711, "x:1", now.addSecs(-5))) << 0 << 2000 << true;
        // On this host the holder's process decides, not the age. An ended pid is taken over even
        // though it was refreshed just now.
        QTest::newRow("this host, process ended")
            << FormatLockFile(owner(me.Host, endedPid(), QString(), now)) << 0 << tenMinutes << true;
        // This process's pid with a different start token counts as another process that once had
        // the pid, so the lock is taken over.
        QTest::newRow("this host, process id reused")
            << FormatLockFile(owner(me.Host, me.Pid, QStringLiteral("earlier-boot:17"), now)) << 0 << tenMinutes << true;
        // Own pid and token, refreshed and modified an hour ago, is still held. A running holder
        // on this host is not judged by age.
        QTest::newRow("this host, holder running, an hour old")
            << FormatLockFile(owner(me.Host, me.Pid, me.StartToken, now.addSecs(-3600))) << 3600 << tenMinutes << false;
        // Host names are compared without regard to case.
        QTest::newRow("this host in capitals, holder running")
            << FormatLockFile(owner(me.Host.toUpper(), me.Pid, me.StartToken, now)) << 0 << tenMinutes << false;
        // Unparsable content falls back to the file's modification time. 11 minutes old is taken
        // over, while a fresh file, even an empty one, is held.
        QTest::newRow("no lock file, old") << QByteArray("garbage\n") << 11 * 60 << tenMinutes << true;
        QTest::newRow("no lock file, new") << QByteArray("garbage\n") << 0 << tenMinutes << false;
        QTest::newRow("empty file, new") << QByteArray() << 0 << tenMinutes << false;
    }
    // Writes the lock file and backdates its modification time when asked, then tries once with
    // the row's stale time. On takeover, the file must name this process and no temporary copy may
    // remain. When held, the file must be byte for byte unchanged, and Holder reports the parsed
    // host and user, or an empty host if parsing failed.
    void existingLock()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, ageSeconds);
        QFETCH(int, staleAfterMs);
        QFETCH(bool, takenOver);
        TestSupport::WriteFile(lockFile(), content);
        // setFileTime needs an open file. The time is local now minus the row's age.
        if (ageSeconds > 0) {
            QFile file(lockFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
        TDatabaseLock lock(index(), TDatabaseLock::kDefaultRefreshInterval, std::chrono::milliseconds(staleAfterMs));
        const TDatabaseLock::TResult result = lock.TryLock();
        if (takenOver) {
            QCOMPARE(result, TDatabaseLock::TResult::Acquired);
            const TLockOwner now = readLock(lockFile());
            QCOMPARE(now.Pid, QCoreApplication::applicationPid());
            QCOMPARE(now.Host, CurrentProcess().Host);
            QCOMPARE(now.User, CurrentProcess().User);
            // Nothing of the old file is left beside it.
            QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{"Lab.lock"});
        } else {
            QCOMPARE(result, TDatabaseLock::TResult::Held);
            QCOMPARE(TestSupport::ReadFile(lockFile()), content);
            TLockOwner expected;
            if (ParseLockFile(content, expected)) {
                QCOMPARE(lock.Holder().Host, expected.Host);
                QCOMPARE(lock.Holder().User, QStringLiteral("bob"));
            } else {
                QVERIFY(lock.Holder().Host.isEmpty());
            }
        }
    }

    void killedHolderIsTakenOver()
    {
        // A 60 s refresh interval, so the holder rewrites nothing during the test.
        auto holder = startSelf({"--hold-lock", index(), "60000"});
        QCOMPARE(nextLine(*holder), QByteArray("locked"));
        TDatabaseLock lock(index());
        // The same lock object is tried again after the kill. A Held result here does not prevent
        // a later Acquired.
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Held);
        QCOMPARE(lock.Holder().Pid, holder->processId());
        QCOMPARE(lock.Holder().User, CurrentProcess().User);

        holder->kill(); // SIGKILL: no chance to remove its lock file
        QVERIFY(holder->waitForFinished());
        QVERIFY(QFileInfo::exists(lockFile()));
        // The lock file still exists after the SIGKILL. The takeover comes from the holder's ended
        // pid.
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        QCOMPARE(readLock(lockFile()).Pid, QCoreApplication::applicationPid());
    }

    void holderThatEndsReleases()
    {
        auto holder = startSelf({"--hold-lock", index(), "60000"});
        QCOMPARE(nextLine(*holder), QByteArray("locked"));
        QVERIFY(QFileInfo::exists(lockFile()));
        // Closing input lets the child return from holdLock normally. An ordinary end must remove
        // the lock file.
        holder->closeWriteChannel();
        QVERIFY(holder->waitForFinished());
        QCOMPARE(holder->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // Processes that try at the same moment: exactly one gets the lock.
    void racingProcessesGetItOnce()
    {
        // 5 rounds of 6 racers. Each round has its own start file, go0 to go4, so a file left from
        // an earlier round cannot release the racers early.
        constexpr int kRounds = 5;
        constexpr int kRacers = 6;
        for (int round = 0; round < kRounds; ++round) {
            const QString start = FDir->filePath(QStringLiteral("go%1").arg(round));
            std::vector<std::unique_ptr<QProcess>> racers;
            for (int i = 0; i < kRacers; ++i)
                racers.push_back(startSelf({"--race-lock", index(), start}));
            // The start file is written only after every racer has said "ready", so all are
            // waiting when it appears.
            for (auto &racer : racers)
                QCOMPARE(nextLine(*racer), QByteArray("ready"));
            TestSupport::WriteFile(start, "go");
            int acquired = 0;
            for (auto &racer : racers) {
                const QByteArray result = nextLine(*racer);
                QVERIFY2(result == "acquired" || result == "held", result.constData());
                acquired += result == "acquired";
            }
            QCOMPARE(acquired, 1);
            for (auto &racer : racers) {
                racer->closeWriteChannel();
                QVERIFY(racer->waitForFinished());
            }
            // After all racers have exited no lock file is left: the winner removed its own, and
            // the losers left nothing.
            QVERIFY(!QFileInfo::exists(lockFile()));
        }
    }

    // The holder removes leftover copies while others keep trying: their
    // attempts still find the lock held, even when the copy they were
    // writing is removed under them.
    void attemptsSurviveTheHoldersCleanUp()
    {
        // This process holds the lock while a child makes 3000 attempts. Meanwhile the loop below
        // keeps removing leftover temporaries of this database.
        TDatabaseLock lock(index());
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        auto other = startSelf({"--try-lock-repeatedly", index(), "3000"});
        QCOMPARE(nextLine(*other), QByteArray("ready"));
        while (other->state() != QProcess::NotRunning) {
            RemoveLeftoverTemporaries(index());
            // A zero timeout only updates the child's state without blocking, so cleanup runs as
            // often as possible until the child ends.
            other->waitForFinished(0);
        }
        // "ok" means no attempt returned Failed. The line is still buffered after the child has
        // ended.
        QCOMPARE(nextLine(*other), QByteArray("ok"));
        QVERIFY(lock.IsLocked());
    }

    // The refresh goes on while the thread that took the lock is busy and
    // handles no events, as the window thread during a long command.
    void refreshRunsOnItsOwnThread()
    {
        // A 50 ms refresh interval. This thread then only sleeps and handles no events, polling
        // every 20 ms for up to 20 s until the refresh time advances.
        TDatabaseLock lock(index(), 50ms);
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        const TLockOwner first = readLock(lockFile());
        QDeadlineTimer deadline(20000);
        TLockOwner later = first;
        while (later.Refreshed <= first.Refreshed && !deadline.hasExpired()) {
            QThread::msleep(20);
            later = readLock(lockFile());
        }
        QVERIFY(later.Refreshed > first.Refreshed);
        // A refresh changes the refresh time but keeps Id and Started.
        QCOMPARE(later.Id, first.Id);
        QCOMPARE(later.Started, first.Started);
        // The refreshed file is still recognised as this lock's own.
        lock.Unlock();
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // A holder whose lock was taken over (its host slept past the stale time)
    // neither refreshes nor removes the new holder's file.
    void takenOverLockIsLeftToTheNewHolder()
    {
        // Fakes a takeover: the own file is deleted and replaced by another host's record. 300 ms
        // allows about six refresh rounds, and the other file must survive both them and Unlock.
        TDatabaseLock lock(index(), 50ms);
        QCOMPARE(lock.TryLock(), TDatabaseLock::TResult::Acquired);
        const QByteArray other = FormatLockFile(owner("server-b", 99, "y:2", QDateTime::currentDateTimeUtc()));
        QVERIFY(QFile::remove(lockFile()));
        TestSupport::WriteFile(lockFile(), other);
        QThread::msleep(300); // several refresh rounds
        QCOMPARE(TestSupport::ReadFile(lockFile()), other);
        lock.Unlock();
        QCOMPARE(TestSupport::ReadFile(lockFile()), other);
    }

    // A leftover copy is the index, lock or record name followed by a dot and exactly six
    // characters. Only copies of this database's files count, and for records only those directly
    // in its record folder. A kept name like .legacy, a non-record name, or a deeper folder stays.
    void leftoverTemporaries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("index copy") << "Lab.dat.aB3xYz" << true;
        QTest::newRow("lock copy") << "Lab.lock.Q9w8E7" << true;
        QTest::newRow("record copy") << "Lab/BDFNHISCACGB.kLmNoP" << true;
        QTest::newRow("the index") << "Lab.dat" << false;
        QTest::newRow("a record") << "Lab/BDFNHISCACGB" << false;
        QTest::newRow("kept older index") << "Lab.dat.legacy" << false;
        QTest::newRow("five characters") << "Lab.dat.aB3xY" << false;
        QTest::newRow("seven characters") << "Lab.dat.aB3xYzz" << false;
        QTest::newRow("another database's copy") << "Labor.dat.aB3xYz" << false;
        QTest::newRow("copy of no record name") << "Lab/notes1.kLmNoP" << false;
        QTest::newRow("other file in the record folder") << "Lab/notes.txt" << false;
        QTest::newRow("record copy one level down") << "Lab/sub/BDFNHISCACGB.kLmNoP" << false;
    }
    // Creates the record folder and a subfolder, an index and one file with the row's name. It
    // checks that the file's fate matches the row, that exactly that many names are returned and
    // that the index survives.
    void leftoverTemporaries()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QDir dir(FDir->path());
        QVERIFY(dir.mkpath(QStringLiteral("Lab/sub")));
        TestSupport::WriteFile(index(), "KAV-DB-Version1\r\n");
        TestSupport::WriteFile(dir.filePath(name), "left");
        const QStringList gone = RemoveLeftoverTemporaries(index());
        QCOMPARE(QFileInfo::exists(dir.filePath(name)), !removed);
        QCOMPARE(gone.size(), removed ? 1 : 0);
        QVERIFY(QFileInfo::exists(index()));
    }

    // A directory and a symbolic link with leftover-shaped names are both left alone, and the
    // link's target keeps its content.
    void leftoverNamesThatAreNoPlainFiles()
    {
        QDir dir(FDir->path());
        QVERIFY(dir.mkpath(QStringLiteral("Lab.dat.Dir123")));
        TestSupport::WriteFile(dir.filePath(QStringLiteral("target")), "keep");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), dir.filePath(QStringLiteral("Lab.dat.Lnk123"))));
        QVERIFY(RemoveLeftoverTemporaries(index()).isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Lab.dat.Dir123"))).isDir());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Lab.dat.Lnk123"))).isSymLink());
        QCOMPARE(TestSupport::ReadFile(dir.filePath(QStringLiteral("target"))), QByteArray("keep"));
    }
};

// With exactly three arguments and a known child flag, the binary acts as a lock child and returns
// before any QCoreApplication exists. Otherwise it runs the tests. Numeric arguments go through
// toInt, so invalid text gives 0.
int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--hold-lock")
        return holdLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 4 && QByteArray(argv[1]) == "--try-lock-repeatedly")
        return tryLockRepeatedly(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 4 && QByteArray(argv[1]) == "--race-lock")
        return raceLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestDatabaseLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_databaselock.moc"
