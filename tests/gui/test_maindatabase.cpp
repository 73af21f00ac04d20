// The database commands and the record navigation of the main window, driven
// as a user would: menu entries and buttons, with the dialogs answered by a
// script. Every test works in its own folder with its own settings.
#include "Main.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogs.h"
#include "Startup.h"
#include "TestSupport.h"
#include "core/FileStore.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"
#include "ui/Setup.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// A furnace file: job texts, one remark, a ceramic program holding at
// burnTemperature °C, and a short progress table.
QByteArray FurnaceFile(const QString &jobName, int burnTemperature = 930)
{
    QStringList lines = {
        QStringLiteral("block;core"),
        QStringLiteral("serial_number;4711"),
        QStringLiteral("date_time;20100315_143000"),
        QStringLiteral("device_type;Ofen 100"),
        QStringLiteral("recover;0"),
        QStringLiteral("block;task_data"),
        QStringLiteral("job_comment;Notiz"),
        QStringLiteral("job_name;") + jobName,
        QStringLiteral("job_number;A-17"),
        QStringLiteral("material_name;Keramik"),
        QStringLiteral("program_name;P 12"),
        QStringLiteral("user_name;Labor"),
        QStringLiteral("block;comment"),
        QStringLiteral("comment;erste Zeile"),
        QStringLiteral("block;burn_program"),
        QStringLiteral("start_temp; stop_temp; duration; vacuum; lift; joint; type"),
        QStringLiteral("20;400;120;0;0;0;0"),
        QStringLiteral("400;%1;600;0;0;0;6").arg(burnTemperature),
        QStringLiteral("%1;%1;60;0;0;0;7").arg(burnTemperature),
        QStringLiteral("block;burn_progress"),
        QStringLiteral("prg_seconds;temperature;pressure;compression;press_way"),
    };
    // The loop makes fourteen progress rows, t = 0, 60, ... 780, rising in a straight line from
    // 400 to burnTemperature with integer division. For 930, t = 60 gives 400 + 31800 / 780 = 440,
    // and t = 780 gives exactly 930.
    for (int t = 0; t <= 780; t += 60)
        lines.append(QStringLiteral("%1;%2;0;0;0").arg(t).arg(400 + t * (burnTemperature - 400) / 780));
    // The lines are joined with CRLF and one more CRLF is added, so the last progress row is ended
    // too; the text is encoded as Latin-1.
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// The stored record file is read from the record folder and split through TLineList. This lets
// tests compare records line by line with what WriteProcessData produces.
QStringList RecordLines(const QString &folder, const QString &name)
{
    return TLineList::FromBytes(TestSupport::ReadFile(folder + QLatin1Char('/') + name)).Lines;
}

// A missing child ends the whole run through qFatal instead of failing one check, because every
// caller dereferences the result right away.
template <typename T>
T *Child(QWidget *window, const QString &name)
{
    T *child = window->findChild<T *>(name);
    if (!child)
        qFatal("no %s", qPrintable(name));
    return child;
}

// Menu commands are found by their objectName among the window's QObject children, so each action
// the tests trigger must be a child of the main window.
QAction *Action(QWidget *window, const char *name)
{
    return Child<QAction>(window, QString::fromLatin1(name));
}

} // namespace

// The test object lives for all slots, while init and cleanup give each slot its own temporary
// folder, private settings, fresh dialog script and new main window.
class TestMainDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    // The window is hidden and destroyed in cleanup before the dialog service and settings folder
    // are unset, and before the temporary folder is removed.
    std::unique_ptr<TfrmKAVMain> FWindow;
    // The script stands in for every dialog the window opens. File dialogs take one queued list
    // from FileAnswers each and are logged in FileRequests; message boxes are logged in Messages
    // and answered from Answers.
    TScriptedDialogs FDialogs;

    QString Path(const QString &name) const { return FDir->filePath(name); }
    // Labels are found by object name each time, so the value is whatever the window shows at the
    // moment of the call.
    QString Text(const char *name) const { return Child<QLabel>(FWindow.get(), QString::fromLatin1(name))->text(); }
    QToolButton *Button(const char *name) const { return Child<QToolButton>(FWindow.get(), QString::fromLatin1(name)); }
    QLineEdit *Edit(const char *name) const { return Child<QLineEdit>(FWindow.get(), QString::fromLatin1(name)); }
    TKAVDataBase &Db() const { return FWindow->Database(); }
    // The record folder sits beside the index and carries the index's base name, db/Lab for
    // db/Lab.dat, as newDatabaseInFreshFolder also checks.
    QString RecordFolder() const { return Path(QStringLiteral("db/Lab")); }
    // The edit menu counts as enabled through its menuAction, which is what the menu bar uses to
    // enable or disable the whole menu.
    bool EditMenuEnabled() const { return Child<QMenu>(FWindow.get(), QStringLiteral("mnMMenuHandle"))->menuAction()->isEnabled(); }

    // The full path is returned so the caller can queue it directly as a file-dialog answer.
    QString WriteFurnaceFile(const QString &name, const QString &jobName, int burnTemperature = 930)
    {
        TestSupport::WriteFile(Path(name), FurnaceFile(jobName, burnTemperature));
        return Path(name);
    }

    // A new database db/Lab.dat in the test folder.
    void CreateDatabase()
    {
        // The answer is queued before trigger() because the command opens its file dialog and
        // finishes inside the call; IsOpen is checked right afterwards.
        FDialogs.FileAnswers.append(QStringList{Path(QStringLiteral("db/Lab.dat"))});
        Action(FWindow.get(), "mnSMenuDBNew")->trigger();
        QVERIFY(Db().IsOpen());
    }

    // Creates the database and imports records named R1, R2, ... in one go.
    void CreateWithRecords(int count)
    {
        // All furnace files go through one import dialog. The records are therefore stored in
        // order in1.txt, in2.txt, ... with job names R1, R2, ..., and the window is left showing
        // the last one imported.
        CreateDatabase();
        QStringList files;
        for (int i = 1; i <= count; ++i)
            files.append(WriteFurnaceFile(QStringLiteral("in%1.txt").arg(i), QStringLiteral("R%1").arg(i)));
        FDialogs.FileAnswers.append(files);
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();
        QCOMPARE(Db().Count(), count);
    }

    // The job name stored in record i, read from its file.
    QString StoredName(int i) const
    {
        // The name is read back from the file on disk, not from the screen, so it proves what a
        // write-back actually stored.
        TKAV kav;
        ReadProcessData(RecordLines(RecordFolder(), Db().RecordFile(i)), kav);
        return kav.str60job_name;
    }

    // The buttons are checked in this order: first record, previous, next, last.
    void CheckButtons(bool leftAll, bool leftOne, bool rightOne, bool rightAll)
    {
        QCOMPARE(Button("sbtnLeftAll")->isEnabled(), leftAll);
        QCOMPARE(Button("sbtnLeftOne")->isEnabled(), leftOne);
        QCOMPARE(Button("sbtnRightOne")->isEnabled(), rightOne);
        QCOMPARE(Button("sbtnRightAll")->isEnabled(), rightAll);
    }

private slots:
    // The window's pictures are compiled into the user-interface library;
    // without registering them every window logs a missing picture.
    void initTestCase() { InitKavistoResources(); }

    // FailOnQtWarnings comes first so that warnings raised while the window is built already fail
    // the slot.
    void init()
    {
        FailOnQtWarnings();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // Settings are redirected into the temporary folder before the window exists, so nothing
        // from another slot or from the user's own settings is read.
        TestSupport::UsePrivateSettings();
        SetSettingsFolder(Path(QStringLiteral("settings")));
        // The script is a member that outlives each slot, so it is replaced by a fresh one;
        // otherwise answers and records left by the previous slot would carry over.
        FDialogs = TScriptedDialogs();
        FDialogs.Unanswered = TMessageButton::Ok;
        // The printer set-up turns the page to landscape.
        FDialogs.PrinterSetupAnswer = [](QPrinter &printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        // The service is set before the window is constructed, so every dialog the window opens,
        // from its first one on, goes to the script.
        SetDialogService(&FDialogs);
        FWindow = std::make_unique<TfrmKAVMain>();
        // Encryption is turned off and the dialog folder points to a "dialogs" subfolder that does
        // not exist yet. fileDialogPurposes relies on that folder being missing to see it created.
        Settings().UseEncryption = false;
        Settings().DatabasePath = Path(QStringLiteral("dialogs")) + QLatin1Char('/');
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }
    // Teardown reverses init: the window goes first while its dialog service and settings folder
    // are still in place, and the temporary folder is deleted last.
    void cleanup()
    {
        if (FWindow)
            FWindow->hide();
        FWindow.reset();
        SetDialogService(nullptr);
        SetSettingsFolder(QString());
        FDir.reset();
    }

    void startsWithoutDatabase()
    {
        // With no database the counter reads "0 / 0" and the file label reads "---"; closeDatabase
        // shows that a closed database leaves " - " instead.
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("0 / 0"));
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("---"));
        QVERIFY(Action(FWindow.get(), "mnSMenuDBNew")->isEnabled());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuDBClose")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuImportProcessData")->isEnabled());
        QVERIFY(!EditMenuEnabled());
        CheckButtons(false, false, false, false);
    }

    void newDatabaseInFreshFolder()
    {
        // Neither "fresh" nor "deeper" exists yet, so creating the database has to build both
        // folder levels.
        const QString index = Path(QStringLiteral("fresh/deeper/Lab.dat"));
        FDialogs.FileAnswers.append(QStringList{index});
        Action(FWindow.get(), "mnSMenuDBNew")->trigger();

        QCOMPARE(FDialogs.FileRequests.size(), 1);
        const TFileDialogRequest &request = FDialogs.FileRequests.first();
        QCOMPARE(request.Title, QStringLiteral("Datenbank neu anlegen"));
        QCOMPARE(request.FileName, QStringLiteral("*.dat"));
        QCOMPARE(request.Filter, QStringLiteral("Datenbank Datei *.dat|*.dat|Alle Dateien *.*|*.*"));
        QVERIFY(!request.FileMustExist);
        QVERIFY(!request.MultiSelect);

        // Creating a database makes both the index file and a record folder named after it in the
        // same folder.
        QVERIFY(QFileInfo(index).isFile());
        QVERIFY(QFileInfo(Path(QStringLiteral("fresh/deeper/Lab"))).isDir());
        // An empty index already holds three lines, and each record adds two: 3 + 2 × 2 = 7 after
        // two records in importStopsAtUnreadableFile, and 3 + 2 × 1 = 5 in
        // importEndsWhenARecordCannotBeStored.
        QCOMPARE(TLineList::FromBytes(TestSupport::ReadFile(index)).Count(), 3);
        // The settings keep the index file name and its folder apart, and only the folder is
        // compared as a directory.
        QCOMPARE(Settings().DatabaseFile, QStringLiteral("Lab.dat"));
        QCOMPARE(QDir(Settings().DatabasePath), QDir(Path(QStringLiteral("fresh/deeper"))));
        QVERIFY(!Action(FWindow.get(), "mnSMenuDBNew")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBClose")->isEnabled());
        QVERIFY(Action(FWindow.get(), "mnSMenuImportProcessData")->isEnabled());
        QVERIFY(!EditMenuEnabled());
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("0 / 0"));
        // The part after the dash is the original file name of the current record, and it is empty
        // while the database has none.
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("Lab.dat - "));
        QVERIFY(FDialogs.Messages.isEmpty());
    }

    void cancelledDialogChangesNothing()
    {
        // An empty list stands for a cancelled file dialog.
        FDialogs.FileAnswers.append(QStringList());
        Action(FWindow.get(), "mnSMenuDBOpen")->trigger();
        QVERIFY(!Db().IsOpen());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("---"));
        QVERIFY(FDialogs.Messages.isEmpty());
    }

    // A database that cannot be opened says why and leaves the program without one.
    void failedOpenShowsTheMessage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("number");
        // Each row's number is the code the error text must contain. "blocker" is a file, so no
        // folder can be made beneath it; Dir.dat is a folder; press.dat is a furnace file, not an
        // index.
        QTest::newRow("folder cannot be created") << "mnSMenuDBNew" << QStringLiteral("blocker/sub/Lab.dat") << QStringLiteral("(2012)");
        QTest::newRow("index unreadable") << "mnSMenuDBOpen" << QStringLiteral("Dir.dat") << QStringLiteral("(2014)");
        QTest::newRow("furnace file") << "mnSMenuDBOpen" << QStringLiteral("press.dat") << QStringLiteral("(2014)");
        QTest::newRow("furnace file as new database") << "mnSMenuDBNew" << QStringLiteral("press.dat") << QStringLiteral("(2014)");
    }
    void failedOpenShowsTheMessage()
    {
        QFETCH(QString, action);
        QFETCH(QString, index);
        QFETCH(QString, number);
        // Every fixture is built for every row, so the rows differ only in the path answered and
        // the menu command used.
        TestSupport::WriteFile(Path(QStringLiteral("blocker")), "a file where a folder should be");
        QVERIFY(QDir().mkpath(Path(QStringLiteral("Dir.dat"))));
        const QByteArray furnace = FurnaceFile(QStringLiteral("Presse"));
        TestSupport::WriteFile(Path(QStringLiteral("press.dat")), furnace);
        FDialogs.FileAnswers.append(QStringList{Path(index)});
        // The action name from the data column is turned into Latin-1 because Action() takes a
        // const char * name.
        Action(FWindow.get(), action.toLatin1().constData())->trigger();
        QCOMPARE(FDialogs.Messages.size(), 1);
        QCOMPARE(FDialogs.Messages.first().Kind, TMessageKind::Error);
        QVERIFY2(FDialogs.Messages.first().Text.contains(number), qPrintable(FDialogs.Messages.first().Text));
        QVERIFY(!Db().IsOpen());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBNew")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuDBClose")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuImportProcessData")->isEnabled());
        // The furnace file stays a furnace file, and no record folder appears.
        QCOMPARE(TestSupport::ReadFile(Path(QStringLiteral("press.dat"))), furnace);
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("press"))));
    }

    // Failures the database meets while opening that it once reported twice
    // (through its error sink and its result): the user sees one box.
    void openErrorIsShownOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("number");
        // In the first row creating the index fails; in the second an empty index sits beside a
        // record file, and the database must report this once.
        QTest::newRow("new index cannot be written") << "mnSMenuDBNew" << QStringLiteral("(2015)");
        QTest::newRow("empty index beside records") << "mnSMenuDBOpen" << QStringLiteral("(2014)");
    }
    void openErrorIsShownOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, number);
        const QString index = Path(QStringLiteral("db/Lab.dat"));
        if (action == "mnSMenuDBNew") {
            QVERIFY(QDir().mkpath(Path(QStringLiteral("db"))));
            // The next write is made to fail, so the new index cannot be stored.
            FileStore::CutWrite(0, 0); // the index is the first file written
        } else {
            QVERIFY(QDir().mkpath(RecordFolder()));
            // An empty index sits next to a record folder that holds one valid record file.
            TestSupport::WriteFile(index, QByteArray());
            TestSupport::WriteFile(RecordFolder() + QStringLiteral("/ABCDEF"), FurnaceFile(QStringLiteral("R1")));
        }
        FDialogs.FileAnswers.append(QStringList{index});
        Action(FWindow.get(), action.toLatin1().constData())->trigger();
        // The cut is read and cancelled at once, before any check can end the slot, so a write cut
        // that was set but never used cannot reach later slots.
        const bool cut = FileStore::CutWriteHappened();
        FileStore::CancelCutWrite();
        QCOMPARE(cut, action == "mnSMenuDBNew");
        QCOMPARE(FDialogs.Messages.size(), 1);
        // Beside record files the reason comes with the offer to rebuild the
        // index from them, which is declined here (its default).
        QCOMPARE(FDialogs.Messages.first().Kind,
                 action == "mnSMenuDBNew" ? TMessageKind::Error : TMessageKind::Confirmation);
        // The message begins with its code and names the full index path.
        QVERIFY2(FDialogs.Messages.first().Text.startsWith(number), qPrintable(FDialogs.Messages.first().Text));
        QVERIFY(FDialogs.Messages.first().Text.contains(index));
        QVERIFY(!Db().IsOpen());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
    }

    // "Datenbank öffnen" of a database that disappeared after it was picked:
    // (2014) naming the index, and nothing is created in its place.
    void openingAVanishedDatabaseCreatesNothing_data()
    {
        QTest::addColumn<bool>("wholeFolder");
        QTest::newRow("index removed") << false;
        QTest::newRow("folder removed") << true;
    }
    // The database is first made with one record and then closed, so the path picked in the dialog
    // really existed when it was chosen.
    void openingAVanishedDatabaseCreatesNothing()
    {
        QFETCH(bool, wholeFolder);
        CreateWithRecords(1);
        Action(FWindow.get(), "mnSMenuDBClose")->trigger();
        const QString index = Path(QStringLiteral("db/Lab.dat"));
        FDialogs.FileAnswers.append(QStringList{index});
        // AfterFileDialog runs once the file dialog has returned its answer and before the window
        // opens the file. This removes the database between the choice and the open.
        FDialogs.AfterFileDialog = [&] {
            if (wholeFolder)
                QDir(Path(QStringLiteral("db"))).removeRecursively();
            else
                QFile::remove(index);
        };
        FDialogs.Messages.clear();
        Action(FWindow.get(), "mnSMenuDBOpen")->trigger();
        // The callback is cleared right away because it captures this function's locals by
        // reference.
        FDialogs.AfterFileDialog = nullptr;
        QCOMPARE(FDialogs.Messages.size(), 1);
        // With its record folder still there, the reason comes with the
        // offer to rebuild the index, which is declined here (its default).
        QCOMPARE(FDialogs.Messages.first().Kind, wholeFolder ? TMessageKind::Error : TMessageKind::Confirmation);
        // The text must begin with the read error for the index. Only when the whole folder is
        // gone is that error the entire text; with the record folder still present, the rebuild
        // offer is appended.
        QVERIFY2(FDialogs.Messages.first().Text.startsWith(FormatResString(rszErrorReadFile, index)),
                 qPrintable(FDialogs.Messages.first().Text));
        if (wholeFolder)
            QCOMPARE(FDialogs.Messages.first().Text, FormatResString(rszErrorReadFile, index));
        QVERIFY(!Db().IsOpen());
        // The index is not recreated, and the db folder survives only when just the index was
        // removed.
        QVERIFY(!QFileInfo::exists(index));
        QCOMPARE(QFileInfo::exists(Path(QStringLiteral("db"))), !wholeFolder);
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuImportProcessData")->isEnabled());
    }

    // The purpose values 0 to 4 are cast to TFileDialogPurpose. Import suggests the last imported
    // file and filters for all files, while its default extension is still *.dat. Help and licence
    // start in the program folder.
    void fileDialogPurposes_data()
    {
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("defaultExt");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("mustExist");
        QTest::addColumn<bool>("multiSelect");
        const QString all = QStringLiteral("Alle Dateien *.*|*.*");
        QTest::newRow("open") << 0 << "Datenbank öffnen" << "*.dat" << "*.dat"
                              << QStringLiteral("Datenbank Datei *.dat|*.dat|") + all << true << false;
        QTest::newRow("new") << 1 << "Datenbank neu anlegen" << "*.dat" << "*.dat"
                             << QStringLiteral("Datenbank Datei *.dat|*.dat|") + all << false << false;
        QTest::newRow("import") << 2 << "Prozessdaten importieren" << "/x/last.txt" << "*.dat" << all << true << true;
        QTest::newRow("help") << 3 << "Hilfe Datei öffnen" << "*.pdf" << "*.pdf"
                              << LoadResString(rszFilterHelp) + QLatin1Char('|') + all << true << false;
        QTest::newRow("licence") << 4 << "EULA Datei öffnen" << "*.rtf" << "*.rtf"
                                 << LoadResString(rszFilterEula) + QLatin1Char('|') + all << true << false;
    }
    void fileDialogPurposes()
    {
        QFETCH(int, purpose);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QString, defaultExt);
        QFETCH(QString, filter);
        QFETCH(bool, mustExist);
        QFETCH(bool, multiSelect);
        // The stored database, help and licence names are cleared so those dialogs fall back to
        // their pattern. ImportFile is set to check that the import dialog suggests it.
        Settings().DatabaseFile.clear();
        Settings().ViewerHelpFile.clear();
        Settings().ViewerEULAFile.clear();
        Settings().ImportFile = QStringLiteral("/x/last.txt");
        Settings().ProgramFolder = QStringLiteral("/program/");
        TFileDialogRequest request;
        FWindow->PrepareFileDialog(request, TFileDialogPurpose(purpose));
        QCOMPARE(request.Title, title);
        QCOMPARE(request.FileName, fileName);
        QCOMPARE(request.DefaultExt, defaultExt);
        QCOMPARE(request.Filter, filter);
        QCOMPARE(request.FileMustExist, mustExist);
        QCOMPARE(request.MultiSelect, multiSelect);
        // For purposes 3 and 4 the start folder is "/program/"; for the database and import
        // dialogs it is the dialog folder from init.
        QCOMPARE(request.InitialDir, purpose >= 3 ? QStringLiteral("/program/") : Settings().DatabasePath);
        // The dialog folder is created when missing.
        QVERIFY(QFileInfo(Settings().DatabasePath).isDir());
        QVERIFY(FDialogs.Messages.isEmpty());
    }

    void dialogFolderThatCannotBeCreated()
    {
        // "blocker" is a plain file, so the folder blocker/sub/ cannot be created.
        TestSupport::WriteFile(Path(QStringLiteral("blocker")), "x");
        Settings().DatabasePath = Path(QStringLiteral("blocker/sub/"));
        TFileDialogRequest request;
        FWindow->PrepareFileDialog(request, TFileDialogPurpose::OpenDatabase);
        QCOMPARE(FDialogs.Messages.size(), 1);
        QCOMPARE(FDialogs.Messages.first().Kind, TMessageKind::Error);
        // The error names the folder exactly as given, trailing separator included. The request is
        // still filled in afterwards, as the title shows.
        QCOMPARE(FDialogs.Messages.first().Text,
                 FormatResString(rszErrorCreateFolder, Path(QStringLiteral("blocker/sub/"))));
        QCOMPARE(request.Title, QStringLiteral("Datenbank öffnen"));
    }

    void importStoresCanonicalRecords()
    {
        // Two files in one dialog become records 0 and 1 in the order they were chosen, and each
        // keeps its original base name.
        CreateDatabase();
        const QString first = WriteFurnaceFile(QStringLiteral("one.txt"), QStringLiteral("Erste"));
        const QString second = WriteFurnaceFile(QStringLiteral("two.txt"), QStringLiteral("Zweite"));
        FDialogs.FileAnswers.append(QStringList{first, second});
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();

        QCOMPARE(Db().Count(), 2);
        QCOMPARE(Db().RecordOrgName(0), QStringLiteral("one.txt"));
        QCOMPARE(Db().RecordOrgName(1), QStringLiteral("two.txt"));
        // Stored as the writer puts it, not as the furnace wrote it.
        for (int i = 0; i < 2; ++i) {
            TKAV kav;
            // The expected record comes from passing the same generated furnace file through
            // ReadProcessData and then WriteProcessData.
            ReadProcessData(TLineList::FromBytes(FurnaceFile(i == 0 ? QStringLiteral("Erste") : QStringLiteral("Zweite"))), kav);
            TLineList canonical;
            WriteProcessData(canonical, kav);
            QCOMPARE(RecordLines(RecordFolder(), Db().RecordFile(i)), canonical.Lines);
        }
        // ImportFile holds the last file imported, and the screen shows that record as 2 of 2.
        QCOMPARE(Settings().ImportFile, second);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("Zweite"));
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("2 / 2"));
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("Lab.dat - two.txt"));
        QVERIFY(EditMenuEnabled());
        QVERIFY(FDialogs.Messages.isEmpty());
        const TFileDialogRequest &request = FDialogs.FileRequests.last();
        QCOMPARE(request.Title, QStringLiteral("Prozessdaten importieren"));
        QVERIFY(request.MultiSelect);
    }

    void importSkipsWhatIsNoProcessData()
    {
        CreateDatabase();
        const QString good = WriteFurnaceFile(QStringLiteral("good.txt"), QStringLiteral("Gut"));
        // The first ten lines end with material_name, and a file that short is skipped.
        QStringList ten = TLineList::FromBytes(FurnaceFile(QStringLiteral("Zehn"))).Lines.mid(0, 10);
        TestSupport::WriteFile(Path(QStringLiteral("ten.txt")), ten.join(QStringLiteral("\r\n")).toLatin1());
        // Eleven lines end with program_name and are enough to import; the same eleven lines
        // starting with "Block;core" in capitals are skipped.
        QStringList eleven = TLineList::FromBytes(FurnaceFile(QStringLiteral("Elf"))).Lines.mid(0, 11);
        TestSupport::WriteFile(Path(QStringLiteral("eleven.txt")), eleven.join(QStringLiteral("\r\n")).toLatin1());
        // eleven.txt is written before the first line is changed, so only capital.txt gets the
        // capitalised block name.
        eleven[0] = QStringLiteral("Block;core");
        TestSupport::WriteFile(Path(QStringLiteral("capital.txt")), eleven.join(QStringLiteral("\r\n")).toLatin1());
        FDialogs.FileAnswers.append(QStringList{Path(QStringLiteral("ten.txt")), Path(QStringLiteral("capital.txt")),
                                                Path(QStringLiteral("eleven.txt")), good});
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();
        // Both skipped files are left out without any message, and the order of the remaining
        // files is kept.
        QCOMPARE(Db().Count(), 2);
        QCOMPARE(Db().RecordOrgName(0), QStringLiteral("eleven.txt"));
        QCOMPARE(Db().RecordOrgName(1), QStringLiteral("good.txt"));
        QVERIFY(FDialogs.Messages.isEmpty());
    }

    // The third of five files cannot be read: two records, the third named,
    // the rest not imported, and nothing half stored.
    void importStopsAtUnreadableFile_data()
    {
        // The message column holds a resource string id. Every case uses the read error except the
        // oversized file, which uses the size error.
        QTest::addColumn<QString>("third");
        QTest::addColumn<int>("message");
        QTest::newRow("a folder") << "folder" << rszErrorReadFile;
        QTest::newRow("removed after choosing") << "removed" << rszErrorReadFile;
        QTest::newRow("a FIFO") << "fifo" << rszErrorReadFile;
        QTest::newRow("a link to a furnace file") << "link" << rszErrorReadFile;
        QTest::newRow("a link to /dev/zero") << "device" << rszErrorReadFile;
        QTest::newRow("larger than 256 MB") << "large" << rszErrorFileTooLarge;
    }
    void importStopsAtUnreadableFile()
    {
        QFETCH(QString, third);
        QFETCH(int, message);
        CreateDatabase();
        QStringList files;
        for (int i = 1; i <= 5; ++i)
            files.append(WriteFurnaceFile(QStringLiteral("f%1.txt").arg(i), QStringLiteral("R%1").arg(i)));
        // files[2] is f3.txt, the third file chosen.
        const QString path = files[2];
        if (third == "removed") {
            // The path is captured by value, and the file is removed only after the dialog has
            // returned it, so it existed when chosen.
            FDialogs.AfterFileDialog = [path] { QFile::remove(path); };
        } else {
            QFile::remove(path);
            if (third == "folder") {
                QVERIFY(QDir().mkpath(path));
            } else if (third == "fifo") {
                // mkfifo returns 0 on success; the named pipe takes the place of the file with
                // mode 0644.
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            } else if (third == "link") {
                // The symbolic link points at f4.txt, a valid furnace file, and the expected
                // result is still the read error.
                QVERIFY(QFile::link(files[3], path));
            } else if (third == "device") {
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            } else {
                // Sparse: only its length is set, no disk is used.
                QFile large(path);
                QVERIFY(large.open(QIODevice::WriteOnly));
                // resize to 256 × 1024 × 1024 + 1 = 268435457 bytes makes the file one byte longer
                // than the row's 256 MB.
                QVERIFY(large.resize(256LL * 1024 * 1024 + 1));
            }
        }
        FDialogs.FileAnswers.append(files);
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();

        // f1 and f2 are stored, f3 stops the import with one Ok-only error naming its path in
        // native separators, and f4 and f5 are never read.
        QCOMPARE(Db().Count(), 2);
        QCOMPARE(FDialogs.Messages.size(), 1);
        QCOMPARE(FDialogs.Messages.first().Kind, TMessageKind::Error);
        QCOMPARE(FDialogs.Messages.first().Buttons, TMessageButtons(TMessageButton::Ok));
        QCOMPARE(FDialogs.Messages.first().Text, FormatResString(message, QDir::toNativeSeparators(path)));
        // ImportFile ends on f2.txt, the last file actually imported, not the one that failed.
        QCOMPARE(Settings().ImportFile, files[1]);
        // The index and the record folder agree: two entries, two files.
        QCOMPARE(QDir(RecordFolder()).entryList(QDir::Files).size(), 2);
        QVERIFY(QFileInfo(RecordFolder() + QLatin1Char('/') + Db().RecordFile(0)).isFile());
        QVERIFY(QFileInfo(RecordFolder() + QLatin1Char('/') + Db().RecordFile(1)).isFile());
        // Two records give 3 + 2 × 2 = 7 index lines, so nothing was added for f3.
        QCOMPARE(TLineList::FromBytes(TestSupport::ReadFile(Path(QStringLiteral("db/Lab.dat")))).Count(), 7);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R2"));
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("2 / 2"));
    }

    // Typing a name and moving on stores it in the record that was left, in
    // canonical form; the other records stay as they were.
    void editReachesOnlyTheRecordLeft()
    {
        // CreateWithRecords leaves record 3 current, so going to the first record is needed before
        // editing R1.
        CreateWithRecords(3);
        const QStringList untouched = RecordLines(RecordFolder(), Db().RecordFile(1));
        QTest::mouseClick(Button("sbtnLeftAll"), Qt::LeftButton);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R1"));
        // Selecting everything first makes the typed text replace "R1" instead of being added to
        // it.
        Edit("edDataName")->selectAll();
        QTest::keyClicks(Edit("edDataName"), QStringLiteral("Krone 21"));
        // Moving on to the next record writes the edited record 0 back to disk before record 1 is
        // shown.
        QTest::mouseClick(Button("sbtnRightOne"), Qt::LeftButton);

        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R2"));
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("2 / 3"));
        QCOMPARE(StoredName(0), QStringLiteral("Krone 21"));
        // Record 1 is compared with the lines taken before the edit, so the write-back must not
        // have touched it.
        QCOMPARE(RecordLines(RecordFolder(), Db().RecordFile(1)), untouched);
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(FurnaceFile(QStringLiteral("Krone 21"))), kav);
        TLineList canonical;
        WriteProcessData(canonical, kav);
        QCOMPARE(RecordLines(RecordFolder(), Db().RecordFile(0)), canonical.Lines);

        // Remarks go back line by line, too.
        QTest::mouseClick(Button("sbtnLeftOne"), Qt::LeftButton);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("Krone 21"));
        // The note is set as two lines. It is stored as two comment lines once the window leaves
        // record 0 through the last-record button, which then shows R3.
        Child<QPlainTextEdit>(FWindow.get(), QStringLiteral("memoNotiz"))->setPlainText(QStringLiteral("eins\nzwei"));
        QTest::mouseClick(Button("sbtnRightAll"), Qt::LeftButton);
        TKAV stored;
        ReadProcessData(RecordLines(RecordFolder(), Db().RecordFile(0)), stored);
        QCOMPARE(stored.Comments, QStringList({QStringLiteral("eins"), QStringLiteral("zwei")}));
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R3"));
    }

    // A write-back that fails is shown, and the command that needed it is
    // not carried out: the edits stay on screen, still marked as changed, so
    // a later write-back stores them. The record file is replaced by a
    // folder, which no write can replace, also for root.
    void writeBackFailureKeepsTheEditPending_data()
    {
        // Each row tries a different command that first needs the pending edit of record 0 written
        // back.
        QTest::addColumn<QString>("command");
        QTest::newRow("navigate") << "navigate";
        QTest::newRow("import") << "import";
        QTest::newRow("delete") << "delete";
        QTest::newRow("close database") << "close";
        QTest::newRow("quit") << "quit";
    }
    void writeBackFailureKeepsTheEditPending()
    {
        QFETCH(QString, command);
        CreateWithRecords(2);
        // Record 0 is made current, because CreateWithRecords leaves the last record showing.
        FWindow->ReadDBRecord(0);
        const QString file = RecordFolder() + QLatin1Char('/') + Db().RecordFile(0);
        const QByteArray stored = TestSupport::ReadFile(file);
        // The record file is swapped for a folder with the same name, so the write-back has to
        // fail.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        // The typed X is added to the shown R1, so the pending name is R1X.
        QTest::keyClicks(Edit("edDataName"), QStringLiteral("X"));
        const QByteArray indexBefore = TestSupport::ReadFile(Path(QStringLiteral("db/Lab.dat")));

        if (command == "navigate") {
            QTest::mouseClick(Button("sbtnRightOne"), Qt::LeftButton);
        } else if (command == "import") {
            FDialogs.FileAnswers.append(QStringList{WriteFurnaceFile(QStringLiteral("x.txt"), QStringLiteral("Neu"))});
            Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();
            // The two earlier requests come from CreateDatabase and CreateWithRecords.
            QVERIFY(FDialogs.FileRequests.size() == 2); // the import's file dialog never opened
        } else if (command == "delete") {
            Action(FWindow.get(), "mnSMenuHandleDelete")->trigger();
        } else if (command == "close") {
            Action(FWindow.get(), "mnSMenuDBClose")->trigger();
        } else {
            // close() returns false when the window refuses to close, and the window stays
            // visible.
            QVERIFY(!FWindow->close());
            QVERIFY(FWindow->isVisible());
        }

        QCOMPARE(FDialogs.Messages.size(), 1); // no deletion question either
        QCOMPARE(FDialogs.Messages.first().Kind, TMessageKind::Error);
        QVERIFY2(FDialogs.Messages.first().Text.startsWith(QStringLiteral("(2015)")), qPrintable(FDialogs.Messages.first().Text));
        QVERIFY(Db().IsOpen());
        QCOMPARE(Db().Count(), 2);
        QCOMPARE(Db().ActualRecord(), 0);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R1X"));
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("1 / 2"));
        // The index bytes are unchanged, so no command went ahead after the failed write-back.
        QCOMPARE(TestSupport::ReadFile(Path(QStringLiteral("db/Lab.dat"))), indexBefore);

        // Once the file can be written again, the next command stores the edit.
        QVERIFY(QDir().rmdir(file));
        TestSupport::WriteFile(file, stored);
        QTest::mouseClick(Button("sbtnRightOne"), Qt::LeftButton);
        QCOMPARE(FDialogs.Messages.size(), 1);
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R2"));
        QCOMPARE(StoredName(0), QStringLiteral("R1X"));
    }

    void unreadableRecordIsShownEmptyWithMessage()
    {
        CreateWithRecords(2);
        FWindow->ReadDBRecord(0);
        // Record 1's file is deleted while its entry stays in the index, so moving to it fails to
        // read.
        QVERIFY(QFile::remove(RecordFolder() + QLatin1Char('/') + Db().RecordFile(1)));
        QTest::mouseClick(Button("sbtnRightOne"), Qt::LeftButton);
        QCOMPARE(FDialogs.Messages.size(), 1);
        QCOMPARE(FDialogs.Messages.first().Kind, TMessageKind::Error);
        QVERIFY2(FDialogs.Messages.first().Text.startsWith(QStringLiteral("(2014)")), qPrintable(FDialogs.Messages.first().Text));
        // After the (2014) error the name field is shown empty.
        QCOMPARE(Edit("edDataName")->text(), QString());
    }

    // A record that cannot be stored ends the import and leaves the database as it was.
    void importEndsWhenARecordCannotBeStored()
    {
        CreateWithRecords(1);
        // A record folder that no longer takes files.
        QDir(RecordFolder()).removeRecursively();
        // A plain file now stands where the record folder was, so no record file can be created.
        TestSupport::WriteFile(RecordFolder(), "not a folder");
        FDialogs.FileAnswers.append(QStringList{WriteFurnaceFile(QStringLiteral("x.txt"), QStringLiteral("Neu")),
                                                WriteFurnaceFile(QStringLiteral("y.txt"), QStringLiteral("Neu2"))});
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();
        QCOMPARE(Db().Count(), 1);
        // Five index lines is 3 + 2 × 1, so the index still lists only the first record.
        QCOMPARE(TLineList::FromBytes(TestSupport::ReadFile(Path(QStringLiteral("db/Lab.dat")))).Count(), 5);
        QVERIFY(!FDialogs.Messages.isEmpty());
        QVERIFY2(FDialogs.Messages.first().Text.startsWith(QStringLiteral("(2015)")), qPrintable(FDialogs.Messages.first().Text));
        // The screen no longer shows the record that was not stored.
        QVERIFY(Edit("edDataName")->text() != QStringLiteral("Neu"));
        // ImportFile names x.txt, the first file chosen, even though it was not stored.
        QVERIFY(Settings().ImportFile.endsWith(QStringLiteral("x.txt")));
    }

    void navigationButtons()
    {
        // With one record, all four buttons are disabled.
        CreateWithRecords(1);
        CheckButtons(false, false, false, false);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("1 / 1"));
        QStringList more = {WriteFurnaceFile(QStringLiteral("b.txt"), QStringLiteral("R2")),
                            WriteFurnaceFile(QStringLiteral("c.txt"), QStringLiteral("R3"))};
        FDialogs.FileAnswers.append(more);
        Action(FWindow.get(), "mnSMenuImportProcessData")->trigger();
        // After the import the last record is current, so only first and previous are enabled.
        CheckButtons(true, true, false, false);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("3 / 3"));
        QTest::mouseClick(Button("sbtnLeftOne"), Qt::LeftButton);
        CheckButtons(true, true, true, true);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("2 / 3"));
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R2"));
        QTest::mouseClick(Button("sbtnLeftAll"), Qt::LeftButton);
        // On the first record only next and last are enabled, and the file label shows that
        // record's original name, in1.txt.
        CheckButtons(false, false, true, true);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("1 / 3"));
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("Lab.dat - in1.txt"));
        QTest::mouseClick(Button("sbtnRightAll"), Qt::LeftButton);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("3 / 3"));
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R3"));
    }

    void deleteRecord_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("shown");
        // Worked rows: deleting index 2 of 3 shows the record before it, R2 at "2 / 2". Deleting
        // index 1 shows the next one, R3, now at position 2. Deleting index 0 shows R2 at "1 / 2".
        // The question counts from 1.
        QTest::newRow("last shows the one before") << 3 << 2 << "(5011) Datensatz Nr. 3 löschen?" << "2 / 2" << "R2";
        QTest::newRow("middle shows the next") << 3 << 1 << "(5011) Datensatz Nr. 2 löschen?" << "2 / 2" << "R3";
        QTest::newRow("first shows the next") << 3 << 0 << "(5011) Datensatz Nr. 1 löschen?" << "1 / 2" << "R2";
        QTest::newRow("only leaves none") << 1 << 0 << "(5011) Datensatz Nr. 1 löschen?" << "0 / 0" << "";
    }
    void deleteRecord()
    {
        QFETCH(int, records);
        QFETCH(int, current);
        QFETCH(QString, question);
        QFETCH(QString, counter);
        QFETCH(QString, shown);
        CreateWithRecords(records);
        FWindow->ReadDBRecord(current);
        // An edit of the record to be deleted must not reach any other record.
        QTest::keyClicks(Edit("edDataName"), QStringLiteral(" neu"));
        QStringList others;
        for (int i = 0; i < records; ++i)
            if (i != current)
                others.append(RecordLines(RecordFolder(), Db().RecordFile(i)).join(QLatin1Char('\n')));

        // Cancel, the default, keeps the record.
        FDialogs.Answers = {TMessageButton::Cancel};
        Action(FWindow.get(), "mnSMenuHandleDelete")->trigger();
        QCOMPARE(FDialogs.Messages.size(), 1);
        const TRecordedMessage asked = FDialogs.Messages.first();
        QCOMPARE(asked.Kind, TMessageKind::Confirmation);
        QCOMPARE(asked.Text, question);
        QCOMPARE(asked.Buttons, TMessageButton::Ok | TMessageButton::Cancel);
        QCOMPARE(asked.Default, TMessageButton::Cancel);
        QCOMPARE(Db().Count(), records);

        FDialogs.Answers = {TMessageButton::Ok};
        Action(FWindow.get(), "mnSMenuHandleDelete")->trigger();
        QCOMPARE(Db().Count(), records - 1);
        QCOMPARE(Text("lblValDataSet"), counter);
        QCOMPARE(Edit("edDataName")->text(), shown);
        // Deleting the only record disables the edit menu again.
        QCOMPARE(EditMenuEnabled(), records > 1);
        QCOMPARE(QDir(RecordFolder()).entryList(QDir::Files).size(), records - 1);
        QStringList remaining;
        for (int i = 0; i < Db().Count(); ++i)
            remaining.append(RecordLines(RecordFolder(), Db().RecordFile(i)).join(QLatin1Char('\n')));
        QCOMPARE(remaining, others);
        // Once no record is left, every navigation button is off and the file label has nothing
        // after the dash.
        if (records == 1) {
            CheckButtons(false, false, false, false);
            QCOMPARE(Text("lblDataBaseFile"), QStringLiteral("Lab.dat - "));
        }
    }

    // A delete whose index cannot be written is shown and deletes nothing:
    // the record stays on screen and on disk. The index is replaced by a
    // folder, which no write can replace, also for root.
    void deleteThatCannotWriteTheIndexKeepsTheRecord()
    {
        // Record 1 is current when the delete is tried.
        CreateWithRecords(3);
        FWindow->ReadDBRecord(1);
        const QString index = Path(QStringLiteral("db/Lab.dat"));
        // The index is swapped for a folder of the same name, so writing it fails.
        QVERIFY(QFile::remove(index));
        QVERIFY(QDir().mkpath(index));
        const QStringList files = QDir(RecordFolder()).entryList(QDir::Files);

        FDialogs.Answers = {TMessageButton::Ok};
        Action(FWindow.get(), "mnSMenuHandleDelete")->trigger();
        // Two boxes appear: the delete question first, answered Ok, then a (2015) error.
        QCOMPARE(FDialogs.Messages.size(), 2);
        QCOMPARE(FDialogs.Messages[1].Kind, TMessageKind::Error);
        QVERIFY2(FDialogs.Messages[1].Text.startsWith(QStringLiteral("(2015)")), qPrintable(FDialogs.Messages[1].Text));
        QCOMPARE(Db().Count(), 3);
        QCOMPARE(Db().ActualRecord(), 1);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("2 / 3"));
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R2"));
        // The record folder holds the same files as before, so no record file was deleted.
        QCOMPARE(QDir(RecordFolder()).entryList(QDir::Files), files);
        QCOMPARE(StoredName(1), QStringLiteral("R2"));
    }

    void closeDatabase()
    {
        CreateWithRecords(2);
        // The job comment "Notiz" gets " neu" added to it on the last record, R2, without moving
        // away from that record.
        QTest::keyClicks(Edit("edDataNotice"), QStringLiteral(" neu"));
        Action(FWindow.get(), "mnSMenuDBClose")->trigger();
        QVERIFY(!Db().IsOpen());
        // After closing, the file label reads " - ", which differs from the "---" shown at
        // start-up.
        QCOMPARE(Text("lblDataBaseFile"), QStringLiteral(" - "));
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("0 / 0"));
        QCOMPARE(Edit("edDataName")->text(), QString());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBNew")->isEnabled());
        QVERIFY(Action(FWindow.get(), "mnSMenuDBOpen")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuDBClose")->isEnabled());
        QVERIFY(!Action(FWindow.get(), "mnSMenuImportProcessData")->isEnabled());
        QVERIFY(!EditMenuEnabled());
        CheckButtons(false, false, false, false);

        // The edit made before closing was kept; opening again shows it.
        FDialogs.FileAnswers.append(QStringList{Path(QStringLiteral("db/Lab.dat"))});
        Action(FWindow.get(), "mnSMenuDBOpen")->trigger();
        QCOMPARE(Db().Count(), 2);
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("1 / 2"));
        QTest::mouseClick(Button("sbtnRightOne"), Qt::LeftButton);
        QCOMPARE(Edit("edDataNotice")->text(), QStringLiteral("Notiz neu"));
    }

    // °F chosen in the options window: the record is shown again converted,
    // pending edits are kept, and a turned slider direction mirrors the scroll bars.
    void optionsToFahrenheit()
    {
        CreateWithRecords(1);
        // 930 °C becomes 930 × 9 / 5 + 32 = 1706 °F in the °F check further down.
        QCOMPARE(Text("lblValBurnTemperature"), QStringLiteral("930"));
        QCOMPARE(Text("lblUnitBurnTemperature"), QStringLiteral("°C"));
        const TGraphScaleColumn *scale = Gauge().GraphLabels.Column(TGraphQuantity::Temperature);
        QVERIFY(scale);
        QVERIFY2(scale->Unit.Text.contains(QStringLiteral("°C")), qPrintable(scale->Unit.Text));
        // The top label of the temperature scale is 1620 °C, which becomes 1620 × 1.8 + 32 = 2948
        // °F after the switch.
        QCOMPARE(scale->Labels.back().Text.trimmed(), QStringLiteral("1620"));
        QTest::keyClicks(Edit("edDataName"), QStringLiteral("X"));
        // The stored settings are set to °C and slider direction 1 before the options window
        // opens, so it starts from them.
        Settings().UnitsTemperature = 0;
        Settings().SliderDirection = 1;
        auto *xMove = Child<QScrollBar>(FWindow.get(), QStringLiteral("sbXMove"));
        auto *yMove = Child<QScrollBar>(FWindow.get(), QStringLiteral("sbYMove"));
        // The scroll bars are moved away from 0, so mirrored values can be told apart from the old
        // ones.
        xMove->setValue(10);
        yMove->setValue(45);
        // trigger() only returns after the options window has closed. The zero timer is therefore
        // queued beforehand and fires while the options window is shown, where it sets °F, picks
        // rbSliderGraph and presses Ok.
        QTimer::singleShot(0, this, [] {
            QVERIFY(frmSetup && frmSetup->isVisible());
            frmSetup->findChild<QGroupBox *>(QStringLiteral("rgDisplayTemperatureAs"))
                ->findChild<QRadioButton *>(QStringLiteral("rbTemperatureFahrenheit"))->setChecked(true);
            // The slider direction is never shown; change it as a stored setting would.
            frmSetup->findChild<QRadioButton *>(QStringLiteral("rbSliderGraph"))->setChecked(true);
            QTest::mouseClick(frmSetup->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        Action(FWindow.get(), "mnSMenuSetupOptions")->trigger();

        // UnitsTemperature 1 stands for °F, as the unit texts that follow show.
        QCOMPARE(Settings().UnitsTemperature, 1);
        QCOMPARE(DisplayUnits().TemperatureText(), QStringLiteral("°F"));
        QCOMPARE(Text("lblValBurnTemperature"), QStringLiteral("1706"));
        QCOMPARE(Text("lblUnitBurnTemperature"), QStringLiteral("°F"));
        QCOMPARE(Text("lblUnitSlewRate"), QStringLiteral("°F/min"));
        // The graph was drawn again with °F scales.
        scale = Gauge().GraphLabels.Column(TGraphQuantity::Temperature);
        QVERIFY(scale);
        QVERIFY2(scale->Unit.Text.contains(QStringLiteral("°F")), qPrintable(scale->Unit.Text));
        QCOMPARE(scale->Labels.back().Text.trimmed(), QStringLiteral("2948"));
        QCOMPARE(Edit("edDataName")->text(), QStringLiteral("R1X"));
        // The unsaved R1X was kept on screen and was also stored in the record file.
        QCOMPARE(StoredName(0), QStringLiteral("R1X"));
        // Mirroring maps each old value v to maximum − v, for example 10 becomes maximum − 10.
        QCOMPARE(xMove->value(), xMove->maximum() - 10);
        QCOMPARE(yMove->value(), yMove->maximum() - 45);
    }

    void optionsWithoutDatabaseShowEmptyRecord()
    {
        // The options window is closed without Ok, so no setting should change.
        QTimer::singleShot(0, this, [] { frmSetup->close(); });
        Action(FWindow.get(), "mnSMenuSetupOptions")->trigger();
        QCOMPARE(Text("lblValDataSet"), QStringLiteral("0 / 0"));
        QCOMPARE(Text("lblValBurnTemperature"), QStringLiteral("---"));
        // SliderDirection reads 1 after the options window is closed without Ok.
        QCOMPARE(Settings().SliderDirection, 1);
    }

    void printToPdf()
    {
        CreateWithRecords(1);
        // The window height is set to 600 so it can be checked that printing leaves the window
        // size as it was.
        FWindow->resize(FWindow->width(), 600);
        QCOMPARE(FWindow->height(), 600);
        // A cancelled print dialog prints nothing.
        Action(FWindow.get(), "mnSMenuDBPrint")->trigger();
        const QString pdf = Path(QStringLiteral("record.pdf"));
        QVERIFY(!QFile::exists(pdf));
        FDialogs.PrintToPdf = pdf;
        Action(FWindow.get(), "mnSMenuDBPrint")->trigger();
        QCOMPARE(FWindow->height(), 600);
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        // Page sizes are in points; a width smaller than the height means a portrait page.
        QVERIFY(document.pagePointSize(0).width() < document.pagePointSize(0).height());
        // The page holds the image: it is not blank at the top left.
        const QImage page = document.render(0, document.pagePointSize(0).toSize());
        // The top third and left half make up one sixth of the page. Needing more than a twentieth
        // of the page's pixels there means over 30% of the scanned area must be inked.
        int inked = 0;
        for (int y = 0; y < page.height() / 3; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                if (page.pixelColor(x, y) != QColor(Qt::white))
                    ++inked;
        QVERIFY(inked > page.width() * page.height() / 20);

        // The printer set-up serves the next print.
        Action(FWindow.get(), "mnSMenuDBPrinterSetup")->trigger();
        QCOMPARE(FDialogs.PrinterSetups, 1);
        const QString landscape = Path(QStringLiteral("landscape.pdf"));
        FDialogs.PrintToPdf = landscape;
        Action(FWindow.get(), "mnSMenuDBPrint")->trigger();
        QPdfDocument turned;
        QCOMPARE(turned.load(landscape), QPdfDocument::Error::None);
        QCOMPARE(turned.pageCount(), 1);
        QVERIFY(turned.pagePointSize(0).width() > turned.pagePointSize(0).height());
    }
};

// QTEST_MAIN builds the application and runs the slots in the order they are declared, with init
// and cleanup around each one.
QTEST_MAIN(TestMainDatabase)
#include "test_maindatabase.moc"
