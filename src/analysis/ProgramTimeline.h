#pragma once
// The program steps laid end to end on the program time axis, the same axis
// as the data points' time stamps, and the set-point curve they describe.

#include "core/DataTypes.h"

#include <optional>
#include <vector>

// One program step with its place on the time axis. Its duration is never
// negative: a step with a negative duration takes no time.
struct TTimedStep {
    int Step = 0;         // position in the step list (1 = first program step)
    double Start = 0;     // s
    double Duration = 0;  // s
    double Rate = 0;      // °C per second; 0 for a step without duration
    TBurnProgramStep Data;
    double End() const { return Start + Duration; }
};

class TProgramTimeline {
public:
    // Position 0 of the list (the NullStep) is not part of the program.
    explicit TProgramTimeline(const TBPS_List &ASteps);

    // Every program step in list order, also those that take no time.
    const std::vector<TTimedStep> &Steps() const { return FSteps; }

    // Index into Steps() of the step whose interval [Start, End) holds ATime,
    // or -1 (before the program, at or after its end).
    int StepAt(double ATime) const
    {
        // The timed steps cover [0, End) without gaps.
        if (!(ATime >= 0 && ATime < FEnd))
            return -1;
        if (FLastHit >= 0) {
            const TTimedStep &last = FSteps[size_t(FLastHit)];
            if (ATime >= last.Start && ATime < last.End())
                return FLastHit;
        }
        return SearchStepAt(ATime);
    }

    // The programmed temperature at ATime: linear inside each step; at the
    // very end of the program the last timed step's Stop; none outside.
    std::optional<double> SetPoint(double ATime) const;

    // The end of the last step that takes time; 0 without such a step.
    double End() const { return FEnd; }

private:
    int SearchStepAt(double ATime) const;

    std::vector<TTimedStep> FSteps;
    std::vector<int> FTimed; // indices into FSteps of steps with a duration, by start
    double FEnd = 0;
    mutable int FLastHit = -1; // points usually come in time order
};

// The set-point of a timed step at a time inside it.
inline double SetPointInside(const TTimedStep &AStep, double ATime)
{
    return AStep.Data.iBPS_StartTemperature + AStep.Rate * (ATime - AStep.Start);
}

// The set-point at the time stamp of each data point, in list order; NaN
// where the program has none. What the graph draws as the programmed curve.
std::vector<double> SetPointsAtPoints(const TBPS_List &ASteps, const TBDP_List &APoints);
