#pragma once
// The type codes of program steps (iBPS_Type). Codes 0 to 13 belong to the
// firing and press programs, codes 100 to 114 to the Velkora program. The
// values are what furnaces write; never renumber them.

#include <cstdint>

namespace StepType {

enum : int32_t {
    PreDrying = 0,        // pre-drying: Stop is the drying temperature
    PreDryingHold = 1,    // further pre-drying time
    PreDryingHold2 = 2,   // further pre-drying time
    PreVacuum = 3,        // pre-vacuum before heating
    RampFirst = 4,        // first part of a heating ramp; a second one starts the second ramp
    RampVacuum = 5,       // middle part of a ramp, with the vacuum switched on
    RampLast = 6,         // last part of a ramp, ends at the holding temperature
    Hold = 7,             // holding
    HoldVacuum = 8,       // holding under vacuum
    Cooling = 9,          // cooling
    Pressing = 10,        // pressing; a second one is the post-pressing
    SecondHold = 11,      // holding after the second ramp
    SecondHoldEnd = 12,   // further holding after the second ramp
    PostPressing = 13,    // post-pressing when there is no second pressing step
    VelkoraRamp1 = 100,
    VelkoraRamp1Alt = 101,
    VelkoraHold1 = 102,
    VelkoraRamp2 = 103,
    VelkoraRamp2Alt = 104,
    VelkoraHold2 = 105,
    VelkoraRamp3 = 106,
    VelkoraRamp3Alt = 107,
    VelkoraHold3 = 108,
    VelkoraCool1 = 109,
    VelkoraCoolHold1 = 110,
    VelkoraCool2 = 111,
    VelkoraCoolHold2 = 112,
    VelkoraCool3 = 113,
    VelkoraCoolHold3 = 114,
};

// Steps that hold the firing temperature (not pre-drying or cooling holds).
constexpr bool IsFiringHold(int32_t type)
{
    switch (type) {
    case Hold: case HoldVacuum: case SecondHold: case SecondHoldEnd:
    case VelkoraHold1: case VelkoraHold2: case VelkoraHold3:
        return true;
    default:
        return false;
    }
}

// Steps that heat towards a firing temperature.
constexpr bool IsHeatingRamp(int32_t type)
{
    switch (type) {
    case RampFirst: case RampVacuum: case RampLast:
    case VelkoraRamp1: case VelkoraRamp1Alt: case VelkoraRamp2: case VelkoraRamp2Alt:
    case VelkoraRamp3: case VelkoraRamp3Alt:
        return true;
    default:
        return false;
    }
}

// The steps of the firing itself: its heating ramps and holds, as opposed to
// pre-drying, pre-vacuum, pressing and cooling.
constexpr bool IsFiringStep(int32_t type)
{
    return IsFiringHold(type) || IsHeatingRamp(type);
}

} // namespace StepType
