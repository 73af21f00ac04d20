/*
 * Fills a read-only table with one row per analysed program step and then one row per heating
 * ramp, with a word-wrapped summary label below it. Show clears the table and rebuilds it from a
 * TFiringAnalysis on every call. Each row builder appends a row, fills its cells through a small
 * lambda and passes the row to MarkRow. MarkRow writes the warning column and tints the whole row
 * red when a warning names that row. Temperatures and differences go through DisplayUnits(), so
 * values and unit texts follow the current options.
 */
#include "AnalysisPanel.h"

#include "core/ResourceStrings.h"
#include "core/Units.h"
#include "report/AnalysisSummaryText.h"
#include "settings/SettingsStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Column order of the table. ColumnCount must stay last: the constructor sizes the table by it and
// MarkRow loops up to it. The header labels in the constructor must follow this same order.
enum TColumn { ColStep, ColKind, ColTemperature, ColProgrammedRate, ColAchievedRate, ColMean, ColMax, ColMin,
               ColVacuum, ColWarning, ColumnCount };

// A temperature as shown.
QString Temperature(double celsius)
{
    // Converts to the display unit first and then rounds to the nearest whole degree, so 1000.6 °C
    // shown in °C gives "1001".
    return QString::number(std::lround(DisplayUnits().DisplayTemperatureExact(celsius)));
}

// A difference of temperatures or a rate: °F steps are 9/5 of °C steps.
QString Difference(const std::optional<double> &celsius, int decimals = 1)
{
    // One decimal place unless the caller asks for another count; the formatting itself is done by
    // AnalysisDifferenceText.
    return AnalysisDifferenceText(celsius, DisplayUnits(), decimals);
}

QString KindText(TStepKind kind)
{
    // Ramp only breaks out of the switch, so a ramp, and any value outside the three named cases,
    // falls through to the ramp text below.
    switch (kind) {
    case TStepKind::Empty: return LoadResString(rszAnalysisKindEmpty);
    case TStepKind::Hold: return LoadResString(rszAnalysisKindHold);
    case TStepKind::Ramp: break;
    }
    return LoadResString(rszAnalysisKindRamp);
}

QString WarningText(const QString &code)
{
    return AnalysisWarningText(code);
}

// The warnings naming a step, one per line.
QString WarningsOf(const TFiringAnalysis &analysis, int step, bool ramp)
{
    // The bool comparison splits the warnings into two sets. Step rows take every warning of the
    // step except "slow-ramp", and ramp rows take only "slow-ramp". If nothing matches, the result
    // is an empty string and MarkRow leaves the row unmarked. For example, a "slow-ramp" warning
    // on step 3 appears in the ramp row whose FirstStep is 3, not in the row of step 3.
    QStringList texts;
    for (const TAnalysisWarning &warning : analysis.Warnings)
        if (warning.Step == step && (warning.Code == QLatin1String("slow-ramp")) == ramp)
            texts << WarningText(warning.Code);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// The table starts with no rows and ColumnCount columns. Both children are parented to the panel,
// so Qt deletes them with it.
TAnalysisPanel::TAnalysisPanel(QWidget *parent)
    : QWidget(parent)
    , FTable(new QTableWidget(0, ColumnCount, this))
    , FSummary(new QLabel(this))
{
    setObjectName(QStringLiteral("pnlAnalysis"));
    FTable->setObjectName(QStringLiteral("tblAnalysis"));
    FSummary->setObjectName(QStringLiteral("lblAnalysisSummary"));
    FSummary->setWordWrap(true);
    FTable->setHorizontalHeaderLabels({LoadResString(rszAnalysisStep), LoadResString(rszAnalysisKind),
                                       LoadResString(rszAnalysisTemperature), LoadResString(rszAnalysisProgrammedRate),
                                       LoadResString(rszAnalysisAchievedRate), LoadResString(rszAnalysisMeanDeviation),
                                       LoadResString(rszAnalysisMaxDeviation), LoadResString(rszAnalysisMinDeviation),
                                       LoadResString(rszAnalysisVacuum), LoadResString(rszAnalysisWarning)});
    // No row numbers, no editing and no selection. Columns fit their contents, and the last one
    // (warnings) stretches to the remaining width.
    FTable->verticalHeader()->setVisible(false);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionMode(QAbstractItemView::NoSelection);
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FTable->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Stretch factor 1 gives all spare height to the table, while the summary keeps its natural
    // height.
    layout->addWidget(FTable, 1);
    layout->addWidget(FSummary);
}

void TAnalysisPanel::Show(const TFiringAnalysis &analysis)
{
    // Dropping the old rows first keeps rows of a previously shown record from staying above the
    // new ones. Steps are added before ramps, so ramp rows always sit at the bottom.
    FTable->setRowCount(0);
    for (const TStepAnalysis &step : analysis.Steps)
        AddStepRow(step, analysis);
    for (const TRampAnalysis &ramp : analysis.Ramps)
        AddRampRow(ramp, analysis);
    FSummary->setText(AnalysisSummaryText(analysis, DisplayUnits()));
}

void TAnalysisPanel::AddStepRow(const TStepAnalysis &step, const TFiringAnalysis &analysis)
{
    // The index is taken before insertRow, so it names the new last row that the lambda below
    // writes into.
    const int row = FTable->rowCount();
    FTable->insertRow(row);
    const QString unit = DisplayUnits().TemperatureText();
    const QString rateUnit = unit + QStringLiteral("/min");
    // Each cell gets a new item that the table takes over. Both rate columns stay empty when no
    // rate was programmed. Vacuum reads as "programmed / reached %", with "---" when nothing was
    // reached (e.g. "80 / --- %"), and stays empty when no vacuum was programmed.
    const auto set = [&](int column, const QString &text) { FTable->setItem(row, column, new QTableWidgetItem(text)); };
    set(ColStep, QString::number(step.Step));
    set(ColKind, KindText(step.Kind) + QStringLiteral(" (") + QString::number(step.Type) + QLatin1Char(')'));
    set(ColTemperature, Temperature(step.StartTemperature) + QStringLiteral(" \u2192 ") + Temperature(step.StopTemperature)
                            + QLatin1Char(' ') + unit);
    set(ColProgrammedRate, step.ProgrammedRate ? Difference(step.ProgrammedRate) + QLatin1Char(' ') + rateUnit : QString());
    set(ColAchievedRate, step.ProgrammedRate ? Difference(step.AchievedRate) + QLatin1Char(' ') + rateUnit : QString());
    set(ColMean, Difference(step.Deviation.Mean));
    set(ColMax, Difference(step.Deviation.Max));
    set(ColMin, Difference(step.Deviation.Min));
    set(ColVacuum, step.ProgrammedVacuum > 0
                       ? QString::number(step.ProgrammedVacuum) + QStringLiteral(" / ")
                             + (step.ReachedVacuum ? QString::number(*step.ReachedVacuum) : QStringLiteral("---"))
                             + QStringLiteral(" %")
                       : QString());
    MarkRow(row, WarningsOf(analysis, step.Step, false));
}

void TAnalysisPanel::AddRampRow(const TRampAnalysis &ramp, const TFiringAnalysis &analysis)
{
    const int row = FTable->rowCount();
    FTable->insertRow(row);
    const QString unit = DisplayUnits().TemperatureText();
    const QString rateUnit = unit + QStringLiteral("/min");
    // Unlike step rows, ramp rows always show both rates. The step column shows the range, e.g.
    // "3–5".
    const auto set = [&](int column, const QString &text) { FTable->setItem(row, column, new QTableWidgetItem(text)); };
    set(ColStep, QString::number(ramp.FirstStep) + QStringLiteral("\u2013") + QString::number(ramp.LastStep));
    set(ColKind, LoadResString(rszAnalysisRamps));
    set(ColTemperature, Temperature(ramp.StartTemperature) + QStringLiteral(" \u2192 ") + Temperature(ramp.StopTemperature)
                            + QLatin1Char(' ') + unit);
    set(ColProgrammedRate, Difference(ramp.ProgrammedRate) + QLatin1Char(' ') + rateUnit);
    set(ColAchievedRate, Difference(ramp.AchievedRate) + QLatin1Char(' ') + rateUnit);
    // These columns still get empty items, because MarkRow sets colours on the item of every
    // column and so needs one in each.
    for (int column : {ColMean, ColMax, ColMin, ColVacuum})
        set(column, QString());
    // A ramp's slow-ramp warnings are looked up under its first step number.
    MarkRow(row, WarningsOf(analysis, ramp.FirstStep, true));
}

void TAnalysisPanel::MarkRow(int row, const QString &warning)
{
    // The warning cell is written even when empty, so the colouring loop also finds an item in
    // this last column.
    FTable->setItem(row, ColWarning, new QTableWidgetItem(warning));
    if (warning.isEmpty())
        return;
    // Dark red text on a pale pink background across the whole row.
    for (int column = 0; column < ColumnCount; ++column) {
        QTableWidgetItem *item = FTable->item(row, column);
        item->setForeground(QColor(0xb0, 0x00, 0x00));
        item->setBackground(QColor(0xff, 0xe4, 0xe1));
    }
}
