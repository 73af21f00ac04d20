#include "RegExpr.h"

namespace {

inline bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Converts sign and digits (already known to be one match) to a 32-bit
// integer; false for a lone sign or a value outside the range.
bool convertMatch(const char16_t *begin, const char16_t *end, int32_t &value)
{
    bool negative = false;
    if (begin != end && (*begin == u'+' || *begin == u'-')) {
        negative = *begin == u'-';
        ++begin;
    }
    if (begin == end)
        return false;
    // Accumulate as a negative number so that -2147483648 fits.
    constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;
    int64_t magnitude = 0;
    for (const char16_t *p = begin; p != end; ++p) {
        magnitude = magnitude * 10 + (*p - u'0');
        if (magnitude > kLimit)
            return false;
    }
    if (!negative && magnitude > INT32_MAX)
        return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

bool ExtractNumbers(QStringView ALine, int AMinLength, int AWantedCount, int32_t *ANumbers)
{
    for (int i = 0; i < AWantedCount; ++i)
        ANumbers[i] = 0;
    if (ALine.isEmpty())
        return false;

    const char16_t *p = ALine.utf16();
    const char16_t *const end = p + ALine.size();
    int taken = 0;
    while (taken < AWantedCount) {
        // The match at p: optional sign, then digits; possibly empty.
        const char16_t *q = p;
        if (q != end && (*q == u'+' || *q == u'-'))
            ++q;
        while (q != end && isAsciiDigit(*q))
            ++q;
        const qsizetype length = q - p;
        if (length > 0 && length >= AMinLength) {
            int32_t value;
            if (convertMatch(p, q, value))
                ANumbers[taken++] = value;
        }
        if (length == 0) {
            // An empty match; the last one stands at the end of the line.
            if (p == end)
                break;
            ++p;
        } else {
            p = q;
        }
    }
    return taken == AWantedCount;
}

bool ExtractNumbers(QStringView ALine, int AMinLength, int AWantedCount, std::vector<int32_t> &ANumbers)
{
    const int count = AWantedCount > 0 ? AWantedCount : 0;
    ANumbers.assign(static_cast<size_t>(count), 0);
    return ExtractNumbers(ALine, AMinLength, count, ANumbers.data());
}
