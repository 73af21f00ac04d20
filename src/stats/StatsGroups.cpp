/*
 * Turns a flat list of firing summary rows into one summary per group. GroupStatsRecords buckets
 * the rows by the chosen key. For each bucket, summarise works out every figure's median, 10th and
 * 90th percentiles, slope over time and trend flag. StatsPercentile sorts the vector it is given,
 * so summarise hands it vectors of its own, and a group's flag is the OR of its figures' flags.
 */
#include "StatsGroups.h"

#include "analysis/SlopeFit.h"

#include <QMap>
#include <algorithm>
#include <cmath>

QString StatsGroupingName(TStatsGrouping AGrouping)
{
    switch (AGrouping) {
    case TStatsGrouping::Furnace:
        return QStringLiteral("furnace");
    case TStatsGrouping::Program:
        return QStringLiteral("program");
    case TStatsGrouping::Material:
        return QStringLiteral("material");
    case TStatsGrouping::Operator:
        return QStringLiteral("operator");
    }
    return {};
}

std::optional<TStatsGrouping> StatsGroupingFromName(const QString &AName)
{
    // Parsing compares against each enumerator's name, so it stays in step with StatsGroupingName;
    // the match is exact and case-sensitive, and an unknown name gives nullopt.
    for (const TStatsGrouping grouping :
         {TStatsGrouping::Furnace, TStatsGrouping::Program, TStatsGrouping::Material, TStatsGrouping::Operator})
        if (StatsGroupingName(grouping) == AName)
            return grouping;
    return std::nullopt;
}

QString StatsGroupKey(const TStatsRecord &ARecord, TStatsGrouping AGrouping)
{
    switch (AGrouping) {
    case TStatsGrouping::Furnace:
        return ARecord.Furnace;
    case TStatsGrouping::Program:
        return ARecord.Program;
    case TStatsGrouping::Material:
        return ARecord.Material;
    case TStatsGrouping::Operator:
        return ARecord.Operator;
    }
    return {};
}

std::optional<double> StatsPercentile(std::vector<double> &AValues, double p)
{
    if (AValues.empty())
        return std::nullopt;
    std::sort(AValues.begin(), AValues.end());
    // h is the fractional rank: with values {1,2,3,4} and p = 0.1, h = 0.3 and the result is 1 +
    // 0.3 × (2 − 1) = 1.3; with p = 0.5, h = 1.5 and the result is 2.5. Clamping pins p outside
    // [0, 1] to the ends.
    const double h = (double(AValues.size()) - 1) * std::clamp(p, 0.0, 1.0);
    const size_t low = static_cast<size_t>(std::floor(h));
    // At the top rank, or with a single value, high equals low, so the read stays inside the
    // vector.
    const size_t high = std::min(low + 1, AValues.size() - 1);
    return AValues[low] + (h - double(low)) * (AValues[high] - AValues[low]);
}

namespace {

constexpr double kSecondsPerDay = 86400;

struct TDated {
    qint64 Seconds = 0;
    int Record = 0;
    double Value = 0;
};

std::optional<double> threshold(TStatsFigure AFigure, const TStatsThresholds &AThresholds)
{
    switch (AFigure) {
    case TStatsFigure::HoldDeviation:
        return AThresholds.HoldDeviation;
    case TStatsFigure::RampRatio:
        return AThresholds.RampRatio;
    case TStatsFigure::VacuumRatio:
        return AThresholds.VacuumRatio;
    case TStatsFigure::RmsDeviation:
        return std::nullopt; // no setting: shown, never flagged
    }
    return std::nullopt;
}

std::optional<qint64> firingSeconds(const TStatsRecord &ARecord)
{
    const auto date = StatsDate(ARecord.DateTimeText);
    if (!date)
        return std::nullopt;
    // A dated record without a readable time counts at midnight; UTC keeps daylight-saving shifts
    // out of the seconds.
    const QTime time = StatsTime(ARecord.DateTimeText).value_or(QTime(0, 0));
    return QDateTime(*date, time, Qt::UTC).toSecsSinceEpoch();
}

TStatsFigureSummary summarise(const std::vector<const TStatsRecord *> &AMembers, TStatsFigure AFigure,
                              const TStatsThresholds &AThresholds)
{
    TStatsFigureSummary summary;
    std::vector<double> values;
    std::vector<TDated> dated;
    for (const TStatsRecord *record : AMembers) {
        // Records lacking this figure are skipped, so each figure can rest on a different number
        // of records within one group.
        const auto value = record->Figure(AFigure);
        if (!value)
            continue;
        values.push_back(*value);
        if (const auto seconds = firingSeconds(*record))
            dated.push_back({*seconds, record->Record, *value});
    }
    summary.Median = StatsPercentile(values, 0.5);
    summary.P10 = StatsPercentile(values, 0.1);
    summary.P90 = StatsPercentile(values, 0.9);
    // Without a dated value the slope stays empty and the flag false, while the percentiles above
    // still stand.
    if (dated.empty())
        return summary;
    // Ties in time fall back to the record position, so the order, and with it the newest tail, is
    // the same on every run.
    std::sort(dated.begin(), dated.end(), [](const TDated &a, const TDated &b) {
        return a.Seconds != b.Seconds ? a.Seconds < b.Seconds : a.Record < b.Record;
    });
    // Time is measured in days, so the slope comes out per day and is scaled to 30 days below.
    TSlopeFit fit(double(dated.front().Seconds) / kSecondsPerDay, dated.front().Value);
    for (const TDated &d : dated)
        fit.Add(double(d.Seconds) / kSecondsPerDay, d.Value);
    if (const auto perDay = fit.Slope(2))
        summary.SlopePer30Days = *perDay * 30;
    const auto limit = threshold(AFigure, AThresholds);
    const int n = static_cast<int>(dated.size());
    if (limit && n >= kTrendMinimumFirings) {
        // Rounded up: 10 firings give ceil(2.0) = 2, 11 give ceil(2.2) = 3. The small subtraction
        // keeps a product a hair above a whole number from rounding up one more.
        const int newest = static_cast<int>(std::ceil(n * kTrendNewestShare - 1e-9));
        std::vector<double> tail;
        for (int i = n - newest; i < n; ++i)
            tail.push_back(dated[static_cast<size_t>(i)].Value);
        // n ≥ 10 here, so tail is never empty. Median is set because dated holds a subset of
        // values.
        const double tailMedian = *StatsPercentile(tail, 0.5);
        summary.TrendFlag = std::abs(tailMedian - *summary.Median) > *limit;
    }
    return summary;
}

} // namespace

std::vector<TStatsGroup> GroupStatsRecords(const std::vector<TStatsRecord> &ARecords, TStatsGrouping AGrouping,
                                           const TStatsThresholds &AThresholds)
{
    // QMap keeps its keys sorted, which yields the by-name order; records with an empty key share
    // one group named "". The pointers refer into ARecords and are used only within this call.
    QMap<QString, std::vector<const TStatsRecord *>> members;
    for (const TStatsRecord &record : ARecords)
        members[StatsGroupKey(record, AGrouping)].push_back(&record);
    std::vector<TStatsGroup> groups;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        TStatsGroup group;
        group.Name = it.key();
        group.Count = static_cast<int>(it.value().size());
        for (const TStatsRecord *record : it.value())
            group.WithWarnings += record->Warnings.isEmpty() ? 0 : 1;
        for (const TStatsFigure figure : kStatsFigures) {
            group.Figures[static_cast<int>(figure)] = summarise(it.value(), figure, AThresholds);
            group.TrendFlag = group.TrendFlag || group.Figure(figure).TrendFlag;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}
