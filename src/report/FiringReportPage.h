#pragma once
// One firing report page: the lab's head, the title and the record's date,
// job and device data, the program parameters, the firing curve drawn by the
// screen's renderer with the programmed curve, the analysis summary with its
// warnings, the remarks, and a footer for a signature with the page number
// and the program's name and version. Painted with vector operations only,
// so a PDF keeps lines and text sharp and searchable.

#include "analysis/FiringAnalysis.h"
#include "core/DataTypes.h"
#include "core/Units.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

struct TReportOptions {
    TUnits Units;
    QString LabName;
    QStringList LabAddress; // empty lines are left out
    TAnalysisThresholds Thresholds;
};

struct TReportPageInfo {
    QString SourceFile;
    int PageNumber = 1;
    int PageCount = 1;
};

// The report page's size in its drawing units (1/96 inch): A4 portrait.
QSizeF ReportPageSize();

// Paints the page into the painter's device, best set to 96 dots per inch.
// Texts come from the current string table. The painter's state is left as
// it was.
void PaintFiringReport(QPainter &painter, const QPaintDevice &device, const TKAV &kav,
                       const TReportOptions &options, const TReportPageInfo &page);

// The file name a save dialog proposes: "<order number or name>_<date>.pdf",
// with characters that file systems refuse replaced by "_".
QString ProposedReportFileName(const TKAV &kav);
