/*
 * Copies the shown time stamps into a vector once and places each compared point by binary search
 * in it, interpolating between neighbours. Positions start as NaN, so a skipped point stays NaN.
 */
#include "analysis/ComparisonMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<double> ComparisonPositions(const TBDP_List &shown, const TBDP_List &compared)
{
    const int shownCount = shown.Count();
    std::vector<double> times(size_t(std::max(shownCount, 0)));
    for (int i = 0; i < shownCount; ++i)
        times[size_t(i)] = shown.GetItem(i).iBDP_TimeStamp;
    std::vector<double> positions(size_t(std::max(compared.Count(), 0)), std::numeric_limits<double>::quiet_NaN());
    if (times.empty())
        return positions;
    for (int k = 0; k < compared.Count(); ++k) {
        const double time = compared.GetItem(k).iBDP_TimeStamp;
        if (time < times.front() || time > times.back())
            continue;
        // The first shown point at or after the time.
        const size_t next = size_t(std::lower_bound(times.begin(), times.end(), time) - times.begin());
        if (times[next] == time || next == 0) {
            positions[size_t(k)] = double(next);
            continue;
        }
        const size_t before = next - 1;
        // Here times[before] < time < times[next], so the divisor is positive: shown times 0, 10,
        // 20 and a time of 15 give next 2 and a position of 1 + 5/10 = 1.5.
        positions[size_t(k)] = double(before) + (time - times[before]) / (times[next] - times[before]);
    }
    return positions;
}
