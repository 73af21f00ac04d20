/*
 * Decides whether a furnace file's lines can be imported and tallies the outcome of an import run
 * for display. Both ImportSkipReason overloads pass the line count and first line to one shared
 * test. TImportSummary records imported files, the names of those without measured data and the
 * skipped files with their reasons. It then renders a status line and per-file detail lines from
 * the current string table.
 */
#include "core/ImportSummary.h"

#include "core/ResourceStrings.h"

namespace {

// A furnace file holds at least its core block, job data, a program and a
// progress table; ten lines or fewer cannot be one.
constexpr int kMinimumImportLines = 11;

QString ReasonText(TImportSkipReason reason)
{
    switch (reason) {
    case TImportSkipReason::TooFewLines: return LoadResString(rszImportReasonFewLines);
    case TImportSkipReason::NoBlockInFirstLine: return LoadResString(rszImportReasonNoBlock);
    }
    return {};
}

std::optional<TImportSkipReason> SkipReason(qsizetype lineCount, QStringView firstLine)
{
    // The count is tested first, so a 10-line file reports TooFewLines even when its first line
    // lacks "block"; 11 lines go on to the block test.
    if (lineCount < kMinimumImportLines)
        return TImportSkipReason::TooFewLines;
    // The match is case-sensitive, so a first line holding only "Block" is skipped.
    if (!firstLine.contains(QLatin1String("block"), Qt::CaseSensitive))
        return TImportSkipReason::NoBlockInFirstLine;
    return std::nullopt;
}

} // namespace

std::optional<TImportSkipReason> ImportSkipReason(const TLineList &lines)
{
    return SkipReason(lines.Count(), lines.Count() > 0 ? QStringView(lines[0]) : QStringView());
}

std::optional<TImportSkipReason> ImportSkipReason(const TLineViews &lines)
{
    return SkipReason(lines.size(), lines.size() > 0 ? lines[0] : QStringView());
}

void TImportSummary::AddImported(const QString &fileName, bool hasMeasuredData)
{
    ++FImported;
    if (!hasMeasuredData)
        FWithoutData.append(fileName);
}

void TImportSummary::AddSkipped(const QString &fileName, TImportSkipReason reason)
{
    FSkipped.push_back({fileName, reason});
}

QString TImportSummary::StatusText() const
{
    QString text = FormatResString(rszImportCountImported, FImported) + QStringLiteral(", ")
                 + FormatResString(rszImportCountSkipped, SkippedCount());
    // The without-data part is left out when no such file was recorded.
    if (!FWithoutData.isEmpty())
        text += QStringLiteral(", ") + FormatResString(rszImportCountWithoutData, WithoutDataCount());
    return text;
}

QStringList TImportSummary::DetailLines() const
{
    QStringList lines;
    for (const TSkippedFile &file : FSkipped)
        lines.append(FormatResString(rszImportSkippedFile, file.FileName) + QStringLiteral(" (")
                     + ReasonText(file.Reason) + QLatin1Char(')'));
    for (const QString &fileName : FWithoutData)
        lines.append(FormatResString(rszImportWithoutDataFile, fileName));
    return lines;
}
