#include "FurnaceText.h"

#include "ProcessData.h"

namespace {

// A furnace file holds at least its core block, job data, a program and a
// progress table; ten lines or fewer cannot be one.
constexpr int kMinimumImportLines = 11;

std::optional<TImportSkipReason> SkipReason(qsizetype lineCount, QStringView firstLine)
{
    if (lineCount < kMinimumImportLines)
        return TImportSkipReason::TooFewLines;
    if (!firstLine.contains(QLatin1String("block"), Qt::CaseSensitive))
        return TImportSkipReason::NoBlockInFirstLine;
    return std::nullopt;
}

} // namespace

std::optional<TImportSkipReason> ImportSkipReason(const TLineList &ALines)
{
    return SkipReason(ALines.Count(), ALines.Count() > 0 ? QStringView(ALines[0]) : QStringView());
}

std::optional<TImportSkipReason> ImportSkipReason(const TLineViews &ALines)
{
    return SkipReason(ALines.size(), ALines.size() > 0 ? ALines[0] : QStringView());
}

TFurnaceReading ReadFurnaceText(QByteArray ABytes, TKAV &AKAV)
{
    const TLineViews lines(std::move(ABytes));
    TFurnaceReading reading;
    reading.Encoding = lines.Encoding;
    reading.Skipped = ImportSkipReason(lines);
    if (!reading.Skipped)
        ReadProcessData(lines, AKAV);
    return reading;
}
