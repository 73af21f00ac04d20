/*
 * Lays the program steps end to end from time 0, records which steps take time, and answers
 * set-point queries. StepAt first tries the cached last hit and falls back to SearchStepAt's
 * binary search over the timed steps.
 */
#include "ProgramTimeline.h"

#include <algorithm>
#include <limits>

TProgramTimeline::TProgramTimeline(const TBPS_List &ASteps)
{
    const std::vector<TBurnProgramStep> &items = ASteps.Items();
    double start = 0;
    // Position 0 is skipped, so Step numbers match list positions from 1.
    for (size_t k = 1; k < items.size(); ++k) {
        TTimedStep step;
        step.Step = int(k);
        step.Start = start;
        // A negative duration is clamped to 0. Such a step keeps its place in FSteps but not in
        // FTimed, and the next step starts where it does.
        step.Duration = std::max(0, items[k].iBPS_DurationSeconds);
        step.Data = items[k];
        if (step.Duration > 0) {
            // Going from 20 °C to 500 °C over 600 s gives a rate of 0.8 °C/s.
            step.Rate = (double(step.Data.iBPS_StopTemperature) - step.Data.iBPS_StartTemperature) / step.Duration;
            FTimed.push_back(int(FSteps.size()));
        }
        start = step.End();
        FSteps.push_back(step);
    }
    FEnd = start;
}

int TProgramTimeline::SearchStepAt(double ATime) const
{
    // The timed steps follow each other without gaps or overlap: the one that
    // starts last at or before ATime is the only candidate.
    const auto after = std::upper_bound(FTimed.begin(), FTimed.end(), ATime,
                                        [this](double t, int i) { return t < FSteps[size_t(i)].Start; });
    if (after == FTimed.begin())
        return -1;
    const int index = *(after - 1);
    if (ATime >= FSteps[size_t(index)].End())
        return -1;
    FLastHit = index;
    return index;
}

std::optional<double> TProgramTimeline::SetPoint(double ATime) const
{
    const int index = StepAt(ATime);
    if (index >= 0)
        return SetPointInside(FSteps[size_t(index)], ATime);
    // StepAt excludes the end itself, so a time exactly at FEnd gets the last timed step's stop
    // temperature here.
    if (!FTimed.empty() && ATime == FEnd)
        return double(FSteps[size_t(FTimed.back())].Data.iBPS_StopTemperature);
    return std::nullopt;
}

std::vector<double> SetPointsAtPoints(const TBPS_List &ASteps, const TBDP_List &APoints)
{
    const TProgramTimeline timeline(ASteps);
    std::vector<double> values;
    values.reserve(APoints.Items().size());
    for (const TBurnDataPoint &p : APoints.Items()) {
        const double t = p.iBDP_TimeStamp;
        const int index = timeline.StepAt(t);
        values.push_back(index >= 0 ? SetPointInside(timeline.Steps()[size_t(index)], t)
                                    : timeline.SetPoint(t).value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return values;
}
