/*
 * Compares a firing's measured points with its program as laid out by TProgramTimeline. Steps are
 * first classified and grouped into heating ramps. A single pass over the points then works in
 * runs that stay inside one step, gathering per-step deviation sums, vacuum and slope fits,
 * per-ramp slope fits and whole-firing totals. Afterwards the sums become TStepAnalysis entries
 * and ramp rates, and AddWarnings checks the results against the thresholds.
 */
#include "FiringAnalysis.h"

#include "ProgramTimeline.h"
#include "SlopeFit.h"
#include "processdata/StepType.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A rate is fitted over the middle 80 % of a ramp only: the furnace needs a
// moment to follow a change of rate at either end.
constexpr double kFitMarginShare = 0.1;
// A fit with fewer points than this gives no achieved rate.
constexpr int kFitMinimumPoints = 3;

struct TFitWindow {
    double From = 0;
    double To = 0;
    // For a step starting at 100 s and lasting 600 s, the window runs from 160 s to 640 s.
    TFitWindow(double AStart, double ADuration)
        : From(AStart + kFitMarginShare * ADuration), To(AStart + (1 - kFitMarginShare) * ADuration)
    {
    }
    bool Holds(double t) const { return t >= From && t <= To; }
};

// What the walk over the points gathers for one step.
struct TStepSums {
    int Points = 0;
    double Sum = 0;
    // Max and Min start at the infinities so the first deviation replaces both.
    double Max = -std::numeric_limits<double>::infinity();
    double Min = std::numeric_limits<double>::infinity();
    int HighestVacuum = std::numeric_limits<int>::min();
    TSlopeFit Fit;
};

TStepKind KindOf(const TTimedStep &s)
{
    // A step without duration is Empty whatever its temperatures; otherwise equal start and stop
    // make a Hold, and any change, up or down, makes a Ramp.
    if (s.Duration <= 0)
        return TStepKind::Empty;
    if (s.Data.iBPS_StartTemperature == s.Data.iBPS_StopTemperature)
        return TStepKind::Hold;
    return TStepKind::Ramp;
}

bool IsRampMember(const TTimedStep &s)
{
    // Only rising heating-ramp steps that take time join a ramp, so a ramp's duration and
    // ProgrammedRate are positive.
    return StepType::IsHeatingRamp(s.Data.iBPS_Type) && s.Duration > 0
           && s.Data.iBPS_StopTemperature > s.Data.iBPS_StartTemperature;
}

// Ramps as a whole: maximal runs of member steps that only steps without a
// duration may interrupt. Fills ARampOfStep (index into the result, or -1).
std::vector<TRampAnalysis> FindRamps(const std::vector<TTimedStep> &ASteps, std::vector<int> &ARampOfStep)
{
    std::vector<TRampAnalysis> ramps;
    ARampOfStep.assign(ASteps.size(), -1);
    bool open = false;
    for (size_t i = 0; i < ASteps.size(); ++i) {
        const TTimedStep &s = ASteps[i];
        if (IsRampMember(s)) {
            if (!open) {
                TRampAnalysis ramp;
                ramp.FirstStep = s.Step;
                ramp.Start = s.Start;
                ramp.StartTemperature = s.Data.iBPS_StartTemperature;
                ramps.push_back(ramp);
                open = true;
            }
            TRampAnalysis &ramp = ramps.back();
            ramp.LastStep = s.Step;
            ramp.Duration = s.End() - ramp.Start;
            ramp.StopTemperature = s.Data.iBPS_StopTemperature;
            ARampOfStep[i] = int(ramps.size()) - 1;
        } else if (s.Duration > 0) {
            open = false;
        }
    }
    for (TRampAnalysis &ramp : ramps)
        ramp.ProgrammedRate = (double(ramp.StopTemperature) - ramp.StartTemperature) * 60 / ramp.Duration;
    return ramps;
}

void AddWarnings(TFiringAnalysis &AResult, const TAnalysisThresholds &AThresholds)
{
    for (const TStepAnalysis &s : AResult.Steps) {
        // A hold with no points has no mean and cannot earn this warning.
        if (StepType::IsFiringHold(s.Type) && s.Kind == TStepKind::Hold && s.Deviation.Mean
            && std::abs(*s.Deviation.Mean) > AThresholds.HoldDeviation)
            AResult.Warnings.push_back({s.Step, QStringLiteral("hold-deviation")});
        if (StepType::IsFiringStep(s.Type) && s.ReachedVacuum
            && double(s.ProgrammedVacuum) - *s.ReachedVacuum > AThresholds.VacuumShortfall)
            AResult.Warnings.push_back({s.Step, QStringLiteral("vacuum-not-reached")});
    }
    for (const TRampAnalysis &ramp : AResult.Ramps) {
        // With a programmed rate of 44 °C/min and 90 %, the ramp counts as slow below 39.6 °C/min.
        if (ramp.AchievedRate && *ramp.AchievedRate < ramp.ProgrammedRate * AThresholds.SlowRampPercent / 100)
            AResult.Warnings.push_back({ramp.FirstStep, QStringLiteral("slow-ramp")});
    }
    // Sorting by step, then by code, makes the warning order independent of the order in which the
    // checks above run.
    std::sort(AResult.Warnings.begin(), AResult.Warnings.end(), [](const TAnalysisWarning &a, const TAnalysisWarning &b) {
        return a.Step != b.Step ? a.Step < b.Step : a.Code < b.Code;
    });
}

} // namespace

QString StepKindName(TStepKind AKind)
{
    switch (AKind) {
    case TStepKind::Hold:
        return QStringLiteral("hold");
    case TStepKind::Ramp:
        return QStringLiteral("ramp");
    case TStepKind::Empty:
        // Empty, and any value outside the enum, falls through to the text after the switch.
        break;
    }
    return QStringLiteral("empty");
}

TFiringAnalysis AnalyseFiring(const TKAV &AKAV, const TAnalysisThresholds &AThresholds)
{
    const TProgramTimeline timeline(AKAV.BurnProgramSteps);
    const std::vector<TTimedStep> &steps = timeline.Steps();
    TFiringAnalysis result;
    std::vector<int> rampOfStep;
    result.Ramps = FindRamps(steps, rampOfStep);

    // Everything the walk over the points asks of a step, worked out once.
    struct TStepFacts {
        bool FitsRate = false;
        bool CountsForFiring = false;
        bool WatchesVacuum = false;
        int Ramp = -1;
        TFitWindow Window{0, 0};
    };
    std::vector<TStepFacts> facts(steps.size());
    std::vector<TStepSums> sums(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const TTimedStep &s = steps[i];
        facts[i].FitsRate = KindOf(s) == TStepKind::Ramp;
        facts[i].CountsForFiring = StepType::IsFiringStep(s.Data.iBPS_Type);
        facts[i].WatchesVacuum = s.Data.iBPS_Vacuum > 0;
        facts[i].Ramp = rampOfStep[i];
        facts[i].Window = TFitWindow(s.Start, s.Duration);
        // Each step's fit takes its window start and start temperature as origin, which keeps the
        // sums small.
        sums[i].Fit = TSlopeFit(facts[i].Window.From, s.Data.iBPS_StartTemperature);
    }
    std::vector<TSlopeFit> rampFits;
    std::vector<TFitWindow> rampWindows;
    for (const TRampAnalysis &ramp : result.Ramps) {
        rampWindows.emplace_back(ramp.Start, ramp.Duration);
        rampFits.emplace_back(rampWindows.back().From, ramp.StartTemperature);
    }

    // Points come in runs that lie in one step; each run is summed in local
    // variables and written back once, which keeps a long firing cheap.
    const std::vector<TBurnDataPoint> &points = AKAV.BurnDataPoints.Items();
    int compared = 0;
    double squares = 0;
    double maxAbs = 0;
    for (size_t i = 0; i < points.size();) {
        // Points outside the program are skipped one at a time; otherwise the inner loop below
        // takes the whole run.
        const int index = timeline.StepAt(points[i].iBDP_TimeStamp);
        if (index < 0) {
            ++i;
            continue;
        }
        const TTimedStep &step = steps[size_t(index)];
        const TStepFacts &fact = facts[size_t(index)];
        // The loop updates copies of the step's and ramp's running sums and stores them back after
        // it, so a step met again by a later run keeps adding to the same totals.
        TStepSums sum = sums[size_t(index)];
        TSlopeFit rampFit = fact.Ramp >= 0 ? rampFits[size_t(fact.Ramp)] : TSlopeFit();
        // Outside a ramp the window runs from -0.1 s to -1.1 s, with From above To, so Holds is
        // never true.
        const TFitWindow rampWindow = fact.Ramp >= 0 ? rampWindows[size_t(fact.Ramp)] : TFitWindow(0, -1);
        const double start = step.Start;
        const double end = step.End();
        int runCompared = 0;
        for (; i < points.size(); ++i) {
            const TBurnDataPoint &p = points[i];
            const double t = p.iBDP_TimeStamp;
            // StepAt tested the first point against the same Start and End, so each run takes at
            // least one point and the outer loop always advances.
            if (!(t >= start && t < end))
                break;
            const double deviation = p.iBDP_Temperature - SetPointInside(step, t);
            sum.Max = std::max(sum.Max, deviation);
            sum.Min = std::min(sum.Min, deviation);
            sum.HighestVacuum = std::max(sum.HighestVacuum, p.iBDP_Vacuum);
            sum.Sum += deviation;
            ++sum.Points;
            if (fact.FitsRate && fact.Window.Holds(t))
                sum.Fit.Add(t, p.iBDP_Temperature);
            if (rampWindow.Holds(t))
                rampFit.Add(t, p.iBDP_Temperature);
            // Only firing-type steps feed the whole-firing count, RMS and largest absolute
            // deviation.
            if (fact.CountsForFiring) {
                ++runCompared;
                squares += deviation * deviation;
                maxAbs = std::max(maxAbs, std::abs(deviation));
            }
        }
        sums[size_t(index)] = sum;
        if (fact.Ramp >= 0)
            rampFits[size_t(fact.Ramp)] = rampFit;
        compared += runCompared;
    }
    result.PointsCompared = compared;
    if (result.PointsCompared > 0) {
        result.MaxAbsDeviation = maxAbs;
        // Deviations of 3 and -4 give squares summing to 25 over 2 points, so the RMS is
        // sqrt(12.5) ≈ 3.54.
        result.RmsDeviation = std::sqrt(squares / result.PointsCompared);
    }

    for (size_t i = 0; i < steps.size(); ++i) {
        const TTimedStep &s = steps[i];
        const TStepSums &sum = sums[i];
        TStepAnalysis a;
        a.Step = s.Step;
        a.Type = s.Data.iBPS_Type;
        a.Kind = KindOf(s);
        a.Start = s.Start;
        a.Duration = s.Duration;
        a.StartTemperature = s.Data.iBPS_StartTemperature;
        a.StopTemperature = s.Data.iBPS_StopTemperature;
        a.Deviation.Points = sum.Points;
        // Without points, the mean, max and min stay empty.
        if (sum.Points > 0) {
            a.Deviation.Mean = sum.Sum / sum.Points;
            a.Deviation.Max = sum.Max;
            a.Deviation.Min = sum.Min;
        }
        a.ProgrammedVacuum = s.Data.iBPS_Vacuum;
        if (facts[i].WatchesVacuum && sum.Points > 0)
            a.ReachedVacuum = sum.HighestVacuum;
        if (a.Kind == TStepKind::Ramp) {
            a.ProgrammedRate = (double(a.StopTemperature) - a.StartTemperature) * 60 / a.Duration;
            // The fitted slope is in °C per second; multiplying by 60 gives °C/min, like the
            // programmed rate.
            if (const auto slope = sum.Fit.Slope(kFitMinimumPoints))
                a.AchievedRate = *slope * 60;
        }
        result.Steps.push_back(a);
    }
    for (size_t r = 0; r < result.Ramps.size(); ++r) {
        if (const auto slope = rampFits[r].Slope(kFitMinimumPoints))
            result.Ramps[r].AchievedRate = *slope * 60;
    }
    AddWarnings(result, AThresholds);
    return result;
}
