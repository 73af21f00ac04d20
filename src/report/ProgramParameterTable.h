#pragma once
// A record's program parameters as rows of caption, values and unit, laid out
// as the record view lays them out for the record's kind of program: one or
// two rises of a ceramic program, a press program, or the three sections of
// a sintering program. Widget-free, for documents.

#include "core/DataTypes.h"
#include "core/Units.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TProgramKind { None, Ceramic, CeramicTwoRises, Press, Sintering };

TProgramKind ProgramKindOf(const TKAV &kav);

struct TParameterRow {
    QString Caption;
    QStringList Values; // one per column; empty texts where a column has none
    QString Unit;
};

struct TParameterTable {
    TProgramKind Kind = TProgramKind::None;
    int Columns = 0; // value columns: 1, 2 or 3; 0 without a program
    std::vector<TParameterRow> Rows;
};

// Captions in the current interface language, values in the given units.
TParameterTable ProgramParameterTable(const TKAV &kav, const TUnits &units);
