#pragma once
// Databases of small generated firings for the statistics tests. Every firing
// runs one program: a heating ramp from 500 to 900 °C programmed at
// 60 °C/min over 400 s, a hold of 120 s at 900 °C under ProgrammedVacuum %, and
// cooling to 600 °C. The measured curve climbs at RampRatio × 60 °C/min for
// the ramp's 400 s, then holds at 900 − HoldSag °C while the pump reaches
// Vacuum %, then cools.

#include "database/Database.h"

#include <QDate>
#include <QString>

namespace TestSupport {

struct TStatsFiring {
    QString DeviceType = QStringLiteral("EP 3000");
    QString Serial = QStringLiteral("A1");
    QString Program = QStringLiteral("Glanz");
    QString Material = QStringLiteral("Zirkon");
    QString Operator = QStringLiteral("Huber");
    QString DateTime; // str60date_time; empty: no date
    QString OrderNumber;
    QString JobName;
    double RampRatio = 1;
    int HoldSag = 0;
    int Vacuum = 100;
    int ProgrammedVacuum = 100; // of the hold
};

// The date_time text of a day at noon: "yyyymmdd_120000".
QString StatsDateTime(const QDate &ADate);

// The stored lines of the firing.
TLineList StatsFiringLines(const TStatsFiring &AFiring);

// Adds the firing to the open database; fails the test program when it cannot.
void AddStatsFiring(TKAVDataBase &ADatabase, const TStatsFiring &AFiring);

// How much ramp ratio the worn furnace of the drift database loses per 30 days.
constexpr double kDriftRampLossPer30Days = 0.02;
constexpr int kDriftFiringsPerFurnace = 20;
QDate DriftStartDate();

// A furnace "EP 3000 A1" whose ramps slow down from DriftStartDate() on, one
// firing every 15 days (order numbers "A1-01" to "A1-20", job names
// "Krone 1" to "Krone 20"), and a healthy "EP 3000 B2" on the same days
// (order numbers "B2-01" ..., job names "Bruecke 1" ...) with two more firings without a date: records
// 2i and 2i + 1 are the i-th firings of A1 and B2, records 40 and 41 the
// undated ones.
void FillDriftDatabase(TKAVDataBase &ADatabase);

} // namespace TestSupport
