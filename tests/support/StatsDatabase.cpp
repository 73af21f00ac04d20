/*
 * Generates synthetic firings for the statistics tests. StatsFiringLines builds one process record
 * in memory: a step list and a measured curve with one point per second from 0 to 820 s, shaped by
 * RampRatio, HoldSag and Vacuum; AddStatsFiring stores it and stops the program on failure.
 * FillDriftDatabase adds twenty dated pairs of firings from a worn furnace and a healthy one, then
 * two undated firings, in a fixed order the tests rely on.
 */
#include "StatsDatabase.h"

#include "processdata/ProcessData.h"
#include "processdata/StepType.h"

#include <cmath>

namespace TestSupport {

QString StatsDateTime(const QDate &ADate)
{
    // Every firing is dated at noon of its day.
    return ADate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_120000");
}

TLineList StatsFiringLines(const TStatsFiring &AFiring)
{
    TKAV kav;
    kav.strDeviceType = AFiring.DeviceType;
    kav.str60serial_number = AFiring.Serial;
    kav.str60program_name = AFiring.Program;
    kav.str60material_name = AFiring.Material;
    kav.str60user_name = AFiring.Operator;
    kav.str60date_time = AFiring.DateTime;
    kav.str60job_number = AFiring.OrderNumber;
    kav.str60job_name = AFiring.JobName;
    // The step list starts with NullStep, followed by the three program steps.
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add(TBurnProgramStep{500, 900, 400, 0, 0, 0, StepType::RampFirst});
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 900, 120, AFiring.ProgrammedVacuum, 0, 0, StepType::HoldVacuum});
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 600, 300, 0, 0, 0, StepType::Cooling});
    // For example, HoldSag 4 gives a hold at 896 °C.
    const int holdTemperature = 900 - AFiring.HoldSag;
    for (int t = 0; t <= 820; ++t) {
        int temperature = 0;
        int vacuum = 0;
        if (t < 400) {
            // One degree per second times RampRatio from 500 °C: with ratio 1 the curve is at 899
            // °C at t = 399; with 0.5 only about 700 °C, then it jumps to the hold temperature at
            // t = 400.
            temperature = int(std::lround(500 + AFiring.RampRatio * t));
        } else if (t < 520) {
            temperature = holdTemperature;
            vacuum = AFiring.Vacuum;
        } else {
            // Falls linearly from the hold temperature to 600 °C over 300 s: t = 670 with a 900 °C
            // hold gives 900 − 150 = 750, and t = 820 gives exactly 600.
            temperature = int(std::lround(holdTemperature - (t - 520) * double(holdTemperature - 600) / 300));
        }
        kav.BurnDataPoints.Add(TBurnDataPoint{t, temperature, vacuum, 0, 0});
    }
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

void AddStatsFiring(TKAVDataBase &ADatabase, const TStatsFiring &AFiring)
{
    // Every firing gets the same source name; only its content differs.
    if (ADatabase.Add(StatsFiringLines(AFiring), QStringLiteral("firing.txt")) < 0)
        qFatal("cannot add a firing to the test database");
}

// A fixed start day keeps the dates of the drift records the same on every run.
QDate DriftStartDate()
{
    return QDate(2026, 1, 1);
}

void FillDriftDatabase(TKAVDataBase &ADatabase)
{
    for (int i = 0; i < kDriftFiringsPerFurnace; ++i) {
        // Two digits with a leading zero: i = 0 gives "01", i = 19 gives "20".
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        TStatsFiring worn;
        worn.DateTime = StatsDateTime(DriftStartDate().addDays(15 * i));
        // The loss grows with the days since the start: i = 10 is 150 days, 1 − 0.02 × 5 = 0.9; i
        // = 19 is 285 days, giving 0.81.
        worn.RampRatio = 1 - kDriftRampLossPer30Days * (15 * i) / 30.0;
        worn.OrderNumber = QStringLiteral("A1-") + number;
        worn.JobName = QStringLiteral("Krone %1").arg(i + 1);
        AddStatsFiring(ADatabase, worn);
        TStatsFiring healthy;
        healthy.Serial = QStringLiteral("B2");
        healthy.DateTime = worn.DateTime;
        // The healthy furnace alternates between 0.98 on even i and 0.96 on odd i, with no trend.
        healthy.RampRatio = i % 2 ? 0.96 : 0.98;
        healthy.HoldSag = 4;
        healthy.Vacuum = 95;
        healthy.OrderNumber = QStringLiteral("B2-") + number;
        healthy.JobName = QStringLiteral("Bruecke %1").arg(i + 1);
        AddStatsFiring(ADatabase, healthy);
    }
    // One firing without any date text and one with text that is not a date; added last, they
    // become records 40 and 41.
    for (const QString &undated : {QString(), QStringLiteral("unbekannt")}) {
        TStatsFiring healthy;
        healthy.Serial = QStringLiteral("B2");
        healthy.DateTime = undated;
        healthy.RampRatio = 0.5;
        AddStatsFiring(ADatabase, healthy);
    }
}

} // namespace TestSupport
