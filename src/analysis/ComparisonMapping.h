#pragma once
// Where the points of a second firing go on the point axis of the firing on
// screen: each one at the x where the shown firing's time stamps reach the
// same program time, linear between the two neighbouring shown points.

#include "core/DataTypes.h"

#include <vector>

// For each point of `compared`, its position in points of `shown` (a
// fractional index); NaN for a point before the first or after the last time
// stamp of `shown`, which is not drawn. The shown time stamps are taken as
// never falling; equal neighbours take the first of them.
std::vector<double> ComparisonPositions(const TBDP_List &shown, const TBDP_List &compared);
