#pragma once
// Number extraction for process-data table lines. A table line is not split at
// its separators: the numbers are picked out of it as the matches of the
// pattern ([+\-]?\d*) would find them, walking the line from the left:
//   - at each position the match is an optional "+" or "-" followed by all the
//     ASCII digits that stand there; it may be empty;
//   - the next match starts right after a non-empty match, or one character
//     further after an empty one;
//   - a match shorter than the minimum length, a lone sign or a digit run
//     outside the signed 32-bit range is skipped and does not count.
// So any character other than a sign or a digit separates numbers, an empty
// field gives no number, "12.5" gives 12 and 5 and "5-3" gives 5 and -3.
//
// The scanner below does this directly: a regular-expression engine is far
// too slow for tables of many thousand lines.

#include <QStringView>
#include <cstdint>
#include <vector>

// Fills ANumbers with AWantedCount slots (0 where no number was taken) and
// stores up to AWantedCount numbers from ALine in them. True when exactly
// AWantedCount numbers were taken; an empty line always fails. Reentrant.
bool ExtractNumbers(QStringView ALine, int AMinLength, int AWantedCount, std::vector<int32_t> &ANumbers);

// The same on a caller-provided buffer of AWantedCount slots (no allocation).
bool ExtractNumbers(QStringView ALine, int AMinLength, int AWantedCount, int32_t *ANumbers);
