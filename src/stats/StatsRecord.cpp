/*
 * Reduces one analysed firing to a TStatsRecord. SummariseFiring copies the identifying texts from
 * the read record and derives the figures from the analysis. StatsDate and StatsTime parse the
 * stored date-time text each time they are called.
 */
#include "StatsRecord.h"

#include <algorithm>

QString StatsFigureName(TStatsFigure AFigure)
{
    switch (AFigure) {
    case TStatsFigure::HoldDeviation:
        return QStringLiteral("hold_deviation");
    case TStatsFigure::RampRatio:
        return QStringLiteral("ramp_ratio");
    case TStatsFigure::VacuumRatio:
        return QStringLiteral("vacuum_ratio");
    case TStatsFigure::RmsDeviation:
        return QStringLiteral("rms_deviation");
    }
    return {};
}

QString FurnaceName(const QString &ADeviceType, const QString &ASerialNumber)
{
    const QString type = ADeviceType.trimmed();
    const QString number = ASerialNumber.trimmed();
    // If either part is empty, no space is added: a missing number gives just the type, and both
    // missing give "".
    if (type.isEmpty() || number.isEmpty())
        return type + number;
    return type + QLatin1Char(' ') + number;
}

namespace {

// Only ASCII digits pass and an empty view fails, so signs and spaces are rejected; callers pass
// at most four characters, so the int cannot overflow.
std::optional<int> digits(QStringView AText)
{
    if (AText.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : AText) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Point-weighted: a long hold that sagged outweighs a short one that did not.
std::optional<double> holdDeviation(const TFiringAnalysis &AAnalysis)
{
    double sum = 0;
    int points = 0;
    for (const TStepAnalysis &step : AAnalysis.Steps) {
        if (step.Kind != TStepKind::Hold || !step.Deviation.Mean || step.Deviation.Points <= 0)
            continue;
        sum += *step.Deviation.Mean * step.Deviation.Points;
        points += step.Deviation.Points;
    }
    // A hold with mean 2 over 100 points and one with mean 10 over 10 points give (200 + 100) /
    // 110 ≈ 2.73, not the plain average 6.
    if (points == 0)
        return std::nullopt;
    return sum / points;
}

// The steepest programmed ramp is the one an ageing heater fails first.
std::optional<double> rampRatio(const TFiringAnalysis &AAnalysis)
{
    const TRampAnalysis *steepest = nullptr;
    for (const TRampAnalysis &ramp : AAnalysis.Ramps)
        if (!steepest || ramp.ProgrammedRate > steepest->ProgrammedRate)
            steepest = &ramp;
    // !(rate > 0) rejects zero, negative and NaN rates before dividing; achieved 9 over programmed
    // 10 gives 0.9.
    if (!steepest || !steepest->AchievedRate || !(steepest->ProgrammedRate > 0))
        return std::nullopt;
    return *steepest->AchievedRate / steepest->ProgrammedRate;
}

// The step that asks most of the pump shows a weak pump first.
std::optional<double> vacuumRatio(const TFiringAnalysis &AAnalysis)
{
    const TStepAnalysis *highest = nullptr;
    for (const TStepAnalysis &step : AAnalysis.Steps)
        if (step.ProgrammedVacuum > 0 && (!highest || step.ProgrammedVacuum > highest->ProgrammedVacuum))
            highest = &step;
    // The figure is empty when the chosen step reached nothing, even if another step did.
    if (!highest || !highest->ReachedVacuum)
        return std::nullopt;
    return double(*highest->ReachedVacuum) / highest->ProgrammedVacuum;
}

} // namespace

TStatsRecord SummariseFiring(const TKAV &AKAV, const TFiringAnalysis &AAnalysis)
{
    TStatsRecord row;
    row.DateTimeText = AKAV.str60date_time;
    row.Furnace = FurnaceName(AKAV.strDeviceType, AKAV.str60serial_number);
    row.Program = AKAV.str60program_name;
    row.Material = AKAV.str60material_name;
    row.Operator = AKAV.str60user_name;
    row.OrderNumber = AKAV.str60job_number;
    row.JobName = AKAV.str60job_name;
    row.Figures[static_cast<int>(TStatsFigure::HoldDeviation)] = holdDeviation(AAnalysis);
    row.Figures[static_cast<int>(TStatsFigure::RampRatio)] = rampRatio(AAnalysis);
    row.Figures[static_cast<int>(TStatsFigure::VacuumRatio)] = vacuumRatio(AAnalysis);
    row.Figures[static_cast<int>(TStatsFigure::RmsDeviation)] = AAnalysis.RmsDeviation;
    // Keeps the first occurrence of each code, so the list holds distinct codes in first-seen
    // order.
    for (const TAnalysisWarning &warning : AAnalysis.Warnings)
        if (!row.Warnings.contains(warning.Code))
            row.Warnings.append(warning.Code);
    return row;
}

std::optional<QDate> StatsDate(const QString &ADateTimeText)
{
    const QStringView text(ADateTimeText);
    if (text.size() < 8)
        return std::nullopt;
    const auto year = digits(text.mid(0, 4));
    const auto month = digits(text.mid(4, 2));
    // The first eight characters are year, month and day with no separators; month 13 or a day
    // past the month's end makes the QDate invalid.
    const auto day = digits(text.mid(6, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> StatsTime(const QString &ADateTimeText)
{
    if (!StatsDate(ADateTimeText))
        return std::nullopt;
    const QStringView text(ADateTimeText);
    if (text.size() < 15)
        return std::nullopt;
    // Character 8 is skipped unchecked as a separator. QTime::isValid rejects values such as hour
    // 24 or minute 60.
    const auto hour = digits(text.mid(9, 2));
    const auto minute = digits(text.mid(11, 2));
    const auto second = digits(text.mid(13, 2));
    if (!hour || !minute || !second || !QTime::isValid(*hour, *minute, *second))
        return std::nullopt;
    return QTime(*hour, *minute, *second);
}
