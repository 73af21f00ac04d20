/*
 * Fills a QTableWidget with one row per group. Every cell is a TSortItem that keeps its sort key
 * under kSortRole, so the table's own sorting orders numbers numerically and text locale-aware.
 * The first column also stores the group name under kGroupRole, so a group can be found again
 * after sorting has moved the rows. FillStatisticsTable turns sorting off while inserting and back
 * on afterwards, then selects the row chosen by groupToSelect. SelectedStatisticsGroup reads that
 * name back from the selection.
 */
#include "StatisticsTable.h"

#include "StatisticsFigures.h"
#include "core/ResourceStrings.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <algorithm>

namespace {

// kColumns follows the last column, so it counts them and sizes the cells array.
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
    // A missing value leaves the sort key unset, so "---" cells sort first.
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

QString groupToSelect(const std::vector<TStatsGroup> &AGroups, const QString &AKeep)
{
    const auto named = [&](const QString &name) {
        return std::any_of(AGroups.begin(), AGroups.end(), [&](const TStatsGroup &g) { return g.Name == name; });
    };
    // The kept group counts only if it is still among the new groups.
    if (!AKeep.isEmpty() && named(AKeep))
        return AKeep;
    // The first drifting group is the one to look at first.
    const auto drifting =
        std::find_if(AGroups.begin(), AGroups.end(), [](const TStatsGroup &g) { return g.TrendFlag; });
    if (drifting != AGroups.end())
        return drifting->Name;
    // No groups gives an empty name, which matches no row.
    return AGroups.empty() ? QString() : AGroups.front().Name;
}

} // namespace

void SetUpStatisticsTable(QTableWidget *ATable)
{
    ATable->setColumnCount(kColumns);
    ATable->verticalHeader()->hide();
    ATable->horizontalHeader()->setStretchLastSection(true);
    ATable->sortByColumn(kColGroup, Qt::AscendingOrder);
    ATable->setHorizontalHeaderLabels(
        {LoadResString(rszStatsColGroup), LoadResString(rszStatsColCount), LoadResString(rszStatsColWarnings),
         LoadResString(rszStatsColMedian), LoadResString(rszStatsColP10), LoadResString(rszStatsColP90),
         LoadResString(rszStatsColTrend), LoadResString(rszStatsColFlag)});
}

void FillStatisticsTable(QTableWidget *ATable, const std::vector<TStatsGroup> &AGroups, TStatsFigure AFigure,
                         const QString &AKeep)
{
    const QString keep = groupToSelect(AGroups, AKeep);
    // Blocks all signals during the refill, including the final row selection.
    const QSignalBlocker blocker(ATable);
    // With sorting on, each setItem could re-sort and move a row mid-fill, scattering its later
    // cells across rows.
    ATable->setSortingEnabled(false);
    ATable->clearContents();
    ATable->setRowCount(static_cast<int>(AGroups.size()));
    const QLocale locale;
    for (int row = 0; row < static_cast<int>(AGroups.size()); ++row) {
        const TStatsGroup &group = AGroups[static_cast<size_t>(row)];
        const TStatsFigureSummary &summary = group.Figure(AFigure);
        QStringList drifting;
        // Lists every drifting figure of the group, not only the figure chosen for the table.
        for (TStatsFigure each : kStatsFigures)
            if (group.Figure(each).TrendFlag)
                drifting << LoadResString(StatsFigureCaption(each));
        QTableWidgetItem *cells[kColumns] = {
            textItem(group.Name),
            numberItem(locale.toString(group.Count), double(group.Count)),
            numberItem(locale.toString(group.WithWarnings), double(group.WithWarnings)),
            numberItem(StatsValueText(AFigure, summary.Median), summary.Median),
            numberItem(StatsValueText(AFigure, summary.P10), summary.P10),
            numberItem(StatsValueText(AFigure, summary.P90), summary.P90),
            numberItem(StatsValueText(AFigure, summary.SlopePer30Days, 1), summary.SlopePer30Days),
            textItem(drifting.join(QStringLiteral(", "))),
        };
        cells[kColGroup]->setData(kGroupRole, group.Name);
        for (int column = 0; column < kColumns; ++column) {
            // A group's TrendFlag colours its whole row.
            if (group.TrendFlag)
                cells[column]->setBackground(kStatsFlaggedRow);
            // The table takes ownership of the item.
            ATable->setItem(row, column, cells[column]);
        }
    }
    ATable->setSortingEnabled(true);
    ATable->resizeColumnsToContents();
    // Sorting has reordered the rows by now, so the row is found by its stored name, not by its
    // index.
    for (int row = 0; row < ATable->rowCount(); ++row)
        if (ATable->item(row, kColGroup)->data(kGroupRole).toString() == keep)
            ATable->selectRow(row);
}

QString SelectedStatisticsGroup(const QTableWidget *ATable)
{
    // Returns the name from the first selected cell in the group column.
    for (const QTableWidgetItem *item : ATable->selectedItems())
        if (item->column() == kColGroup)
            return item->data(kGroupRole).toString();
    return {};
}
