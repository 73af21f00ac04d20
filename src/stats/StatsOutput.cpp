/*
 * Writes groups and records as JSON or CSV text assembled by hand, so member order, indentation
 * and number format are fixed. Small helpers produce the pieces. number renders an optional value
 * or a placeholder, and jsonText borrows Qt's JSON writer for string escaping only. csvText quotes
 * a field when needed, member indents one "key": value pair, and jsonArray wraps the items. Each
 * public function builds a list of these pieces and joins them.
 */
#include "StatsOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace {

QByteArray number(const std::optional<double> &AValue, const QByteArray &AMissing)
{
    // Shortest precision gives the fewest digits that read back as the same double, so 0.1 prints
    // as 0.1. QByteArray::number ignores the locale, so the decimal point is always ".".
    return AValue ? QByteArray::number(*AValue, 'g', QLocale::FloatingPointShortest) : AMissing;
}

QByteArray jsonText(const QString &AText)
{
    // The array's brackets stripped off leave the string with JSON's escapes.
    const QByteArray array = QJsonDocument(QJsonArray{AText}).toJson(QJsonDocument::Compact);
    // The compact text of a one-string array is the quoted string between a leading [ and a
    // trailing ], so dropping the first and last byte leaves it with its escapes.
    return array.mid(1, array.size() - 2);
}

QByteArray jsonDate(const TStatsRecord &ARecord)
{
    const auto date = StatsDate(ARecord.DateTimeText);
    // A text that is no real date gives JSON null, never an empty string.
    return date ? jsonText(date->toString(QStringLiteral("yyyy-MM-dd"))) : QByteArray("null");
}

QByteArray jsonTime(const TStatsRecord &ARecord)
{
    const auto time = StatsTime(ARecord.DateTimeText);
    return time ? jsonText(time->toString(QStringLiteral("HH:mm:ss"))) : QByteArray("null");
}

QByteArray csvText(const QString &AText)
{
    QByteArray bytes = AText.toUtf8();
    // A field without a comma, quote or line break goes out unchanged. Any other field is wrapped
    // in quotes with inner quotes doubled, so a"b becomes "a""b".
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray jsonArray(const QList<QByteArray> &AItems)
{
    if (AItems.isEmpty())
        return "[]\n";
    return "[\n" + AItems.join(",\n") + "\n]\n";
}

QByteArray member(const char *AKey, const QByteArray &AValue, int AIndent)
{
    // AKey goes out unescaped, so it has to be plain text without quotes or backslashes; the
    // callers pass fixed names and StatsFigureName results.
    return QByteArray(AIndent, ' ') + '"' + AKey + "\": " + AValue;
}

} // namespace

QByteArray StatsGroupsJson(const std::vector<TStatsGroup> &AGroups)
{
    QList<QByteArray> items;
    for (const TStatsGroup &group : AGroups) {
        QList<QByteArray> members{member("group", jsonText(group.Name), 4),
                                  member("count", QByteArray::number(group.Count), 4),
                                  member("with_warnings", QByteArray::number(group.WithWarnings), 4),
                                  member("trend_flag", group.TrendFlag ? "true" : "false", 4)};
        for (const TStatsFigure figure : kStatsFigures) {
            const TStatsFigureSummary &s = group.Figure(figure);
            const QList<QByteArray> figureMembers{member("median", number(s.Median, "null"), 6),
                                                  member("p10", number(s.P10, "null"), 6),
                                                  member("p90", number(s.P90, "null"), 6),
                                                  member("slope_per_30_days", number(s.SlopePer30Days, "null"), 6)};
            // Each figure becomes a nested object whose members sit at six spaces, with its
            // closing brace aligned with the group's members at four.
            members.append(member(StatsFigureName(figure).toLatin1().constData(),
                                  "{\n" + figureMembers.join(",\n") + "\n    }", 4));
        }
        items.append("  {\n" + members.join(",\n") + "\n  }");
    }
    return jsonArray(items);
}

QByteArray StatsGroupsCsv(const std::vector<TStatsGroup> &AGroups)
{
    // Four columns per figure, in kStatsFigures order, matching the values written for each row
    // below.
    QByteArray text = "group,count,with_warnings,trend_flag";
    for (const TStatsFigure figure : kStatsFigures) {
        const QByteArray name = StatsFigureName(figure).toLatin1();
        text += ',' + name + "_median," + name + "_p10," + name + "_p90," + name + "_slope_per_30_days";
    }
    text += '\n';
    for (const TStatsGroup &group : AGroups) {
        text += csvText(group.Name) + ',' + QByteArray::number(group.Count) + ','
            + QByteArray::number(group.WithWarnings) + ',' + (group.TrendFlag ? "true" : "false");
        for (const TStatsFigure figure : kStatsFigures) {
            const TStatsFigureSummary &s = group.Figure(figure);
            // A missing value prints as an empty field, so every row has as many fields as the
            // header.
            text += ',' + number(s.Median, {}) + ',' + number(s.P10, {}) + ',' + number(s.P90, {}) + ','
                + number(s.SlopePer30Days, {});
        }
        text += '\n';
    }
    return text;
}

QByteArray StatsRecordsJson(const std::vector<TStatsRecord> &ARecords)
{
    QList<QByteArray> items;
    for (const TStatsRecord &record : ARecords) {
        QList<QByteArray> members{member("record", QByteArray::number(record.Record), 4),
                                  member("date", jsonDate(record), 4),
                                  member("time", jsonTime(record), 4),
                                  member("furnace", jsonText(record.Furnace), 4),
                                  member("program", jsonText(record.Program), 4),
                                  member("material", jsonText(record.Material), 4),
                                  member("operator", jsonText(record.Operator), 4)};
        for (const TStatsFigure figure : kStatsFigures)
            members.append(member(StatsFigureName(figure).toLatin1().constData(), number(record.Figure(figure), "null"), 4));
        QList<QByteArray> warnings;
        for (const QString &code : record.Warnings)
            warnings.append(jsonText(code));
        // Warning codes share one line, separated by ", "; no warnings print as [].
        members.append(member("warnings", '[' + warnings.join(", ") + ']', 4));
        items.append("  {\n" + members.join(",\n") + "\n  }");
    }
    return jsonArray(items);
}

QByteArray StatsRecordsCsv(const std::vector<TStatsRecord> &ARecords)
{
    QByteArray text = "record,date,time,furnace,program,material,operator";
    for (const TStatsFigure figure : kStatsFigures)
        text += ',' + StatsFigureName(figure).toLatin1();
    text += ",warnings\n";
    for (const TStatsRecord &record : ARecords) {
        const auto date = StatsDate(record.DateTimeText);
        const auto time = StatsTime(record.DateTimeText);
        // Dates and times are ASCII digits, so toLatin1 loses nothing; an unparsable date or time
        // leaves its field empty.
        text += QByteArray::number(record.Record) + ','
            + (date ? date->toString(QStringLiteral("yyyy-MM-dd")).toLatin1() : QByteArray()) + ','
            + (time ? time->toString(QStringLiteral("HH:mm:ss")).toLatin1() : QByteArray()) + ','
            + csvText(record.Furnace) + ',' + csvText(record.Program) + ',' + csvText(record.Material) + ','
            + csvText(record.Operator);
        for (const TStatsFigure figure : kStatsFigures)
            text += ',' + number(record.Figure(figure), {});
        // All codes share one field separated by spaces; the field is quoted only if a code holds
        // a comma, quote or line break.
        text += ',' + csvText(record.Warnings.join(QLatin1Char(' '))) + '\n';
    }
    return text;
}
