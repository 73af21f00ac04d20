// The main window's side of the statistics: the "Auswertung" menu opens the
// statistics window on the open database, and a firing double-clicked in its
// chart is shown here like a record found by the search, after the edits of
// the record on screen are written back.
#include "Main.h"
#include "ui_Main.h"

#include "Statistics.h"
#include "core/ResourceStrings.h"

void TfrmKAVMain::ConnectStatisticsEvents()
{
    connect(ui->mnSMenuEvalStatistics, &QAction::triggered, this, &TfrmKAVMain::mnSMenuEvalStatisticsClick);
    // Statistics need records to read.
    connect(ui->mnMMenuEvaluation, &QMenu::aboutToShow, this,
            [this] { ui->mnSMenuEvalStatistics->setEnabled(FKAVDatabase.IsOpen()); });
}

void TfrmKAVMain::mnSMenuEvalStatisticsClick()
{
    if (!FKAVDatabase.IsOpen())
        return;
    auto *window = findChild<TfrmStatistics *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new TfrmStatistics(FKAVDatabase, this);
        connect(window, &TfrmStatistics::RecordRequested, this, [this, window](const QString &file) {
            if (!ShowStatisticsRecord(file))
                window->ShowStatus(LoadResString(rszStatsRecordGone));
        });
    }
    if (window->isVisible())
        window->Refresh();
    window->show();
    window->raise();
    window->activateWindow();
}

bool TfrmKAVMain::ShowStatisticsRecord(const QString &recordFile)
{
    // Record numbers move with every import and delete; the file name stays.
    for (int i = 0; i < FKAVDatabase.Count(); ++i) {
        if (FKAVDatabase.RecordFile(i) == recordFile) {
            ReadDBRecord(i);
            return true;
        }
    }
    return false;
}

void TfrmKAVMain::StatisticsSettingsChanged()
{
    if (auto *window = findChild<TfrmStatistics *>(QString(), Qt::FindDirectChildrenOnly))
        window->SettingsChanged();
}
