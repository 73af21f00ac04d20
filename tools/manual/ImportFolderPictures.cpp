#include "ImportFolderPictures.h"

#include "Main.h"
#include "ScriptedDialogs.h"
#include "WindowPicture.h"
#include "settings/SettingsStore.h"
#include "ui/Setup.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <iterator>

namespace {

// Short looks: the same rules as on a furnace PC, without its waits.
constexpr int kStableMs = 200;
constexpr int kRescanMs = 1000;
constexpr int kBatchTimeoutMs = 60000;

// The firing already in the database, and the two that are new.
const char *const kKnownFiring = "press.dat";
const char *const kNewFirings[] = {"ceramic-one-rise.dat", "sintering.dat"};
// A note someone left in the folder: no furnace file, so it stays there.
const char *const kNote = "notes.txt";

bool Fail(const char *what)
{
    std::fprintf(stderr, "kavisto-screenshots: %s\n", what);
    return false;
}

bool FillInbox(const QDir &samples, const QDir &inbox)
{
    bool ok = inbox.mkpath(QStringLiteral("."));
    ok &= QFile::copy(samples.filePath(QLatin1String(kKnownFiring)), inbox.filePath(QLatin1String(kKnownFiring)));
    for (const char *name : kNewFirings)
        ok &= QFile::copy(samples.filePath(QLatin1String(name)), inbox.filePath(QLatin1String(name)));
    QFile note(inbox.filePath(QLatin1String(kNote)));
    ok &= note.open(QIODevice::WriteOnly)
          && note.write("Ofen 2: Brennkammer am Montag reinigen\n") > 0;
    return ok;
}

bool SaveImportLog(TfrmKAVMain &main, const QString &output)
{
    main.mnSMenuImportLogClick();
    auto *log = main.findChild<QWidget *>(QStringLiteral("frmImportLog"));
    if (!log || !QTest::qWaitForWindowExposed(log))
        return Fail("the import log was never shown");
    log->resize(600, 160);
    const bool saved = SaveWindowPicture(log, output, QStringLiteral("import-log.png"));
    log->close();
    return saved;
}

bool SaveImportOptions(const QString &output)
{
    if (!frmSetup)
        return Fail("there is no options window");
    frmSetup->show();
    bool ok = QTest::qWaitForWindowExposed(frmSetup);
    auto *tabs = frmSetup->findChild<QTabWidget *>(QStringLiteral("tabOptions"));
    auto *tab = frmSetup->findChild<QWidget *>(QStringLiteral("tabImportFolder"));
    if (tabs && tab) {
        tabs->setCurrentWidget(tab);
        ok &= SaveWindowPicture(frmSetup, output, QStringLiteral("options-import.png"));
    } else {
        ok = Fail("the options window has no import folder tab");
    }
    frmSetup->hide();
    return ok;
}

} // namespace

bool SaveImportFolderPictures(TfrmKAVMain &main, TScriptedDialogs &dialogs, const QDir &samples,
                              const QString &workFolder, const QString &output)
{
    const QDir work(workFolder);
    dialogs.FileAnswers.push_back({work.filePath(QStringLiteral("Ofen-PC.dat"))});
    main.mnSMenuDBNewClick();
    dialogs.FileAnswers.push_back({samples.filePath(QLatin1String(kKnownFiring))});
    main.mnSMenuImportProcessDataClick();
    if (main.Database().Count() != 1)
        return Fail("the database for the import folder pictures was not made");

    // The folder's path shows in the options window: a short one of its
    // own, beside the private folder of the database. All files are in
    // place before the watch starts, so that they become ready together and
    // the log shows one batch.
    QTemporaryDir share(QDir::temp().filePath(QStringLiteral("Labor-XXXXXX")));
    if (!share.isValid())
        return Fail("no folder for the import folder pictures");
    const QDir inbox(QDir(share.path()).filePath(QStringLiteral("Ofen-Eingang")));
    if (!FillInbox(samples, inbox))
        return Fail("the import folder for the pictures could not be filled");
    // The status bar still shows the summary of the import by hand; the
    // watch's batch replaces it when it is done.
    auto *summary = main.findChild<QLabel *>(QStringLiteral("lblImportSummary"));
    if (!summary)
        return Fail("the main window has no import summary");
    const QString byHand = summary->text();
    Settings().ImportFolder = inbox.path();
    Settings().MoveImportedFiles = true;
    main.SetImportFolderTiming(kStableMs, kRescanMs);

    const int expected = 1 + static_cast<int>(std::size(kNewFirings));
    bool ok = QTest::qWaitFor([summary, &byHand] { return summary->text() != byHand; }, kBatchTimeoutMs)
              && main.Database().Count() == expected && dialogs.Messages.isEmpty();
    if (!ok)
        std::fprintf(stderr, "kavisto-screenshots: the watched import folder did not import the files (%d records; %s)\n",
                     main.Database().Count(), qPrintable(summary->text()));
    ok = ok && SaveImportLog(main, output);
    ok = ok && SaveImportOptions(output);

    Settings().ImportFolder.clear();
    main.SetImportFolderTiming(2000, 30000);
    main.mnSMenuDBCloseClick();
    return ok;
}
