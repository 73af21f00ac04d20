/*
 * Collects what each file of an import run came to and turns it into texts through the string
 * table. Imports are only counted, except those without measured data, whose names are kept;
 * skipped files keep their reason, and duplicates keep their name. StatusText gives one line of
 * counts, and DetailLines gives one line per noted file, in the order skipped, without data,
 * duplicates.
 */
#include "ImportSummary.h"

#include "core/ResourceStrings.h"

namespace {

QString ReasonText(TImportSkipReason reason)
{
    switch (reason) {
    case TImportSkipReason::TooFewLines: return LoadResString(rszImportReasonFewLines);
    case TImportSkipReason::NoBlockInFirstLine: return LoadResString(rszImportReasonNoBlock);
    }
    // Reached only for a reason outside the two cases; the detail line then shows empty
    // parentheses.
    return {};
}

} // namespace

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

void TImportSummary::AddDuplicate(const QString &fileName)
{
    FDuplicates.append(fileName);
}

QString TImportSummary::StatusText() const
{
    QString text = FormatResString(rszImportCountImported, FImported) + QStringLiteral(", ")
                 + FormatResString(rszImportCountSkipped, SkippedCount());
    // The imported and skipped counts always appear, even at zero; the other two appear only when
    // non-zero.
    if (!FWithoutData.isEmpty())
        text += QStringLiteral(", ") + FormatResString(rszImportCountWithoutData, WithoutDataCount());
    if (!FDuplicates.isEmpty())
        text += QStringLiteral(", ") + FormatResString(rszImportCountDuplicates, DuplicateCount());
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
    for (const QString &fileName : FDuplicates)
        lines.append(FormatResString(rszImportDuplicateFile, fileName));
    return lines;
}
