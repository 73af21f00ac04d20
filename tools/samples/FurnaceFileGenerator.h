#pragma once
// Realistic furnace process-data files for tests, benchmarks and examples.
//
// Four kinds of firing, each with a fixed program as a furnace would run it
// and a measured curve of one data point per second that follows the program:
// the temperature trails the program's ramps with a little lag and noise,
// cooling is no faster than the open furnace allows, the vacuum pump pulls
// down while a step asks for vacuum, and during pressing the press pressure
// builds up and the press travel rises.
//
// The files look like furnace files: blocks "core", "task_data" and "comment",
// the program table with a "joint" press-pressure column and a trailing ";"
// in the table headers, Windows-1252 text with CR LF line ends.
//
// Everything is deterministic for a given seed (the seed only changes the
// noise of the curve).
//
//   const QByteArray bytes = GenerateFurnaceFile(TFiringKind::Press);
//   TKAV kav;
//   ReadProcessData(TLineList::FromBytes(bytes), kav);

#include "core/DataTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

enum class TFiringKind {
    CeramicOneRise,  // veneering ceramic: pre-drying, one vacuum ramp at 55 °C/min to 930 °C, 1 min hold, cooling
    CeramicTwoRises, // two-stage glaze firing: ramp and hold at 700 °C, second vacuum ramp to 900 °C, hold, cooling
    Press,           // press ceramic: ramp to 920 °C, 15 min hold, 10 min pressing at 4.5 bar, post-pressing
    Sintering,       // zirconia sintering (codes 100 to 114): three ramps up to 1530 °C, three cooling stages; hours long
};

// The four kinds in the order above.
QList<TFiringKind> AllFiringKinds();

// A name fit for a file name: "ceramic-one-rise", "ceramic-two-rises", "press", "sintering".
QString FiringKindName(TFiringKind kind);

// The program steps of the kind, in file order (without the NullStep a reader puts in front).
QList<TBurnProgramStep> FiringProgram(TFiringKind kind);

// Seconds the program runs: the sum of its step durations.
int FiringProgramSeconds(TFiringKind kind);

// The measured curve: points at 0, 1, 2, ... seconds. pointCount -1 gives one
// point for every second of the program including its last (programSeconds + 1
// points); a larger count goes on with the furnace idling and cooling down, a
// smaller one ends the curve early.
QList<TBurnDataPoint> FiringCurve(TFiringKind kind, int pointCount = -1, quint32 seed = 1);

// The whole furnace file as lines (without line ends).
QStringList FurnaceFileLines(TFiringKind kind, int pointCount = -1, quint32 seed = 1);

// The whole furnace file as its bytes: Windows-1252, every line ended by CR LF.
QByteArray GenerateFurnaceFile(TFiringKind kind, int pointCount = -1, quint32 seed = 1);
