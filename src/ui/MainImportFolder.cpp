// The main window's side of the watched import folder: the watch runs while
// this workstation holds the open database's lock and an import folder is
// set, never read-only. New records join the database behind the record on
// screen: the counter and the navigation buttons follow, the record, its
// pending edits and the graph stay. The batch's summary stands in the status
// bar for a moment; every file and every error goes to the import log.

#include "Main.h"
#include "ui_Main.h"

#include "ImportLog.h"
#include "core/ResourceStrings.h"
#include "import/ImportFolderWatch.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QTimer>

namespace {

// How long a batch's summary stays in the status bar.
constexpr int kSummaryShownMs = 15000;

} // namespace

void TfrmKAVMain::SetUpImportFolder()
{
    FImportLog = new TfrmImportLog(this);
    FImportSummaryClear = new QTimer(this);
    FImportSummaryClear->setSingleShot(true);
    connect(FImportSummaryClear, &QTimer::timeout, this, [this] {
        if (ui->lblImportSummary->text() == FImportSummaryShown)
            ui->lblImportSummary->clear();
    });
    connect(ui->mnSMenuImportLog, &QAction::triggered, this, &TfrmKAVMain::mnSMenuImportLogClick);
}

void TfrmKAVMain::mnSMenuImportLogClick()
{
    FImportLog->show();
    FImportLog->raise();
    FImportLog->activateWindow();
}

TImportFolderWatch *TfrmKAVMain::ImportFolderWatch() const
{
    return FImportWatch.get();
}

void TfrmKAVMain::UpdateImportFolderWatch()
{
    const TSettings &settings = Settings();
    const bool wanted = FKAVDatabase.IsOpen() && !FReadOnly && FDatabaseLock && !settings.ImportFolder.isEmpty();
    if (!wanted) {
        StopImportFolderWatch();
        return;
    }
    if (FImportWatch && FImportWatch->Options().Folder == settings.ImportFolder
        && FImportWatch->Options().MoveImported == settings.MoveImportedFiles
        && FImportWatchIndex == FKAVDatabase.IndexPath())
        return;
    StopImportFolderWatch();
    TImportFolderWatch::TOptions options;
    options.Folder = settings.ImportFolder;
    options.MoveImported = settings.MoveImportedFiles;
    options.StableMs = FImportWatchTiming.first;
    options.RescanMs = FImportWatchTiming.second;
    FImportWatch = std::make_unique<TImportFolderWatch>(FKAVDatabase, options);
    FImportWatchIndex = FKAVDatabase.IndexPath();
    // A dialog of the window (a question, the options, a file dialog) may
    // be waiting on the database's state as it was: files wait until it is
    // closed, and so they do during a search run.
    FImportWatch->SetMayImport([this] { return !QApplication::activeModalWidget() && !FSearchInProgress; });
    connect(FImportWatch.get(), &TImportFolderWatch::Logged, this, [this](const QString &text, bool isError) {
        FImportLog->Add(text, isError);
        if (isError)
            FImportLog->ShowQuietly();
    });
    connect(FImportWatch.get(), &TImportFolderWatch::RecordAdded, this, [this] { DoDBSelectAction(); });
    connect(FImportWatch.get(), &TImportFolderWatch::BatchDone, this,
            [this](const TImportSummary &summary, int errors) {
                QString text = FormatResString(rszImportFolderStatus, summary.StatusText());
                if (errors > 0)
                    text += QStringLiteral(", ") + FormatResString(rszImportFolderSeeLog, errors);
                FImportSummaryShown = text;
                ui->lblImportSummary->setText(text);
                FImportSummaryClear->start(kSummaryShownMs);
            });
    FImportWatch->Start();
}

void TfrmKAVMain::StopImportFolderWatch()
{
    FImportWatch.reset();
    FImportWatchIndex.clear();
}

void TfrmKAVMain::SetImportFolderTiming(int stableMs, int rescanMs)
{
    FImportWatchTiming = {stableMs, rescanMs};
    StopImportFolderWatch();
    UpdateImportFolderWatch();
}
