// The process-data reader: key lookup, remark lines and the two tables.

#include "ProcessData.h"
#include "RegExpr.h"

#include <QVarLengthArray>
#include <vector>

// With QtInfoMsg as the lowest enabled level, the qCDebug in appendField stays silent until a
// logging rule enables debug for this category.
Q_LOGGING_CATEGORY(lcProcessDataFields, "kavisto.processdata.fields", QtInfoMsg)

namespace {

// Only a–z are mapped, so non-ASCII letters never match across case: 'j' becomes 'J', but 'ä'
// stays 'ä'.
inline char16_t upperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

inline char16_t lowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

// Blanks and control characters, as trimmed around fields and skipped before keys.
inline bool isBlank(char16_t c)
{
    // Every code unit up to U+0020 counts, including tab, CR, LF and NUL; U+00A0 does not.
    return c <= u' ';
}

using TKeyBuffer = QVarLengthArray<char16_t, 32>;

// The key is upper-cased once per lookup, so each compare only folds the line side. Thirty-two
// inline units hold the keys used here without a heap allocation.
TKeyBuffer upperKey(QStringView key)
{
    TKeyBuffer upper;
    upper.reserve(key.size());
    for (QChar c : key)
        upper.append(upperAscii(c.unicode()));
    return upper;
}

// Reads key.size() units from text without bounds checks, so callers must first make sure that
// many remain. The key must already be upper-cased.
bool matchesAt(const char16_t *text, const TKeyBuffer &key)
{
    for (qsizetype i = 0; i < key.size(); ++i)
        if (upperAscii(text[i]) != key[i])
            return false;
    return true;
}

// Only a prefix is compared, so a line "job_numbers;..." also begins with the key JOB_NUMBER. A
// line that is all blanks matches only an empty key.
bool beginsWithKey(QStringView line, const TKeyBuffer &key)
{
    const char16_t *p = line.utf16();
    const char16_t *const end = p + line.size();
    while (p != end && isBlank(*p))
        ++p;
    return end - p >= key.size() && matchesAt(p, key);
}

// An empty key is found in every line. The pointer last is the final start where the whole key
// still fits: a 10-unit line and a 4-unit key give starts 0 to 6, so matchesAt never reads past
// the line.
bool containsKey(QStringView line, const TKeyBuffer &key)
{
    const qsizetype n = key.size();
    if (n == 0)
        return true;
    if (line.size() < n)
        return false;
    const char16_t *p = line.utf16();
    const char16_t *const last = p + (line.size() - n);
    // Setting bit 5 folds an ASCII capital onto its small letter: a cheap
    // first test (other characters may pass it too; matchesAt decides).
    const char16_t first = key[0];
    const char16_t folded = char16_t(first | 0x20);
    if (first >= u'A' && first <= u'Z') {
        for (; p <= last; ++p)
            if (char16_t(*p | 0x20) == folded && matchesAt(p, key))
                return true;
    } else {
        // A first key unit outside A–Z can only be matched by itself, because upperAscii changes
        // nothing else.
        for (; p <= last; ++p)
            if (*p == first && matchesAt(p, key))
                return true;
    }
    return false;
}

// Trims blanks at both ends and lower-cases ASCII letters, so " Start_Temp \r" becomes
// "start_temp". A field that is empty after trimming is kept only when evenWhenEmpty is set.
void appendField(QStringList &target, QStringView field, bool evenWhenEmpty)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isBlank(field[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(field[end - 1].unicode()))
        --end;
    if (begin == end && !evenWhenEmpty)
        return;
    // The string is made at its exact length, and the loop below writes every position.
    QString text(end - begin, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = begin; i < end; ++i)
        *out++ = lowerAscii(field[i].unicode());
    qCDebug(lcProcessDataFields).noquote() << text + u'\r';
    target.append(std::move(text));
}

// Trailing separators go first, then leading ones: ";a;b;" gives "a;b", and ";;" gives an empty
// string.
QString trimSeparators(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ProcessDataSeparator)
        --end;
    while (begin < end && text[begin] == ProcessDataSeparator)
        ++begin;
    return text.sliced(begin, end - begin).toString();
}

// The value is everything after the first separator, with outer separators trimmed:
// "job_name;Crown;;" gives "Crown", and "comment;a;b" keeps "a;b". A line without a separator
// becomes its own value.
QString valueOfKeyLine(QStringView line)
{
    const qsizetype separator = line.indexOf(ProcessDataSeparator);
    return trimSeparators(separator < 0 ? line : line.mid(separator + 1));
}

// Column positions of a table header; -1 for a column the header does not name.
int columnOf(const QStringList &fields, const QString &name)
{
    // With a duplicated column name the first position wins.
    return static_cast<int>(fields.indexOf(name));
}

// The reader works on any list of lines with size() and operator[] giving a
// line as text: the QStringList of a TLineList, or the TLineViews an import
// uses to read a large file without a string per line.
template <typename Lines>
int lineCount(const Lines &lines)
{
    // Counts are narrowed to int, so a line list must stay below INT_MAX lines.
    return static_cast<int>(lines.size());
}

// Each row must give columnCount numbers, the number of header fields. The first row for which
// ExtractNumbers fails ends the table, and later rows are not read even when they hold numbers.
// The number buffer is reused from row to row.
template <typename Item, typename Fill, typename Lines>
void readTable(const Lines &lines, int headerLine, TItemList<Item> &list, Fill fill, int columnCount)
{
    std::vector<int32_t> numbers(static_cast<size_t>(columnCount));
    const int count = lineCount(lines);
    for (int i = headerLine + 1; i < count; ++i) {
        if (!ExtractNumbers(lines[i], 1, columnCount, numbers.data()))
            break;
        // Value-initialized, so any field the fill leaves alone keeps the value of Item{}.
        Item item{};
        fill(item, numbers.data());
        list.Add(item);
    }
}

template <typename Lines>
bool getKeyValue(const Lines &ALines, QStringView AKey, QString &AValue, int &ANextLine)
{
    // Set before the search, so a missing key leaves "---" and does not change ANextLine.
    AValue = QStringLiteral("---");
    const TKeyBuffer key = upperKey(AKey);
    const int count = lineCount(ALines);
    // A line that begins with its key is the key line; a key inside another
    // line's value (a notice mentioning "job_number") must not shadow it.
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (beginsWithKey(ALines[i], key))
            found = i;
    // This second pass runs only when no line began with the key, and it takes the first line that
    // contains it anywhere.
    for (int i = 0; i < count && found < 0; ++i)
        if (containsKey(ALines[i], key))
            found = i;
    if (found < 0)
        return false;
    AValue = valueOfKeyLine(ALines[found]);
    // Callers use this as the first line after the key line, which is a table's column header or
    // the first remark.
    ANextLine = found + 1;
    return true;
}

template <typename Lines>
void readBurnProgram(const Lines &ALines, TBPS_List &AList, int AHeaderLine)
{
    // Added before any check, so position 0 holds the NullStep even when the table is missing or
    // empty.
    AList.Add(NullStep);
    // A text that ends right after the block line has an empty program.
    if (AHeaderLine < 0 || AHeaderLine >= lineCount(ALines))
        return;
    QStringList fields;
    // Header fields are lower-cased by SplitFields, so "Start_Temp" still finds start_temp.
    SplitFields(fields, ALines[AHeaderLine]);
    const int start = columnOf(fields, QStringLiteral("start_temp"));
    const int stop = columnOf(fields, QStringLiteral("stop_temp"));
    const int duration = columnOf(fields, QStringLiteral("duration"));
    const int vacuum = columnOf(fields, QStringLiteral("vacuum"));
    const int lift = columnOf(fields, QStringLiteral("lift"));
    // Furnaces name the press pressure "joint", the canonical text "compression".
    int compression = columnOf(fields, QStringLiteral("joint"));
    if (compression < 0)
        compression = columnOf(fields, QStringLiteral("compression"));
    const int type = columnOf(fields, QStringLiteral("type"));

    // A column index of -1 leaves that field as Item{} made it.
    readTable(ALines, AHeaderLine, AList, [&](TBurnProgramStep &step, const int32_t *n) {
        if (start >= 0) step.iBPS_StartTemperature = n[start];
        if (stop >= 0) step.iBPS_StopTemperature = n[stop];
        if (duration >= 0) step.iBPS_DurationSeconds = n[duration];
        if (vacuum >= 0) step.iBPS_Vacuum = n[vacuum];
        if (lift >= 0) step.iBPS_LiftPosition = n[lift];
        if (compression >= 0) step.iBPS_Compression = n[compression];
        if (type >= 0) step.iBPS_Type = n[type];
    }, static_cast<int>(fields.size()));
}

template <typename Lines>
void readBurnProgress(const Lines &ALines, TBDP_List &AList, int AHeaderLine)
{
    if (AHeaderLine < 0 || AHeaderLine >= lineCount(ALines))
        return;
    QStringList fields;
    SplitFields(fields, ALines[AHeaderLine]);
    const int seconds = columnOf(fields, QStringLiteral("prg_seconds"));
    const int temperature = columnOf(fields, QStringLiteral("temperature"));
    const int vacuum = columnOf(fields, QStringLiteral("pressure"));
    const int compression = columnOf(fields, QStringLiteral("compression"));
    const int pressWay = columnOf(fields, QStringLiteral("press_way"));
    // The progress table usually runs to the end of the text.
    AList.Reserve(AList.GetCount() + lineCount(ALines) - AHeaderLine - 1);

    readTable(ALines, AHeaderLine, AList, [&](TBurnDataPoint &point, const int32_t *n) {
        if (seconds >= 0) point.iBDP_TimeStamp = n[seconds];
        if (temperature >= 0) point.iBDP_Temperature = n[temperature];
        if (vacuum >= 0) point.iBDP_Vacuum = n[vacuum];
        if (compression >= 0) point.iBDP_Compression = n[compression];
        if (pressWay >= 0) point.iBDP_PressDistance = n[pressWay];
    }, static_cast<int>(fields.size()));
}

template <typename Lines>
void readProcessHeader(const Lines &ALines, TKAV &AKAV)
{
    // Cleared first, so a key that is not found leaves its field as Clear set it. next is
    // overwritten by every successful lookup, and only the one for "block;comment" is used below.
    AKAV.Clear();
    QString value;
    int next = 0;
    if (getKeyValue(ALines, u"serial_number", value, next))
        AKAV.str60serial_number = value;
    if (getKeyValue(ALines, u"date_time", value, next)) {
        // yyyymmdd?hhmmss; the ninth character is skipped whatever it is.
        AKAV.str60date_time = value;
        // A value shorter than 15 characters gives shorter pieces, because mid returns only what
        // exists: an 8-character value gives the time "::".
        AKAV.strSaveDate = value.mid(0, 4) + u'.' + value.mid(4, 2) + u'.' + value.mid(6, 2);
        AKAV.strSaveTime = value.mid(9, 2) + u':' + value.mid(11, 2) + u':' + value.mid(13, 2);
    }
    // "device" is also found in a "device_type" line, so the longer key goes first.
    if (getKeyValue(ALines, u"device_type", value, next) || getKeyValue(ALines, u"device", value, next))
        AKAV.strDeviceType = value;
    if (getKeyValue(ALines, u"recover", value, next))
        AKAV.str60recover = value;
    if (getKeyValue(ALines, u"job_comment", value, next))
        AKAV.str60job_comment = value;
    if (getKeyValue(ALines, u"job_name", value, next))
        AKAV.str60job_name = value;
    if (getKeyValue(ALines, u"job_number", value, next))
        AKAV.str60job_number = value;
    if (getKeyValue(ALines, u"material_name", value, next))
        AKAV.str60material_name = value;
    if (getKeyValue(ALines, u"program_name", value, next))
        AKAV.str60program_name = value;
    if (getKeyValue(ALines, u"user_name", value, next))
        AKAV.str60user_name = value;

    // The key includes its separator and is matched like any other key line, so next is the line
    // after the block line.
    if (getKeyValue(ALines, u"block;comment", value, next)) {
        // Remarks run while lines hold "comment;" and end with the text at the latest.
        for (int i = next; i < lineCount(ALines); ++i) {
            const QStringView line = ALines[i];
            // "comment;" is searched anywhere in the line, and mid(8) drops the first eight
            // characters. That yields the remark text when the line begins with "comment;":
            // "comment;Glaze ok" gives "Glaze ok".
            if (!line.contains(u"comment;"))
                break;
            AKAV.Comments.append(line.mid(8).toString());
        }
    }
}

template <typename Lines>
void readProcessData(const Lines &ALines, TKAV &AKAV)
{
    // The header is read first because it clears AKAV. Each block lookup below searches again from
    // the start of the text.
    readProcessHeader(ALines, AKAV);
    QString value;
    int next = 0;
    if (getKeyValue(ALines, u"block;burn_program", value, next)) {
        // This is set even when the table has no rows. Without the block, DeriveProgramParameters
        // never runs and the parameters keep the values Clear gave them.
        AKAV.bBurnProgramExists = true;
        // When the block line is the last line, next equals the line count, and only the NullStep
        // is added.
        readBurnProgram(ALines, AKAV.BurnProgramSteps, next);
        DeriveProgramParameters(AKAV);
    }
    if (getKeyValue(ALines, u"block;burn_progress", value, next))
        readBurnProgress(ALines, AKAV.BurnDataPoints, next);
}

} // namespace

// When there is nothing to trim, AText is returned as it is, with no substring built.
QString TrimSeparators(const QString &AText)
{
    qsizetype begin = 0;
    qsizetype end = AText.size();
    while (end > 0 && AText[end - 1] == ProcessDataSeparator)
        --end;
    while (begin < end && AText[begin] == ProcessDataSeparator)
        ++begin;
    if (begin == 0 && end == AText.size())
        return AText;
    return AText.mid(begin, end - begin);
}

bool GetKeyValue(const QStringList &ALines, QStringView AKey, QString &AValue, int &ANextLine)
{
    return getKeyValue(ALines, AKey, AValue, ANextLine);
}

// Separators split the line, and empty middle fields are kept so that column positions line up
// with a row's numbers. For example, "a; B ;;c;" gives "a", "b", "", "c", and the empty rest after
// the last separator is dropped.
void SplitFields(QStringList &ATarget, QStringView ALine, QChar ASeparator)
{
    QStringView rest = ALine;
    for (qsizetype at = rest.indexOf(ASeparator); at >= 0; at = rest.indexOf(ASeparator)) {
        appendField(ATarget, rest.left(at), true);
        rest = rest.mid(at + 1);
    }
    appendField(ATarget, rest, false);
}

void ReadBurnProgram(const QStringList &ALines, TBPS_List &AList, int AHeaderLine)
{
    readBurnProgram(ALines, AList, AHeaderLine);
}

void ReadBurnProgress(const QStringList &ALines, TBDP_List &AList, int AHeaderLine)
{
    readBurnProgress(ALines, AList, AHeaderLine);
}

void ReadProcessHeader(const QStringList &ALines, TKAV &AKAV)
{
    readProcessHeader(ALines, AKAV);
}

void ReadProcessHeader(const TLineList &ALines, TKAV &AKAV)
{
    readProcessHeader(ALines.Lines, AKAV);
}

void ReadProcessData(const QStringList &ALines, TKAV &AKAV)
{
    readProcessData(ALines, AKAV);
}

void ReadProcessData(const TLineList &ALines, TKAV &AKAV)
{
    readProcessData(ALines.Lines, AKAV);
}

// The same template runs directly on the views, so an import never builds a QString for each line.
void ReadProcessData(const TLineViews &ALines, TKAV &AKAV)
{
    readProcessData(ALines, AKAV);
}
