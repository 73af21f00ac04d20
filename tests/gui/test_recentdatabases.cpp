// Finding a database again: "Zuletzt geöffnet" lists the last four databases,
// newest first, across a restart; a vanished one is dropped with a note and
// nothing is created; with the option set the newest opens at start.
#include "GuiTestSupport.h"

#include "Main.h"
#include "settings/IniFileRecentDatabases.h"

#include <QDir>
#include <QFile>
#include <QMenu>

namespace {

// Reads each menu entry's data as a path and keeps only its file name, in menu order.
QStringList EntryFiles(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names.append(QFileInfo(action->data().toString()).fileName());
    return names;
}

// Writes the settings and reads them back, as a restart does.
void Restart()
{
    // Settings are reset to their defaults before loading, so only what was saved survives;
    // LoadSettings gets a 1920×1080 screen area and the program's path.
    QVERIFY(SaveSettings());
    Settings() = TSettings{};
    LoadSettings(QRect(0, 0, 1920, 1080), QCoreApplication::applicationFilePath());
}

} // namespace

class TestRecentDatabases : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;
    std::unique_ptr<QTemporaryDir> FFolder;

    QString Path(const QString &name) const { return QDir(FFolder->path()).filePath(name); }

    // Creates the databases with the new-database command, one after the other.
    void CreateDatabases(TScriptedDialogs &dialogs, const QStringList &names)
    {
        // Each database is closed right after creation, so each one is added to the recent list in
        // creation order.
        for (const QString &name : names) {
            dialogs.FileAnswers.push_back({Path(name)});
            frmKAVMain->mnSMenuDBNewClick();
            QVERIFY(frmKAVMain->Database().IsOpen());
            frmKAVMain->mnSMenuDBCloseClick();
        }
    }

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FFolder = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        FFolder.reset();
        FSettings.reset();
    }

    void lastFourNewestFirst()
    {
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        auto *menu = Find<QMenu>(frmKAVMain, QStringLiteral("mnSMenuDBRecent"));
        QCOMPARE(menu->title(), QStringLiteral("Zuletzt geöffnet"));
        QVERIFY(!menu->menuAction()->isEnabled());
        // Five databases but four entries: the oldest, a.dat, has dropped off.
        CreateDatabases(dialogs, {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"});
        QCOMPARE(EntryFiles(menu), QStringList({"e.dat", "d.dat", "c.dat", "b.dat"}));
        QVERIFY(menu->menuAction()->isEnabled());

        // Reopening one moves it to the top instead of listing it twice.
        menu->actions().at(2)->trigger();
        QVERIFY(frmKAVMain->Database().IsOpen());
        QCOMPARE(frmKAVMain->Database().FileName(), QStringLiteral("c.dat"));
        // Like "Öffnen", the list is not offered while a database is open.
        QVERIFY(!menu->menuAction()->isEnabled());
        frmKAVMain->mnSMenuDBCloseClick();
        // c.dat moves to the top, the others keep their order, and the list stays at four.
        QCOMPARE(EntryFiles(menu), QStringList({"c.dat", "e.dat", "d.dat", "b.dat"}));
        QVERIFY(dialogs.Messages.empty());
        DestroyKavistoWindows();

        // The list outlives the program.
        Restart();
        CreateKavistoWindows();
        menu = Find<QMenu>(frmKAVMain, QStringLiteral("mnSMenuDBRecent"));
        QCOMPARE(EntryFiles(menu), QStringList({"c.dat", "e.dat", "d.dat", "b.dat"}));
        DestroyKavistoWindows();
    }

    void vanishedDatabaseIsDroppedAndNothingCreated()
    {
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        CreateDatabases(dialogs, {"kept.dat", "gone.dat"});
        QVERIFY(QFile::remove(Path("gone.dat")));
        // The new-database command also left a folder named after the database; removing it too
        // lets the checks below prove that opening recreates neither.
        QVERIFY(QDir(Path("gone")).removeRecursively());
        auto *menu = Find<QMenu>(frmKAVMain, QStringLiteral("mnSMenuDBRecent"));
        QCOMPARE(EntryFiles(menu), QStringList({"gone.dat", "kept.dat"}));

        // Entry 0 is gone.dat, the newer of the two.
        menu->actions().at(0)->trigger();
        QVERIFY(!frmKAVMain->Database().IsOpen());
        QVERIFY(!QFile::exists(Path("gone.dat")));
        QVERIFY(!QFile::exists(Path("gone")));
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));
        QCOMPARE(dialogs.Messages.front().Kind, TMessageKind::Information);
        QVERIFY(dialogs.Messages.front().Text.contains(QDir::toNativeSeparators(Path("gone.dat"))));
        QCOMPARE(EntryFiles(menu), QStringList({"kept.dat"}));
        // The file dialogs were never asked for.
        QCOMPARE(dialogs.FileRequests.size(), qsizetype(2));
        DestroyKavistoWindows();
    }

    void openLastDatabaseAtStart_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("newestExists");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("messages");
        QTest::newRow("off: a start opens nothing") << false << true << "" << 0;
        QTest::newRow("on: the newest opens") << true << true << "new.dat" << 0;
        // The older database still exists, yet the row expects nothing opened: only the newest
        // entry is tried at start.
        QTest::newRow("on, newest vanished: a note, nothing created") << true << false << "" << 1;
    }
    void openLastDatabaseAtStart()
    {
        QFETCH(bool, option);
        QFETCH(bool, newestExists);
        QFETCH(QString, opened);
        QFETCH(int, messages);
        {
            TScriptedDialogs dialogs;
            CreateKavistoWindows();
            CreateDatabases(dialogs, {"old.dat", "new.dat"});
            DestroyKavistoWindows();
        }
        // Set before the restart so the option is saved and reloaded; the comparison after the
        // restart checks that it persisted.
        Settings().OpenLastDatabase = option;
        Restart();
        QCOMPARE(Settings().OpenLastDatabase, option);
        if (!newestExists)
            QVERIFY(QFile::remove(Path("new.dat")) && QDir(Path("new")).removeRecursively());

        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
        // Gives any opening queued while the window was shown a chance to run before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(frmKAVMain->Database().IsOpen(), !opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(frmKAVMain->Database().FileName(), opened);
        QCOMPARE(int(dialogs.Messages.size()), messages);
        // In the vanished row the file must still be missing, so the start-up attempt created
        // nothing.
        QCOMPARE(QFile::exists(Path("new.dat")), newestExists);
        QVERIFY(dialogs.FileRequests.empty());
        DestroyKavistoWindows();
    }
};

KAVISTO_GUI_TEST_MAIN(TestRecentDatabases)
#include "test_recentdatabases.moc"
