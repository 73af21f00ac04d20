#pragma once
#include <QString>

// The furnace file named on the command line, or empty: benchmarks then use
// a generated firing instead.
const QString &BenchFurnaceFile();
void SetBenchFurnaceFile(const QString &path);
