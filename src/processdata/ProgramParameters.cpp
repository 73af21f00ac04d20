// Derivation of the named program parameters (pre-drying, ramps, holding,
// vacuum, pressing, cooling and the three-stage sintering program) from the
// program steps, and the two helpers it is built from.

#include "ProcessData.h"
#include "StepType.h"

#include <cmath>
#include <cstdint>

namespace {

// Step sums are taken in 64 bits and stored as the 32-bit integers the data
// set holds; absurd values from a damaged file wrap instead of trapping.
int32_t to32(int64_t value)
{
    return static_cast<int32_t>(value);
}

void setDecimal(QString &text, int32_t &number, int64_t value)
{
    number = to32(value);
    text = QString::number(number);
}

void setMinutesSeconds(QString &text, int32_t &number, int64_t value)
{
    number = to32(value);
    text = FormatSeconds(number);
}

// Degrees per minute of a ramp from a to b over d seconds, rounded half to
// even. A ramp without duration has no rate: only the text says "---".
void setSlewRate(QString &text, int32_t &number, int32_t a, int32_t b, int32_t d)
{
    if (d == 0) {
        text = QStringLiteral("---");
        return;
    }
    const double rate = std::nearbyint((double(b) - double(a)) / double(d) * 60.0);
    if (!(rate >= double(INT32_MIN) && rate <= double(INT32_MAX))) {
        // Only a damaged file gets here; such a rate cannot be computed either.
        text = QStringLiteral("---");
        return;
    }
    number = static_cast<int32_t>(rate);
    text = QString::number(number);
}

class TDerivation {
public:
    explicit TDerivation(TKAV &kav) : K(kav), L(kav.BurnProgramSteps) {}
    void Run();

private:
    bool Exists(int32_t type, int occurrence = 1) const { return FindStepOfType(L, type, occurrence) != 0; }
    // The step, or the NullStep at position 0 when there is none.
    TBurnProgramStep S(int32_t type, int occurrence = 1) const { return L.GetItem(FindStepOfType(L, type, occurrence)); }
    int64_t D(int32_t type, int occurrence = 1) const { return S(type, occurrence).iBPS_DurationSeconds; }

    void Velkora();

    TKAV &K;
    const TBPS_List &L;
};

#define KAVISTO_DECIMAL(name, value) setDecimal(K.str##name, K.d##name, (value))
#define KAVISTO_MINSEC(name, value) setMinutesSeconds(K.str##name, K.d##name, (value))
#define KAVISTO_SLEWRATE(name, from, to, seconds) setSlewRate(K.str##name, K.d##name, (from), (to), (seconds))
#define KAVISTO_COPY(target, source) (K.str##target = K.str##source, K.d##target = K.d##source)

void TDerivation::Run()
{
    using namespace StepType;

    // 1. Pre-drying temperature; without a type-0 step the program's first step starts it.
    if (Exists(PreDrying))
        KAVISTO_DECIMAL(PreDryTemperature, S(PreDrying).iBPS_StopTemperature);
    else
        KAVISTO_DECIMAL(PreDryTemperature, L.GetItem(1).iBPS_StartTemperature);

    // 2. Pre-drying time.
    KAVISTO_MINSEC(PreDryTime, D(PreDrying) + D(PreDryingHold) + D(PreDryingHold2));

    // 3. First ramp, in up to three parts.
    {
        const int32_t d = to32(D(RampFirst) + D(RampVacuum) + D(RampLast));
        KAVISTO_SLEWRATE(SlewRate, S(RampFirst).iBPS_StartTemperature, S(RampLast).iBPS_StopTemperature, d);
        KAVISTO_MINSEC(RiseTime, d);
    }

    // 4. Holding. Without a type-8 step the type-7 step's duration is the
    // holding time once, not twice.
    KAVISTO_DECIMAL(BurnTemperature, (Exists(HoldVacuum) ? S(HoldVacuum) : S(Hold)).iBPS_StartTemperature);
    if (Exists(HoldVacuum))
        KAVISTO_MINSEC(BurnTime, D(HoldVacuum) + D(Hold));
    else
        KAVISTO_MINSEC(BurnTime, D(Hold));

    // 5. Cooling.
    KAVISTO_DECIMAL(CoolTemperature, S(Cooling).iBPS_StopTemperature);
    KAVISTO_MINSEC(CoolTime, D(Cooling));

    // 6. Pre-vacuum time.
    KAVISTO_MINSEC(PreVacuumTime, D(PreVacuum) + D(HoldVacuum));

    // 7. Vacuum, switched on with the second part of the ramp.
    {
        const TBurnProgramStep v = S(RampVacuum);
        KAVISTO_DECIMAL(VacuumOnTemperature, v.iBPS_StartTemperature);
        KAVISTO_DECIMAL(VacuumTime, v.iBPS_DurationSeconds);
        KAVISTO_DECIMAL(Vacuum, v.iBPS_Vacuum);
    }

    // 8. Second ramp: the first holding moves to the "2" parameters and the
    // holding after the second ramp (codes 11, 12) becomes the holding.
    if (Exists(RampFirst, 2)) {
        K.bRise2Exists = true;
        const int32_t d = to32(D(RampFirst, 2) + D(RampVacuum, 2) + D(RampLast, 2));
        KAVISTO_SLEWRATE(SlewRate2, S(RampFirst, 2).iBPS_StartTemperature, S(RampLast, 2).iBPS_StopTemperature, d);
        KAVISTO_MINSEC(RiseTime2, d);

        KAVISTO_COPY(BurnTemperature2, BurnTemperature);
        KAVISTO_DECIMAL(BurnTemperature, S(SecondHold).iBPS_StartTemperature);

        KAVISTO_COPY(BurnTime2, BurnTime);
        const int64_t t = D(SecondHold) + D(SecondHoldEnd);
        KAVISTO_MINSEC(BurnTime, t);

        KAVISTO_MINSEC(PreVacuumTime, int64_t(K.dPreVacuumTime) + to32(t) + D(HoldVacuum, 2));

        const TBurnProgramStep w = S(RampVacuum, 2);
        KAVISTO_DECIMAL(VacuumOnTemperature2, w.iBPS_StartTemperature);
        KAVISTO_DECIMAL(VacuumTime2, w.iBPS_DurationSeconds);
        KAVISTO_DECIMAL(Vacuum2, w.iBPS_Vacuum);
    }

    // 9. Pressing and post-pressing (a second type-10 step, else type 13).
    if (Exists(Pressing)) {
        K.bPressureExists = true;
        const TBurnProgramStep p = S(Pressing);
        KAVISTO_DECIMAL(PressureTemperature, p.iBPS_StartTemperature);
        KAVISTO_DECIMAL(Pressure, p.iBPS_Compression);
        KAVISTO_DECIMAL(PressureTime, p.iBPS_DurationSeconds);
        const TBurnProgramStep p2 = Exists(Pressing, 2) ? S(Pressing, 2) : S(PostPressing);
        KAVISTO_DECIMAL(PressureTemperature2, p2.iBPS_StartTemperature);
        KAVISTO_DECIMAL(Pressure2, p2.iBPS_Compression);
        KAVISTO_DECIMAL(PressureTime2, p2.iBPS_DurationSeconds);
    }

    // 10. Sintering program (codes 100 to 114).
    Velkora();

    // 11. A sintering furnace has neither press nor vacuum.
    if (K.bVelkoraExists) {
        K.bPressureExists = false;
        K.bVacuumExists = false;
    } else {
        K.bVacuumExists = true;
    }
}

void TDerivation::Velkora()
{
    using namespace StepType;

    K.bVelkoraExists = false;
    K.bVelkoraRise1Exists = K.bVelkoraRise2Exists = K.bVelkoraRise3Exists = false;
    K.bVelkoraCool1Exists = K.bVelkoraCool2Exists = K.bVelkoraCool3Exists = false;
    K.bVelkoraCoolHold1Exists = K.bVelkoraCoolHold2Exists = K.bVelkoraCoolHold3Exists = false;

    // A ramp may be written with either of its two codes; the first wins.
    auto ramp = [&](int32_t code, int32_t alternative, bool &flag, auto apply) {
        if (!Exists(code) && !Exists(alternative))
            return;
        K.bVelkoraExists = flag = true;
        apply(Exists(code) ? S(code) : S(alternative));
    };
    auto stage = [&](int32_t code, bool &flag, auto apply) {
        if (!Exists(code))
            return;
        K.bVelkoraExists = flag = true;
        apply(S(code));
    };

    ramp(VelkoraRamp1, VelkoraRamp1Alt, K.bVelkoraRise1Exists, [&](const TBurnProgramStep &r) {
        KAVISTO_MINSEC(RiseTime, r.iBPS_DurationSeconds);
        KAVISTO_SLEWRATE(SlewRate, r.iBPS_StartTemperature, r.iBPS_StopTemperature, r.iBPS_DurationSeconds);
        KAVISTO_DECIMAL(BurnTemperature, r.iBPS_StopTemperature);
        KAVISTO_MINSEC(BurnTime, 0);
    });
    stage(VelkoraHold1, K.bVelkoraRise1Exists, [&](const TBurnProgramStep &h) {
        KAVISTO_DECIMAL(BurnTemperature, h.iBPS_StartTemperature);
        KAVISTO_DECIMAL(RiseLiftPos, h.iBPS_LiftPosition);
        KAVISTO_MINSEC(BurnTime, h.iBPS_DurationSeconds);
    });
    ramp(VelkoraRamp2, VelkoraRamp2Alt, K.bVelkoraRise2Exists, [&](const TBurnProgramStep &r) {
        KAVISTO_MINSEC(RiseTime2, r.iBPS_DurationSeconds);
        KAVISTO_SLEWRATE(SlewRate2, r.iBPS_StartTemperature, r.iBPS_StopTemperature, r.iBPS_DurationSeconds);
        KAVISTO_DECIMAL(BurnTemperature2, r.iBPS_StopTemperature);
        KAVISTO_MINSEC(BurnTime2, 0);
    });
    stage(VelkoraHold2, K.bVelkoraRise2Exists, [&](const TBurnProgramStep &h) {
        KAVISTO_DECIMAL(BurnTemperature2, h.iBPS_StartTemperature);
        KAVISTO_DECIMAL(RiseLiftPos2, h.iBPS_LiftPosition);
        KAVISTO_MINSEC(BurnTime2, h.iBPS_DurationSeconds);
    });
    ramp(VelkoraRamp3, VelkoraRamp3Alt, K.bVelkoraRise3Exists, [&](const TBurnProgramStep &r) {
        KAVISTO_MINSEC(RiseTime3, r.iBPS_DurationSeconds);
        KAVISTO_SLEWRATE(SlewRate3, r.iBPS_StartTemperature, r.iBPS_StopTemperature, r.iBPS_DurationSeconds);
        KAVISTO_DECIMAL(BurnTemperature3, r.iBPS_StopTemperature);
        KAVISTO_MINSEC(BurnTime3, 0);
    });
    stage(VelkoraHold3, K.bVelkoraRise3Exists, [&](const TBurnProgramStep &h) {
        KAVISTO_DECIMAL(BurnTemperature3, h.iBPS_StartTemperature);
        KAVISTO_DECIMAL(RiseLiftPos3, h.iBPS_LiftPosition);
        KAVISTO_MINSEC(BurnTime3, h.iBPS_DurationSeconds);
    });

    stage(VelkoraCool1, K.bVelkoraCool1Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolTemperature, c.iBPS_StopTemperature);
        KAVISTO_DECIMAL(CoolLiftPos, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolTime, c.iBPS_DurationSeconds);
    });
    stage(VelkoraCoolHold1, K.bVelkoraCoolHold1Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolHoldTemperature, c.iBPS_StartTemperature);
        KAVISTO_DECIMAL(CoolLiftPos, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolHoldTime, c.iBPS_DurationSeconds);
    });
    stage(VelkoraCool2, K.bVelkoraCool2Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolTemperature2, c.iBPS_StopTemperature);
        KAVISTO_DECIMAL(CoolLiftPos2, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolTime2, c.iBPS_DurationSeconds);
    });
    stage(VelkoraCoolHold2, K.bVelkoraCoolHold2Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolHoldTemperature2, c.iBPS_StartTemperature);
        KAVISTO_DECIMAL(CoolLiftPos2, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolHoldTime2, c.iBPS_DurationSeconds);
    });
    stage(VelkoraCool3, K.bVelkoraCool3Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolTemperature3, c.iBPS_StopTemperature);
        KAVISTO_DECIMAL(CoolLiftPos3, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolTime3, c.iBPS_DurationSeconds);
    });
    stage(VelkoraCoolHold3, K.bVelkoraCoolHold3Exists, [&](const TBurnProgramStep &c) {
        KAVISTO_DECIMAL(CoolHoldTemperature3, c.iBPS_StartTemperature);
        KAVISTO_DECIMAL(CoolLiftPos3, c.iBPS_LiftPosition);
        KAVISTO_MINSEC(CoolHoldTime3, c.iBPS_DurationSeconds);
    });
}

#undef KAVISTO_DECIMAL
#undef KAVISTO_MINSEC
#undef KAVISTO_SLEWRATE
#undef KAVISTO_COPY

} // namespace

int FindStepOfType(const TBPS_List &AList, int AType, int AOccurrence)
{
    // Reading past the end yields an all-zero step, so an empty program
    // "finds" a type-0 step at position 1; its values are zeros all the same.
    int position = 1;
    int counted = 0;
    for (;;) {
        if (AList.GetItem(position).iBPS_Type == AType)
            ++counted;
        if (position < AList.GetCount() - 1 && counted < AOccurrence)
            ++position;
        else
            break;
    }
    return counted == AOccurrence ? position : 0;
}

QString FormatSeconds(int ASeconds)
{
    const int minutes = ASeconds / 60;
    const int seconds = ASeconds - 60 * minutes;
    return QString::asprintf("%d:%2.2d", minutes, seconds);
}

void DeriveProgramParameters(TKAV &AKAV)
{
    TDerivation(AKAV).Run();
}
