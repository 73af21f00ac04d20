/*
 * Tests one record header against search criteria and parses the dd.mm.yyyy date fields.
 * RecordMatchesSearch runs the text criteria and the date range in a fixed order and stops at the
 * first that fails. Each text test goes through textMatches: an inactive criterion passes, any
 * other needs a substring that is either exact or with only ASCII letters folded. The date fields
 * and the record date are split into parts by SearchDatePart, and the range test compares them
 * year first.
 */
#include "SearchCriteria.h"

#include "core/DebugChannel.h"

#include <algorithm>

namespace {

// Maps a to z onto A to Z by subtracting the distance between the two ranges; every other code
// unit, non-ASCII letters included, comes back unchanged.
char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Substring search with only the letters a to z folded onto A to Z: umlauts
// and accented letters keep their case. No copies: it runs for every
// criterion of every record.
bool containsFolded(QStringView field, QStringView criterion)
{
    // Tries every start position at which the whole criterion still fits. A criterion longer than
    // the field never enters the loop and gives false; an empty one matches at position 0.
    const qsizetype n = criterion.size();
    for (qsizetype at = 0; at + n <= field.size(); ++at) {
        qsizetype i = 0;
        while (i < n && foldAscii(field[at + i].unicode()) == foldAscii(criterion[i].unicode()))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}

// A criterion is inactive when it is empty or its first character is '*'.
bool takesPart(const QString &criterion)
{
    return !criterion.isEmpty() && criterion.front() != QLatin1Char('*');
}

bool contains(const QString &field, const QString &criterion, bool caseSensitive)
{
    if (caseSensitive)
        return field.contains(criterion, Qt::CaseSensitive);
    return containsFolded(field, criterion);
}

// An inactive criterion passes every record, so only the active ones decide.
bool textMatches(const QString &field, const QString &criterion, bool caseSensitive)
{
    return !takesPart(criterion) || contains(field, criterion, caseSensitive);
}

// Each remark line is tested on its own: a criterion split across two lines does not match, and a
// record without remark lines fails every active criterion.
bool commentMatches(const QStringList &lines, const QString &criterion, bool caseSensitive)
{
    if (!takesPart(criterion))
        return true;
    for (const QString &line : lines)
        if (contains(line, criterion, caseSensitive))
            return true;
    return false;
}

// Spaces and underscores are the blanks of a date field; the underscore is how an empty position
// is shown.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('_');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Sum is zero only when all three parts are zero, because parts are never negative; the range test
// reads that as no date.
struct TDate {
    int Day;
    int Month;
    int Year;
    int Sum() const { return Day + Month + Year; }
};

// True when a is on or before b. Years decide first, then months, then days: 5.3 against 1.4 of
// the same year compares months, 3 < 4, and gives true.
bool notAfter(const TDate &a, const TDate &b)
{
    if (a.Year != b.Year)
        return a.Year < b.Year;
    if (a.Month != b.Month)
        return a.Month < b.Month;
    return a.Day <= b.Day;
}

// A date field: day at positions 1-2, month 4-5, year 7-10.
TDate fieldDate(const QString &text, int day, int month, int year)
{
    const QStringView view(text);
    return {SearchDatePart(view.mid(0, 2), day), SearchDatePart(view.mid(3, 2), month),
            SearchDatePart(view.mid(6, 4), year)};
}

void debugDate(const TDate &date)
{
    DebugChannel(TDebugModule::Main)
        .Write(QStringLiteral("Tag=%1, Mon.=%2, Jahr=%3").arg(date.Day).arg(date.Month).arg(date.Year));
}

} // namespace

int SearchDatePart(QStringView APart, int ADefault)
{
    // Only blanks at the ends are trimmed; a blank inside, as in "1 2", is no digit and gives the
    // default.
    qsizetype begin = 0;
    qsizetype end = APart.size();
    while (begin < end && isBlank(APart[begin]))
        ++begin;
    while (end > begin && isBlank(APart[end - 1]))
        --end;
    if (begin == end)
        return ADefault;
    // Parts are at most four characters; a longer run is no date part.
    if (end - begin > 9)
        return ADefault;
    // With at most nine digits the value stays below 10^9 and fits in an int.
    int value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (!isDigit(APart[i]))
            return ADefault;
        value = value * 10 + (APart[i].unicode() - u'0');
    }
    return value;
}

bool SearchDateInRange(const TKAV &ARecord, const QString &ADateStart, const QString &ADateEnd)
{
    // Blank start fields default to 0.0.0 and blank end fields to 31.12.10000, so blank fields
    // bound no range.
    const TDate start = fieldDate(ADateStart, 0, 0, 0);
    const TDate end = fieldDate(ADateEnd, 31, 12, 10000);
    // The record's date_time text begins "yyyymmdd".
    const QStringView raw(ARecord.str60date_time);
    // Positions 0-3 give the year, 4-5 the month and 6-7 the day; a shorter text or non-digits
    // there give 0 for those parts.
    const TDate record{SearchDatePart(raw.mid(6, 2), 0), SearchDatePart(raw.mid(4, 2), 0),
                       SearchDatePart(raw.mid(0, 4), 0)};
    // The debug lines are built only while the channel is active.
    if (DebugChannel(TDebugModule::Main).Active()) {
        debugDate(start);
        debugDate(end);
        debugDate(record);
        DebugChannel(TDebugModule::Main).Write(ARecord.str60date_time);
    }
    if (record.Sum() == 0)
        return true;
    // Fires only when both fields parse to all zeros, such as 00.00.0000 in both; blank fields
    // take the defaults above and are decided by the comparison.
    if (start.Sum() == 0 && end.Sum() == 0)
        return true;
    return notAfter(start, record) && notAfter(record, end);
}

bool RecordMatchesSearch(const TKAV &ARecord, const TSearchCriteria &ACriteria)
{
    const bool exact = ACriteria.CaseSensitive;
    // The && chain stops at the first failing criterion, so the remark lines are only searched for
    // records that passed everything before.
    return textMatches(ARecord.str60user_name, ACriteria.User, exact)
        && textMatches(ARecord.str60material_name, ACriteria.Material, exact)
        && textMatches(ARecord.str60program_name, ACriteria.Program, exact)
        && SearchDateInRange(ARecord, ACriteria.DateStart, ACriteria.DateEnd)
        && textMatches(ARecord.strDeviceType, ACriteria.DeviceType, exact)
        && textMatches(ARecord.str60serial_number, ACriteria.SerialNo, exact)
        && textMatches(ARecord.str60job_number, ACriteria.OrderNo, exact)
        && textMatches(ARecord.str60job_name, ACriteria.Name, exact)
        && textMatches(ARecord.str60job_comment, ACriteria.Notice, exact)
        && commentMatches(ARecord.Comments, ACriteria.Comment, exact);
}

bool IsSearchDateText(const QString &AText)
{
    // Indexes 2 and 5 are the zero-based places of the two dots.
    if (AText.size() != 10 || AText[2] != QLatin1Char('.') || AText[5] != QLatin1Char('.'))
        return false;
    const QStringView view(AText);
    // Each part must be all digits or all blanks; a mixed part such as "1_" fails both tests and
    // rejects the text.
    for (const QStringView part : {view.mid(0, 2), view.mid(3, 2), view.mid(6, 4)}) {
        const bool digits = std::all_of(part.begin(), part.end(), isDigit);
        const bool blanks = std::all_of(part.begin(), part.end(), isBlank);
        if (!digits && !blanks)
            return false;
    }
    return true;
}
