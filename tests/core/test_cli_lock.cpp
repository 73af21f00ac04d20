// kavisto-cli's writing commands hold the database's lock: two imports at
// once, an import while records are deleted, commands meeting a lock held by
// another process or left by another host, and the clean-up of what killed
// writers left behind. Every writer here is a real kavisto-cli process.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/DataTypes.h"
#include "database/Database.h"
#include "database/DatabaseLock.h"
#include "database/LockFileFormat.h"
#include "database/ProcessIdentity.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

const QStringList kFixtures = {"ceramic_one_rise.dat", "ceramic_two_rises.dat", "press.dat", "sintering.dat"};

TLineList canonical(const QString &file)
{
    return TestSupport::CanonicalRecord(TestSupport::ReadFile(file));
}

std::unique_ptr<QProcess> startCli(const QStringList &args, const QString &lockWait)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KAVISTO_LOCK_WAIT"), lockWait);
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(KAVISTO_CLI_PATH), args);
    return process;
}

struct TRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

TRun finish(QProcess &process)
{
    TRun run;
    if (!process.waitForFinished(300000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

TRun runCli(const QStringList &args, const QString &lockWait = QStringLiteral("120"))
{
    auto process = startCli(args, lockWait);
    return finish(*process);
}

int lineCount(const QByteArray &text)
{
    int lines = 0;
    for (const QByteArray &line : text.split('\n'))
        lines += !line.isEmpty();
    return lines;
}

} // namespace

class TestCliLock : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString path(const QString &name) const { return FDir->filePath(name); }
    QString index() const { return path(QStringLiteral("db/Lab.dat")); }
    QString lockFile() const { return path(QStringLiteral("db/Lab.lock")); }

    // count furnace files named <prefix>000.dat, <prefix>001.dat, ..., the
    // fixtures in turn.
    QStringList furnaceFiles(const QString &prefix, int count)
    {
        QDir().mkpath(path(QStringLiteral("in")));
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QString file = path(QStringLiteral("in/%1%2.dat").arg(prefix).arg(i, 3, 10, QLatin1Char('0')));
            QFile::copy(TestSupport::DataPath("processdata/" + kFixtures[i % kFixtures.size()]), file);
            files << file;
        }
        return files;
    }

    // Every record of the database, in order, by source name; each one read
    // back and compared with the canonical text of its source file.
    QStringList storedSources()
    {
        TKAVDataBase db;
        if (!db.OpenDB(index(), TKAVDataBase::TOpenMode::Read))
            return {QStringLiteral("cannot open")};
        QStringList sources;
        for (int i = 0; i < db.Count(); ++i) {
            bool ok = false;
            const TLineList record = db.GetRecord(i, &ok);
            const QString source = db.RecordOrgName(i);
            if (!ok || record != canonical(path(QStringLiteral("in/") + source)))
                return {QStringLiteral("record %1 (%2) does not read back").arg(i).arg(source)};
            sources << source;
        }
        return sources;
    }

    static QStringList names(const QStringList &files)
    {
        QStringList out;
        for (const QString &file : files)
            out << QFileInfo(file).fileName();
        return out;
    }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }
    void cleanup() { FDir.reset(); }

    // Without a lock each import wrote the index it had read at its start,
    // and one import's records vanished from it.
    void concurrentImportsKeepEveryRecord()
    {
        const QStringList first = furnaceFiles(QStringLiteral("a"), 100);
        const QStringList second = furnaceFiles(QStringLiteral("b"), 100);
        auto one = startCli(QStringList{"import", index()} + first, QStringLiteral("120"));
        auto two = startCli(QStringList{"import", index()} + second, QStringLiteral("120"));
        const TRun a = finish(*one);
        const TRun b = finish(*two);
        QVERIFY2(a.exitCode == 0, a.err.constData());
        QVERIFY2(b.exitCode == 0, b.err.constData());
        QCOMPARE(lineCount(a.out), 100);
        QCOMPARE(lineCount(b.out), 100);

        const QStringList stored = storedSources();
        QCOMPARE(stored.size(), 200);
        QStringList expected = names(first) + names(second);
        QStringList sorted = stored;
        sorted.sort();
        expected.sort();
        QCOMPARE(sorted, expected);
        QCOMPARE(QDir(path(QStringLiteral("db/Lab"))).entryList(QDir::Files).size(), 200);
        QVERIFY(!QFileInfo::exists(lockFile()));
    }

    // Without a lock deleted entries came back (written again by the
    // import's older index) and imported ones were lost.
    void importDuringDeletes()
    {
        const QStringList initial = furnaceFiles(QStringLiteral("i"), 60);
        const QStringList added = furnaceFiles(QStringLiteral("n"), 40);
        QCOMPARE(runCli(QStringList{"import", index()} + initial).exitCode, 0);

        constexpr int kDeletes = 20;
        auto importer = startCli(QStringList{"import", index()} + added, QStringLiteral("120"));
        QVERIFY(importer->waitForStarted());
        for (int i = 0; i < kDeletes; ++i) {
            const TRun run = runCli({"delete", index(), "0"});
            QVERIFY2(run.exitCode == 0, run.err.constData());
        }
        const TRun imported = finish(*importer);
        QVERIFY2(imported.exitCode == 0, imported.err.constData());

        // Deletes take the first record, imports append: the oldest records
        // went, in order, and every import arrived.
        const QStringList expected = names(initial).mid(kDeletes) + names(added);
        QCOMPARE(storedSources(), expected);
        QCOMPARE(QDir(path(QStringLiteral("db/Lab"))).entryList(QDir::Files).size(), expected.size());
    }

    void lockedDatabase_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        const QStringList holders = {"another process", "another host, fresh", "another host, 11 minutes old"};
        const QList<std::pair<QString, QList<int>>> commands = {
            {"import", {3, 3, 0}}, {"delete", {3, 3, 0}}, {"list", {0, 0, 0}}, {"export", {0, 0, 0}}};
        for (const auto &[command, codes] : commands)
            for (int h = 0; h < holders.size(); ++h)
                QTest::addRow("%s, %s", qPrintable(command), qPrintable(holders[h])) << holders[h] << command << codes[h];
    }
    void lockedDatabase()
    {
        QFETCH(QString, holder);
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        const QStringList files = furnaceFiles(QStringLiteral("r"), 3);
        QCOMPARE(runCli(QStringList{"import", index()} + files.mid(0, 2)).exitCode, 0);
        const QByteArray indexBefore = TestSupport::ReadFile(index());

        // This test program is another process than kavisto-cli.
        TDatabaseLock ours(index());
        QByteArray foreign;
        if (holder == QLatin1String("another process")) {
            QCOMPARE(ours.TryLock(), TDatabaseLock::TResult::Acquired);
        } else {
            foreign = TestSupport::ForeignLockFile(
                QDateTime::currentDateTimeUtc().addSecs(holder.contains("11 minutes") ? -11 * 60 : -30));
            TestSupport::WriteFile(lockFile(), foreign);
        }

        QStringList args{command, index()};
        if (command == QLatin1String("import"))
            args << files[2];
        else if (command == QLatin1String("delete"))
            args << QStringLiteral("0");
        else if (command == QLatin1String("export"))
            args << QStringLiteral("0") << path(QStringLiteral("out.txt"));
        const TRun run = runCli(args, QStringLiteral("0.3"));
        QVERIFY2(run.exitCode == exitCode, run.err.constData());

        if (exitCode == 3) {
            // Says who holds it, and wrote nothing.
            const QString user = holder == QLatin1String("another process") ? CurrentProcess().User : QStringLiteral("bob");
            const QString host = holder == QLatin1String("another process") ? CurrentProcess().Host : QStringLiteral("server-a");
            const QString err = QString::fromUtf8(run.err);
            QVERIFY2(err.contains(user) && err.contains(host), qPrintable(err));
            QCOMPARE(TestSupport::ReadFile(index()), indexBefore);
        } else if (command == QLatin1String("import") || command == QLatin1String("delete")) {
            // Took the abandoned lock over, worked, and released it.
            QVERIFY(TestSupport::ReadFile(index()) != indexBefore);
            QVERIFY(!QFileInfo::exists(lockFile()));
            return;
        }
        // Whatever did not take the lock left it as it was.
        if (!foreign.isEmpty())
            QCOMPARE(TestSupport::ReadFile(lockFile()), foreign);
        else
            QVERIFY(ours.IsLocked());
    }

    // The command waits: a lock released during the wait lets it go on.
    void importWaitsForTheLock()
    {
        const QStringList files = furnaceFiles(QStringLiteral("w"), 1);
        auto lock = std::make_unique<TDatabaseLock>(index());
        QDir().mkpath(path(QStringLiteral("db")));
        QCOMPARE(lock->TryLock(), TDatabaseLock::TResult::Acquired);
        auto importer = startCli(QStringList{"import", index()} + files, QStringLiteral("120"));
        QVERIFY(importer->waitForStarted());
        QThread::msleep(500); // the importer is meanwhile waiting
        QVERIFY(!QFileInfo::exists(index()));
        lock.reset();
        const TRun run = finish(*importer);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(storedSources(), names(files));
    }

    // A writer killed between writing a temporary copy and renaming it
    // leaves the copy; the next writer removes it under the lock, a reader
    // does not touch it.
    void writerRemovesLeftoverCopies()
    {
        const QStringList files = furnaceFiles(QStringLiteral("t"), 2);
        QCOMPARE(runCli({"import", index(), files[0]}).exitCode, 0);
        const QStringList leftovers = {path("db/Lab.dat.Xy12Ab"), path("db/Lab/BCDEFGHIJ.q1W2e3")};
        for (const QString &file : leftovers)
            TestSupport::WriteFile(file, "cut off");
        const QString unrelated = path("db/Lab.dat.legacy");
        TestSupport::WriteFile(unrelated, "kept");

        QCOMPARE(runCli({"list", index()}).exitCode, 0);
        for (const QString &file : leftovers)
            QVERIFY(QFileInfo::exists(file));

        const TRun run = runCli({"import", index(), files[1]});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        for (const QString &file : leftovers) {
            QVERIFY(!QFileInfo::exists(file));
            QVERIFY(QString::fromUtf8(run.err).contains(QDir::toNativeSeparators(file)));
        }
        QVERIFY(QFileInfo::exists(unrelated));
        QCOMPARE(storedSources(), names(files));
    }

    void deleteInMissingFolderCreatesNothing()
    {
        const TRun run = runCli({"delete", path("nowhere/Lab.dat"), "0"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("does not exist"));
        QVERIFY(!QFileInfo::exists(path("nowhere")));
    }
};

QTEST_GUILESS_MAIN(TestCliLock)
#include "test_cli_lock.moc"
