/*
 * Builds synthetic furnace files from a fixed program per firing kind. FiringProgram gives the
 * steps, behaviourOf gives the furnace's time constants, and FiringCurve simulates one data point
 * per second by walking the program and letting temperature, vacuum, press pressure and press
 * travel each approach their targets. FurnaceFileLines joins the job header from jobOf, the
 * program table and the curve into blocks, and GenerateFurnaceFile turns those lines into bytes.
 * Nothing is kept between calls: each call rebuilds the program, and the only randomness comes
 * from a generator seeded per call.
 */
#include "FurnaceFileGenerator.h"

#include "core/LineList.h"
#include "processdata/StepType.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {

// Braced initialization is positional, so the parameters have to stay in TBurnProgramStep's member
// order; FurnaceFileLines writes them back out in this same order.
TBurnProgramStep step(int start, int stop, int duration, int vacuum, int lift, int compression, int type)
{
    return TBurnProgramStep{start, stop, duration, vacuum, lift, compression, type};
}

// The char fields become QString through fromUtf8 when the lines are built; an empty field still
// yields its key line, ending in ';'.
struct TJob {
    const char *serialNumber;
    const char *dateTime;
    const char *deviceType;
    const char *jobComment;
    const char *jobName;
    const char *jobNumber;
    const char *materialName;
    const char *programName;
    const char *userName;
    QStringList remarks;
};

// Sintering breaks out to the return after the switch, so that return also answers any value
// outside the four enumerators; behaviourOf, FiringKindName and FiringProgram use the same
// pattern.
TJob jobOf(TFiringKind kind)
{
    switch (kind) {
    case TFiringKind::CeramicOneRise:
        return {"KC7-20451", "20260312_143005", "KF-Ceram 300", "Schulter mit Opakerbrand", "Krone 21",
                "A-2026-0412", "Verblendkeramik Dentin A3", "Dentin 1", "Meier",
                {QStringLiteral("Brand 1 für Krone 21"), QStringLiteral("Farbe A3, Schneide leicht transluzent")}};
    case TFiringKind::CeramicTwoRises:
        return {"KC7-20451", "20260313_091500", "KF-Ceram 300", "", "Brücke 14-16", "A-2026-0419",
                "Glanzmasse", "Glanz 2-stufig", "Schulz", {QStringLiteral("zweistufig mit Haltestufe bei 700 °C")}};
    case TFiringKind::Press:
        return {"KP2-00917", "20260314_101010", "KF-Press 200", "Presslinge 2x, Muffel 200 g", "Inlay 36",
                "A-2026-0433", "Presskeramik LT A2", "Press 920", "Yilmaz",
                {QStringLiteral("Muffel vorgewärmt 850 °C"), QStringLiteral("Rohling 2 g")}};
    case TFiringKind::Sintering:
        break;
    }
    return {"KS1-3302", "20260315_060000", "KF-Sinter 1600", "Gerüst vollanatomisch", "Brücke 44-47",
            "A-2026-0440", "Zirkonoxid 3Y", "Sinter 1530 lang", "Meier",
            {QStringLiteral("Sinterung über Nacht"), QStringLiteral("Brennträger mit Perlen")}};
}

// How the furnace follows its program.
struct TFurnaceBehaviour {
    double heatLagSeconds;    // time constant of following the set temperature
    double coolingSeconds;    // time constant of free cooling towards the room
    double roomTemperature;
    double maxPressTravel;    // tenths of a millimetre the pressing can reach
};

// Only the press kind gets a non-zero press travel, so travel stays 0 in every other curve;
// sintering follows its set point most slowly, with a 45 s lag and a 2400 s cooling constant.
TFurnaceBehaviour behaviourOf(TFiringKind kind)
{
    switch (kind) {
    case TFiringKind::CeramicOneRise:
    case TFiringKind::CeramicTwoRises:
        return {12.0, 420.0, 25.0, 0.0};
    case TFiringKind::Press:
        return {15.0, 600.0, 25.0, 85.0};
    case TFiringKind::Sintering:
        break;
    }
    return {45.0, 2400.0, 25.0, 0.0};
}

// These are the only steps whose compression becomes the press target and whose pressure moves the
// press.
bool isPressing(const TBurnProgramStep &s)
{
    return s.iBPS_Type == StepType::Pressing || s.iBPS_Type == StepType::PostPressing;
}

// Joins with ';' and no trailing separator, unlike the table headers; an empty list gives an empty
// string.
QString numbers(std::initializer_list<int> values)
{
    QString line;
    for (int v : values) {
        if (!line.isEmpty())
            line += u';';
        line += QString::number(v);
    }
    return line;
}

} // namespace

QList<TFiringKind> AllFiringKinds()
{
    return {TFiringKind::CeramicOneRise, TFiringKind::CeramicTwoRises, TFiringKind::Press, TFiringKind::Sintering};
}

QString FiringKindName(TFiringKind kind)
{
    switch (kind) {
    case TFiringKind::CeramicOneRise: return QStringLiteral("ceramic-one-rise");
    case TFiringKind::CeramicTwoRises: return QStringLiteral("ceramic-two-rises");
    case TFiringKind::Press: return QStringLiteral("press");
    case TFiringKind::Sintering: break;
    }
    return QStringLiteral("sintering");
}

QList<TBurnProgramStep> FiringProgram(TFiringKind kind)
{
    switch (kind) {
    case TFiringKind::CeramicOneRise:
        return {
            step(403, 450, 120, 0, 0, 0, StepType::PreDrying),     // pre-drying at 450 °C from the 403 °C standby
            step(450, 450, 180, 0, 50, 0, StepType::PreDryingHold),    // closing
            step(450, 450, 60, 100, 100, 0, StepType::PreVacuum),  // pre-vacuum
            step(450, 500, 55, 0, 100, 0, StepType::RampFirst),    // ramp at 55 °C/min ...
            step(500, 920, 458, 100, 100, 0, StepType::RampVacuum), // ... with vacuum from 500 °C ...
            step(920, 930, 11, 100, 100, 0, StepType::RampLast),  // ... to 930 °C
            step(930, 930, 60, 100, 100, 0, StepType::HoldVacuum),  // 1 min hold under vacuum
            step(930, 700, 120, 0, 50, 0, StepType::Cooling),    // cooling with the lift half open
        };
    // Its RampLast lasts 0 s; FiringCurve's step loop passes over such a step at once, so its
    // interpolation never divides by zero.
    case TFiringKind::CeramicTwoRises:
        return {
            step(403, 500, 120, 0, 0, 0, StepType::PreDrying),
            step(500, 500, 120, 0, 50, 0, StepType::PreDryingHold),
            step(500, 500, 60, 0, 100, 0, StepType::PreDryingHold2),
            step(500, 600, 100, 0, 100, 0, StepType::RampFirst),   // first ramp, 60 °C/min
            step(600, 700, 100, 100, 100, 0, StepType::RampVacuum),
            step(700, 700, 0, 100, 100, 0, StepType::RampLast),
            step(700, 700, 60, 100, 100, 0, StepType::HoldVacuum),  // hold at 700 °C
            step(700, 700, 30, 0, 100, 0, StepType::Hold),
            step(700, 750, 60, 0, 100, 0, StepType::RampFirst),    // second ramp, about 44 °C/min
            step(750, 880, 180, 90, 100, 0, StepType::RampVacuum),
            step(880, 900, 30, 90, 100, 0, StepType::RampLast),
            step(900, 900, 45, 90, 100, 0, StepType::HoldVacuum),
            step(900, 900, 60, 90, 100, 0, StepType::SecondHold),  // hold at 900 °C
            step(900, 900, 20, 0, 100, 0, StepType::SecondHoldEnd),
            step(900, 650, 180, 0, 40, 0, StepType::Cooling),
        };
    case TFiringKind::Press:
        return {
            step(700, 700, 180, 0, 0, 0, StepType::PreDryingHold),
            step(700, 700, 60, 100, 0, 0, StepType::PreVacuum),
            step(700, 800, 100, 100, 0, 0, StepType::RampFirst),   // ramp at 60 °C/min to 920 °C
            step(800, 900, 100, 100, 0, 0, StepType::RampVacuum),
            step(900, 920, 20, 100, 0, 0, StepType::RampLast),
            step(920, 920, 900, 100, 0, 0, StepType::HoldVacuum),   // 15 min hold
            step(920, 920, 600, 100, 0, 4500, StepType::Pressing), // pressing at 4.5 bar
            step(920, 920, 120, 100, 0, 2000, StepType::PostPressing), // post-pressing at 2 bar
            step(920, 700, 300, 0, 0, 0, StepType::Cooling),
        };
    case TFiringKind::Sintering:
        break;
    }
    // The steps sum to 22872 s, about six and a third hours, so a full curve has 22873 points.
    return {
        step(20, 900, 2112, 0, 0, 0, StepType::VelkoraRamp1),      // 25 °C/min
        step(900, 900, 1800, 0, 100, 0, StepType::VelkoraHold1),
        step(900, 1450, 3300, 0, 100, 0, StepType::VelkoraRamp2),  // 10 °C/min
        step(1450, 1450, 1800, 0, 100, 0, StepType::VelkoraHold2),
        step(1450, 1530, 960, 0, 100, 0, StepType::VelkoraRamp3),  // 5 °C/min
        step(1530, 1530, 7200, 0, 100, 0, StepType::VelkoraHold3), // 2 h at 1530 °C
        step(1530, 1200, 1800, 0, 100, 0, StepType::VelkoraCool1),
        step(1200, 1200, 600, 0, 100, 0, StepType::VelkoraCoolHold1),
        step(1200, 900, 900, 0, 80, 0, StepType::VelkoraCool2),
        step(900, 900, 300, 0, 80, 0, StepType::VelkoraCoolHold2),
        step(900, 400, 1800, 0, 50, 0, StepType::VelkoraCool3),
        step(400, 400, 300, 0, 0, 0, StepType::VelkoraCoolHold3),
    };
}

// Example: the one-rise program gives 120+180+60+55+458+11+60+120 = 1064 s.
int FiringProgramSeconds(TFiringKind kind)
{
    int seconds = 0;
    for (const TBurnProgramStep &s : FiringProgram(kind))
        seconds += s.iBPS_DurationSeconds;
    return seconds;
}

QList<TBurnDataPoint> FiringCurve(TFiringKind kind, int pointCount, quint32 seed)
{
    const QList<TBurnProgramStep> program = FiringProgram(kind);
    const TFurnaceBehaviour furnace = behaviourOf(kind);
    // Any negative count, not only -1, means one point per program second plus one at the end,
    // e.g. 1065 for the one-rise firing.
    if (pointCount < 0)
        pointCount = FiringProgramSeconds(kind) + 1;
    QRandomGenerator random(seed);
    // generateDouble lies in [0, 1), so the noise lies in [-amplitude, amplitude); draws happen in
    // point order, which keeps a seed's curve reproducible.
    auto noise = [&random](double amplitude) { return (random.generateDouble() * 2.0 - 1.0) * amplitude; };

    QList<TBurnDataPoint> curve;
    curve.reserve(pointCount);
    // The curve starts at the first step's start temperature, e.g. the 403 °C standby, rather than
    // at room temperature.
    double temperature = program.isEmpty() ? furnace.roomTemperature : program.first().iBPS_StartTemperature;
    double vacuum = 0.0;
    double compression = 0.0;
    double travel = 0.0;
    qsizetype current = 0; // step running at second t
    int stepStart = 0;     // second the current step began
    for (int t = 0; t < pointCount; ++t) {
        // Moves past every step that ends at or before t, including steps of 0 s in the same pass.
        // At t equal to the program's total, current reaches the end, so the last point of a
        // default-length curve already belongs to the idle furnace.
        while (current < program.size() && t >= stepStart + program[current].iBPS_DurationSeconds) {
            stepStart += program[current].iBPS_DurationSeconds;
            ++current;
        }
        const bool running = current < program.size();
        // Past the program an empty TBurnProgramStep{} supplies the vacuum and pressing targets,
        // and the set temperature becomes room temperature.
        const TBurnProgramStep s = running ? program[current] : TBurnProgramStep{};
        // Linear interpolation within the step: for 500 to 920 °C over 458 s, 229 s in gives 710
        // °C.
        const double setTemperature = running
            ? s.iBPS_StartTemperature + (s.iBPS_StopTemperature - s.iBPS_StartTemperature) * double(t - stepStart)
                  / s.iBPS_DurationSeconds
            : furnace.roomTemperature;

        // The heating follows with a lag; cooling is no faster than the furnace cools by itself.
        double change = (setTemperature - temperature) / furnace.heatLagSeconds;
        // Example: at 930 °C with a 25 °C room and a 420 s constant, free cooling is about -2.15
        // °C/s; a set point of 700 °C with a 12 s lag would ask for -19.2 °C/s, so the change is
        // held at -2.15.
        const double freeCooling = -(temperature - furnace.roomTemperature) / furnace.coolingSeconds;
        if (change < freeCooling)
            change = freeCooling;
        temperature += change;

        // The pump pulls down within seconds; venting is quicker still.
        const double vacuumTarget = s.iBPS_Vacuum;
        // First-order approach: from 0 towards 100 the first second reaches about 16.7, while
        // venting from 100 drops to about 66.7.
        vacuum += (vacuumTarget - vacuum) / (vacuumTarget > vacuum ? 6.0 : 3.0);

        // Pressing: the pressure builds up, the blank flows and the press travels on.
        const double pressTarget = isPressing(s) ? s.iBPS_Compression : 0.0;
        // Outside pressing steps the target is 0, so the pressure loses a fifth of itself each
        // second after pressing ends.
        compression += (pressTarget - compression) / 5.0;
        // The travel closes 0.8 % of its remaining gap per second at the full 4500 and less at
        // lower pressure, so it only rises, never passes maxPressTravel, and keeps its value after
        // pressing.
        if (isPressing(s) && s.iBPS_Compression > 0)
            travel += (furnace.maxPressTravel - travel) * 0.008 * (compression / 4500.0);

        TBurnDataPoint point;
        point.iBDP_TimeStamp = t;
        // Noise is added before rounding, so a written temperature is within 1.3 °C of the
        // simulated one.
        point.iBDP_Temperature = static_cast<int32_t>(std::lround(temperature + noise(0.8)));
        point.iBDP_Vacuum = std::clamp(static_cast<int32_t>(std::lround(vacuum)), 0, 100);
        // Below 1.0 the compression is written as exactly 0 and draws no noise, so idle phases
        // show no pressure; otherwise ±8 of noise is added and the result is floored at 0.
        point.iBDP_Compression = compression < 1.0 ? 0 : std::max(0, static_cast<int32_t>(std::lround(compression + noise(8.0))));
        point.iBDP_PressDistance = static_cast<int32_t>(std::lround(travel));
        curve.append(point);
    }
    return curve;
}

// The header comes from jobOf, the program table follows the header's column order with
// compression under "joint", and the progress table has one line per point of FiringCurve with the
// same pointCount and seed.
QStringList FurnaceFileLines(TFiringKind kind, int pointCount, quint32 seed)
{
    const TJob job = jobOf(kind);
    QStringList lines = {
        QStringLiteral("block;core"),
        QStringLiteral("serial_number;") + QString::fromUtf8(job.serialNumber),
        QStringLiteral("date_time;") + QString::fromUtf8(job.dateTime),
        QStringLiteral("device_type;") + QString::fromUtf8(job.deviceType),
        QStringLiteral("recover;0"),
        QStringLiteral("block;task_data"),
        QStringLiteral("job_comment;") + QString::fromUtf8(job.jobComment),
        QStringLiteral("job_name;") + QString::fromUtf8(job.jobName),
        QStringLiteral("job_number;") + QString::fromUtf8(job.jobNumber),
        QStringLiteral("material_name;") + QString::fromUtf8(job.materialName),
        QStringLiteral("program_name;") + QString::fromUtf8(job.programName),
        QStringLiteral("user_name;") + QString::fromUtf8(job.userName),
        QStringLiteral("block;comment"),
    };
    for (const QString &remark : job.remarks)
        lines.append(QStringLiteral("comment;") + remark);

    lines.append(QStringLiteral("block;burn_program"));
    lines.append(QStringLiteral("start_temp;stop_temp;duration;vacuum;lift;joint;type;"));
    for (const TBurnProgramStep &s : FiringProgram(kind))
        lines.append(numbers({s.iBPS_StartTemperature, s.iBPS_StopTemperature, s.iBPS_DurationSeconds, s.iBPS_Vacuum,
                              s.iBPS_LiftPosition, s.iBPS_Compression, s.iBPS_Type}));

    lines.append(QStringLiteral("block;burn_progress"));
    lines.append(QStringLiteral("prg_seconds;temperature;pressure;compression;press_way;"));
    const QList<TBurnDataPoint> curve = FiringCurve(kind, pointCount, seed);
    lines.reserve(lines.size() + curve.size());
    for (const TBurnDataPoint &p : curve)
        lines.append(numbers({p.iBDP_TimeStamp, p.iBDP_Temperature, p.iBDP_Vacuum, p.iBDP_Compression,
                              p.iBDP_PressDistance}));
    return lines;
}

QByteArray GenerateFurnaceFile(TFiringKind kind, int pointCount, quint32 seed)
{
    // Encoding and line ends come from TLineList::ToBytes under TTextEncoding::Ansi, which also
    // has to carry the non-ASCII characters of the job texts.
    return TLineList(FurnaceFileLines(kind, pointCount, seed), TTextEncoding::Ansi).ToBytes();
}
