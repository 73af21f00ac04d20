#pragma once
// Small helpers shared by the whole program: the display units with their
// conversions, the splitting of a file path and the base names of new record
// files. Stored values are always °C and millimetre-based; conversion happens
// only when a value is shown.

#include <QString>
#include <functional>

// A file path split into its parts. strDrive is never filled by SplitFileName.
struct TFPI {
    QString strOrgFN;      // the path set by the caller
    QString strCompleteFN; // folder, name and extension put back together
    QString strPath;       // folder with trailing separator
    QString strDrive;
    QString strDir;        // folder without trailing separator (a root keeps it)
    QString strSubDir;     // folder followed by the bare name
    QString strNameExt;    // name with extension
    QString strName;       // name without extension
    QString strExt;        // extension with its leading "."
};

// The path separator of the platform ("\" on Windows, "/" elsewhere).
QChar PathSeparator();

// Fills the record from its strOrgFN; a name without extension gets ".dat".
// Returns false (all texts emptied) when strOrgFN is empty.
bool SplitFileName(TFPI &fpi);

// A new record-file base name: the local date and time in the system's short
// date and long time format, each digit d as the d-th capital letter ("0" ->
// "A"), every other character a random capital from "A" to "T". When isTaken
// is given, names are drawn again while it reports them as taken.
QString MakeUniqueName(const std::function<bool(const QString &)> &isTaken = {});
// The encoding of MakeUniqueName applied to a given date-and-time text.
QString EncodeUniqueName(const QString &dateTimeText);

// Sets the temperature unit text: "°F" for 1, "°C" for anything else.
void SelectTemperatureUnit(int setting);
// Sets the length unit text: "in" for 1, "mm" for anything else.
void SelectLengthUnit(int setting);
const QString &TemperatureUnitText();
const QString &LengthUnitText();

// Rounds to the nearest integer, halves to the even neighbour, whatever the
// floating-point rounding mode.
double RoundHalfEven(double value);

double CelsiusToFahrenheit(double value);
// The temperature as shown: rounded °F when UnitsTemperature is 1, else °C.
int DisplayTemperature(int celsius);
double MillimetreToInch(double value);
// The length as shown: inch when UnitsLenght is 1, else unchanged. The scale
// of the input stays (tenths of a millimetre give tenths of an inch).
double DisplayLength(int value);
