#include "report/DisplayUnits.h"

#include "core/Utilities.h"
#include "settings/IniFile.h"

// The renderer and the unit texts read the units from the settings; this is
// the only place where the report code reaches them.
TScopedDisplayUnits::TScopedDisplayUnits(const TDisplayUnits &units)
    : FOldTemperature(Settings().UnitsTemperature)
    , FOldLength(Settings().UnitsLenght)
{
    Settings().UnitsTemperature = units.Fahrenheit ? 1 : 0;
    Settings().UnitsLenght = units.Inch ? 1 : 0;
    SelectTemperatureUnit(Settings().UnitsTemperature);
    SelectLengthUnit(Settings().UnitsLenght);
}

TScopedDisplayUnits::~TScopedDisplayUnits()
{
    Settings().UnitsTemperature = FOldTemperature;
    Settings().UnitsLenght = FOldLength;
    SelectTemperatureUnit(FOldTemperature);
    SelectLengthUnit(FOldLength);
}
