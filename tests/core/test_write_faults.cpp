// Writes that really fail: a child process does one Add, SetRecord, Delete or
// import while a preloaded library fails its k-th write or sync with ENOSPC or EIO,
// for every k until the operation runs through untouched; and an import in a
// child whose file-size limit stops the record file half way. After each run
// the database must open, every earlier record must read back identical, and
// the child must have reported failure whenever a fault was injected.
#include "TestSupport.h"
#include "WriteChildRecords.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"
#include "FurnaceFileGenerator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int kRecordsBefore = 3;
// Far above the index of a few records, far below a record of hours.
constexpr rlim_t kFileSizeLimit = 16 * 1024;

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else
            QVERIFY(QFile::copy(entry.filePath(), target));
    }
}

// Every file in the folder and below, relative to it.
QStringList allFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

struct TChildRun {
    int exitCode = -1;
    bool faultHit = false;
    QByteArray err;
};

// The furnace file the child's import reads, and the record it becomes.
QString importSource(const QString &folder)
{
    return folder + QStringLiteral("/import-source.txt");
}

TLineList importedRecord(const QByteArray &furnace)
{
    TKAV kav;
    ReadProcessData(TLineList::FromBytes(furnace), kav);
    TLineList record;
    WriteProcessData(record, kav);
    return record;
}

constexpr int kChildImported = -1;

TChildRun runChild(const QString &op, const QString &db, bool plain, const QString &call, int k, int error,
                   const QString &marker, const QString &source)
{
    QFile::remove(marker);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KAVISTO_FAULT_SHIM_PATH));
    env.insert(QStringLiteral("KAVISTO_FAULT_CALL"), call);
    env.insert(QStringLiteral("KAVISTO_FAULT_AT"), QString::number(k));
    env.insert(QStringLiteral("KAVISTO_FAULT_ERRNO"), QString::number(error));
    env.insert(QStringLiteral("KAVISTO_FAULT_HIT"), marker);
    child.setProcessEnvironment(env);
    QStringList args{op, db};
    if (plain)
        args.append(QStringLiteral("--plain"));
    if (op == QLatin1String("import"))
        args.append(source);
    child.start(QStringLiteral(KAVISTO_WRITE_CHILD_PATH), args);
    TChildRun run;
    if (!child.waitForFinished(60000))
        return run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.faultHit = QFileInfo::exists(marker);
    run.err = child.readAllStandardError();
    return run;
}

} // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT

    QTemporaryDir *FTemp = nullptr;
    QString dir() const { return FTemp->path(); }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FTemp = new QTemporaryDir;
        QVERIFY(FTemp->isValid());
    }
    void cleanup()
    {
        delete FTemp;
        FTemp = nullptr;
        Settings().UseEncryption = true;
    }

    void injectedFault_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("plain");
        for (const char *op : {"add", "set", "delete", "import"}) {
            for (bool plain : {true, false}) {
                const char *form = plain ? "plain" : "encrypted";
                QTest::addRow("%s, write fails ENOSPC, %s", op, form) << op << "write" << ENOSPC << plain;
                QTest::addRow("%s, sync fails EIO, %s", op, form) << op << "sync" << EIO << plain;
            }
        }
    }
    void injectedFault()
    {
        QFETCH(QString, op);
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(bool, plain);
        using TestSupport::WriteChildRecord;

        // One pristine database, copied afresh before every run.
        const QString pristine = dir() + "/pristine";
        Settings().UseEncryption = !plain;
        {
            TKAVDataBase setup;
            QVERIFY(setup.OpenDB(pristine + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
            for (int i = 0; i < kRecordsBefore; ++i)
                QCOMPARE(setup.Add(WriteChildRecord(i), QStringLiteral("src%1.dat").arg(i)), i);
        }
        const QString marker = dir() + "/fault-hit";
        const QByteArray furnace = GenerateFurnaceFile(TFiringKind::Press, 120);
        TestSupport::WriteFile(importSource(dir()), furnace);
        const auto recordOf = [&](int n) {
            return n == kChildImported ? importedRecord(furnace) : WriteChildRecord(n);
        };
        int hits = 0;
        for (int k = 1; k < 100; ++k) {
            const QString work = dir() + QStringLiteral("/run%1").arg(k);
            copyFolder(pristine, work);
            const QString index = work + "/Lab.dat";
            const TChildRun run = runChild(op, index, plain, call, k, error, marker, importSource(dir()));
            const QByteArray why = QStringLiteral("k=%1 exit=%2 %3").arg(k).arg(run.exitCode).arg(QString::fromLocal8Bit(run.err)).toLocal8Bit();
            QVERIFY2(run.exitCode == 0 || run.exitCode == 1, why.constData());
            // No success with a fault in one of its writes.
            if (run.faultHit) {
                ++hits;
                QVERIFY2(run.exitCode == 1, why.constData());
                QVERIFY2(run.err.contains("(2015)"), why.constData());
            }

            // Whatever happened, the database opens and holds what it held,
            // at most with the one change made.
            TKAVDataBase check;
            QVERIFY2(check.OpenDB(index, TKAVDataBase::TOpenMode::Read), why.constData());
            QList<int> expected;
            if (op == "add" || op == "import") {
                expected = {0, 1, 2};
                if (run.exitCode == 0 || check.Count() == kRecordsBefore + 1)
                    expected.append(op == "add" ? TestSupport::kChildAdded : kChildImported);
            } else if (op == "delete") {
                expected = {0, 1, 2};
                if (run.exitCode == 0 || check.Count() == kRecordsBefore - 1)
                    expected = {0, 2};
            } else {
                expected = {0, 1, 2};
                bool ok = false;
                if (run.exitCode == 0 || check.GetRecord(1, &ok) == WriteChildRecord(TestSupport::kChildReplacement))
                    expected[1] = TestSupport::kChildReplacement;
            }
            QCOMPARE(check.Count(), expected.size());
            for (int i = 0; i < expected.size(); ++i) {
                bool ok = false;
                QString text;
                QVERIFY2(check.GetRecord(i, &ok, &text) == recordOf(expected[i]),
                         qPrintable(QStringLiteral("record %1, %2").arg(i).arg(QString::fromLocal8Bit(why))));
                QVERIFY2(ok, qPrintable(text));
            }
            // No temporary file is left behind, and a failed add leaves no
            // record file the index does not name.
            for (const QString &file : allFiles(work))
                QVERIFY2(file == "Lab.dat" || (file.startsWith("Lab/") && !file.mid(4).contains('.')),
                         qPrintable(file + " " + QString::fromLocal8Bit(why)));
            if (op == "add" || op == "import")
                QCOMPARE(QDir(work + "/Lab").entryList(QDir::Files).size(), check.Count());

            QDir(work).removeRecursively();
            if (!run.faultHit) {
                QCOMPARE(run.exitCode, 0); // the k-th call never came: done
                break;
            }
        }
        QVERIFY(hits > 0);
    }

    // The command line's writers: the first write or sync that fails ends
    // the command with exit 1 and a message, and the files stay as they were.
    void cliCommandFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("call");
        for (const char *command : {"import", "delete", "export", "canonical"}) {
            QTest::addRow("%s, write fails", command) << command << "write";
            QTest::addRow("%s, sync fails", command) << command << "sync";
        }
    }
    void cliCommandFails()
    {
        QFETCH(QString, command);
        QFETCH(QString, call);
        const QString index = dir() + "/Lab.dat";
        const QString furnace = dir() + "/press.dat";
        const QString output = dir() + "/out.txt";
        TestSupport::WriteFile(furnace, GenerateFurnaceFile(TFiringKind::Press, 120));
        TestSupport::WriteFile(output, "earlier output\r\n");
        QCOMPARE(TestSupport::RunCli({"import", index, furnace, furnace}).exitCode, 0);
        const QStringList filesBefore = allFiles(dir());
        const QByteArray indexBefore = TestSupport::ReadFile(index);

        QStringList args{command};
        if (command == "import")
            args << index << furnace;
        else if (command == "delete")
            args << index << "0";
        else if (command == "export")
            args << index << "0" << output;
        else
            args << furnace << output;
        // Import and delete write the database's lock file before the
        // database itself: every call in turn fails, until none is left, and
        // at least one of them must be the database's own write.
        const bool writesDatabase = command == "import" || command == "delete";
        bool databaseWriteFailed = false;
        for (int k = 1;; ++k) {
            QTemporaryDir markerDir; // outside the folder whose files are compared
            const QString marker = markerDir.filePath(QStringLiteral("fault-hit"));
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KAVISTO_FAULT_SHIM_PATH));
            env.insert(QStringLiteral("KAVISTO_FAULT_CALL"), call);
            env.insert(QStringLiteral("KAVISTO_FAULT_AT"), QString::number(k));
            env.insert(QStringLiteral("KAVISTO_FAULT_HIT"), marker);
            child.setProcessEnvironment(env);
            child.start(QStringLiteral(KAVISTO_CLI_PATH), args);
            QVERIFY(child.waitForFinished(60000));
            const QByteArray err = child.readAllStandardError();
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            if (!QFileInfo::exists(marker)) {
                QVERIFY2(k > 1, "the fault was never injected");
                break;
            }
            QVERIFY2(child.exitCode() == 1, err.constData());
            const bool lockFailed = err.contains("cannot lock the database");
            if (writesDatabase && err.contains("(2015)"))
                databaseWriteFailed = true;
            else if (writesDatabase)
                QVERIFY2(lockFailed, err.constData());
            else
                QVERIFY2(err.contains("cannot write"), err.constData());
            QCOMPARE(allFiles(dir()), filesBefore);
            QCOMPARE(TestSupport::ReadFile(index), indexBefore);
            QCOMPARE(TestSupport::ReadFile(output), QByteArray("earlier output\r\n"));
            // Later calls come after the database's write (its folder sync,
            // the lock's release): what they may leave is covered above.
            if (!writesDatabase || databaseWriteFailed)
                break;
        }
        QVERIFY(!writesDatabase || databaseWriteFailed);
        TKAVDataBase check;
        QVERIFY(check.OpenDB(index, TKAVDataBase::TOpenMode::Read));
        QCOMPARE(check.Count(), 2);
    }

    void fileSizeLimitStopsTheRecordFile_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << true;
        QTest::newRow("encrypted") << false;
    }
    void fileSizeLimitStopsTheRecordFile()
    {
        QFETCH(bool, plain);
        const QString index = dir() + "/Lab.dat";
        const QString small = dir() + "/small.dat";
        const QString large = dir() + "/large.dat";
        TestSupport::WriteFile(small, GenerateFurnaceFile(TFiringKind::CeramicOneRise, 20));
        TestSupport::WriteFile(large, GenerateFurnaceFile(TFiringKind::Sintering, 3000));
        QStringList args{QStringLiteral("import")};
        if (plain)
            args.append(QStringLiteral("--plain"));
        QCOMPARE(TestSupport::RunCli(args + QStringList{index, small, small}).exitCode, 0);
        const QStringList filesBefore = allFiles(dir() + "/Lab");
        QByteArray recordsBefore;
        for (const QString &file : filesBefore)
            recordsBefore += TestSupport::ReadFile(dir() + "/Lab/" + file);
        const QByteArray indexBefore = TestSupport::ReadFile(index);
        QVERIFY(rlim_t(indexBefore.size()) < kFileSizeLimit);

        QProcess child;
        child.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing
            const rlimit limit{kFileSizeLimit, kFileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(QStringLiteral(KAVISTO_CLI_PATH), args + QStringList{index, large});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QVERIFY(child.readAllStandardError().contains("(2015)"));
        QVERIFY(child.readAllStandardOutput().isEmpty());

        QCOMPARE(TestSupport::ReadFile(index), indexBefore);
        QCOMPARE(allFiles(dir() + "/Lab"), filesBefore);
        QByteArray recordsAfter;
        for (const QString &file : filesBefore)
            recordsAfter += TestSupport::ReadFile(dir() + "/Lab/" + file);
        QCOMPARE(recordsAfter, recordsBefore);
        TKAVDataBase check;
        QVERIFY(check.OpenDB(index, TKAVDataBase::TOpenMode::Read));
        QCOMPARE(check.Count(), 2);
        // Without the limit the same import works.
        QCOMPARE(TestSupport::RunCli(args + QStringList{index, large}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "test_write_faults.moc"
