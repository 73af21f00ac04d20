#pragma once
// Firing reports of many records in one PDF, one A4 page per record, written
// page by page: a record is read, painted and dropped before the next one, so
// a thousand firings need no more memory than one. The file appears only when
// every page was written; a cancel or a failure leaves no file behind and an
// existing file of that name as it was.

#include "report/FiringReportPage.h"

#include <QString>
#include <functional>

struct TReportSource {
    int Count = 0;
    // Reads record i (0 .. Count - 1) and names its source file; false with
    // the reason in error.
    std::function<bool(int i, TKAV &kav, QString &sourceFile, QString &error)> Read;
};

// Called after each page with the pages written and their total; returning
// false cancels.
using TReportProgress = std::function<bool(int done, int total)>;

enum class TReportResult { Written, Cancelled, Failed };

// Writes the report of every record of the source into target. On failure
// error holds the message, starting with the numbered message naming the file.
TReportResult WriteFiringReportPdf(const QString &target, const TReportSource &source,
                                   const TReportOptions &options, const TReportProgress &progress,
                                   QString &error);
