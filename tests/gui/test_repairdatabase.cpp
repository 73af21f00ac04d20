// The repair command of the database menu, with scripted dialogs: it is
// there only for a database open for writing; on a damaged index it asks,
// rebuilds, reopens and reports; on an intact index it offers the record
// files the index misses and adds them only when the user says yes. Pending
// edits reach their record first, and the record on screen stays on screen.
#include "Main.h"
#include "DialogService.h"
#include "GuiTestSupport.h"
#include "RepairFixture.h"
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/ResourceStrings.h"
#include "database/LockFileFormat.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::TFixtureRecord;

namespace {

// The three records are stored in the index as Kilo, Alpha, Hotel, while their dates run 1 March,
// 5 March, 2 March. So a rebuild that orders by date gives a sequence that differs from the stored
// one and can be checked.
const std::vector<TFixtureRecord> kRecords = {
    {"Kilo", "20260301_080000", "k.dat"},
    {"Alpha", "20260305_080000", "a.dat"},
    {"Hotel", "20260302_080000", "h.dat"},
};

} // namespace

// init() gives each test slot a new temporary directory, private settings, a scripted dialog
// service and a shown main window, and cleanup() tears them down again. No state carries over
// between slots.
class TestRepairDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    // The main window under test; the repair action and the fields read by the helpers below are
    // looked up in it by object name.
    std::unique_ptr<TfrmKAVMain> FWindow;
    // Holds the queued answers the window's dialogs take in order (FileAnswers for file choosers,
    // Answers for message boxes) and records every message shown in Messages.
    std::unique_ptr<TScriptedDialogs> FDialogs;

    // The index file of the test database; init() writes it through MakeRepairDatabase.
    QString Index() const { return FDir->filePath(QStringLiteral("db/Lab.dat")); }
    // The record folder beside the index; its files are the records that a rebuild or an orphan
    // scan reads.
    QString Folder() const { return FDir->filePath(QStringLiteral("db/Lab")); }
    TKAVDataBase &Db() const { return FWindow->Database(); }
    QAction *Repair() const { return Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBRepair")); }
    // The job name field of the record on screen, used to tell which record is shown.
    QString JobName() const { return Find<QLineEdit>(FWindow.get(), QStringLiteral("edDataName"))->text(); }
    // The record counter label, in the form "position / count", e.g. "2 / 3".
    QString Counter() const { return Find<QLabel>(FWindow.get(), QStringLiteral("lblValDataSet"))->text(); }

    // Opens Index() through the menu with a scripted file choice. It then clears Messages, so that
    // each later count sees only the dialogs of the repair.
    void Open()
    {
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBOpen"))->trigger();
        QVERIFY(Db().IsOpen());
        FDialogs->Messages.clear();
    }

private slots:
    void initTestCase() { InitKavistoResources(); }

    // The settings folder is set and the string table is reset before the window is built, so the
    // window starts from this test's settings.
    void init()
    {
        FailOnQtWarnings();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        TestSupport::UsePrivateSettings();
        SetSettingsFolder(FDir->filePath(QStringLiteral("settings")));
        ResetStringTable();
        // Builds the database on disk before the window exists; the window opens it only when a
        // test calls Open().
        QVERIFY(TestSupport::MakeRepairDatabase(Index(), kRecords, false));
        FDialogs = std::make_unique<TScriptedDialogs>();
        FWindow = std::make_unique<TfrmKAVMain>();
        // Encryption is switched off after the window is built and before any database is opened
        // through it.
        Settings().UseEncryption = false;
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }
    void cleanup()
    {
        // The window goes first, while the dialog service and the temporary directory it uses
        // still exist. The directory is removed last.
        FWindow.reset();
        FDialogs.reset();
        SetSettingsFolder(QString());
        ResetStringTable();
        FDir.reset();
    }

    // Checks the German default caption and the menu entry's place in the database menu. The
    // action is enabled only while a database is open for writing: off before opening, on after
    // opening, and off again after closing.
    void menuEntry()
    {
        QCOMPARE(Repair()->text(), QStringLiteral("Datenbank reparieren…"));
        QVERIFY(Find<QMenu>(FWindow.get(), QStringLiteral("mnMMenuDataBase"))->actions().contains(Repair()));
        QVERIFY(!Repair()->isEnabled());
        Open();
        QVERIFY(Repair()->isEnabled());
        Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBClose"))->trigger();
        QVERIFY(!Repair()->isEnabled());

        // Read-only: another process holds the lock.
        TestSupport::WriteFile(FDir->filePath(QStringLiteral("db/Lab.lock")), TestSupport::ForeignLockFile());
        // A lock file from another process is in place, and the scripted Yes answers the question
        // that opening then raises; the window ends up read-only.
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        FDialogs->Answers.push_back(TMessageButton::Yes);
        Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBOpen"))->trigger();
        QVERIFY(FWindow->ReadOnly());
        QVERIFY(!Repair()->isEnabled());
    }

    // Only English and French rows are listed; the German default caption is checked in menuEntry.
    void captionInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ENU") << QStringLiteral("ENU") << QStringLiteral("Repair database…");
        QTest::newRow("FRA") << QStringLiteral("FRA") << QStringLiteral("Réparer la base de données…");
    }
    void captionInEveryLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        // Captions are applied to the window only when InitAllStrings runs after the language
        // module is loaded.
        FWindow->InitAllStrings();
        QCOMPARE(Repair()->text(), caption);
    }

    // An index cut inside its last entry opens short, without a word.
    void damagedIndexIsRebuilt()
    {
        // The saved bytes are cut right after the first three letters of "Hotel", so the index
        // ends inside its last entry; if "Hotel" starts at offset n, first(n + 3) keeps the bytes
        // up to and including "Hot".
        const QByteArray whole = TestSupport::ReadFile(Index());
        const QByteArray cut = whole.first(whole.indexOf("Hotel") + 3);
        TestSupport::WriteFile(Index(), cut);
        Open();
        // Steps to the second record, so the test can check that the repair keeps the position.
        Find<QAbstractButton>(FWindow.get(), QStringLiteral("sbtnRightOne"))->click();
        QCOMPARE(JobName(), QStringLiteral("Alpha"));

        // One Ok confirms the rebuild and the other closes the report.
        FDialogs->Answers = {TMessageButton::Ok, TMessageButton::Ok};
        Repair()->trigger();

        QCOMPARE(FDialogs->Messages.size(), qsizetype(2));
        QCOMPARE(FDialogs->Messages[0].Kind, TMessageKind::Confirmation);
        QVERIFY(FDialogs->Messages[0].Text.contains(QDir::toNativeSeparators(Index())));
        // The confirmation defaults to Cancel, so pressing Enter does not start a rebuild.
        QCOMPARE(FDialogs->Messages[0].Default, TMessageButton::Cancel);
        QCOMPARE(FDialogs->Messages[1].Kind, TMessageKind::Information);
        const QString report = FDialogs->Messages[1].Text;
        // Kilo and Alpha survive the cut and are kept; Hotel is taken back from its record file.
        QVERIFY2(report.startsWith(QStringLiteral("Index neu aufgebaut: 2 Datensätze behalten, 1 wiederhergestellt.")),
                 qPrintable(report));
        // The report names the backup, and the backup holds exactly the cut bytes that were there
        // before the rebuild.
        QVERIFY2(report.contains(QDir::toNativeSeparators(Index() + QStringLiteral(".bak"))), qPrintable(report));
        QCOMPARE(TestSupport::ReadFile(Index() + QStringLiteral(".bak")), cut);

        // The recovered Hotel entry has an empty file field, unlike the two kept entries.
        QCOMPARE(TestSupport::IndexEntries(Index()), (QStringList{"Kilo|k.dat", "Alpha|a.dat", "Hotel|"}));
        QCOMPARE(Db().Count(), 3);
        // The record on screen stays on screen.
        QCOMPARE(Counter(), QStringLiteral("2 / 3"));
        QCOMPARE(JobName(), QStringLiteral("Alpha"));
        QVERIFY(Repair()->isEnabled());
    }

    // The edit on screen is written into its record before the index changes.
    void pendingEditReachesItsRecord()
    {
        const QByteArray whole = TestSupport::ReadFile(Index());
        TestSupport::WriteFile(Index(), whole.first(whole.indexOf("Hotel") + 3));
        Open();
        Find<QAbstractButton>(FWindow.get(), QStringLiteral("sbtnRightOne"))->click();
        // The edit is typed but never saved; the repair itself must write it into Alpha's record
        // before it rebuilds the index.
        Find<QLineEdit>(FWindow.get(), QStringLiteral("edDataName"))->setText(QStringLiteral("Alpha edited"));
        FDialogs->Answers = {TMessageButton::Ok, TMessageButton::Ok};
        Repair()->trigger();
        QCOMPARE(Db().Count(), 3);
        QCOMPARE(Counter(), QStringLiteral("2 / 3"));
        QCOMPARE(JobName(), QStringLiteral("Alpha edited"));
        // Parses the record file from disk rather than from the window, which proves the edit
        // reached the file.
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(TestSupport::ReadFile(Folder() + QStringLiteral("/Alpha"))), kav);
        QCOMPARE(kav.str60job_name, QStringLiteral("Alpha edited"));
    }

    void cancelChangesNothing()
    {
        const QByteArray whole = TestSupport::ReadFile(Index());
        // Dropping the last four bytes is enough to make the index count as damaged.
        TestSupport::WriteFile(Index(), whole.first(whole.size() - 4));
        const QByteArray before = TestSupport::ReadFile(Index());
        Open();
        // Only the confirmation is answered, and with Cancel; no report follows, no backup is
        // written and the database stays open.
        FDialogs->Answers = {TMessageButton::Cancel};
        Repair()->trigger();
        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        QCOMPARE(TestSupport::ReadFile(Index()), before);
        QVERIFY(!QFileInfo::exists(Index() + QStringLiteral(".bak")));
        QVERIFY(Db().IsOpen());
    }

    // An import killed between its record file and its index leaves a
    // record file the intact index does not name.
    void orphansAreOffered_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void orphansAreOffered()
    {
        QFETCH(bool, add);
        // Oscar is a parsable firing record; Junk is not. Only Oscar counts as an orphan, which is
        // why the offer says 1.
        TestSupport::WriteFile(Folder() + QStringLiteral("/Oscar"),
                               TestSupport::FiringRecord(QStringLiteral("20250101_090000"), QStringLiteral("Oscar")).ToBytes());
        TestSupport::WriteFile(Folder() + QStringLiteral("/Junk"), "not a record\r\n");
        const QByteArray before = TestSupport::ReadFile(Index());
        Open();
        // The answers are, in order: Ok to the first question, the row's choice to the orphan
        // offer, and Ok to the report.
        FDialogs->Answers = {TMessageButton::Ok, add ? TMessageButton::Yes : TMessageButton::No, TMessageButton::Ok};
        Repair()->trigger();

        // At least two messages are checked before index 1 is read.
        QVERIFY(FDialogs->Messages.size() >= 2);
        const TRecordedMessage &offer = FDialogs->Messages[1];
        QCOMPARE(offer.Kind, TMessageKind::Confirmation);
        QCOMPARE(offer.Text, QStringLiteral("1 Datensatzdateien stehen nicht im Index.\n\rAm Ende anfügen?"));
        QCOMPARE(offer.Buttons, TMessageButton::Yes | TMessageButton::No);
        if (!add) {
            QCOMPARE(FDialogs->Messages.size(), qsizetype(2));
            QCOMPARE(TestSupport::ReadFile(Index()), before);
            QCOMPARE(Db().Count(), 3);
            return;
        }
        QCOMPARE(FDialogs->Messages.size(), qsizetype(3));
        const QString report = FDialogs->Messages[2].Text;
        QVERIFY2(report.startsWith(QStringLiteral("1 Datensätze am Ende angefügt.")), qPrintable(report));
        // The report names Junk as a file that was not added, and Junk is left in the folder.
        QVERIFY2(report.contains(QStringLiteral("\n\rJunk")), qPrintable(report));
        QCOMPARE(Db().Count(), 4);
        // Oscar is appended after the three existing entries, at position 3.
        QCOMPARE(Db().RecordFile(3), QStringLiteral("Oscar"));
        // The backup holds the index as it was before Oscar was appended.
        QCOMPARE(TestSupport::ReadFile(Index() + QStringLiteral(".bak")), before);
        QVERIFY(QFileInfo::exists(Folder() + QStringLiteral("/Junk")));
    }

    void intactDatabase()
    {
        const QByteArray before = TestSupport::ReadFile(Index());
        Open();
        FDialogs->Answers = {TMessageButton::Ok, TMessageButton::Ok};
        Repair()->trigger();
        QCOMPARE(FDialogs->Messages.size(), qsizetype(2));
        // The second message reports the index as intact, and the index bytes on disk stay the
        // same.
        QCOMPARE(FDialogs->Messages[1].Text, QStringLiteral("Der Index der Datenbank ist unbeschädigt."));
        QCOMPARE(TestSupport::ReadFile(Index()), before);
    }

    // An index that does not open at all (deleted, or garbage) beside its
    // record files: opening offers the rebuild, after the reason.
    void unopenedDatabaseIsOfferedTheRebuild_data()
    {
        QTest::addColumn<bool>("garbage");
        QTest::addColumn<bool>("rebuild");
        // Builds the four combinations of a deleted or garbled index with a Yes or No to the
        // rebuild.
        for (const bool garbage : {false, true})
            for (const bool rebuild : {false, true})
                QTest::addRow("%s, %s", garbage ? "garbage" : "deleted", rebuild ? "yes" : "no") << garbage << rebuild;
    }
    void unopenedDatabaseIsOfferedTheRebuild()
    {
        QFETCH(bool, garbage);
        QFETCH(bool, rebuild);
        QByteArray damaged;
        if (garbage) {
            // The garbled content is kept in damaged so that the file can be compared with it
            // afterwards, whether the user declines the rebuild or accepts it and the content
            // moves to the backup.
            damaged = QByteArray("\x01\x02 kein Index \xff").repeated(40);
            TestSupport::WriteFile(Index(), damaged);
        } else {
            QVERIFY(QFile::remove(Index()));
        }
        FDialogs->FileAnswers.push_back(QStringList{Index()});
        // The first answer goes to the rebuild offer that opening shows; the Ok closes the report,
        // if one comes.
        FDialogs->Answers = {rebuild ? TMessageButton::Yes : TMessageButton::No, TMessageButton::Ok};
        Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBOpen"))->trigger();

        // value(0) yields an empty message when nothing was shown, so the checks fail instead of
        // reading out of range.
        const QString question = FDialogs->Messages.value(0).Text;
        QCOMPARE(FDialogs->Messages.value(0).Kind, TMessageKind::Confirmation);
        // The question first gives the reason the open failed, then the offer that counts the
        // three files in the record folder.
        QVERIFY2(question.startsWith(QStringLiteral("(2014)")), qPrintable(question));
        QVERIFY2(question.endsWith(QStringLiteral("Im Datensatzordner liegen noch 3 Dateien.\n\r"
                                                  "Soll der Index aus ihnen neu aufgebaut werden?")),
                 qPrintable(question));
        if (!rebuild) {
            // Nothing written, nothing open, the reason said once.
            QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
            QVERIFY(!Db().IsOpen());
            // In the deleted row nothing recreates the index; in the garbage row the file remains
            // as it was.
            QCOMPARE(QFileInfo::exists(Index()), garbage);
            if (garbage)
                QCOMPARE(TestSupport::ReadFile(Index()), damaged);
            // Declining leaves no lock file behind.
            QVERIFY(!QFileInfo::exists(FDir->filePath(QStringLiteral("db/Lab.lock"))));
            return;
        }
        QCOMPARE(FDialogs->Messages.size(), qsizetype(2));
        const QString report = FDialogs->Messages[1].Text;
        // No entry could be kept, so all three entries come from the record files.
        QVERIFY2(report.startsWith(QStringLiteral("Index neu aufgebaut: 0 Datensätze behalten, 3 wiederhergestellt.")),
                 qPrintable(report));
        QVERIFY(Db().IsOpen());
        QVERIFY(!FWindow->ReadOnly());
        // By the firings' dates: Kilo (1 March), Hotel (2 March), Alpha (5 March).
        QCOMPARE(Db().Count(), 3);
        QCOMPARE(Db().RecordFile(0), QStringLiteral("Kilo"));
        QCOMPARE(Db().RecordFile(1), QStringLiteral("Hotel"));
        QCOMPARE(Db().RecordFile(2), QStringLiteral("Alpha"));
        // After the rebuild the window shows the first record.
        QCOMPARE(Counter(), QStringLiteral("1 / 3"));
        if (garbage)
            QCOMPARE(TestSupport::ReadFile(Index() + QStringLiteral(".bak")), damaged);
    }

    // A file that is no database and has no record folder beside it is
    // refused as before, without an offer.
    void noRecordFolderNoOffer()
    {
        // A process data file is copied to the temporary folder's root, where no record folder
        // sits beside it. Opening it gives a single Error message and no offer.
        const QString furnace = FDir->filePath(QStringLiteral("firing.dat"));
        TestSupport::WriteFile(furnace, TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/press.dat"))));
        FDialogs->FileAnswers.push_back(QStringList{furnace});
        Find<QAction>(FWindow.get(), QStringLiteral("mnSMenuDBOpen"))->trigger();
        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        QCOMPARE(FDialogs->Messages[0].Kind, TMessageKind::Error);
        QVERIFY(!Db().IsOpen());
    }
};

KAVISTO_GUI_TEST_MAIN(TestRepairDatabase)
#include "test_repairdatabase.moc"
