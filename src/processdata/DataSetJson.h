#pragma once
// A firing data set as one JSON object whose keys are the field names of
// TKAV: the twelve header texts, "Comments" (array of strings),
// "BurnProgramSteps" (arrays of the seven step fields in field order),
// "BurnDataPoints" (arrays of the five point fields), the fifteen flags, the
// 46 parameter texts (strX) and the 46 parameter numbers (dX).

#include "core/DataTypes.h"

#include <QJsonObject>

QJsonObject DataSetToJson(const TKAV &AKAV);
