#pragma once
// The units a document shows its values in. Stored values stay °C and
// millimetre-based; every report, export and picture takes its units as a
// parameter instead of reading the options.

#include "core/Units.h"

using TDisplayUnits = TUnits;
