#pragma once
// The warning and drift limits as the options window stores them, in the
// shape the analysis and the statistics take them.

#include "analysis/FiringAnalysis.h"
#include "stats/StatsGroups.h"

TAnalysisThresholds AnalysisThresholdsOfSettings();
TStatsThresholds StatsThresholdsOfSettings();
