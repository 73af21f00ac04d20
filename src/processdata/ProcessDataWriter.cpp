// The writer of the canonical process-data text in which records are stored:
// every block and key line in one fixed order, even when empty.

#include "ProcessData.h"

#include <cstring>

namespace {

// Appends the decimal form of v ("-" for negatives) to out.
char16_t *appendInt(char16_t *out, int32_t v)
{
    char16_t digits[11];
    int n = 0;
    int64_t magnitude = v;
    if (magnitude < 0) {
        *out++ = u'-';
        magnitude = -magnitude;
    }
    do {
        digits[n++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// "%d;%d;..." of the given numbers.
QString numberLine(std::initializer_list<int32_t> numbers)
{
    char16_t buffer[7 * 12];
    char16_t *out = buffer;
    bool first = true;
    for (int32_t n : numbers) {
        if (!first)
            *out++ = u';';
        first = false;
        out = appendInt(out, n);
    }
    return QString(reinterpret_cast<const QChar *>(buffer), out - buffer);
}

QString joined(QStringView head, const QString &tail)
{
    QString line;
    line.reserve(head.size() + tail.size());
    line.append(head);
    line.append(tail);
    return line;
}

// Every line before the progress table's points: the header blocks, the
// remarks, the program and the progress table's column line.
void writeHead(QStringList &ALines, const TKAV &AKAV)
{
    ALines.append(QStringLiteral("block;core"));
    ALines.append(joined(u"serial_number;", AKAV.str60serial_number));
    ALines.append(joined(u"date_time;", AKAV.str60date_time));
    ALines.append(joined(u"device_type;", AKAV.strDeviceType));
    ALines.append(joined(u"recover;", AKAV.str60recover));
    ALines.append(QStringLiteral("block;task_data"));
    ALines.append(joined(u"job_comment;", AKAV.str60job_comment));
    ALines.append(joined(u"job_name;", AKAV.str60job_name));
    ALines.append(joined(u"job_number;", AKAV.str60job_number));
    ALines.append(joined(u"material_name;", AKAV.str60material_name));
    ALines.append(joined(u"program_name;", AKAV.str60program_name));
    ALines.append(joined(u"user_name;", AKAV.str60user_name));

    ALines.append(QStringLiteral("block;comment"));
    for (const QString &comment : AKAV.Comments)
        ALines.append(joined(u"comment;", comment));

    ALines.append(QStringLiteral("block;burn_program"));
    ALines.append(QStringLiteral("start_temp;stop_temp;duration;vacuum;lift;compression;type"));
    // Position 0 holds the NullStep, which the reader adds again.
    const int steps = AKAV.BurnProgramSteps.GetCount();
    for (int i = 1; i < steps; ++i) {
        const TBurnProgramStep &s = AKAV.BurnProgramSteps.Items()[static_cast<size_t>(i)];
        ALines.append(numberLine({s.iBPS_StartTemperature, s.iBPS_StopTemperature, s.iBPS_DurationSeconds,
                                  s.iBPS_Vacuum, s.iBPS_LiftPosition, s.iBPS_Compression, s.iBPS_Type}));
    }

    ALines.append(QStringLiteral("block;burn_progress"));
    ALines.append(QStringLiteral("prg_seconds;temperature;pressure;compression;press_way"));
}

QString pointLine(const TBurnDataPoint &p)
{
    return numberLine({p.iBDP_TimeStamp, p.iBDP_Temperature, p.iBDP_Vacuum, p.iBDP_Compression, p.iBDP_PressDistance});
}

// A point's line with its CR LF as ASCII into out (room for 5 * 11 + 6
// characters); returns its length.
int pointLineAscii(char *out, const TBurnDataPoint &p)
{
    char16_t wide[5 * 12];
    char16_t *end = wide;
    bool first = true;
    for (int32_t n : {p.iBDP_TimeStamp, p.iBDP_Temperature, p.iBDP_Vacuum, p.iBDP_Compression, p.iBDP_PressDistance}) {
        if (!first)
            *end++ = u';';
        first = false;
        end = appendInt(end, n);
    }
    int length = 0;
    for (const char16_t *c = wide; c != end; ++c)
        out[length++] = static_cast<char>(*c);
    out[length++] = '\r';
    out[length++] = '\n';
    return length;
}

} // namespace

void WriteProcessData(QStringList &ALines, const TKAV &AKAV)
{
    const int steps = AKAV.BurnProgramSteps.GetCount();
    const int points = AKAV.BurnDataPoints.GetCount();
    ALines.reserve(ALines.size() + 17 + AKAV.Comments.size() + steps + points);
    writeHead(ALines, AKAV);
    for (const TBurnDataPoint &p : AKAV.BurnDataPoints.Items())
        ALines.append(pointLine(p));
}

void WriteProcessData(TLineList &ALines, const TKAV &AKAV)
{
    WriteProcessData(ALines.Lines, AKAV);
}

QByteArray CanonicalProcessDataBytes(const TKAV &AKAV, TTextEncoding AEncoding)
{
    // The points are plain ASCII, so the lines before them decide the
    // encoding the whole text is written in.
    TLineList head;
    head.Encoding = AEncoding;
    writeHead(head.Lines, AKAV);
    QByteArray bytes = head.ToBytes();
    const TTextEncoding effective = head.EffectiveEncoding();
    const bool wide = effective == TTextEncoding::Utf16LE || effective == TTextEncoding::Utf16BE;
    const bool bigEndian = effective == TTextEncoding::Utf16BE;

    // Sized exactly first: growing a buffer of hundreds of megabytes would
    // hold the old and the new one at once.
    char line[5 * 12 + 2];
    qsizetype size = bytes.size();
    for (const TBurnDataPoint &p : AKAV.BurnDataPoints.Items())
        size += pointLineAscii(line, p) * (wide ? 2 : 1);
    qsizetype at = bytes.size();
    bytes.resize(size);
    char *out = bytes.data();
    for (const TBurnDataPoint &p : AKAV.BurnDataPoints.Items()) {
        const int length = pointLineAscii(line, p);
        if (!wide) {
            std::memcpy(out + at, line, static_cast<size_t>(length));
            at += length;
            continue;
        }
        for (int i = 0; i < length; ++i) {
            out[at++] = bigEndian ? '\0' : line[i];
            out[at++] = bigEndian ? line[i] : '\0';
        }
    }
    return bytes;
}
