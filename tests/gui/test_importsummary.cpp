// After an import the status bar says how many files became records and how
// many were skipped, and the debug window names each skipped file with its
// reason. A file that passes the first-line test but holds nothing a furnace
// measured is still imported, and named as such.
#include "GuiTestSupport.h"

#include "DbgWin.h"
#include "Main.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Reads a sample from the test data's processdata folder.
QByteArray Fixture(const char *name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + QLatin1String(name)));
}

} // namespace

// Each test makes its own temporary folder, windows and database, with settings from a fresh
// TPrivateSettings.
class TestImportSummary : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup() { FSettings.reset(); }

    void summaryInStatusBarAndDetailsInDebugWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("details");
        // The same counts in each language: press.dat, sintering.dat and garbage.dat are imported
        // (3), binary.dat, empty.dat and notes.txt are skipped (3), and garbage.dat is also
        // counted as without measured data.
        QTest::newRow("German") << "de-DE" << "3 importiert, 3 übersprungen, 1 ohne Messdaten"
                                << QStringList{"Übersprungen: binary.dat (erste Zeile ohne \"block\")",
                                               "Übersprungen: empty.dat (höchstens 10 Zeilen)",
                                               "Übersprungen: notes.txt (erste Zeile ohne \"block\")",
                                               "Ohne Messdaten: garbage.dat"};
        QTest::newRow("English") << "ENU" << "3 imported, 3 skipped, 1 without measured data"
                                 << QStringList{"Skipped: binary.dat (first line without \"block\")",
                                                "Skipped: empty.dat (10 lines or fewer)",
                                                "Skipped: notes.txt (first line without \"block\")",
                                                "Without measured data: garbage.dat"};
        QTest::newRow("French") << "FRA" << "3 importé(s), 3 ignoré(s), 1 sans données mesurées"
                                << QStringList{"Ignoré : binary.dat (première ligne sans « block »)",
                                               "Ignoré : empty.dat (10 lignes ou moins)",
                                               "Ignoré : notes.txt (première ligne sans « block »)",
                                               "Sans données mesurées : garbage.dat"};
    }
    void summaryInStatusBarAndDetailsInDebugWindow()
    {
        QFETCH(QString, language);
        QFETCH(QString, status);
        QFETCH(QStringList, details);
        // German needs no module; the other languages are loaded from the source tree's
        // resources/lang folder.
        if (language != QLatin1String("de-DE"))
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));

        QTemporaryDir folder;
        const QDir dir(folder.path());
        TestSupport::WriteFile(dir.filePath("press.dat"), Fixture("press.dat"));
        // The length is given because the literal holds NUL bytes that would otherwise end it at
        // the first; repeated 40 times this makes 640 bytes.
        TestSupport::WriteFile(dir.filePath("binary.dat"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(40));
        // No lines at all, so it fails the line count before the first-line test.
        TestSupport::WriteFile(dir.filePath("empty.dat"), QByteArray());
        // Twenty lines pass the line count, but the first lacks "block".
        TestSupport::WriteFile(dir.filePath("notes.txt"), QByteArray("Einkaufsliste\n").repeated(20));
        // Passes the first-line test, but holds neither steps nor data points.
        TestSupport::WriteFile(dir.filePath("garbage.dat"), QByteArray("blockade;x\n").repeated(12));
        TestSupport::WriteFile(dir.filePath("sintering.dat"), Fixture("sintering.dat"));

        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Debug output is turned on and the memo cleared, so only lines from this import are
        // checked.
        main.mnSMenuSetupDebugOnClick();
        DbgWin->Memo1()->clear();

        dialogs.FileAnswers.push_back({dir.filePath("records.dat")});
        main.mnSMenuDBNewClick();
        QVERIFY(main.Database().IsOpen());
        const QLabel *summary = Find<QLabel>(&main, QStringLiteral("lblImportSummary"));
        // Before any import the summary label is empty.
        QCOMPARE(summary->text(), QString());

        QStringList files;
        for (const char *name : {"press.dat", "binary.dat", "empty.dat", "notes.txt", "garbage.dat", "sintering.dat"})
            files.append(dir.filePath(QLatin1String(name)));
        // All six files come in one dialog answer, so one import run produces one summary.
        dialogs.FileAnswers.push_back(files);
        main.mnSMenuImportProcessDataClick();

        QCOMPARE(main.Database().Count(), 3);
        QCOMPARE(summary->text(), status);
        QVERIFY(summary->isVisible());
        QVERIFY(dialogs.Messages.empty());
        // Each detail must be a whole line with the "Main: " prefix, not just part of one.
        const QStringList debugLines = DbgWin->Memo1()->toPlainText().split(QLatin1Char('\n'));
        for (const QString &detail : details)
            QVERIFY2(debugLines.contains(QStringLiteral("Main: ") + detail), qPrintable(detail));

        // Closing the database leaves no summary of another database behind.
        main.mnSMenuDBCloseClick();
        QCOMPARE(summary->text(), QString());
        // The same command a second time, pairing the call before the import.
        main.mnSMenuSetupDebugOnClick();
        DestroyKavistoWindows();
    }

    void alreadyImportedFilesWhenAsked_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("status");
        // Option off: the second import adds both files, 1 + 2 = 3 records; on: press.dat is left
        // out, 1 + 1 = 2.
        QTest::newRow("option off: every file") << false << 3 << "2 importiert, 0 übersprungen";
        QTest::newRow("option on: left out") << true << 2 << "1 importiert, 0 übersprungen, 1 bereits in der Datenbank";
    }
    void alreadyImportedFilesWhenAsked()
    {
        QFETCH(bool, skip);
        QFETCH(int, records);
        QFETCH(QString, status);
        QTemporaryDir folder;
        const QDir dir(folder.path());
        TestSupport::WriteFile(dir.filePath("press.dat"), Fixture("press.dat"));
        TestSupport::WriteFile(dir.filePath("a.dat"), Fixture("ceramic_one_rise.dat"));
        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        // After start-up, which loads the stored settings.
        Settings().SkipImportedFiles = skip;
        main.mnSMenuSetupDebugOnClick();
        DbgWin->Memo1()->clear();
        dialogs.FileAnswers.push_back({dir.filePath("records.dat")});
        main.mnSMenuDBNewClick();
        dialogs.FileAnswers.push_back({dir.filePath("press.dat")});
        main.mnSMenuImportProcessDataClick();
        dialogs.FileAnswers.push_back({dir.filePath("press.dat"), dir.filePath("a.dat")});
        main.mnSMenuImportProcessDataClick();

        QCOMPARE(main.Database().Count(), records);
        QCOMPARE(Find<QLabel>(&main, QStringLiteral("lblImportSummary"))->text(), status);
        // No language module is loaded, so the debug line is German.
        QCOMPARE(DbgWin->Memo1()->toPlainText().contains(QStringLiteral("Main: Bereits in der Datenbank: press.dat")), skip);
        QVERIFY(dialogs.Messages.empty());
        main.mnSMenuSetupDebugOnClick();
        DestroyKavistoWindows();
    }

    void unreadableFileStopsTheRunAndStillSummarises()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        TestSupport::WriteFile(dir.filePath("a.dat"), Fixture("ceramic_one_rise.dat"));
        // A single line, so skipped for having 10 lines or fewer.
        TestSupport::WriteFile(dir.filePath("short.dat"), QByteArray("block;core\n"));
        // A folder in place of a file cannot be read.
        QVERIFY(dir.mkpath("folder.dat"));
        TestSupport::WriteFile(dir.filePath("b.dat"), Fixture("press.dat"));

        TScriptedDialogs dialogs;
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        dialogs.FileAnswers.push_back({dir.filePath("records.dat")});
        main.mnSMenuDBNewClick();
        dialogs.FileAnswers.push_back(
            {dir.filePath("a.dat"), dir.filePath("short.dat"), dir.filePath("folder.dat"), dir.filePath("b.dat")});
        // The run stops at folder.dat: a.dat is imported, short.dat skipped, and b.dat never
        // reached, leaving 1 record.
        main.mnSMenuImportProcessDataClick();
        QCOMPARE(main.Database().Count(), 1);
        // Only the unreadable folder brings up a message; the skip shows only in the summary.
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));
        QVERIFY(dialogs.Messages.front().Text.startsWith(QStringLiteral("(2014)")));
        // The summary still counts what happened before the stop.
        QCOMPARE(Find<QLabel>(&main, QStringLiteral("lblImportSummary"))->text(),
                 QStringLiteral("1 importiert, 1 übersprungen"));
        DestroyKavistoWindows();
    }
};

KAVISTO_GUI_TEST_MAIN(TestImportSummary)
#include "test_importsummary.moc"
