/*
 * Copies three analysis limits and three statistics drift limits from the shared settings into the
 * threshold structures the analysis and statistics take. Each call reads the settings anew, so
 * limits saved by the options window apply from the next call on.
 */
#include "SettingsThresholds.h"

#include "settings/SettingsStore.h"

TAnalysisThresholds AnalysisThresholdsOfSettings()
{
    const TSettings &settings = Settings();
    TAnalysisThresholds thresholds;
    thresholds.HoldDeviation = settings.AnalysisHoldDeviation;
    thresholds.SlowRampPercent = settings.AnalysisSlowRampPercent;
    thresholds.VacuumShortfall = settings.AnalysisVacuumShortfall;
    return thresholds;
}

TStatsThresholds StatsThresholdsOfSettings()
{
    const TSettings &settings = Settings();
    TStatsThresholds thresholds;
    thresholds.RampRatio = settings.StatsTrendRampRatio;
    thresholds.HoldDeviation = settings.StatsTrendHoldDeviation;
    thresholds.VacuumRatio = settings.StatsTrendVacuumRatio;
    return thresholds;
}
