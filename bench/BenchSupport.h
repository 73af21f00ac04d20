#pragma once
#include <QByteArray>
#include <QString>
#include <string>

// The furnace file named on the command line, or empty: benchmarks then use
// a generated firing instead.
const QString &BenchFurnaceFile();
void SetBenchFurnaceFile(const QString &path);

// Times decoding and splitting the furnace file and the full read in this
// process as it is now, and adds the medians to the report's context under
// names ending in processState. The same process measured before and after
// the GUI application starts shows what that start costs the text code.
void RecordReaderFigures(const std::string &processState);

class TLineList;
// A canonical record of a 3,600-point firing (one point per second).
const TLineList &BenchRecord3600();
// Writes the index "<folder>/Lab<n>.dat" of n records straight through the
// library (their files need not exist for opening or adding), encrypted
// unless told otherwise, and returns its path.
QString MakeBenchIndex(const QString &folder, int n, bool encrypt = true);
// Writes the bytes encrypted to path, as a record or index file of a
// generated database (no syncs: the bench builds thousands of them); a
// failure ends the benchmark program.
void WriteEncryptedBenchFile(const QString &path, const QByteArray &plain);
// "yes" when the upper halves of the YMM registers are marked in use at the
// call, "no" when not, "unknown" where the processor cannot tell.
std::string UpperVectorStateInUse();
