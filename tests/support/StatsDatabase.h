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

} // namespace TestSupport
