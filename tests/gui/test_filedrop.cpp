// Files and folders dropped onto the main window from a file manager are
// imported like the files chosen in the import dialog; without a database
// open for writing the window does not take the drop.
#include "GuiTestSupport.h"

#include "Main.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace {

// Reads a sample from the test data's processdata folder, so each test can write the same bytes
// under its own names in a fresh temporary folder.
QByteArray Fixture(const char *name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + QLatin1String(name)));
}

// Turns each path into a local-file URL inside a new QMimeData that the caller owns; drag events
// only point to it, so it must outlive every event sent with it.
std::unique_ptr<QMimeData> UrlsOf(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags the paths over the window and drops them; false when the window
// refused the drag.
bool Drop(QWidget &window, const QStringList &paths)
{
    // One data object serves both the enter and the drop event, and the unique_ptr keeps it alive
    // until both have been handled and Drop returns.
    const std::unique_ptr<QMimeData> data = UrlsOf(paths);
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A refused enter means no drop event is ever sent, as with a real drag; noDatabaseNoDrop
    // relies on this false result.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

} // namespace

// Each test builds the main window itself and destroys it before returning, so no record or
// summary from one test reaches the next.
class TestFileDrop : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;
    // Holds the sample files and the records database of one test; resetting it in cleanup deletes
    // the folder with everything written into it.
    std::unique_ptr<QTemporaryDir> FDir;

    QString Path(const QString &name) const { return QDir(FDir->path()).filePath(name); }

private slots:
    // Runs before every test and every data row: two files at the top level, two files directly in
    // drop and one in drop/inner, so the folder rows can tell direct files from nested ones.
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        QDir dir(FDir->path());
        QVERIFY(dir.mkpath(QStringLiteral("drop/inner")));
        TestSupport::WriteFile(Path("press.dat"), Fixture("press.dat"));
        // Twenty plain text lines that do not form process data; this is the one skipped file in
        // the "files" row.
        TestSupport::WriteFile(Path("notes.txt"), QByteArray("Einkaufsliste\n").repeated(20));
        TestSupport::WriteFile(Path("drop/a.dat"), Fixture("ceramic_one_rise.dat"));
        TestSupport::WriteFile(Path("drop/b.dat"), Fixture("sintering.dat"));
        TestSupport::WriteFile(Path("drop/inner/c.dat"), Fixture("press.dat"));
    }
    void cleanup()
    {
        FDir.reset();
        FSettings.reset();
    }

    void dropImports_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("summary");
        // Records per row: press.dat is imported and notes.txt skipped, giving 1; drop gives a.dat
        // and b.dat but not inner/c.dat, giving 2; both together give 1 + 2 = 3.
        QTest::newRow("files") << QStringList{"press.dat", "notes.txt"} << 1 << "1 importiert, 1 übersprungen";
        // The files directly in the folder, not those of its subfolders.
        QTest::newRow("folder") << QStringList{"drop"} << 2 << "2 importiert, 0 übersprungen";
        QTest::newRow("file and folder") << QStringList{"press.dat", "drop"} << 3 << "3 importiert, 0 übersprungen";
    }
    void dropImports()
    {
        QFETCH(QStringList, dropped);
        QFETCH(int, records);
        QFETCH(QString, summary);
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        // Scripted answer to the file dialog opened by the new-database command, so the database
        // is created in the temporary folder without a user.
        dialogs.FileAnswers.push_back({Path("records.dat")});
        main.mnSMenuDBNewClick();
        QVERIFY(main.Database().IsOpen());

        QStringList paths;
        for (const QString &name : dropped)
            paths.append(Path(name));
        QVERIFY(Drop(main, paths));
        QCOMPARE(main.Database().Count(), records);
        QCOMPARE(Find<QLabel>(&main, QStringLiteral("lblImportSummary"))->text(), summary);
        // The skipped file brings up no message box; it appears only in the summary.
        QVERIFY(dialogs.Messages.isEmpty());
        // The last imported firing is on screen, as after the import command.
        QCOMPARE(main.Database().ActualRecord(), records - 1);
        DestroyKavistoWindows();
    }

    void noDatabaseNoDrop()
    {
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        // Nothing opens a database at start-up, so the window begins without one.
        QVERIFY(!main.Database().IsOpen());
        QVERIFY(!Drop(main, {Path("press.dat")}));
        // The refused drop did not create a database file either.
        QVERIFY(!QFile::exists(Path("records.dat")));
        QVERIFY(dialogs.Messages.isEmpty());
        DestroyKavistoWindows();
    }

    // The first drop shows its record, the typed name is an edit not yet stored, and the second
    // drop must store it before importing; reading record 0 back then proves it reached the
    // database.
    void pendingEditIsWrittenBackFirst()
    {
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        dialogs.FileAnswers.push_back({Path("records.dat")});
        main.mnSMenuDBNewClick();
        QVERIFY(Drop(main, {Path("press.dat")}));
        auto *name = Find<QLineEdit>(&main, QStringLiteral("edDataName"));
        // Selecting first makes the typed text replace the old name instead of being added to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Kronen 7"));
        QVERIFY(Drop(main, {Path("drop")}));
        // One record from the first drop plus two from the folder.
        QCOMPARE(main.Database().Count(), 3);
        // Loading record 0 overwrites the form with what is stored, so the name survives only if
        // the drop wrote it back.
        main.ReadDBRecord(0);
        QCOMPARE(name->text(), QStringLiteral("Kronen 7"));
        DestroyKavistoWindows();
    }
};

QTEST_MAIN(TestFileDrop)
#include "test_filedrop.moc"
