// The process-data reader: key lookup, remark lines and the two tables.

#include "ProcessData.h"
#include "RegExpr.h"

#include <QVarLengthArray>
#include <vector>

Q_LOGGING_CATEGORY(lcProcessDataFields, "kavisto.processdata.fields", QtInfoMsg)

namespace {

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
    return c <= u' ';
}

using TKeyBuffer = QVarLengthArray<char16_t, 32>;

TKeyBuffer upperKey(QStringView key)
{
    TKeyBuffer upper;
    upper.reserve(key.size());
    for (QChar c : key)
        upper.append(upperAscii(c.unicode()));
    return upper;
}

bool matchesAt(const char16_t *text, const TKeyBuffer &key)
{
    for (qsizetype i = 0; i < key.size(); ++i)
        if (upperAscii(text[i]) != key[i])
            return false;
    return true;
}

bool beginsWithKey(QStringView line, const TKeyBuffer &key)
{
    const char16_t *p = line.utf16();
    const char16_t *const end = p + line.size();
    while (p != end && isBlank(*p))
        ++p;
    return end - p >= key.size() && matchesAt(p, key);
}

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
        for (; p <= last; ++p)
            if (*p == first && matchesAt(p, key))
                return true;
    }
    return false;
}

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
    QString text(end - begin, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = begin; i < end; ++i)
        *out++ = lowerAscii(field[i].unicode());
    qCDebug(lcProcessDataFields).noquote() << text + u'\r';
    target.append(std::move(text));
}

QString valueOfKeyLine(const QString &line)
{
    const qsizetype separator = line.indexOf(ProcessDataSeparator);
    return TrimSeparators(separator < 0 ? line : line.mid(separator + 1));
}

// Column positions of a table header; -1 for a column the header does not name.
int columnOf(const QStringList &fields, const QString &name)
{
    return static_cast<int>(fields.indexOf(name));
}

template <typename Item, typename Fill>
void readTable(const QStringList &lines, int headerLine, TItemList<Item> &list, Fill fill, int columnCount)
{
    std::vector<int32_t> numbers(static_cast<size_t>(columnCount));
    const int lineCount = static_cast<int>(lines.size());
    for (int i = headerLine + 1; i < lineCount; ++i) {
        if (!ExtractNumbers(lines[i], 1, columnCount, numbers.data()))
            break;
        Item item{};
        fill(item, numbers.data());
        list.Add(item);
    }
}

} // namespace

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
    AValue = QStringLiteral("---");
    const TKeyBuffer key = upperKey(AKey);
    const int count = static_cast<int>(ALines.size());
    // A line that begins with its key is the key line; a key inside another
    // line's value (a notice mentioning "job_number") must not shadow it.
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i)
        if (beginsWithKey(ALines[i], key))
            found = i;
    for (int i = 0; i < count && found < 0; ++i)
        if (containsKey(ALines[i], key))
            found = i;
    if (found < 0)
        return false;
    AValue = valueOfKeyLine(ALines[found]);
    ANextLine = found + 1;
    return true;
}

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
    AList.Add(NullStep);
    // A text that ends right after the block line has an empty program.
    if (AHeaderLine < 0 || AHeaderLine >= ALines.size())
        return;
    QStringList fields;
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

void ReadBurnProgress(const QStringList &ALines, TBDP_List &AList, int AHeaderLine)
{
    if (AHeaderLine < 0 || AHeaderLine >= ALines.size())
        return;
    QStringList fields;
    SplitFields(fields, ALines[AHeaderLine]);
    const int seconds = columnOf(fields, QStringLiteral("prg_seconds"));
    const int temperature = columnOf(fields, QStringLiteral("temperature"));
    const int vacuum = columnOf(fields, QStringLiteral("pressure"));
    const int compression = columnOf(fields, QStringLiteral("compression"));
    const int pressWay = columnOf(fields, QStringLiteral("press_way"));
    // The progress table usually runs to the end of the text.
    AList.Reserve(AList.GetCount() + static_cast<int>(ALines.size()) - AHeaderLine - 1);

    readTable(ALines, AHeaderLine, AList, [&](TBurnDataPoint &point, const int32_t *n) {
        if (seconds >= 0) point.iBDP_TimeStamp = n[seconds];
        if (temperature >= 0) point.iBDP_Temperature = n[temperature];
        if (vacuum >= 0) point.iBDP_Vacuum = n[vacuum];
        if (compression >= 0) point.iBDP_Compression = n[compression];
        if (pressWay >= 0) point.iBDP_PressDistance = n[pressWay];
    }, static_cast<int>(fields.size()));
}

void ReadProcessHeader(const QStringList &ALines, TKAV &AKAV)
{
    AKAV.Clear();
    QString value;
    int next = 0;
    if (GetKeyValue(ALines, u"serial_number", value, next))
        AKAV.str60serial_number = value;
    if (GetKeyValue(ALines, u"date_time", value, next)) {
        // yyyymmdd?hhmmss; the ninth character is skipped whatever it is.
        AKAV.str60date_time = value;
        AKAV.strSaveDate = value.mid(0, 4) + u'.' + value.mid(4, 2) + u'.' + value.mid(6, 2);
        AKAV.strSaveTime = value.mid(9, 2) + u':' + value.mid(11, 2) + u':' + value.mid(13, 2);
    }
    // "device" is also found in a "device_type" line, so the longer key goes first.
    if (GetKeyValue(ALines, u"device_type", value, next) || GetKeyValue(ALines, u"device", value, next))
        AKAV.strDeviceType = value;
    if (GetKeyValue(ALines, u"recover", value, next))
        AKAV.str60recover = value;
    if (GetKeyValue(ALines, u"job_comment", value, next))
        AKAV.str60job_comment = value;
    if (GetKeyValue(ALines, u"job_name", value, next))
        AKAV.str60job_name = value;
    if (GetKeyValue(ALines, u"job_number", value, next))
        AKAV.str60job_number = value;
    if (GetKeyValue(ALines, u"material_name", value, next))
        AKAV.str60material_name = value;
    if (GetKeyValue(ALines, u"program_name", value, next))
        AKAV.str60program_name = value;
    if (GetKeyValue(ALines, u"user_name", value, next))
        AKAV.str60user_name = value;

    if (GetKeyValue(ALines, u"block;comment", value, next)) {
        // Remarks run while lines hold "comment;" and end with the text at the latest.
        for (int i = next; i < ALines.size(); ++i) {
            const QString &line = ALines[i];
            if (!line.contains(u"comment;"))
                break;
            AKAV.Comments.append(line.mid(8));
        }
    }
}

void ReadProcessHeader(const TLineList &ALines, TKAV &AKAV)
{
    ReadProcessHeader(ALines.Lines, AKAV);
}

void ReadProcessData(const QStringList &ALines, TKAV &AKAV)
{
    ReadProcessHeader(ALines, AKAV);
    QString value;
    int next = 0;
    if (GetKeyValue(ALines, u"block;burn_program", value, next)) {
        AKAV.bBurnProgramExists = true;
        ReadBurnProgram(ALines, AKAV.BurnProgramSteps, next);
        DeriveProgramParameters(AKAV);
    }
    if (GetKeyValue(ALines, u"block;burn_progress", value, next))
        ReadBurnProgress(ALines, AKAV.BurnDataPoints, next);
}

void ReadProcessData(const TLineList &ALines, TKAV &AKAV)
{
    ReadProcessData(ALines.Lines, AKAV);
}
