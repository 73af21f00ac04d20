#pragma once
// One firing reduced to the few figures that show a furnace ageing: when it
// ran, on which furnace, with which program, material and operator, how far
// its holds sagged, how much of the steepest ramp's rate it achieved, how
// much of the highest vacuum it reached, its overall deviation and its
// warnings. A figure the firing does not have (no ramp, no vacuum) is empty.

#include "analysis/FiringAnalysis.h"
#include "core/DataTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class TStatsFigure { HoldDeviation, RampRatio, VacuumRatio, RmsDeviation };
constexpr int kStatsFigureCount = 4;
constexpr std::array<TStatsFigure, kStatsFigureCount> kStatsFigures{
    TStatsFigure::HoldDeviation, TStatsFigure::RampRatio, TStatsFigure::VacuumRatio, TStatsFigure::RmsDeviation};

// "hold_deviation", "ramp_ratio", "vacuum_ratio", "rms_deviation".
QString StatsFigureName(TStatsFigure AFigure);

struct TStatsRecord {
    int Record = -1;     // position in the database, from 0
    QString DateTimeText; // str60date_time as stored
    QString Furnace;      // device type and device number
    QString Program;
    QString Material;
    QString Operator;
    QString OrderNumber;  // job number and job name: they name the firing to
    QString JobName;      // the user where a chart points at it
    std::array<std::optional<double>, kStatsFigureCount> Figures;
    QStringList Warnings; // distinct codes in the order of the analysis

    std::optional<double> Figure(TStatsFigure AFigure) const { return Figures[static_cast<int>(AFigure)]; }
    friend bool operator==(const TStatsRecord &, const TStatsRecord &) = default;
};

// The summary row of a read firing and its analysis (Record stays -1).
TStatsRecord SummariseFiring(const TKAV &AKAV, const TFiringAnalysis &AAnalysis);

// "device type device number", either part left out when empty.
QString FurnaceName(const QString &ADeviceType, const QString &ASerialNumber);

// The firing's date and time from a date_time text "yyyymmdd?hhmmss": no date
// unless the first eight characters are digits of a real calendar date; the
// time without a date or when characters 10 to 15 are no valid time of day.
std::optional<QDate> StatsDate(const QString &ADateTimeText);
std::optional<QTime> StatsTime(const QString &ADateTimeText);
