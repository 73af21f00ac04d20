#pragma once
// The analysis as JSON for other programs: keys in a fixed order, numbers at
// full precision, null for a figure that does not exist.

#include "FiringAnalysis.h"

#include <QByteArray>

QByteArray AnalysisToJson(const TFiringAnalysis &AAnalysis);
