#pragma once
// What the furnace did against what its program asked: per step and per
// heating ramp the deviation of the measured temperature from the set-point,
// programmed and achieved heating rates and the vacuum reached, figures over
// the whole firing and the warnings a technician should look at. Always in
// °C, seconds, °C/min and percent; conversion is for whoever shows it.

#include "core/DataTypes.h"

#include <QString>
#include <optional>
#include <vector>

// When a firing earns a warning. The options window edits these.
struct TAnalysisThresholds {
    double HoldDeviation = 5;    // °C: largest mean deviation of a hold, either way
    double SlowRampPercent = 90; // %: least achieved share of a ramp's programmed rate
    double VacuumShortfall = 5;  // percentage points a step's vacuum may stay below its program
};

enum class TStepKind { Empty, Hold, Ramp };

// The text of a kind as the machine-readable output names it.
QString StepKindName(TStepKind AKind);

struct TDeviationStats {
    int Points = 0;
    std::optional<double> Mean;
    std::optional<double> Max;
    std::optional<double> Min;
};

struct TStepAnalysis {
    int Step = 0; // position in the step list, from 1
    int Type = 0;
    TStepKind Kind = TStepKind::Empty;
    double Start = 0;    // s on the program axis
    double Duration = 0; // s, never negative
    int StartTemperature = 0;
    int StopTemperature = 0;
    TDeviationStats Deviation;
    int ProgrammedVacuum = 0;
    std::optional<int> ReachedVacuum; // only when vacuum is programmed
    // Ramps only: °C/min.
    std::optional<double> ProgrammedRate;
    std::optional<double> AchievedRate;
};

// Consecutive heating-ramp steps taken as one ramp.
struct TRampAnalysis {
    int FirstStep = 0;
    int LastStep = 0;
    double Start = 0;
    double Duration = 0;
    int StartTemperature = 0;
    int StopTemperature = 0;
    double ProgrammedRate = 0;
    std::optional<double> AchievedRate;
};

struct TAnalysisWarning {
    int Step = 0;
    QString Code; // "hold-deviation", "slow-ramp" or "vacuum-not-reached"
    friend bool operator==(const TAnalysisWarning &, const TAnalysisWarning &) = default;
};

struct TFiringAnalysis {
    std::vector<TStepAnalysis> Steps;
    std::vector<TRampAnalysis> Ramps;
    // Over the points of the firing's own steps (heating ramps and holds).
    int PointsCompared = 0;
    std::optional<double> MaxAbsDeviation;
    std::optional<double> RmsDeviation;
    std::vector<TAnalysisWarning> Warnings; // by step, then code
};

TFiringAnalysis AnalyseFiring(const TKAV &AKAV, const TAnalysisThresholds &AThresholds = {});
