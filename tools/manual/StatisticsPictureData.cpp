/*
 * Fills a database with a made-up year of firings from three furnaces for the statistics picture.
 * AddStatisticsPictureFirings walks the year in six-day steps, draws each firing's scatter from
 * one seeded generator and passes the numbers to firingLines. That function builds a full record
 * with a fixed three-step program and its measured curve, then writes it out as lines for the
 * database.
 */
#include "StatisticsPictureData.h"

#include "core/LineList.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "processdata/StepType.h"

#include <QDate>
#include <QRandomGenerator>
#include <cmath>

namespace {

struct TFurnace {
    const char *Type;
    const char *Serial;
    // Subtracted once per 30 days from the base ratio of 0.985, so A1 at day 360 ends near 0.985 -
    // 0.02 * 12 = 0.745.
    double RampLossPerMonth; // of the achieved share of the programmed rate
    int HoldSag;             // °C below the hold temperature
};

constexpr TFurnace kFurnaces[] = {
    {"EP 3000", "A1", 0.02, 1},
    {"EP 3000", "B2", 0, 2},
    {"EP 5000", "C7", 0, 1},
};
const char *const kOperators[] = {"Huber", "Maier", "Kunz"};
const char *const kJobs[] = {"Krone", "Br\u00fccke", "Veneer", "Inlay"};

TLineList firingLines(const TFurnace &AFurnace, const QDate &ADate, int ANumber, double ARampRatio, int AHoldSag,
                      int AVacuum)
{
    TKAV kav;
    kav.strDeviceType = QString::fromLatin1(AFurnace.Type);
    kav.str60serial_number = QString::fromLatin1(AFurnace.Serial);
    kav.str60program_name = QStringLiteral("Glanz");
    kav.str60material_name = QStringLiteral("Zirkon");
    kav.str60user_name = QString::fromLatin1(kOperators[ANumber % 3]);
    // The hour runs from 08 to 16, taken from the firing number and zero-padded, followed by a
    // fixed "3000"; number 10 gives "_09".
    kav.str60date_time = ADate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_%1").arg(
                             8 + ANumber % 9, 2, 10, QLatin1Char('0')) + QStringLiteral("3000");
    kav.str60job_number = QStringLiteral("%1-%2").arg(QString::fromLatin1(AFurnace.Serial)).arg(ANumber + 1, 3, 10,
                                                                                              QLatin1Char('0'));
    kav.str60job_name = QString::fromUtf8(kJobs[ANumber % 4]) + QStringLiteral(" %1").arg(ANumber + 1);
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add(TBurnProgramStep{500, 900, 400, 0, 0, 0, StepType::RampFirst});
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 900, 120, 100, 0, 0, StepType::HoldVacuum});
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 600, 300, 0, 0, 0, StepType::Cooling});
    const int hold = 900 - AHoldSag;
    // One point per time unit, 821 in all: a ramp below 400, the vacuum hold up to 519, then a
    // straight cool from the hold down to 600 at t = 820.
    for (int t = 0; t <= 820; ++t) {
        int temperature = hold;
        int vacuum = 0;
        if (t < 400) {
            temperature = int(std::lround(500 + ARampRatio * t));
        } else if (t < 520) {
            vacuum = AVacuum;
        } else {
            temperature = int(std::lround(hold - (t - 520) * double(hold - 600) / 300));
        }
        kav.BurnDataPoints.Add(TBurnDataPoint{t, temperature, vacuum, 0, 0});
    }
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

} // namespace

bool AddStatisticsPictureFirings(TKAVDataBase &ADatabase)
{
    // The same made-up year every time, so the pictures change only with the program.
    QRandomGenerator scatter(20260101);
    const QDate first(2025, 7, 1);
    // Gives 61 steps of six days with three furnaces each, 183 firings; the furnaces fire a day
    // apart, and number runs from 0 to 60, shared by all three on a step.
    for (int day = 0; day < 365; day += 6) {
        for (int f = 0; f < int(std::size(kFurnaces)); ++f) {
            const TFurnace &furnace = kFurnaces[f];
            const int number = day / 6;
            const double months = day / 30.0;
            const double ratio =
                0.985 - furnace.RampLossPerMonth * months + (scatter.generateDouble() - 0.5) * 0.02;
            // The draws come in this order on every pass, so reordering them changes the numbers
            // of every later firing.
            const int sag = furnace.HoldSag + int(scatter.bounded(3));
            const int vacuum = 97 + int(scatter.bounded(4));
            // A failed Add returns false at once, without removing the firings already added.
            if (ADatabase.Add(firingLines(furnace, first.addDays(day + f), number, ratio, sag, vacuum),
                              QStringLiteral("firing.txt"))
                < 0)
                return false;
        }
    }
    return true;
}
