/*
 * Builds a record's program parameter table. ProgramKindOf classifies the record by its flags, and
 * ProgramParameterTable sets the column count, then lets the row builder for that kind append
 * caption, values and unit. Units come from UnitTexts and values from the ProgramValueText
 * helpers. Every builder gives each row exactly as many values as the table has columns.
 */
#include "report/ProgramParameterTable.h"

#include "core/ResourceStrings.h"
#include "report/ProgramValueText.h"

TProgramKind ProgramKindOf(const TKAV &kav)
{
    // The flags are tested in this order, so a record with sintering and pressure data counts as
    // sintering, and a press record ignores its second-rise flag.
    if (!kav.bBurnProgramExists)
        return TProgramKind::None;
    if (kav.bVelkoraExists)
        return TProgramKind::Sintering;
    if (kav.bPressureExists)
        return TProgramKind::Press;
    return kav.bRise2Exists ? TProgramKind::CeramicTwoRises : TProgramKind::Ceramic;
}

namespace {

struct TUnitTexts {
    QString Temperature, Rate, Minutes, Percent, Bar;
};

TUnitTexts UnitTexts(const TUnits &units)
{
    const QString temperature = units.TemperatureText();
    const QString minutes = LoadResString(rszUnitMinutes);
    // The rate unit joins the temperature text and the minutes text with a slash.
    return {temperature, temperature + QLatin1Char('/') + minutes, minutes, LoadResString(rszUnitVacuum),
            LoadResString(rszUnitPressure)};
}

void CeramicRows(const TKAV &k, bool twoRises, const TUnits &units, TParameterTable &table)
{
    const TUnits &f = units;
    const TUnitTexts u = UnitTexts(units);
    const auto temp = [&f](int32_t v) { return ProgramTemperatureText(v, f); };
    const auto rate = [&f](const QString &text, int32_t v) { return ProgramSlewRateText(text, v, f); };
    // A row always takes the first value and adds the second only for two rises. Rows that exist
    // once, such as pre-dry and cooling, pass an empty second value, which leaves that column
    // blank.
    const auto row = [&](int caption, const QString &first, const QString &second, const QString &unit) {
        QStringList values{first};
        if (twoRises)
            values << second;
        table.Rows.push_back({LoadResString(caption), values, unit});
    };
    // The order of the calls is the order in which the rows appear.
    row(rszProgPreDryTemperature, temp(k.dPreDryTemperature), QString(), u.Temperature);
    row(rszProgPreDryTime, ProgramTimeText(k.dPreDryTime), QString(), u.Minutes);
    row(rszProgPreVacuumTime, ProgramTimeText(k.dPreVacuumTime), QString(), u.Minutes);
    row(rszProgSlewRate, rate(k.strSlewRate, k.dSlewRate), rate(k.strSlewRate2, k.dSlewRate2), u.Rate);
    row(rszProgRiseTime, ProgramTimeText(k.dRiseTime), ProgramTimeText(k.dRiseTime2), u.Minutes);
    row(rszProgVacuumOnTemperature, temp(k.dVacuumOnTemperature), temp(k.dVacuumOnTemperature2), u.Temperature);
    row(rszProgBurnTemperature, temp(k.dBurnTemperature), temp(k.dBurnTemperature2), u.Temperature);
    row(rszProgBurnTime, ProgramTimeText(k.dBurnTime), ProgramTimeText(k.dBurnTime2), u.Minutes);
    row(rszProgVacuumTime, ProgramTimeText(k.dVacuumTime), ProgramTimeText(k.dVacuumTime2), u.Minutes);
    row(rszProgVacuum, ProgramIntegerText(k.dVacuum), ProgramIntegerText(k.dVacuum2), u.Percent);
    row(rszProgCoolTemperature, temp(k.dCoolTemperature), QString(), u.Temperature);
    row(rszProgCoolTime, ProgramTimeText(k.dCoolTime), QString(), u.Minutes);
}

void PressRows(const TKAV &k, const TUnits &units, TParameterTable &table)
{
    const TUnits &f = units;
    const TUnitTexts u = UnitTexts(units);
    const auto row = [&](int caption, const QString &value, const QString &unit) {
        table.Rows.push_back({LoadResString(caption), {value}, unit});
    };
    // The start temperature of pressing is read from dPreDryTemperature.
    row(rszProgPressureStartTemperature, ProgramTemperatureText(k.dPreDryTemperature, f), u.Temperature);
    row(rszProgPressureTemperature, ProgramTemperatureText(k.dPressureTemperature, f), u.Temperature);
    row(rszProgPressure, ProgramPressureText(k.dPressure), u.Bar);
    row(rszProgPressureTime, ProgramTimeText(k.dPressureTime), u.Minutes);
    row(rszProgPressureTemperature2, ProgramTemperatureText(k.dPressureTemperature2, f), u.Temperature);
    row(rszProgPressure2, ProgramPressureText(k.dPressure2), u.Bar);
    row(rszProgPressureTime2, ProgramTimeText(k.dPressureTime2), u.Minutes);
    row(rszProgVacuumTime, ProgramTimeText(k.dVacuumTime), u.Minutes);
    row(rszProgVacuum, ProgramIntegerText(k.dVacuum), u.Percent);
    row(rszProgCoolTemperature, ProgramTemperatureText(k.dCoolTemperature, f), u.Temperature);
    row(rszProgCoolTime, ProgramTimeText(k.dCoolTime), u.Minutes);
}

void SinteringRows(const TKAV &k, const TUnits &units, TParameterTable &table)
{
    const TUnits &f = units;
    const TUnitTexts u = UnitTexts(units);
    const QString missing = MissingValueText();
    // A rise section gets its value only when its flag is set, and "---" otherwise. The value is a
    // callback taking the section index, so one lambda covers all three sections.
    const bool rise[] = {k.bVelkoraRise1Exists, k.bVelkoraRise2Exists, k.bVelkoraRise3Exists};
    const auto riseRow = [&](int caption, const QString &unit, auto value) {
        TParameterRow row{LoadResString(caption), {}, unit};
        for (int i = 0; i < 3; ++i)
            row.Values << (rise[i] ? value(i) : missing);
        table.Rows.push_back(row);
    };
    // These arrays put each section's separate fields in index order for the callbacks. The
    // callbacks run only inside this function, while k is alive.
    const QString *slewTexts[] = {&k.strSlewRate, &k.strSlewRate2, &k.strSlewRate3};
    const int32_t slewNumbers[] = {k.dSlewRate, k.dSlewRate2, k.dSlewRate3};
    const QString *riseTimes[] = {&k.strRiseTime, &k.strRiseTime2, &k.strRiseTime3};
    const QString *burnTemps[] = {&k.strBurnTemperature, &k.strBurnTemperature2, &k.strBurnTemperature3};
    const int32_t burnNumbers[] = {k.dBurnTemperature, k.dBurnTemperature2, k.dBurnTemperature3};
    const QString *burnTimes[] = {&k.strBurnTime, &k.strBurnTime2, &k.strBurnTime3};
    riseRow(rszProgSlewRate, u.Rate, [&](int i) { return SinteringSlewRateText(*slewTexts[i], slewNumbers[i], f); });
    // Rise and hold times are shown as stored, without conversion.
    riseRow(rszProgRiseTime, u.Minutes, [&](int i) { return *riseTimes[i]; });
    riseRow(rszProgVkrBurnTemp, u.Temperature,
            [&](int i) { return SinteringTemperatureText(*burnTemps[i], burnNumbers[i], f); });
    riseRow(rszProgVkrBurnTime, u.Minutes, [&](int i) { return *burnTimes[i]; });

    // A cooling stage shows its hold where it has one, as the record view does.
    struct TCool {
        bool Cool, Hold;
        const QString &Lift, &Temp, &Time, &HoldTemp, &HoldTime;
        int32_t TempNumber, HoldTempNumber;
    };
    const TCool cools[] = {
        {k.bVelkoraCool1Exists, k.bVelkoraCoolHold1Exists, k.strCoolLiftPos, k.strCoolTemperature, k.strCoolTime,
         k.strCoolHoldTemperature, k.strCoolHoldTime, k.dCoolTemperature, k.dCoolHoldTemperature},
        {k.bVelkoraCool2Exists, k.bVelkoraCoolHold2Exists, k.strCoolLiftPos2, k.strCoolTemperature2, k.strCoolTime2,
         k.strCoolHoldTemperature2, k.strCoolHoldTime2, k.dCoolTemperature2, k.dCoolHoldTemperature2},
        {k.bVelkoraCool3Exists, k.bVelkoraCoolHold3Exists, k.strCoolLiftPos3, k.strCoolTemperature3, k.strCoolTime3,
         k.strCoolHoldTemperature3, k.strCoolHoldTime3, k.dCoolTemperature3, k.dCoolHoldTemperature3},
    };
    TParameterRow lift{LoadResString(rszProgVkrLiftPos), {}, LoadResString(rszUnitLiftPos)};
    TParameterRow temp{LoadResString(rszProgCoolTemperature), {}, u.Temperature};
    TParameterRow time{LoadResString(rszProgCoolTime), {}, u.Minutes};
    TParameterRow hold{LoadResString(rszProgVkrBurnTime), {}, u.Minutes};
    // When a section has both cooling and a hold, the hold is applied second. The lift stays the
    // same and the temperature becomes the hold temperature, while the time row keeps the cooling
    // time and the hold row gets the hold time.
    for (const TCool &c : cools) {
        // Every column starts as "---", so a section without cooling or hold still fills its
        // column.
        QString liftText = missing, tempText = missing, timeText = missing, holdText = missing;
        if (c.Cool) {
            liftText = c.Lift;
            tempText = SinteringTemperatureText(c.Temp, c.TempNumber, f);
            timeText = c.Time;
        }
        if (c.Hold) {
            liftText = c.Lift;
            tempText = SinteringTemperatureText(c.HoldTemp, c.HoldTempNumber, f);
            holdText = c.HoldTime;
        }
        lift.Values << liftText;
        temp.Values << tempText;
        time.Values << timeText;
        hold.Values << holdText;
    }
    // These four rows are pushed only after the loop, because each one collects one value from
    // each of the three iterations.
    for (TParameterRow *row : {&lift, &temp, &time, &hold})
        table.Rows.push_back(*row);
}

} // namespace

// A record without a program keeps Columns at 0 and has no rows.
TParameterTable ProgramParameterTable(const TKAV &kav, const TUnits &units)
{
    TParameterTable table;
    table.Kind = ProgramKindOf(kav);
    switch (table.Kind) {
    case TProgramKind::None:
        break;
    case TProgramKind::Ceramic:
        table.Columns = 1;
        CeramicRows(kav, false, units, table);
        break;
    case TProgramKind::CeramicTwoRises:
        table.Columns = 2;
        CeramicRows(kav, true, units, table);
        break;
    case TProgramKind::Press:
        table.Columns = 1;
        PressRows(kav, units, table);
        break;
    case TProgramKind::Sintering:
        table.Columns = 3;
        SinteringRows(kav, units, table);
        break;
    }
    return table;
}
