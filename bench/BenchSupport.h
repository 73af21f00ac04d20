#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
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
// Writes the encrypted database whose index is indexPath (its record folder
// beside it, made when missing) of n records the same way: record i holds
// recordBytes(i) in a file named fileName(i), with the source name
// "brand<i>.txt". Returns the paths of the record files, in index order.
QStringList WriteEncryptedBenchDatabase(const QString &indexPath, int n,
                                        const std::function<QByteArray(int)> &recordBytes,
                                        const std::function<QString(int)> &fileName);
// Firing i's date and time, "yyyymmdd_120000", spread over `years` years
// from firstYear and over the months and days of a month.
QString BenchFiringDate(int i, int firstYear, int years);
// "yes" when the upper halves of the YMM registers are marked in use at the
// call, "no" when not, "unknown" where the processor cannot tell.
std::string UpperVectorStateInUse();
