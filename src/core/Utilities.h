#pragma once
// Small helpers shared by the whole program: the splitting of a file path,
// the base names of new record files and rounding. The display units live in
// Units.h.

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

// Rounds to the nearest integer, halves to the even neighbour, whatever the
// floating-point rounding mode.
double RoundHalfEven(double value);
