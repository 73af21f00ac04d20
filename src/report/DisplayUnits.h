#pragma once
// The units a document shows its values in. Stored values stay °C and
// millimetre-based; every report, export and picture takes its units as a
// parameter instead of reading the options.

struct TDisplayUnits {
    bool Fahrenheit = false;
    bool Inch = false;
};

// Holds the given units in the places the graph renderer and the shared unit
// texts still read them from, and puts back what was there when it ends, so
// a command-line run or a report leaves the user's options as they were.
class TScopedDisplayUnits {
public:
    explicit TScopedDisplayUnits(const TDisplayUnits &units);
    ~TScopedDisplayUnits();
    TScopedDisplayUnits(const TScopedDisplayUnits &) = delete;
    TScopedDisplayUnits &operator=(const TScopedDisplayUnits &) = delete;

private:
    int FOldTemperature;
    int FOldLength;
};
