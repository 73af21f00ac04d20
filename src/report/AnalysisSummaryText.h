#pragma once
// The firing analysis in words: its summary line and the names of its
// warnings, in the interface language and the chosen temperature unit.
// Shared by the analysis panel and the firing report.

#include "analysis/FiringAnalysis.h"
#include "core/Units.h"

#include <QString>
#include <QStringList>
#include <optional>

// A difference of temperatures or a rate with the given decimals; under °F
// a step is 9/5 of a °C step. "---" for none.
QString AnalysisDifferenceText(const std::optional<double> &celsius, const TUnits &units, int decimals = 1);

// The name of a warning code.
QString AnalysisWarningText(const QString &code);

// "n points compared, largest deviation x, RMS y", or the note that the
// record has no program with a duration.
QString AnalysisSummaryText(const TFiringAnalysis &analysis, const TUnits &units);

// One line per warning: its step and its name.
QStringList AnalysisWarningLines(const TFiringAnalysis &analysis);
