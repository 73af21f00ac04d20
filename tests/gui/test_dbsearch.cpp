// The search window and the main window's search run, driven as a user
// would: the menu entry, the criteria fields, "Suchen", the navigation
// buttons, "Abbrechen"; deleting records while hits are listed; a record
// file lost on disk; shrinking and growing at the desktop's edges.
#include "DBSearch.h"
#include "GuiTestSupport.h"
#include "Main.h"
#include "processdata/ProcessData.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// Users of the records 0 to 4: "Huber" at 0, 2 and 4.
const QStringList kUsers = {"Huber", "Maier", "Huber", "Kunz", "Huber"};

// Builds the lines of one record through WriteProcessData, filling in only the user, a job name
// "Auftrag n" and a date-time whose day grows with the number. For example, number 3 gives
// "20100313_120000".
TLineList recordOf(const QString &user, int number)
{
    TKAV kav;
    kav.str60user_name = user;
    kav.str60job_name = QStringLiteral("Auftrag %1").arg(number);
    kav.str60date_time = QStringLiteral("201003%1_120000").arg(10 + number);
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

// Records the values the progress bar shows whenever it is painted.
class TPaintSpy : public QObject {
public:
    // One entry per paint event, in order, so a test can tell values painted while the search ran
    // from the final one.
    QList<int> Values;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Values.append(static_cast<QProgressBar *>(watched)->value());
        // Returning false lets the paint go ahead; the spy only watches.
        return false;
    }
};

} // namespace

// Each test starts from fresh private settings, scripted dialogs and a main window that owns the
// search window. It uses a new database holding records 0 to 4, with users taken from kUsers.
// cleanup tears these down in reverse order.
class TestDBSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TPrivateSettings> FSettings;
    // Tests queue button answers in Answers and read the messages that were shown from Messages.
    std::unique_ptr<TScriptedDialogs> FDialogs;
    // Created after the settings are filled in, so the windows see the search position and
    // encryption flag set in init.
    std::unique_ptr<TfrmKAVMain> FMain;
    // Not owned here: it is created with the main window as parent, and cleanup relies on the main
    // window deleting it.
    TfrmDBSearch *FSearch = nullptr;

    // S and M look up a named child of the search window or the main window through Find.
    template <typename T>
    T *S(const char *name) const { return Find<T>(FSearch, QString::fromLatin1(name)); }
    template <typename T>
    T *M(const char *name) const { return Find<T>(FMain.get(), QString::fromLatin1(name)); }
    // The "position / count" label, 1-based while there are hits, for example "2 / 3"; it shows "0
    // / 0" when there are none.
    QString Display() const { return S<QLabel>("lblValDataSet")->text(); }
    QString ShownUser() const { return M<QLabel>("lblValOperator")->text(); }
    TKAVDataBase &Db() const { return FMain->Database(); }

    // The arguments follow the button order: first, previous, next, last.
    void CheckNavigation(bool first, bool previous, bool next, bool last)
    {
        QCOMPARE(S<QToolButton>("sbtnLeftAll")->isEnabled(), first);
        QCOMPARE(S<QToolButton>("sbtnLeftOne")->isEnabled(), previous);
        QCOMPARE(S<QToolButton>("sbtnRightOne")->isEnabled(), next);
        QCOMPARE(S<QToolButton>("sbtnRightAll")->isEnabled(), last);
    }

    // Opens the window through the menu action, the way a user would, so the action's enabling is
    // exercised too.
    void OpenSearch()
    {
        M<QAction>("mnSMenuHandleSeek")->trigger();
        QVERIFY(FSearch->isVisible());
    }

    // Sets only the user criterion; every other field keeps whatever the window shows, then the
    // click on "Suchen" runs the search.
    void Search(const QString &user)
    {
        S<QLineEdit>("edDBSearchUser")->setText(user);
        QTest::mouseClick(S<QPushButton>("btnDBSearchContinue"), Qt::LeftButton);
    }

    void Click(const char *button)
    {
        QTest::mouseClick(S<QToolButton>(button), Qt::LeftButton);
    }

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FDialogs = std::make_unique<TScriptedDialogs>();
        Settings().UseEncryption = true;
        Settings().DBSearchLeft = 40;
        Settings().DBSearchTop = 40;
        FMain = std::make_unique<TfrmKAVMain>();
        FSearch = new TfrmDBSearch(FMain.get());
        // Create mode makes a new database inside the private settings folder, so no test sees
        // another test's records.
        QVERIFY(Db().OpenDB(FSettings->Path() + "/db/Labor.dat", TKAVDataBase::TOpenMode::Create));
        // Each Add must return the next record number, so record i belongs to kUsers[i]: the three
        // "Huber" hits are records 0, 2 and 4.
        for (int i = 0; i < kUsers.size(); ++i)
            QCOMPARE(Db().Add(recordOf(kUsers[i], i), "f.txt"), i);
        FMain->HaveDBAction(true);
        FMain->ReadDBRecord(0);
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    }

    void cleanup()
    {
        FMain.reset(); // deletes the search window with it
        // The global pointer must be cleared when the window is destroyed, or the next test would
        // see a dangling window.
        QCOMPARE(frmDBSearch, nullptr);
        FDialogs.reset();
        FSettings.reset();
    }

    void menuSearchStepThroughAndClose()
    {
        QVERIFY(M<QAction>("mnSMenuHandleSeek")->isEnabled());
        OpenSearch();
        // While the search window is open its menu entry stays disabled, so a second search window
        // cannot be opened.
        QVERIFY(!M<QAction>("mnSMenuHandleSeek")->isEnabled());
        QCOMPARE(Display(), "0 / 0");
        QCOMPARE(FSearch->windowTitle(), "OVEL KAV - Datensätze suchen");

        // The lower-case "huber" finds the three "Huber" records, so the default search ignores
        // case.
        Search("huber");
        QCOMPARE(Display(), "1 / 3");
        QCOMPARE(Db().ActualRecord(), 0);
        CheckNavigation(false, false, true, true);
        QVERIFY(S<QPushButton>("btnDBSearchContinue")->isEnabled());
        // The bar is expected back at 0 once the search has finished.
        QCOMPARE(M<QProgressBar>("ProgressBar1")->value(), 0);

        Click("sbtnRightOne");
        QCOMPARE(Display(), "2 / 3");
        QCOMPARE(Db().ActualRecord(), 2);
        CheckNavigation(true, true, true, true);
        Click("sbtnRightOne");
        QCOMPARE(Display(), "3 / 3");
        QCOMPARE(Db().ActualRecord(), 4);
        QCOMPARE(ShownUser(), "Huber");
        CheckNavigation(true, true, false, false);
        // A further "next" (the button is disabled; the handler itself) keeps 3.
        FMain->ShowFoundRecord(kSearchNavNext);
        QCOMPARE(Display(), "3 / 3");
        QCOMPARE(Db().ActualRecord(), 4);
        Click("sbtnLeftAll");
        QCOMPARE(Display(), "1 / 3");
        QCOMPARE(Db().ActualRecord(), 0);
        Click("sbtnRightAll");
        QCOMPARE(Db().ActualRecord(), 4);
        Click("sbtnLeftOne");
        QCOMPARE(Db().ActualRecord(), 2);

        QTest::mouseClick(S<QPushButton>("btnDBSearchCancel"), Qt::LeftButton);
        QVERIFY(!FSearch->isVisible());
        QVERIFY(M<QAction>("mnSMenuHandleSeek")->isEnabled());
        // The criterion typed in the window is copied to the settings when the window hides.
        QCOMPARE(Settings().DBSearchUser, "huber");
    }

    void oneHitDisablesNavigation()
    {
        OpenSearch();
        Search("Maier");
        QCOMPARE(Display(), "1 / 1");
        QCOMPARE(ShownUser(), "Maier");
        CheckNavigation(false, false, false, false);
    }

    void allCriteriaEmptyFindsAll()
    {
        OpenSearch();
        // With every criterion empty, all five records match, and the first one is put on screen.
        Search("");
        QCOMPARE(Display(), "1 / 5");
        QCOMPARE(Db().ActualRecord(), 0);
    }

    void nothingFoundShowsRecordFromBefore()
    {
        // With no hit, the record that was on screen before the search (record 3, "Kunz") stays
        // there.
        FMain->ReadDBRecord(3);
        OpenSearch();
        Search("Niemand");
        QCOMPARE(Display(), "0 / 0");
        QCOMPARE(Db().ActualRecord(), 3);
        QCOMPARE(ShownUser(), "Kunz");
        CheckNavigation(false, false, false, false);
    }

    // Edits of the record on screen are stored before the search reads it.
    void editsWrittenBackBeforeSearch()
    {
        // Record 1 is put on screen and its name field is changed. No stored record holds "Brücke"
        // before this edit, so the single hit proves the edit was written back first.
        FMain->ReadDBRecord(1);
        M<QLineEdit>("edDataName")->setText("Brücke neu");
        OpenSearch();
        S<QLineEdit>("edDBSearchName")->setText("Brücke");
        Search("");
        QCOMPARE(Display(), "1 / 1");
        QCOMPARE(Db().ActualRecord(), 1);
    }

    void staleHitsRenumberedOnDelete_data()
    {
        QTest::addColumn<int>("position");     // hit shown when deleting
        QTest::addColumn<int>("deleteRecord"); // record number deleted (shown first)
        QTest::addColumn<QString>("display");
        QTest::addColumn<QList<int>>("hits"); // records of positions 1.. afterwards
        // Trace for "a hit": the hits are 0, 2 and 4, and record 2 is deleted. Record 4 then
        // becomes record 3, so the hits become 0 and 3 while the position 2 stays, giving "2 / 2".
        // In the last row, record 4 is deleted at position 3, so the position is clamped to the
        // new count 2.
        QTest::newRow("a hit") << 2 << 2 << "2 / 2" << QList<int>{0, 3};
        QTest::newRow("a record before the hits' end") << 1 << 1 << "1 / 3" << QList<int>{0, 1, 3};
        QTest::newRow("the last hit") << 3 << 4 << "2 / 2" << QList<int>{0, 2};
    }

    // The found list names records by number: after a delete every hit still
    // names a record that matched.
    void staleHitsRenumberedOnDelete()
    {
        QFETCH(int, position);
        QFETCH(int, deleteRecord);
        QFETCH(QString, display);
        QFETCH(QList<int>, hits);
        OpenSearch();
        Search("Huber");
        // The list position and the record on screen are set separately: the delete acts on the
        // record on screen, not on the hit at the position.
        FSearch->SetPosition(position);
        FMain->ReadDBRecord(deleteRecord);
        // Confirms the delete question that the menu action asks.
        FDialogs->Answers.push_back(TMessageButton::Ok);
        M<QAction>("mnSMenuHandleDelete")->trigger();
        QCOMPARE(Db().Count(), 4);
        QCOMPARE(Display(), display);
        // Hit i is reached from the first hit with i steps of "next", so each renumbered entry is
        // checked against the record it now names.
        for (int i = 0; i < hits.size(); ++i) {
            FMain->ShowFoundRecord(kSearchNavFirst);
            for (int step = 0; step < i; ++step)
                FMain->ShowFoundRecord(kSearchNavNext);
            QCOMPARE(Db().ActualRecord(), hits[i]);
            QCOMPARE(ShownUser(), "Huber");
        }
    }

    // An import adds records at the end: the hits stay as they are.
    void importLeavesHits()
    {
        OpenSearch();
        Search("Huber");
        // The new "Huber" record gets number 5, after every hit. "Last" still lands on record 4
        // with a count of 3, so the list is not rerun or extended.
        QCOMPARE(Db().Add(recordOf("Huber", 5), "neu.txt"), 5);
        Click("sbtnRightAll");
        QCOMPARE(Display(), "3 / 3");
        QCOMPARE(Db().ActualRecord(), 4);
    }

    // A record file lost on disk ends the search there, keeps what was found
    // and names the file in the message.
    void unreadableRecordEndsSearch()
    {
        const QString lost = Db().RecordFile(3);
        // Only the file of record 3 is removed; the database still lists the record.
        QVERIFY(QFile::remove(Db().RecordFolder() + '/' + lost));
        OpenSearch();
        Search("");
        // Records 0 to 2 were read before the missing file stopped the search, giving hits 0, 1
        // and 2, hence "1 / 3".
        QCOMPARE(Display(), "1 / 3");
        QCOMPARE(Db().ActualRecord(), 0);
        // Exactly one message is shown. The test checks its code prefix and that it names the lost
        // file.
        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        QVERIFY(FDialogs->Messages[0].Text.startsWith("(2014)"));
        QVERIFY2(FDialogs->Messages[0].Text.contains(lost), qPrintable(FDialogs->Messages[0].Text));
        QVERIFY(S<QPushButton>("btnDBSearchContinue")->isEnabled());
        QCOMPARE(M<QProgressBar>("ProgressBar1")->value(), 0);
        // Not stuck: a second search runs.
        Search("Kunz");
        QCOMPARE(Display(), "0 / 0");
    }

    // The bar is repainted while the search runs, not only at its end.
    void progressBarMovesDuringSearch()
    {
        // 55 more matching records make the search long enough for the bar to be painted several
        // times.
        for (int i = 5; i < 60; ++i)
            Db().Add(recordOf("Huber", i), "f.txt");
        TPaintSpy spy;
        M<QProgressBar>("ProgressBar1")->installEventFilter(&spy);
        OpenSearch();
        Search("Huber");
        QList<int> during = spy.Values;
        // Zeros are dropped because the bar shows 0 both before and after the run; only the values
        // in between matter.
        during.removeAll(0);
        QVERIFY2(during.size() >= 2, qPrintable(QString::number(during.size())));
        QVERIFY(during.first() < during.last());
    }

    void databaseCommandClosesSearch()
    {
        OpenSearch();
        // Closing the database also hides the search window and gives the menu entry back.
        M<QAction>("mnSMenuDBClose")->trigger();
        QVERIFY(!FSearch->isVisible());
        QVERIFY(M<QAction>("mnSMenuHandleSeek")->isEnabled());
    }

    void positionClamping()
    {
        // Clamping rules: a negative maximum becomes 0, and the position is kept within 0 to the
        // maximum. Lowering the maximum pulls the position down and updates the label.
        FSearch->SetMaxPosition(-3);
        QCOMPARE(FSearch->MaxPosition(), 0);
        FSearch->SetMaxPosition(3);
        FSearch->SetPosition(5);
        QCOMPARE(FSearch->Position(), 3);
        FSearch->SetPosition(-1);
        QCOMPARE(FSearch->Position(), 0);
        FSearch->SetPosition(3);
        FSearch->SetMaxPosition(2);
        QCOMPARE(FSearch->Position(), 2);
        QCOMPARE(Display(), "2 / 2");
    }

    // Criteria, dates in angle brackets and the boxes go to the settings when
    // the window hides and come back when it shows.
    void settingsCopiedOnShowAndHide()
    {
        // Dates are stored in angle brackets. The '_' characters stand for positions with no digit
        // entered, so only the year of the end date is checked.
        Settings().DBSearchDate_S = "<15.03.2010>";
        Settings().DBSearchDate_E = "<__.__.2011>";
        Settings().DBSearchComment = "Glanz";
        Settings().DBSearchUpperCase = true;
        Settings().DBSearchWholeWord = true;
        OpenSearch();
        // The mask's separator is read from the display at index 2 rather than assumed, so the
        // check does not depend on the separator used.
        const QString start = S<QLineEdit>("medDBSearchDate_S")->displayText();
        QCOMPARE(start.size(), 10);
        QCOMPARE(QString(start).remove(start[2]), "15032010");
        QCOMPARE(S<QLineEdit>("medDBSearchDate_E")->displayText().mid(6), "2011");
        QCOMPARE(S<QLineEdit>("edDBSearchComment")->text(), "Glanz");
        QVERIFY(S<QCheckBox>("cbCaseSensitive")->isChecked());
        // The whole-word box is hidden even though its setting is true; that setting comes back
        // unchanged when the window hides.
        QVERIFY(!S<QCheckBox>("cbWholeWord")->isVisible());
        QVERIFY(FSearch->Criteria().CaseSensitive);

        S<QLineEdit>("medDBSearchDate_E")->setText("31122012");
        S<QCheckBox>("cbCaseSensitive")->setChecked(false);
        FSearch->close();
        QCOMPARE(Settings().DBSearchDate_S, "<" + start + ">");
        // The end date typed as bare digits is written back in brackets with the mask's separator.
        QCOMPARE(Settings().DBSearchDate_E, "<31" + start.mid(2, 1) + "12" + start.mid(2, 1) + "2012>");
        QVERIFY(!Settings().DBSearchUpperCase);
        QVERIFY(Settings().DBSearchWholeWord);
    }

    void languageModules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("from");
        // An empty code loads no module, so the German captions built in are expected.
        QTest::newRow("German") << "" << "OVEL KAV - Datensätze suchen" << "Suchen" << "von";
        QTest::newRow("English") << "ENU" << "OVEL KAV - Find records" << "Search" << "from";
        QTest::newRow("French") << "FRA" << "OVEL KAV - Rechercher des enregistrements" << "Rechercher" << "du";
    }

    // The captions come from the string table, so a language module
    // translates the window created after it was loaded.
    void languageModules()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, search);
        QFETCH(QString, from);
        if (!code.isEmpty())
            QVERIFY(LoadLanguageModule(KAVISTO_SOURCE_DIR "/resources/lang", code));
        // The window is built after the module is loaded, so its captions come from the table as
        // it is at construction.
        TfrmDBSearch window;
        // Restores the built-in strings for the next row; captions already set on the window are
        // expected to stay.
        ResetStringTable();
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(Find<QPushButton>(&window, "btnDBSearchContinue")->text(), search);
        QCOMPARE(Find<QLabel>(&window, "lblDBSearchFrom")->text(), from);
        // This label is expected to be empty in every language.
        QCOMPARE(Find<QLabel>(&window, "lblDBSearchDateEnd")->text(), QString());
    }

    void shrinkGrowRules_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("shrunkTop");
        QTest::addColumn<int>("grownTop");
        const QRect desktop(0, 0, 1280, 1024);
        // In the rows, shrinking moves the top down by 362 while that stays within the bottom
        // edge; otherwise it goes to the bottom edge minus 54. Growing moves the top up by 362,
        // but never above the desktop's top plus 10. The last row shows the same rules measured
        // from a desktop that starts at -600.
        QTest::newRow("inside") << desktop << 400 << 762 << 38;
        QTest::newRow("shrunk top exactly at the bottom edge") << desktop << 662 << 1024 << 300;
        QTest::newRow("below the bottom edge") << desktop << 700 << 970 << 338;
        QTest::newRow("above the top edge") << desktop << 300 << 662 << 10;
        QTest::newRow("desktop above the primary screen") << QRect(0, -600, 1280, 1624) << -500 << -138 << -590;
    }

    void shrinkGrowRules()
    {
        QFETCH(QRect, desktop);
        QFETCH(int, top);
        QFETCH(int, shrunkTop);
        QFETCH(int, grownTop);
        QCOMPARE(SearchWindowShrunkTop(top, desktop), shrunkTop);
        QCOMPARE(SearchWindowGrownTop(top, desktop), grownTop);
    }

    // The window itself: shrinking near the bottom edge keeps it on the
    // desktop, growing near the top edge too; the buttons swap; hiding a
    // shrunk window grows it first.
    void shrinkAndGrowWindow()
    {
        // Desktop 1024 by 768 and a saved top of 700, near the bottom edge.
        FSearch->SetDesktopRect(QRect(0, 0, 1024, 768));
        Settings().DBSearchTop = 700;
        OpenSearch();
        QCOMPARE(FSearch->height(), kSearchWindowHeight);
        Click("sbtnShrink");
        QCOMPARE(FSearch->height(), kSearchWindowShrunkHeight);
        // Shrinking at 700 would pass the bottom edge, so the window goes to 768 - 54 = 714.
        QCOMPARE(FSearch->y(), 768 - 54);
        QVERIFY(!S<QToolButton>("sbtnShrink")->isVisible());
        QVERIFY(S<QToolButton>("sbtnGrow")->isVisible());
        FSearch->move(FSearch->x(), 100);
        Click("sbtnGrow");
        QCOMPARE(FSearch->height(), kSearchWindowHeight);
        // Growing from 100 would go above the desktop, so the top is set to 0 + 10.
        QCOMPARE(FSearch->y(), 10);
        QVERIFY(S<QToolButton>("sbtnShrink")->isVisible());
        QVERIFY(!S<QToolButton>("sbtnGrow")->isVisible());

        FSearch->move(FSearch->x(), 300);
        Click("sbtnShrink");
        // From 300 the shrunk top is 300 + 362 = 662, which is still inside the 768 desktop.
        QCOMPARE(FSearch->y(), 662);
        FSearch->close();
        // Closing a shrunk window grows it first, so the saved top is back at 300 and not 662.
        QCOMPARE(Settings().DBSearchTop, 300);
        QVERIFY(!FSearch->IsShrunk());
    }
};

KAVISTO_GUI_TEST_MAIN(TestDBSearch)
#include "test_dbsearch.moc"
