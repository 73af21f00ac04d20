// The main window and the database lock: it holds the lock while a database
// is open for writing, so kavisto-cli cannot write behind its back; when
// another process holds the lock it offers the database read-only, with
// everything that writes switched off, and shows the records the other
// process adds or deletes.
#include "Main.h"
#include "Startup.h"
#include "DialogService.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/ResourceStrings.h"
#include "database/LockFileFormat.h"
#include "database/ProcessIdentity.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Resolves a sample under the test data's processdata folder.
QString fixture(const QString &name)
{
    return TestSupport::DataPath(QStringLiteral("processdata/") + name);
}

struct TRun {
    int exitCode = -1;
    QString err;
};

// Runs kavisto-cli to its end with KAVISTO_LOCK_WAIT set to the given text. exitCode stays -1 if
// the program does not finish within 120 s or crashes, so a hang fails any comparison with 0 or 3.
// Standard error is read in every case, so callers can print it when a check fails.
TRun runCli(const QStringList &args, const QString &lockWait)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Callers that expect a refusal pass a short wait ("0.3") so the refusal comes quickly;
    // imports that must get through pass "10".
    env.insert(QStringLiteral("KAVISTO_LOCK_WAIT"), lockWait);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KAVISTO_CLI_PATH), args);
    TRun run;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestReadOnlyDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TfrmKAVMain> FWindow;
    std::unique_ptr<TScriptedDialogs> FDialogs;

    // All paths lie in the per-test temporary folder, so each test starts without a database, lock
    // or settings.
    QString Path(const QString &name) const { return FDir->filePath(name); }
    QString Index() const { return Path(QStringLiteral("db/Lab.dat")); }
    // The lock sits beside the index, named like it with the .lock extension.
    QString LockFile() const { return Path(QStringLiteral("db/Lab.lock")); }
    TKAVDataBase &Db() const { return FWindow->Database(); }
    QAction *Action(const char *name) const { return FWindow->findChild<QAction *>(QString::fromLatin1(name)); }
    // The record counter reads "current / total", e.g. "1 / 2" for the first of two records.
    QString Counter() const { return FWindow->findChild<QLabel *>(QStringLiteral("lblValDataSet"))->text(); }
    QString JobName() const { return FWindow->findChild<QLineEdit *>(QStringLiteral("edDataName"))->text(); }

    // A database of two records, imported by kavisto-cli.
    void MakeDatabase()
    {
        // Runs before the window opens anything, so no lock is held and a lock wait of "0" is
        // enough.
        QStringList args{QStringLiteral("import"), QStringLiteral("--plain"), Index()};
        for (const char *name : {"ceramic_one_rise.dat", "ceramic_two_rises.dat"})
            args << fixture(QString::fromLatin1(name));
        QCOMPARE(runCli(args, QStringLiteral("0")).exitCode, 0);
    }

    // Queues both answers before triggering: the file answer picks the index, and the message
    // answer replies to the read-only question that appears when another process holds the lock.
    void Open(TMessageButton answer)
    {
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        FDialogs->Answers.push_back(answer);
        Action("mnSMenuDBOpen")->trigger();
    }

private slots:
    void initTestCase() { InitKavistoResources(); }

    // The settings folder is set before the window is created, so the window works on this test's
    // private settings, and encryption is off before any database is made or opened.
    void init()
    {
        FailOnQtWarnings();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        TestSupport::UsePrivateSettings();
        SetSettingsFolder(Path(QStringLiteral("settings")));
        ResetStringTable();
        FDialogs = std::make_unique<TScriptedDialogs>();
        FWindow = std::make_unique<TfrmKAVMain>();
        Settings().UseEncryption = false;
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }
    // The window goes first, while the folder holding its database and lock still exists; the
    // folder is removed last.
    void cleanup()
    {
        FWindow.reset();
        FDialogs.reset();
        SetSettingsFolder(QString());
        ResetStringTable();
        FDir.reset();
    }

    // Before, an import from the command line while the window had the
    // database open was lost at the window's next write.
    void windowHoldsTheLockWhileOpen()
    {
        MakeDatabase();
        // No foreign lock, so no question is asked and the database opens for writing.
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        Action("mnSMenuDBOpen")->trigger();
        QVERIFY(Db().IsOpen());
        QVERIFY(!FWindow->ReadOnly());
        QVERIFY(FDialogs->Messages.empty());
        TLockOwner holder;
        // The lock file the window wrote must parse and name this test process as holder.
        QVERIFY(ParseLockFile(TestSupport::ReadFile(LockFile()), holder));
        QCOMPARE(holder.Pid, QCoreApplication::applicationPid());

        const QByteArray indexBefore = TestSupport::ReadFile(Index());
        // While the window holds the lock, the import gives up after its short wait with exit code
        // 3, names the holder's user and host, and leaves the index unchanged byte for byte.
        const TRun refused = runCli({"import", Index(), fixture("press.dat")}, QStringLiteral("0.3"));
        QCOMPARE(refused.exitCode, 3);
        QVERIFY2(refused.err.contains(CurrentProcess().User) && refused.err.contains(CurrentProcess().Host),
                 qPrintable(refused.err));
        QCOMPARE(TestSupport::ReadFile(Index()), indexBefore);

        // Closing deletes the lock file, after which the same import succeeds.
        Action("mnSMenuDBClose")->trigger();
        QVERIFY(!QFileInfo::exists(LockFile()));
        QCOMPARE(runCli({"import", Index(), fixture("press.dat")}, QStringLiteral("0.3")).exitCode, 0);
    }

    void newDatabaseInNewFolderIsLocked()
    {
        // Neither folder exists yet; the new-database command creates them and puts Lab.lock
        // beside Lab.dat.
        FDialogs->FileAnswers.push_back(QStringList{Path(QStringLiteral("fresh/deeper/Lab.dat"))});
        Action("mnSMenuDBNew")->trigger();
        QVERIFY(Db().IsOpen());
        TLockOwner holder;
        QVERIFY(ParseLockFile(TestSupport::ReadFile(Path(QStringLiteral("fresh/deeper/Lab.lock"))), holder));
        QCOMPARE(holder.Pid, QCoreApplication::applicationPid());
    }

    void quittingReleasesTheLock()
    {
        MakeDatabase();
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        Action("mnSMenuDBOpen")->trigger();
        QVERIFY(QFileInfo::exists(LockFile()));
        // Closing the window with a database open must delete the lock file too.
        FWindow->close();
        QVERIFY(!QFileInfo::exists(LockFile()));
    }

    void readOnlyWhenAnotherProcessHoldsTheLock()
    {
        MakeDatabase();
        // The foreign lock's user and host are the ones the question below must quote.
        const QByteArray lock = TestSupport::ForeignLockFile();
        TestSupport::WriteFile(LockFile(), lock);
        const QByteArray indexBefore = TestSupport::ReadFile(Index());
        Open(TMessageButton::Yes);

        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        const TRecordedMessage &question = FDialogs->Messages.front();
        QCOMPARE(question.Kind, TMessageKind::Confirmation);
        // The text starts with the message number and is German because no language module is
        // loaded.
        QVERIFY(question.Text.startsWith(QStringLiteral("(2030) Die Datenbank")));
        QVERIFY(question.Text.contains(QDir::toNativeSeparators(Index())));
        QVERIFY(question.Text.contains(QStringLiteral("von bob auf dem Rechner server-a")));
        // Only Yes and No are offered; Yes means opening read-only.
        QCOMPARE(question.Buttons, TMessageButton::Yes | TMessageButton::No);

        QVERIFY(Db().IsOpen());
        QVERIFY(FWindow->ReadOnly());
        QCOMPARE(FWindow->windowTitle(), QStringLiteral("OVEL KAV (schreibgeschützt)"));
        // The first of the two imported records is shown.
        QCOMPARE(Counter(), QStringLiteral("1 / 2"));
        // Every action that writes is off, while closing stays possible.
        QVERIFY(!Action("mnSMenuImportProcessData")->isEnabled());
        QVERIFY(!Action("mnSMenuHandleDelete")->isEnabled());
        QVERIFY(Action("mnSMenuDBClose")->isEnabled());
        for (const char *name : {"edDataOrderNo", "edDataName", "edDataNotice"})
            QVERIFY(FWindow->findChild<QLineEdit *>(QString::fromLatin1(name))->isReadOnly());
        QVERIFY(FWindow->findChild<QPlainTextEdit *>(QStringLiteral("memoNotiz"))->isReadOnly());

        // Typing and leaving the record writes nothing.
        QLineEdit *name = FWindow->findChild<QLineEdit *>(QStringLiteral("edDataName"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("neu"));
        // Besides the index, the foreign lock file must stay byte for byte as written, so the
        // window neither wrote nor took over the lock. Closing removes the title suffix and makes
        // the fields editable again.
        Action("mnSMenuDBClose")->trigger();
        QCOMPARE(TestSupport::ReadFile(Index()), indexBefore);
        QCOMPARE(TestSupport::ReadFile(LockFile()), lock);
        QCOMPARE(FWindow->windowTitle(), QStringLiteral("OVEL KAV "));
        QVERIFY(!FWindow->findChild<QLineEdit *>(QStringLiteral("edDataName"))->isReadOnly());
    }

    void decliningOpensNothing()
    {
        MakeDatabase();
        TestSupport::WriteFile(LockFile(), TestSupport::ForeignLockFile());
        // Answering No leaves the window as if nothing had been chosen: Open enabled, Close
        // disabled, counter "0 / 0".
        Open(TMessageButton::No);
        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        QVERIFY(!Db().IsOpen());
        QVERIFY(Action("mnSMenuDBOpen")->isEnabled());
        QVERIFY(!Action("mnSMenuDBClose")->isEnabled());
        QCOMPARE(FWindow->windowTitle(), QStringLiteral("OVEL KAV "));
        QCOMPARE(Counter(), QStringLiteral("0 / 0"));
    }

    // The other process adds and deletes records; the window shows them and
    // keeps the record on screen.
    void changesOfTheWriterAppear()
    {
        MakeDatabase();
        TestSupport::WriteFile(LockFile(), TestSupport::ForeignLockFile());
        Open(TMessageButton::Yes);
        QVERIFY(FWindow->ReadOnly());
        // Moves to the second record, so the checks below can show that the view keeps its place
        // while records change.
        FWindow->sbtnRightOneClick();
        QCOMPARE(Counter(), QStringLiteral("2 / 2"));
        const QString shown = JobName();

        // The other host is done; a command-line import takes the lock now.
        QVERIFY(QFile::remove(LockFile()));
        // The import appends two records; the counter is polled for up to 20 s until the window
        // picks them up and shows "2 / 4" with the same record still on screen.
        const TRun import = runCli({"import", "--plain", Index(), fixture("press.dat"), fixture("sintering.dat")},
                                   QStringLiteral("10"));
        QVERIFY2(import.exitCode == 0, qPrintable(import.err));
        QTRY_COMPARE_WITH_TIMEOUT(Counter(), QStringLiteral("2 / 4"), 20000);
        QCOMPARE(JobName(), shown);

        // Removing the record at 0 shifts the shown record, formerly second, to first place: the
        // counter becomes "1 / 3" while the job name stays.
        const TRun removed = runCli({"delete", Index(), "0"}, QStringLiteral("10"));
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.err));
        QTRY_COMPARE_WITH_TIMEOUT(Counter(), QStringLiteral("1 / 3"), 20000);
        QCOMPARE(JobName(), shown);
        QVERIFY(FDialogs->Messages.size() == 1); // only the question, no error
    }

    void readOnlyTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        // An empty language loads no module, so the title keeps the German default; init resets
        // the string table, so a language loaded in one row does not carry into the next.
        QTest::newRow("German") << QString() << QStringLiteral("OVEL KAV (schreibgeschützt)");
        QTest::newRow("English") << QStringLiteral("ENU") << QStringLiteral("OVEL KAV (read-only)");
        QTest::newRow("French") << QStringLiteral("FRA") << QStringLiteral("OVEL KAV (lecture seule)");
    }
    void readOnlyTitle()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        MakeDatabase();
        // The module is loaded after the window exists, so the title must be built from the
        // strings in force at opening time.
        if (!language.isEmpty())
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        TestSupport::WriteFile(LockFile(), TestSupport::ForeignLockFile());
        Open(TMessageButton::Yes);
        QCOMPARE(FWindow->windowTitle(), title);
    }

    void openingRemovesLeftoverCopies()
    {
        MakeDatabase();
        // A file named as the index plus a suffix, holding arbitrary text.
        const QString leftover = Path(QStringLiteral("db/Lab.dat.Xy12Ab"));
        TestSupport::WriteFile(leftover, "cut off");
        // Read-only opening leaves it: the holder may be writing it.
        TestSupport::WriteFile(LockFile(), TestSupport::ForeignLockFile());
        Open(TMessageButton::Yes);
        QVERIFY(QFileInfo::exists(leftover));
        Action("mnSMenuDBClose")->trigger();
        // With the foreign lock gone, the next opening is for writing and deletes the leftover.
        QVERIFY(QFile::remove(LockFile()));
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        Action("mnSMenuDBOpen")->trigger();
        QVERIFY(!FWindow->ReadOnly());
        QVERIFY(!QFileInfo::exists(leftover));
    }
};

QTEST_MAIN(TestReadOnlyDatabase)
#include "test_readonlydatabase.moc"
