#pragma once
// The summary rows of many firings gathered by furnace, program, material or
// operator: per figure the middle and spread of the group and its drift over
// time, and a flag on the group whose newest firings stray from the rest.

#include "StatsRecord.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

enum class TStatsGrouping { Furnace, Program, Material, Operator };

// "furnace", "program", "material", "operator"; parsing is the reverse.
QString StatsGroupingName(TStatsGrouping AGrouping);
std::optional<TStatsGrouping> StatsGroupingFromName(const QString &AName);
QString StatsGroupKey(const TStatsRecord &ARecord, TStatsGrouping AGrouping);

// How far the median of a group's newest firings may stray from the group's
// median before the group is flagged. The options window edits these.
struct TStatsThresholds {
    double RampRatio = 0.05;
    double HoldDeviation = 3; // °C
    double VacuumRatio = 0.05;
};

// A group is judged for a trend only with at least this many dated firings,
// and its newest share is this fraction of them (rounded up).
constexpr int kTrendMinimumFirings = 10;
constexpr double kTrendNewestShare = 0.2;

// The p-quantile (0 <= p <= 1) of the values by linear interpolation between
// the closest ranks: with the values sorted x[0] <= ... <= x[n-1], h = (n-1)p,
// the result is x[floor h] + (h - floor h)(x[floor h + 1] - x[floor h]). This
// is the usual spreadsheet definition; the median is p = 0.5. Empty without
// values. The vector is reordered.
std::optional<double> StatsPercentile(std::vector<double> &AValues, double p);

struct TStatsFigureSummary {
    std::optional<double> Median;
    std::optional<double> P10;
    std::optional<double> P90;
    // Least-squares slope of the figure over the dated firings, per 30 days;
    // empty with fewer than two dated firings or all at the same moment.
    std::optional<double> SlopePer30Days;
    bool TrendFlag = false;
};

struct TStatsGroup {
    QString Name;
    int Count = 0;
    int WithWarnings = 0;
    bool TrendFlag = false; // any figure flagged
    std::array<TStatsFigureSummary, kStatsFigureCount> Figures;
    const TStatsFigureSummary &Figure(TStatsFigure AFigure) const { return Figures[static_cast<int>(AFigure)]; }
};

// The groups sorted by name. Records without a date count in their group and
// its percentiles but take no part in the slope and the flag.
std::vector<TStatsGroup> GroupStatsRecords(const std::vector<TStatsRecord> &ARecords, TStatsGrouping AGrouping,
                                           const TStatsThresholds &AThresholds = {});
