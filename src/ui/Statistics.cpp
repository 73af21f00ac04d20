/*
 * Runs the statistics window: Refresh snapshots the open database's record list and hands it to
 * CollectStatsRecords on the FDriver thread, and the watcher brings the result back to RunDone on
 * the window thread. RunDone keeps the rows only when the run was not cancelled, then Regroup
 * filters them by the date fields and groups them, FillTable refills the table and UpdateChart
 * draws the selected group. FCancel is the one state shared with the running work; FRunning and
 * FRefreshWanted decide whether a new Refresh starts, waits or is dropped.
 */
#include "Statistics.h"
#include "ui_Statistics.h"

#include "DateField.h"
#include "SettingsThresholds.h"
#include "StatisticsFigures.h"
#include "StatisticsTable.h"
#include "core/ResourceStrings.h"
#include "database/Database.h"
#include "gauge/GraphColours.h"
#include "search/SearchCriteria.h"

#include <QCloseEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

TfrmStatistics::TfrmStatistics(TKAVDataBase &ADatabase, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(new Ui::TfrmStatistics)
    , FDatabase(ADatabase)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmStatistics"));
    // One driver thread, so only one CollectStatsRecords runs at a time; the reading itself is
    // spread over FRunPool.
    FDriver.setMaxThreadCount(1);
    SetUpDateField(ui->medStatsDate_S);
    SetUpDateField(ui->medStatsDate_E);
    ui->splStats->setStretchFactor(0, 1);
    ui->splStats->setStretchFactor(1, 1);
    InitAllStrings();
    // The progress bar and Cancel stay hidden until the first run starts.
    SetRunning(false);

    // finished is delivered on the window thread, so RunDone may touch the widgets directly.
    connect(&FWatcher, &QFutureWatcher<TStatsRunResult>::finished, this, &TfrmStatistics::RunDone);
    connect(ui->btnStatsRefresh, &QPushButton::clicked, this, &TfrmStatistics::Refresh);
    connect(ui->btnStatsCancel, &QPushButton::clicked, this, &TfrmStatistics::CancelRun);
    // Grouping and date changes only regroup the rows at hand; a figure change only refills the
    // table; none reads again.
    connect(ui->cbStatsGrouping, &QComboBox::currentIndexChanged, this, &TfrmStatistics::Regroup);
    connect(ui->cbStatsFigure, &QComboBox::currentIndexChanged, this, &TfrmStatistics::FillTable);
    for (QLineEdit *date : {ui->medStatsDate_S, ui->medStatsDate_E})
        connect(date, &QLineEdit::textChanged, this, &TfrmStatistics::Regroup);
    connect(ui->tblStatsGroups, &QTableWidget::itemSelectionChanged, this, &TfrmStatistics::UpdateChart);
    connect(ui->imgStatsChart, &TStatisticsChart::ReadoutChanged, ui->lblStatsReadout, &QLabel::setText);
    connect(ui->imgStatsChart, &TStatisticsChart::PointActivated, this, &TfrmStatistics::RecordRequested);
}

TfrmStatistics::~TfrmStatistics()
{
    // The run touches nothing of the window but its callbacks; it must end
    // before they go.
    if (FCancel)
        FCancel->store(true);
    FWatcher.waitForFinished();
    FDriver.waitForDone();
    delete ui;
}

void TfrmStatistics::InitAllStrings()
{
    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(rszTitleStatistics));
    ui->lblStatsGrouping->setText(LoadResString(rszStatsGrouping));
    ui->lblStatsDate->setText(LoadResString(rszSearchDate));
    ui->lblStatsFrom->setText(LoadResString(rszSearchFrom));
    ui->lblStatsTo->setText(LoadResString(rszSearchTo));
    ui->lblStatsFigure->setText(LoadResString(rszStatsFigure));
    ui->btnStatsRefresh->setText(LoadResString(rszStatsRefresh));
    ui->btnStatsCancel->setText(LoadResString(rszButtonCancel));

    // Without the blocker, clearing and refilling the combo would call Regroup with a half-built
    // list.
    const QSignalBlocker groupingBlocker(ui->cbStatsGrouping);
    // Before the first fill the index is -1, so the first item, by furnace, is chosen.
    const int grouping = std::max(ui->cbStatsGrouping->currentIndex(), 0);
    ui->cbStatsGrouping->clear();
    ui->cbStatsGrouping->addItem(LoadResString(rszStatsByFurnace), int(TStatsGrouping::Furnace));
    ui->cbStatsGrouping->addItem(LoadResString(rszDataProgram), int(TStatsGrouping::Program));
    ui->cbStatsGrouping->addItem(LoadResString(rszDataMaterial), int(TStatsGrouping::Material));
    ui->cbStatsGrouping->addItem(LoadResString(rszDataOperator), int(TStatsGrouping::Operator));
    ui->cbStatsGrouping->setCurrentIndex(grouping);

    const QSignalBlocker figureBlocker(ui->cbStatsFigure);
    const int figure = ui->cbStatsFigure->currentIndex();
    ui->cbStatsFigure->clear();
    for (TStatsFigure each : kStatsFigures)
        ui->cbStatsFigure->addItem(LoadResString(StatsFigureCaption(each)), int(each));
    // The ramp ratio is the figure that shows an ageing muffle first.
    ui->cbStatsFigure->setCurrentIndex(figure >= 0 ? figure : int(TStatsFigure::RampRatio));

    SetUpStatisticsTable(ui->tblStatsGroups);
}

TStatsGrouping TfrmStatistics::Grouping() const
{
    return static_cast<TStatsGrouping>(ui->cbStatsGrouping->currentData().toInt());
}

TStatsFigure TfrmStatistics::Figure() const
{
    return static_cast<TStatsFigure>(ui->cbStatsFigure->currentData().toInt());
}

void TfrmStatistics::showEvent(QShowEvent *event)
{
    // Each time the window is opened, not when the system restores it.
    if (!event->spontaneous())
        Refresh();
    QWidget::showEvent(event);
}

void TfrmStatistics::closeEvent(QCloseEvent *event)
{
    // A run nobody waits for any more ends early; its rows so far stay cached.
    if (FRunning)
        CancelRun();
    QWidget::closeEvent(event);
}

void TfrmStatistics::Refresh()
{
    // A live run makes a second Refresh a no-op (the flag becomes false); only a cancelled run
    // gets a follow-up run once it ends.
    if (FRunning) {
        // A cancelled run still winding down: the new one follows it.
        FRefreshWanted = FCancel && FCancel->load();
        return;
    }
    if (!FDatabase.IsOpen())
        return;
    const TStatsSnapshot snapshot = TakeStatsSnapshot(FDatabase);
    // FIndexPath comes from the last finished run; clearing it and regrouping empties the table,
    // so rows of the old database are never shown next to the new one.
    if (snapshot.IndexPath != FIndexPath) {
        // Another database: what is shown belongs to the one before.
        FRecords.clear();
        FFiles.clear();
        FIndexPath.clear();
        Regroup();
    }
    // Staged here and taken over in RunDone only if the run is not cancelled, so a cancelled run
    // leaves the previous results in place.
    FRunIndexPath = snapshot.IndexPath;
    FRunFiles.clear();
    for (const TStatsSnapshotEntry &entry : snapshot.Entries)
        FRunFiles << entry.File;

    // A fresh flag per run: the old run's lambda holds its own flag, so starting a new run never
    // un-cancels the old one.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    TStatsRunOptions options;
    options.Analysis = AnalysisThresholdsOfSettings();
    options.CacheFolder = FCacheFolder;
    options.Pool = FRunPool;
    options.Cancelled = [cancel] { return cancel->load(); };
    // Called on the run's thread: the numbers travel to the window's.
    options.Progress = [this](int done, int total) {
        // Queued to the window thread; progress that arrives after SetRunning(false) is ignored by
        // ShowProgress.
        QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
    };
    ui->lblStatsStatus->clear();
    SetRunning(true);
    ShowProgress(0, static_cast<int>(snapshot.Entries.size()));
    // Snapshot and options are copied into the task, so the run reads no window member while it
    // works.
    FWatcher.setFuture(QtConcurrent::run(&FDriver, [snapshot, options] { return CollectStatsRecords(snapshot, options); }));
}

void TfrmStatistics::ShowStatus(const QString &AText)
{
    ui->lblStatsStatus->setText(AText);
}

void TfrmStatistics::CancelRun()
{
    if (FCancel)
        FCancel->store(true);
    ui->btnStatsCancel->setEnabled(false);
}

void TfrmStatistics::ShowProgress(int done, int total)
{
    if (!FRunning)
        return;
    // A total of 0 would give a maximum of 0, which a progress bar shows as busy; 1 keeps it a
    // plain bar at 0.
    ui->pbStatsProgress->setMaximum(std::max(total, 1));
    ui->pbStatsProgress->setValue(done);
}

void TfrmStatistics::SetRunning(bool running)
{
    FRunning = running;
    ui->pbStatsProgress->setVisible(running);
    ui->btnStatsCancel->setVisible(running);
    ui->btnStatsCancel->setEnabled(running);
    ui->btnStatsRefresh->setEnabled(!running);
}

void TfrmStatistics::RunDone()
{
    const TStatsRunResult result = FWatcher.result();
    // A Cancel click that lands after the work finished but before this slot runs still counts as
    // cancelled, and the result is discarded.
    const bool cancelled = result.Cancelled || (FCancel && FCancel->load());
    SetRunning(false);
    if (cancelled) {
        // Part of the rows would show groups that are not what they seem.
        ui->lblStatsStatus->setText(LoadResString(rszStatsCancelled));
    } else {
        FRecords = result.Records;
        FFiles = FRunFiles;
        FIndexPath = FRunIndexPath;
        ui->lblStatsStatus->setText(result.Errors.isEmpty()
                                        ? QString()
                                        : FormatResString(rszStatsUnreadable, int(result.Errors.size())));
        Regroup();
    }
    // The flag is cleared either way; the follow-up run starts only for a visible window, and
    // RunEnded is then emitted when that run ends, not now.
    if (std::exchange(FRefreshWanted, false) && isVisible()) {
        Refresh();
        return;
    }
    emit RunEnded();
}

void TfrmStatistics::Regroup()
{
    // FInRange is rebuilt from all rows each time, so widening the date range brings rows back
    // without a new run.
    FInRange.clear();
    const QString start = ui->medStatsDate_S->displayText();
    const QString end = ui->medStatsDate_E->displayText();
    TKAV dated;
    for (const TStatsRecord &record : FRecords) {
        // SearchDateInRange takes a TKAV, so the record's date text is carried in one reused TKAV.
        dated.str60date_time = record.DateTimeText;
        if (SearchDateInRange(dated, start, end))
            FInRange.push_back(record);
    }
    // Thresholds are read anew on every regroup, which is how SettingsChanged takes effect without
    // reading records.
    FGroups = GroupStatsRecords(FInRange, Grouping(), StatsThresholdsOfSettings());
    FillTable();
}

QString TfrmStatistics::SelectedGroup() const
{
    return SelectedStatisticsGroup(ui->tblStatsGroups);
}

void TfrmStatistics::FillTable()
{
    // The selected name is read before the rows are replaced and handed to FillStatisticsTable
    // with the new groups.
    FillStatisticsTable(ui->tblStatsGroups, FGroups, Figure(), SelectedGroup());
    UpdateChart();
}

QString TfrmStatistics::ReadoutOf(const TStatsRecord &ARecord) const
{
    QStringList parts;
    const std::optional<QDate> date = StatsDate(ARecord.DateTimeText);
    const std::optional<QTime> time = StatsTime(ARecord.DateTimeText);
    // No date gives an empty date part; a time is only appended after it, e.g. "03.05.2021 14:30".
    QString when = date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    if (time)
        when += QLatin1Char(' ') + time->toString(QStringLiteral("hh:mm"));
    parts << when;
    if (!ARecord.OrderNumber.isEmpty())
        parts << LoadResString(rszDataOrderNo) + QLatin1Char(' ') + ARecord.OrderNumber;
    if (!ARecord.JobName.isEmpty())
        parts << LoadResString(rszDataName) + QLatin1Char(' ') + ARecord.JobName;
    const TStatsFigure figure = Figure();
    parts << LoadResString(StatsFigureCaption(figure)) + QStringLiteral(": ")
                 + StatsValueText(figure, ARecord.Figure(figure));
    // Parts are joined by three spaces, e.g. "03.05.2021 14:30   <order caption> 4711   <figure
    // caption>: 1.05".
    return parts.join(QStringLiteral("   "));
}

void TfrmStatistics::UpdateChart()
{
    const QString name = SelectedGroup();
    const TStatsFigure figure = Figure();
    // Only the vacuum ratio is drawn in the vacuum colour; every other figure uses the temperature
    // colour.
    const QColor colour = figure == TStatsFigure::VacuumRatio ? GraphColours::Vacuum : GraphColours::Temperature;
    const auto group = std::find_if(FGroups.begin(), FGroups.end(), [&](auto &g) { return g.Name == name; });
    // No selection, or a name no longer among the groups, clears the chart.
    if (group == FGroups.end()) {
        ui->imgStatsChart->SetSeries({}, std::nullopt, std::nullopt, colour, StatsFigureDecimals(figure));
        return;
    }
    std::vector<TStatsChartPoint> points;
    const TStatsGrouping grouping = Grouping();
    for (const TStatsRecord &record : FInRange) {
        const std::optional<double> value = record.Figure(figure);
        const std::optional<QDate> date = StatsDate(record.DateTimeText);
        // Firings without a date have no place on the time axis.
        if (!value || !date || StatsGroupKey(record, grouping) != name)
            continue;
        const QTime time = StatsTime(record.DateTimeText).value_or(QTime(0, 0));
        TStatsChartPoint point;
        // Days since 1 Jan 1970 with the time as a fraction: 2 Jan 1970 12:00 gives 1 + 43200000 /
        // 86400000 = 1.5; a missing time counts as midnight.
        point.Day = double(QDate(1970, 1, 1).daysTo(*date)) + time.msecsSinceStartOfDay() / 86400000.0;
        point.Value = ShownStatsValue(figure, *value);
        // QStringList::value gives an empty string when the record number lies outside the file
        // list.
        point.File = FFiles.value(record.Record);
        point.Readout = ReadoutOf(record);
        points.push_back(std::move(point));
    }
    // The group's 10th and 90th percentiles, converted like the points, give the chart its band; a
    // missing one stays nullopt.
    const TStatsFigureSummary &summary = group->Figure(figure);
    const auto shown = [&](const std::optional<double> &value) {
        return value ? std::optional<double>(ShownStatsValue(figure, *value)) : std::nullopt;
    };
    ui->imgStatsChart->SetSeries(std::move(points), shown(summary.P10), shown(summary.P90), colour,
                                 StatsFigureDecimals(figure));
}
