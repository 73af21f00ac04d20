#include "Statistics.h"
#include "ui_Statistics.h"

#include "DateField.h"
#include "SettingsThresholds.h"
#include "core/ResourceStrings.h"
#include "database/Database.h"
#include "gauge/GraphColours.h"
#include "search/SearchCriteria.h"
#include "settings/IniFile.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidgetItem>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <utility>

namespace {

enum TColumn { kColGroup, kColCount, kColWarnings, kColMedian, kColP10, kColP90, kColTrend, kColFlag, kColumns };

constexpr int kSortRole = Qt::UserRole;
constexpr int kGroupRole = Qt::UserRole + 1;

// A table cell that sorts by its number, not by its text; cells without a
// number sort before all others.
class TSortItem final : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = data(kSortRole);
        const QVariant theirs = other.data(kSortRole);
        if (!mine.isValid() || !theirs.isValid())
            return !mine.isValid() && theirs.isValid();
        if (mine.typeId() == QMetaType::QString)
            return QString::localeAwareCompare(mine.toString(), theirs.toString()) < 0;
        return mine.toDouble() < theirs.toDouble();
    }
};

QTableWidgetItem *numberItem(const QString &text, const std::optional<double> &value)
{
    auto *item = new TSortItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (value)
        item->setData(kSortRole, *value);
    return item;
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new TSortItem(text);
    item->setData(kSortRole, text);
    return item;
}

int figureCaption(TStatsFigure AFigure)
{
    switch (AFigure) {
    case TStatsFigure::HoldDeviation: return rszStatsFigureHold;
    case TStatsFigure::RampRatio: return rszStatsFigureRamp;
    case TStatsFigure::VacuumRatio: return rszStatsFigureVacuum;
    case TStatsFigure::RmsDeviation: return rszStatsFigureRms;
    }
    return rszStatsFigureRms;
}

bool isTemperature(TStatsFigure AFigure)
{
    return AFigure == TStatsFigure::HoldDeviation || AFigure == TStatsFigure::RmsDeviation;
}

// Ratios to the thousandth, temperature differences to the tenth.
int decimalsOf(TStatsFigure AFigure)
{
    return isTemperature(AFigure) ? 1 : 3;
}

} // namespace

TfrmStatistics::TfrmStatistics(TKAVDataBase &ADatabase, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(new Ui::TfrmStatistics)
    , FDatabase(ADatabase)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmStatistics"));
    FDriver.setMaxThreadCount(1);
    SetUpDateField(ui->medStatsDate_S);
    SetUpDateField(ui->medStatsDate_E);
    ui->tblStatsGroups->setColumnCount(kColumns);
    ui->tblStatsGroups->verticalHeader()->hide();
    ui->tblStatsGroups->horizontalHeader()->setStretchLastSection(true);
    ui->tblStatsGroups->sortByColumn(kColGroup, Qt::AscendingOrder);
    ui->splStats->setStretchFactor(0, 1);
    ui->splStats->setStretchFactor(1, 1);
    InitAllStrings();
    SetRunning(false);

    connect(&FWatcher, &QFutureWatcher<TStatsRunResult>::finished, this, &TfrmStatistics::RunDone);
    connect(ui->btnStatsRefresh, &QPushButton::clicked, this, &TfrmStatistics::Refresh);
    connect(ui->btnStatsCancel, &QPushButton::clicked, this, &TfrmStatistics::CancelRun);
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

    const QSignalBlocker groupingBlocker(ui->cbStatsGrouping);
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
        ui->cbStatsFigure->addItem(LoadResString(figureCaption(each)), int(each));
    // The ramp ratio is the figure that shows an ageing muffle first.
    ui->cbStatsFigure->setCurrentIndex(figure >= 0 ? figure : int(TStatsFigure::RampRatio));

    ui->tblStatsGroups->setHorizontalHeaderLabels(
        {LoadResString(rszStatsColGroup), LoadResString(rszStatsColCount), LoadResString(rszStatsColWarnings),
         LoadResString(rszStatsColMedian), LoadResString(rszStatsColP10), LoadResString(rszStatsColP90),
         LoadResString(rszStatsColTrend), LoadResString(rszStatsColFlag)});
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
    if (FRunning) {
        // A cancelled run still winding down: the new one follows it.
        FRefreshWanted = FCancel && FCancel->load();
        return;
    }
    if (!FDatabase.IsOpen())
        return;
    const TStatsSnapshot snapshot = TakeStatsSnapshot(FDatabase);
    if (snapshot.IndexPath != FIndexPath) {
        // Another database: what is shown belongs to the one before.
        FRecords.clear();
        FFiles.clear();
        FIndexPath.clear();
        Regroup();
    }
    FRunIndexPath = snapshot.IndexPath;
    FRunFiles.clear();
    for (const TStatsSnapshotEntry &entry : snapshot.Entries)
        FRunFiles << entry.File;

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    TStatsRunOptions options;
    options.Analysis = AnalysisThresholdsOfSettings();
    options.CacheFolder = FCacheFolder;
    options.Pool = FRunPool;
    options.Cancelled = [cancel] { return cancel->load(); };
    // Called on the run's thread: the numbers travel to the window's.
    options.Progress = [this](int done, int total) {
        QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
    };
    ui->lblStatsStatus->clear();
    SetRunning(true);
    ShowProgress(0, static_cast<int>(snapshot.Entries.size()));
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
    if (std::exchange(FRefreshWanted, false) && isVisible()) {
        Refresh();
        return;
    }
    emit RunEnded();
}

void TfrmStatistics::Regroup()
{
    FInRange.clear();
    const QString start = ui->medStatsDate_S->displayText();
    const QString end = ui->medStatsDate_E->displayText();
    TKAV dated;
    for (const TStatsRecord &record : FRecords) {
        dated.str60date_time = record.DateTimeText;
        if (SearchDateInRange(dated, start, end))
            FInRange.push_back(record);
    }
    FGroups = GroupStatsRecords(FInRange, Grouping(), StatsThresholdsOfSettings());
    FillTable();
}

double TfrmStatistics::Shown(TStatsFigure AFigure, double AValue) const
{
    return isTemperature(AFigure) && Settings().UnitsTemperature == 1 ? AValue * 9 / 5 : AValue;
}

QString TfrmStatistics::ValueText(TStatsFigure AFigure, const std::optional<double> &AValue, int AExtraDecimals) const
{
    if (!AValue)
        return QStringLiteral("---");
    return QLocale().toString(Shown(AFigure, *AValue), 'f', decimalsOf(AFigure) + AExtraDecimals);
}

QString TfrmStatistics::SelectedGroup() const
{
    const QList<QTableWidgetItem *> selected = ui->tblStatsGroups->selectedItems();
    for (QTableWidgetItem *item : selected)
        if (item->column() == kColGroup)
            return item->data(kGroupRole).toString();
    return {};
}

void TfrmStatistics::FillTable()
{
    QTableWidget *table = ui->tblStatsGroups;
    QString keep = SelectedGroup();
    const QSignalBlocker blocker(table);
    table->setSortingEnabled(false);
    table->clearContents();
    table->setRowCount(static_cast<int>(FGroups.size()));
    const TStatsFigure figure = Figure();
    const QLocale locale;
    if (keep.isEmpty() || std::none_of(FGroups.begin(), FGroups.end(), [&](auto &g) { return g.Name == keep; })) {
        // The first drifting group is the one to look at first.
        keep.clear();
        for (const TStatsGroup &group : FGroups)
            if (group.TrendFlag) {
                keep = group.Name;
                break;
            }
        if (keep.isEmpty() && !FGroups.empty())
            keep = FGroups.front().Name;
    }
    for (int row = 0; row < static_cast<int>(FGroups.size()); ++row) {
        const TStatsGroup &group = FGroups[static_cast<size_t>(row)];
        const TStatsFigureSummary &summary = group.Figure(figure);
        QStringList drifting;
        for (TStatsFigure each : kStatsFigures)
            if (group.Figure(each).TrendFlag)
                drifting << LoadResString(figureCaption(each));
        QTableWidgetItem *cells[kColumns] = {
            textItem(group.Name),
            numberItem(locale.toString(group.Count), double(group.Count)),
            numberItem(locale.toString(group.WithWarnings), double(group.WithWarnings)),
            numberItem(ValueText(figure, summary.Median), summary.Median),
            numberItem(ValueText(figure, summary.P10), summary.P10),
            numberItem(ValueText(figure, summary.P90), summary.P90),
            numberItem(ValueText(figure, summary.SlopePer30Days, 1), summary.SlopePer30Days),
            textItem(drifting.join(QStringLiteral(", "))),
        };
        cells[kColGroup]->setData(kGroupRole, group.Name);
        for (int column = 0; column < kColumns; ++column) {
            if (group.TrendFlag)
                cells[column]->setBackground(kStatsFlaggedRow);
            table->setItem(row, column, cells[column]);
        }
    }
    table->setSortingEnabled(true);
    table->resizeColumnsToContents();
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, kColGroup)->data(kGroupRole).toString() == keep)
            table->selectRow(row);
    UpdateChart();
}

QString TfrmStatistics::ReadoutOf(const TStatsRecord &ARecord) const
{
    QStringList parts;
    const std::optional<QDate> date = StatsDate(ARecord.DateTimeText);
    const std::optional<QTime> time = StatsTime(ARecord.DateTimeText);
    QString when = date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    if (time)
        when += QLatin1Char(' ') + time->toString(QStringLiteral("hh:mm"));
    parts << when;
    if (!ARecord.OrderNumber.isEmpty())
        parts << LoadResString(rszDataOrderNo) + QLatin1Char(' ') + ARecord.OrderNumber;
    if (!ARecord.JobName.isEmpty())
        parts << LoadResString(rszDataName) + QLatin1Char(' ') + ARecord.JobName;
    const TStatsFigure figure = Figure();
    parts << LoadResString(figureCaption(figure)) + QStringLiteral(": ") + ValueText(figure, ARecord.Figure(figure));
    return parts.join(QStringLiteral("   "));
}

void TfrmStatistics::UpdateChart()
{
    const QString name = SelectedGroup();
    const TStatsFigure figure = Figure();
    const QColor colour = figure == TStatsFigure::VacuumRatio ? GraphColours::Vacuum : GraphColours::Temperature;
    const auto group = std::find_if(FGroups.begin(), FGroups.end(), [&](auto &g) { return g.Name == name; });
    if (group == FGroups.end()) {
        ui->imgStatsChart->SetSeries({}, std::nullopt, std::nullopt, colour, decimalsOf(figure));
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
        point.Day = double(QDate(1970, 1, 1).daysTo(*date)) + time.msecsSinceStartOfDay() / 86400000.0;
        point.Value = Shown(figure, *value);
        point.File = FFiles.value(record.Record);
        point.Readout = ReadoutOf(record);
        points.push_back(std::move(point));
    }
    const TStatsFigureSummary &summary = group->Figure(figure);
    const auto shown = [&](const std::optional<double> &value) {
        return value ? std::optional<double>(Shown(figure, *value)) : std::nullopt;
    };
    ui->imgStatsChart->SetSeries(std::move(points), shown(summary.P10), shown(summary.P90), colour,
                                 decimalsOf(figure));
}
