// The watched import folder in the main window: files that appear in the
// folder become records behind the record on screen (its pending edits and
// the view stay, the counter follows), duplicates and skipped files are
// reported in the import log, never in a message box, and nothing is
// imported into a database opened read-only.
#include "GuiTestSupport.h"
#include "RecordFixtures.h"

#include "Main.h"
#include "Setup.h"
#include "database/LockFileFormat.h"
#include "import/ImportFolderWatch.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Reads a furnace fixture from the test data's processdata folder; ReadFile stops the whole test
// program when the file cannot be read.
QByteArray Fixture(const char *name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + QLatin1String(name)));
}

// Short waits keep the test quick; the rules are the same.
constexpr int kStableMs = 150;
// Passed to SetImportFolderTiming together with kStableMs; filesStayWhereTheyAreWhenAsked waits
// three of these to show that a file seen once is not read again.
constexpr int kRescanMs = 400;
// Upper bound for the QTRY waits only; they return as soon as the condition holds, so a large
// value costs nothing when the test passes.
constexpr int kTimeoutMs = 10000;

} // namespace

// Each test slot gets a fresh temporary folder, a fresh settings location and fresh windows from
// init, and cleanup tears them down again, so no state is carried from one test to the next.
class TestWatchedFolder : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;
    // Holds db/ for the database, inbox/ for the watched folder and press.dat, the first record of
    // every test.
    std::unique_ptr<QTemporaryDir> FDir;
    // Answers are queued before the call that asks for them (FileAnswers, FolderAnswers, Answers);
    // Messages collects every message box, which is why most tests end by checking that it is
    // empty.
    std::unique_ptr<TScriptedDialogs> FDialogs;
    // Not owned: it points at the global frmKAVMain that CreateKavistoWindows made, and it is
    // reset once DestroyKavistoWindows has run.
    TfrmKAVMain *FMain = nullptr;

    QString Path(const QString &name) const { return QDir(FDir->path()).filePath(name); }
    // With no name this gives the folder itself with a trailing slash, which is why
    // optionsStartAndStopTheWatch compares both sides through QDir::cleanPath.
    QString Inbox(const QString &name = {}) const { return Path(QStringLiteral("inbox/") + name); }
    // The record counter as shown, for example "1 / 3" for the first of three records.
    QString Counter() const { return Find<QLabel>(FMain, QStringLiteral("lblValDataSet"))->text(); }
    QString StatusText() const { return Find<QLabel>(FMain, QStringLiteral("lblImportSummary"))->text(); }
    QLineEdit *JobName() const { return Find<QLineEdit>(FMain, QStringLiteral("edDataName")); }
    QWidget *LogWindow() const { return Find<QWidget>(FMain, QStringLiteral("frmImportLog")); }
    // Reads the list widget directly, so it also works while the log window is hidden.
    QStringList LogLines() const
    {
        QStringList lines;
        const auto *list = Find<QListWidget>(LogWindow(), QStringLiteral("lstImportLog"));
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    // A substring match: "notes.txt" finds whatever line names that file, whatever its wording.
    bool LogContains(const QString &text) const
    {
        for (const QString &line : LogLines())
            if (line.contains(text))
                return true;
        return false;
    }

    // A new database with the press firing as its one record, on screen.
    void NewDatabaseWithOneRecord()
    {
        // Consumed by the file dialog of the new-database command that follows.
        FDialogs->FileAnswers.push_back({Path(QStringLiteral("db/Lab.dat"))});
        FMain->mnSMenuDBNewClick();
        QVERIFY(FMain->Database().IsOpen());
        // press.dat was written by init; importing it makes the single record 0.
        FDialogs->FileAnswers.push_back({Path(QStringLiteral("press.dat"))});
        FMain->mnSMenuImportProcessDataClick();
        QCOMPARE(FMain->Database().Count(), 1);
    }

    void WatchInbox()
    {
        // Set before SetImportFolderTiming, because the tests check ImportFolderWatch() directly
        // after that call.
        Settings().ImportFolder = Inbox();
        FMain->SetImportFolderTiming(kStableMs, kRescanMs);
    }

private slots:
    // The settings location is redirected before the windows are created, and cleanup undoes
    // things in the reverse order.
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // The watched folder must exist from the start; folderThatDisappearsIsLogged removes it on
        // purpose.
        QVERIFY(QDir(FDir->path()).mkpath(QStringLiteral("inbox")));
        TestSupport::WriteFile(Path(QStringLiteral("press.dat")), Fixture("press.dat"));
        FDialogs = std::make_unique<TScriptedDialogs>();
        CreateKavistoWindows();
        FMain = frmKAVMain;
        Settings().UseEncryption = false;
    }
    // The windows go first, while the dialogs and the temporary folder they use still exist; the
    // settings go last, which restores the environment.
    void cleanup()
    {
        DestroyKavistoWindows();
        FMain = nullptr;
        FDialogs.reset();
        FDir.reset();
        FSettings.reset();
    }

    void importsBehindTheShownRecord()
    {
        NewDatabaseWithOneRecord();
        // An edit not yet written back, on the one record.
        JobName()->selectAll();
        // Typing over the selection replaces the whole name, so the field holds exactly "Kronen 7"
        // and nothing is stored yet.
        QTest::keyClicks(JobName(), QStringLiteral("Kronen 7"));
        WatchInbox();
        // The watch is already running before the files appear, so they are picked up while the
        // window is live.
        QVERIFY(FMain->ImportFolderWatch());
        TestSupport::WriteFile(Inbox(QStringLiteral("a.dat")), Fixture("ceramic_one_rise.dat"));
        TestSupport::WriteFile(Inbox(QStringLiteral("b.dat")), Fixture("sintering.dat"));

        // Three is the one record from press.dat plus a.dat and b.dat.
        QTRY_COMPARE_WITH_TIMEOUT(FMain->Database().Count(), 3, kTimeoutMs);
        // The summary is also waited for and not read once, so a label updated after the count has
        // changed does not fail the test.
        QTRY_COMPARE_WITH_TIMEOUT(StatusText(), QStringLiteral("Importordner: 2 importiert, 0 übersprungen"),
                                  kTimeoutMs);
        // The record on screen, its pending edit and the cursor stay; the
        // counter and the buttons know of the new records.
        QCOMPARE(FMain->Database().ActualRecord(), 0);
        QCOMPARE(JobName()->text(), QStringLiteral("Kronen 7"));
        QCOMPARE(Counter(), QStringLiteral("1 / 3"));
        // Enabled only because record 0 now has records after it; with the single record before
        // the import there was nothing to the right.
        QVERIFY(Find<QWidget>(FMain, QStringLiteral("sbtnRightOne"))->isEnabled());
        // RecordOrgName keeps the file name as it was in the inbox.
        QCOMPARE(FMain->Database().RecordOrgName(1), QStringLiteral("a.dat"));
        QCOMPARE(FMain->Database().RecordOrgName(2), QStringLiteral("b.dat"));
        // Imported files go to the "importiert" subfolder.
        QVERIFY(!QFileInfo::exists(Inbox(QStringLiteral("a.dat"))));
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("importiert/a.dat"))));
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("importiert/b.dat"))));
        QVERIFY(LogContains(QStringLiteral("Importiert: a.dat")));
        // Only an error shows the log window; a run in which every file is imported leaves it
        // hidden.
        QVERIFY(!LogWindow()->isVisible());
        QVERIFY(FDialogs->Messages.isEmpty());

        // The pending edit lands in its own record when the user moves on.
        FMain->sbtnRightOneClick();
        // Stepping right leaves record 0, which is where the pending name is written back.
        QCOMPARE(FMain->Database().ActualRecord(), 1);
        FMain->sbtnLeftAllClick();
        QCOMPARE(JobName()->text(), QStringLiteral("Kronen 7"));
        FMain->sbtnRightAllClick();
        // The last record, b.dat, does not carry the edit; it went only into record 0.
        QVERIFY(JobName()->text() != QStringLiteral("Kronen 7"));
    }

    void duplicatesAndSkippedFilesAreLogged()
    {
        NewDatabaseWithOneRecord();
        WatchInbox();
        // Same bytes as press.dat, which is already record 0, so it counts as already in the
        // database.
        TestSupport::WriteFile(Inbox(QStringLiteral("again.dat")), Fixture("press.dat"));
        // Twenty lines of plain text and no process data, so the import skips it.
        TestSupport::WriteFile(Inbox(QStringLiteral("notes.txt")), QByteArray("Einkaufsliste\n").repeated(20));
        QTRY_COMPARE_WITH_TIMEOUT(
            StatusText(), QStringLiteral("Importordner: 0 importiert, 1 übersprungen, 1 bereits in der Datenbank"),
            kTimeoutMs);
        // Neither file added a record.
        QCOMPARE(FMain->Database().Count(), 1);
        QVERIFY(LogContains(QStringLiteral("Bereits in der Datenbank: again.dat")));
        QVERIFY(LogContains(QStringLiteral("notes.txt")));
        // The duplicate is done with; the skipped file is left alone.
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("importiert/again.dat"))));
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("notes.txt"))));
        QVERIFY(FDialogs->Messages.isEmpty());
    }

    void folderThatDisappearsIsLogged()
    {
        NewDatabaseWithOneRecord();
        WatchInbox();
        // The folder vanishes while it is being watched.
        QVERIFY(QDir(Inbox()).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(LogContains(QStringLiteral("Der Importordner ist nicht erreichbar")), kTimeoutMs);
        // An error shows the log, but nothing waits for an answer.
        QVERIFY(LogWindow()->isVisible());
        QVERIFY(FDialogs->Messages.isEmpty());

        // The log closes with Escape; the menu brings it back.
        QTest::keyClick(LogWindow(), Qt::Key_Escape);
        // Escape only hides the window; its lines stay and are shown again by the menu action.
        QVERIFY(!LogWindow()->isVisible());
        Find<QAction>(FMain, QStringLiteral("mnSMenuImportLog"))->trigger();
        QVERIFY(LogWindow()->isVisible());
        // The menu text ends in a single ellipsis character, not three dots.
        QCOMPARE(Find<QAction>(FMain, QStringLiteral("mnSMenuImportLog"))->text(), QStringLiteral("Importprotokoll…"));

        // Back again, with a firing in it.
        QVERIFY(QDir().mkpath(Inbox()));
        // Written only once the folder exists again, so the watch has to find the folder again to
        // see it.
        TestSupport::WriteFile(Inbox(QStringLiteral("late.dat")), Fixture("ceramic_two_rises.dat"));
        // Two is press.dat plus late.dat.
        QTRY_COMPARE_WITH_TIMEOUT(FMain->Database().Count(), 2, kTimeoutMs);
        QVERIFY(LogContains(QStringLiteral("Der Importordner ist wieder erreichbar")));
        QCOMPARE(FMain->Database().ActualRecord(), 0);
    }

    // Two rows, each a folder the database itself uses: db/Lab, which holds its records, and db,
    // which holds the index file Lab.dat.
    void databaseFoldersAreNeverWatched_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("record folder") << "db/Lab";
        QTest::newRow("index folder") << "db";
    }
    void databaseFoldersAreNeverWatched()
    {
        QFETCH(QString, folder);
        NewDatabaseWithOneRecord();
        // A snapshot of the record folder; comparing it afterwards proves that no file was added,
        // moved or removed.
        const QStringList before = QDir(Path(QStringLiteral("db/Lab"))).entryList(QDir::Files);
        Settings().ImportFolder = Path(folder);
        FMain->SetImportFolderTiming(kStableMs, kRescanMs);
        QTRY_VERIFY_WITH_TIMEOUT(LogContains(QStringLiteral("gehört zur Datenbank")), kTimeoutMs);
        // Three more stable periods give a watch that had started anyway time to import something.
        QTest::qWait(3 * kStableMs);
        QCOMPARE(FMain->Database().Count(), 1);
        QCOMPARE(QDir(Path(QStringLiteral("db/Lab"))).entryList(QDir::Files), before);
        // The index file is still in place and was not taken for an import file.
        QVERIFY(QFileInfo::exists(Path(QStringLiteral("db/Lab.dat"))));
        QVERIFY(FDialogs->Messages.isEmpty());
    }

    void readOnlyDatabaseIsNeverWatched()
    {
        NewDatabaseWithOneRecord();
        // Closed first, so the reopening below meets a lock file from another workstation.
        FMain->mnSMenuDBCloseClick();
        TestSupport::WriteFile(Path(QStringLiteral("db/Lab.lock")), TestSupport::ForeignLockFile());
        Settings().ImportFolder = Inbox();
        FDialogs->FileAnswers.push_back({Path(QStringLiteral("db/Lab.dat"))});
        // The reply to the question that opening with a foreign lock raises; ReadOnly() then
        // confirms the database is open read-only.
        FDialogs->Answers.push_back(TMessageButton::Yes);
        FMain->mnSMenuDBOpenClick();
        QVERIFY(FMain->ReadOnly());
        // The file is in the folder before the timing call, so a watch started there would find it
        // at once.
        TestSupport::WriteFile(Inbox(QStringLiteral("a.dat")), Fixture("ceramic_one_rise.dat"));
        FMain->SetImportFolderTiming(kStableMs, kRescanMs);
        QVERIFY(!FMain->ImportFolderWatch());
        // Four stable periods, more than enough for a running watch to take a.dat.
        QTest::qWait(4 * kStableMs);
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("a.dat"))));
        QCOMPARE(FMain->Database().Count(), 1);
    }

    void optionsStartAndStopTheWatch()
    {
        NewDatabaseWithOneRecord();
        QVERIFY(!FMain->ImportFolderWatch());
        // Consumed by the folder dialog that btnImportFolder opens inside the options window.
        FDialogs->FolderAnswers.push_back(Inbox());
        // The options window is modal; it is filled in once it is up.
        QTimer::singleShot(0, this, [this] {
            QWidget *setup = frmSetup;
            Find<QTabWidget>(setup, QStringLiteral("tabOptions"))->setCurrentIndex(4);
            QTest::mouseClick(Find<QPushButton>(setup, QStringLiteral("btnImportFolder")), Qt::LeftButton);
            QTest::mouseClick(Find<QPushButton>(setup, QStringLiteral("btnOk")), Qt::LeftButton);
        });
        // Blocks until the window closes; the single-shot lambda above runs inside its event loop
        // and presses OK.
        FMain->mnSMenuSetupOptionsClick();
        QCOMPARE(QDir::cleanPath(Settings().ImportFolder), QDir::cleanPath(Inbox()));
        QVERIFY(FMain->ImportFolderWatch());
        // Stored by OK in the options window, and it is true at this point.
        QVERIFY(Settings().MoveImportedFiles);

        // Closing the database ends the watch; opening it again starts it.
        FMain->mnSMenuDBCloseClick();
        QVERIFY(!FMain->ImportFolderWatch());
        // Reopening asks for the index file again.
        FDialogs->FileAnswers.push_back({Path(QStringLiteral("db/Lab.dat"))});
        FMain->mnSMenuDBOpenClick();
        QVERIFY(FMain->ImportFolderWatch());

        // A second pass through the options window, this time clearing the folder field before OK.
        QTimer::singleShot(0, this, [this] {
            QWidget *setup = frmSetup;
            Find<QLineEdit>(setup, QStringLiteral("edImportFolder"))->clear();
            QTest::mouseClick(Find<QPushButton>(setup, QStringLiteral("btnOk")), Qt::LeftButton);
        });
        FMain->mnSMenuSetupOptionsClick();
        QVERIFY(Settings().ImportFolder.isEmpty());
        // An empty folder setting means no watch.
        QVERIFY(!FMain->ImportFolderWatch());
    }

    void filesStayWhereTheyAreWhenAsked()
    {
        NewDatabaseWithOneRecord();
        // Set before the watch starts, so the first import already leaves the file where it is.
        Settings().MoveImportedFiles = false;
        WatchInbox();
        TestSupport::WriteFile(Inbox(QStringLiteral("a.dat")), Fixture("ceramic_one_rise.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(FMain->Database().Count(), 2, kTimeoutMs);
        QVERIFY(QFileInfo::exists(Inbox(QStringLiteral("a.dat"))));
        // The importiert subfolder is not even created when files stay in place.
        QVERIFY(!QFileInfo::exists(Inbox(QStringLiteral("importiert"))));
        // Seen once, it is not read again.
        QTest::qWait(3 * kRescanMs);
        // Still two after three rescan periods, although a.dat is still in the inbox.
        QCOMPARE(FMain->Database().Count(), 2);
    }
};

KAVISTO_GUI_TEST_MAIN(TestWatchedFolder)
#include "test_watchedfolder.moc"
