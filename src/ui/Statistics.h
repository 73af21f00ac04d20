#pragma once
// The statistics window: the firings of the open database gathered by
// furnace, program, material or operator within a date range, a sortable
// table of the groups with the drifting ones highlighted, and under it the
// trend chart of one figure for the chosen group.
//
// Reading and analysing the records runs off the window thread (the first
// run of a database reads every record; later ones mostly hit the cache):
// the window shows a progress bar and Cancel meanwhile and stays usable, and
// the results come back to the window thread when the run ends. Every run
// works on the record list as it stood at its start; a refresh after an
// import or a delete runs again and the cache decides what must be re-read.

#include "stats/StatsGroups.h"
#include "stats/StatsRecord.h"
#include "stats/StatsRun.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

namespace Ui { class TfrmStatistics; }

class TKAVDataBase;

class TfrmStatistics : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatistics(TKAVDataBase &ADatabase, QWidget *parent = nullptr);
    ~TfrmStatistics() override;

    void InitAllStrings();

    // Gathers the summary rows anew; while a cancelled run winds down, once
    // it has ended.
    void Refresh();
    bool IsRunning() const { return FRunning; }
    // The options changed: the drift limits and the temperature unit apply to
    // the rows at hand at once, without reading anything again.
    void SettingsChanged() { Regroup(); }
    // A line under the chart: unreadable records, a cancelled run and so on.
    void ShowStatus(const QString &AText);
    // The groups the table shows, by name.
    const std::vector<TStatsGroup> &Groups() const { return FGroups; }

    // Where the runs spread their work and keep their cache; by default the
    // global thread pool and the user's cache folder.
    void SetRunPool(QThreadPool *APool) { FRunPool = APool; }
    void SetCacheFolder(const QString &AFolder) { FCacheFolder = AFolder; }

signals:
    // A firing of the chart was double-clicked: the record file to show.
    void RecordRequested(const QString &file);
    // A run ended, finished or cancelled.
    void RunEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowProgress(int done, int total);
    void RunDone();
    void CancelRun();
    void SetRunning(bool running);
    void Regroup();
    void FillTable();
    void UpdateChart();
    TStatsGrouping Grouping() const;
    TStatsFigure Figure() const;
    QString SelectedGroup() const;
    QString ReadoutOf(const TStatsRecord &ARecord) const;

    Ui::TfrmStatistics *ui;
    TKAVDataBase &FDatabase;
    QThreadPool *FRunPool = nullptr;
    QString FCacheFolder;
    // The run's own thread waits for the pool and calls back; one at a time.
    QThreadPool FDriver;
    QFutureWatcher<TStatsRunResult> FWatcher;
    std::shared_ptr<std::atomic<bool>> FCancel;
    bool FRunning = false;
    bool FRefreshWanted = false;
    QStringList FRunFiles;
    QString FRunIndexPath;

    // The last finished run: its rows, the record files by record number and
    // the database they came from.
    std::vector<TStatsRecord> FRecords;
    QStringList FFiles;
    QString FIndexPath;
    std::vector<TStatsRecord> FInRange;
    std::vector<TStatsGroup> FGroups;
};
