#pragma once
// The in-memory form of one firing record: job and device texts, remark lines,
// the program steps, the measured data points and the program parameters that
// are derived from the steps (each kept as a number and as a display text).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TBurnProgramStep {
    int32_t iBPS_StartTemperature = 0; // °C
    int32_t iBPS_StopTemperature = 0;  // °C
    int32_t iBPS_DurationSeconds = 0;  // s
    int32_t iBPS_Vacuum = 0;           // %
    int32_t iBPS_LiftPosition = 0;     // %
    int32_t iBPS_Compression = 0;      // thousandths of a bar
    int32_t iBPS_Type = 0;             // step type code
    friend bool operator==(const TBurnProgramStep &, const TBurnProgramStep &) = default;
};

struct TBurnDataPoint {
    int32_t iBDP_TimeStamp = 0;     // s since program start
    int32_t iBDP_Temperature = 0;   // °C
    int32_t iBDP_Vacuum = 0;        // %
    int32_t iBDP_Compression = 0;   // thousandths of a bar
    int32_t iBDP_PressDistance = 0; // tenths of a millimetre
    friend bool operator==(const TBurnDataPoint &, const TBurnDataPoint &) = default;
};

// An ordered list of value copies. Reading outside the list yields an all-zero
// item instead of failing: the parameter derivation relies on that to treat a
// step that is not there as a step of zeros.
template <typename Item>
class TItemList {
public:
    void Clear() { FItems.clear(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }
    int Count() const { return GetCount(); }
    Item GetItem(int AIndex) const
    {
        if (AIndex < 0 || AIndex >= GetCount())
            return Item{};
        return FItems[static_cast<size_t>(AIndex)];
    }
    // Overwriting a position outside the list is a caller error.
    void SetItem(int AIndex, const Item &AItem) { FItems.at(static_cast<size_t>(AIndex)) = AItem; }
    int Add(const Item &AItem)
    {
        FItems.push_back(AItem);
        return GetCount() - 1;
    }
    void Delete(int AIndex)
    {
        if (AIndex >= 0 && AIndex < GetCount())
            FItems.erase(FItems.begin() + AIndex);
    }
    void Reserve(int n) { FItems.reserve(static_cast<size_t>(n)); }
    // Read-only access for hot loops (drawing); same items as GetItem.
    const std::vector<Item> &Items() const { return FItems; }
    friend bool operator==(const TItemList &, const TItemList &) = default;

private:
    std::vector<Item> FItems;
};

using TBPS_List = TItemList<TBurnProgramStep>;
using TBDP_List = TItemList<TBurnDataPoint>;

// The 46 derived program parameters, in field order. Each becomes a text
// field strX and a number field dX of TKAV.
#define KAVISTO_PARAMETERS(X) \
    X(PreDryTemperature) X(PreDryStartTemperature) X(PreDryTime) X(PreVacuumTime) \
    X(SlewRate) X(SlewRate2) X(SlewRate3) \
    X(RiseTime) X(RiseTime2) X(RiseTime3) \
    X(RiseLiftPos) X(RiseLiftPos2) X(RiseLiftPos3) \
    X(VacuumOnTemperature) X(VacuumOnTemperature2) \
    X(BurnTemperature) X(BurnTemperature2) X(BurnTemperature3) \
    X(PressureTemperature) X(PressureTemperature2) \
    X(BurnTime) X(BurnTime2) X(BurnTime3) \
    X(PressureTime) X(PressureTime2) \
    X(Pressure) X(Pressure2) \
    X(VacuumTime) X(VacuumTime2) \
    X(Vacuum) X(Vacuum2) \
    X(CoolTemperature) X(CoolTemperature2) X(CoolTemperature3) \
    X(CoolTime) X(CoolTime2) X(CoolTime3) \
    X(CoolHoldTemperature) X(CoolHoldTemperature2) X(CoolHoldTemperature3) \
    X(CoolHoldTime) X(CoolHoldTime2) X(CoolHoldTime3) \
    X(CoolLiftPos) X(CoolLiftPos2) X(CoolLiftPos3)

// The twelve header texts, in field order.
#define KAVISTO_HEADER_TEXTS(X) \
    X(strSaveDate) X(strSaveTime) X(strDeviceType) X(str60serial_number) \
    X(str60date_time) X(str60recover) X(str60job_comment) X(str60job_name) \
    X(str60job_number) X(str60material_name) X(str60program_name) X(str60user_name)

// The fifteen flags, in field order.
#define KAVISTO_FLAGS(X) \
    X(bBurnProgramExists) X(bRise2Exists) X(bRise3Exists) X(bPressureExists) \
    X(bVacuumExists) X(bVelkoraExists) X(bVelkoraRise1Exists) X(bVelkoraRise2Exists) \
    X(bVelkoraRise3Exists) X(bVelkoraCool1Exists) X(bVelkoraCool2Exists) \
    X(bVelkoraCool3Exists) X(bVelkoraCoolHold1Exists) X(bVelkoraCoolHold2Exists) \
    X(bVelkoraCoolHold3Exists)

class TKAV {
public:
    TKAV() { Clear(); }

#define KAVISTO_DECLARE_TEXT(name) QString name;
    KAVISTO_HEADER_TEXTS(KAVISTO_DECLARE_TEXT)

    TBPS_List BurnProgramSteps;
    TBDP_List BurnDataPoints;
    QStringList Comments;

#define KAVISTO_DECLARE_FLAG(name) bool name = false;
    KAVISTO_FLAGS(KAVISTO_DECLARE_FLAG)

#define KAVISTO_DECLARE_PARAM_TEXT(name) QString str##name;
    KAVISTO_PARAMETERS(KAVISTO_DECLARE_PARAM_TEXT)

#define KAVISTO_DECLARE_PARAM_NUMBER(name) int32_t d##name = 0;
    KAVISTO_PARAMETERS(KAVISTO_DECLARE_PARAM_NUMBER)

#undef KAVISTO_DECLARE_TEXT
#undef KAVISTO_DECLARE_FLAG
#undef KAVISTO_DECLARE_PARAM_TEXT
#undef KAVISTO_DECLARE_PARAM_NUMBER

    // Empties all 58 texts, both lists and the remarks, sets all 15 flags
    // false and all 46 numbers 0.
    void Clear();

    friend bool operator==(const TKAV &, const TKAV &) = default;
};
