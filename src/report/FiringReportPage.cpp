/*
 * Paints one A4 page of the firing report with a QPainter, in logical units of 1/96 inch.
 * PaintFiringReport sets up the scale and then drives TPageWriter through its sections in a fixed
 * order: head, job data, parameters, graph, analysis, remarks and footer. Each section draws at
 * the writer's running Y and moves it down. Remarks stops at a limit that leaves room for the
 * footer, and the footer is placed from the page bottom, not from Y. ProposedReportFileName
 * derives a PDF file name from the record.
 */
#include "report/FiringReportPage.h"

#include "analysis/ProgramTimeline.h"
#include "core/ResourceStrings.h"
#include "gauge/Gauge.h"
#include "report/AnalysisSummaryText.h"
#include "report/ProgramParameterTable.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Drawing units per inch: the graph renderer's pixel layout is made for 96.
constexpr double kUnitsPerInch = 96.0;
// One millimetre is 96 / 25.4 ≈ 3.78 units, so the 15 mm margin is about 56.7 units.
constexpr double kMillimetre = kUnitsPerInch / 25.4;
constexpr double kMargin = 15 * kMillimetre;
// The graph always takes this fixed height, about 100 mm, however much the other sections need.
constexpr double kGraphHeight = 380;
// Room kept free above the bottom margin for the signature lines and the page line.
constexpr double kFooterSpace = 70;

QFont TextFont(double points, bool bold = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    // Without shaping where a script does not need it there are no
    // ligatures: "fi" stays two letters, so the text found in the PDF is the
    // text written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Writes a line that is cut with "…" where it would not fit.
void ElidedText(QPainter &p, const QPointF &topLeft, double width, const QString &text,
                Qt::Alignment align = Qt::AlignLeft)
{
    // The metrics are built for the painter's device, so measuring and drawing use the same
    // resolution. The rectangle is one line high and the text is top-aligned, so lines stacked at
    // LineHeight steps do not overlap.
    const QFontMetricsF metrics(p.font(), p.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    p.drawText(QRectF(topLeft.x(), topLeft.y(), width, metrics.height()), int(align | Qt::AlignTop), shown);
}

double LineHeight(const QPainter &p)
{
    return QFontMetricsF(p.font(), p.device()).height();
}

// Keeps the running vertical position Y, which every section starts at and advances. Left and
// Width describe the strip between the side margins: for the A4 width of 793.7 units, Width is
// 793.7 − 2 · 56.7 ≈ 680.3.
class TPageWriter {
public:
    TPageWriter(QPainter &p, double width)
        : P(p)
        , Left(kMargin)
        , Width(width - 2 * kMargin)
        , Y(kMargin)
    {
    }

    void Head(const TKAV &kav, const TReportOptions &options);
    void JobData(const TKAV &kav, const QString &sourceFile);
    void Parameters(const TKAV &kav, const TReportOptions &options);
    void Graph(const TKAV &kav, const TUnits &units);
    void Analysis(const TKAV &kav, const TReportOptions &options);
    void Remarks(const TKAV &kav, double bottom);
    void Footer(const TReportPageInfo &page, double pageHeight);

private:
    void Rule(double atY)
    {
        P.setPen(QPen(Qt::black, 0.75));
        P.drawLine(QPointF(Left, atY), QPointF(Left + Width, atY));
    }
    // Leaves the bold heading font on the painter, so each section that calls this sets its own
    // font before writing more text.
    void Heading(const QString &text)
    {
        P.setFont(TextFont(10, true));
        ElidedText(P, {Left, Y}, Width, text);
        Y += LineHeight(P) + 2;
    }

    QPainter &P;
    double Left;
    double Width;
    double Y;
};

// The lab name and address lines fill the left part, and the title and save time fill the right
// 45%, right-aligned. Both columns start at the same Y and grow independently, and the rule goes
// below the longer one. Blank lines are skipped, so an empty lab entry takes no space.
void TPageWriter::Head(const TKAV &kav, const TReportOptions &options)
{
    const double titleWidth = Width * 0.45;
    const double headWidth = Width - titleWidth - 10;
    double headY = Y;
    P.setPen(Qt::black);
    if (!options.LabName.trimmed().isEmpty()) {
        P.setFont(TextFont(12, true));
        ElidedText(P, {Left, headY}, headWidth, options.LabName.trimmed());
        headY += LineHeight(P);
    }
    P.setFont(TextFont(9));
    for (const QString &line : options.LabAddress) {
        if (line.trimmed().isEmpty())
            continue;
        ElidedText(P, {Left, headY}, headWidth, line.trimmed());
        headY += LineHeight(P);
    }
    P.setFont(TextFont(16, true));
    const double titleLeft = Left + Width - titleWidth;
    ElidedText(P, {titleLeft, Y}, titleWidth, LoadResString(rszReportTitle), Qt::AlignRight);
    double titleY = Y + LineHeight(P);
    P.setFont(TextFont(10));
    // Trimming keeps a missing date or time from leaving a stray space.
    const QString when = (kav.strSaveDate + QLatin1Char(' ') + kav.strSaveTime).trimmed();
    ElidedText(P, {titleLeft, titleY}, titleWidth, when, Qt::AlignRight);
    titleY += LineHeight(P);
    Y = std::max(headY, titleY) + 4;
    Rule(Y);
    Y += 6;
}

void TPageWriter::JobData(const TKAV &kav, const QString &sourceFile)
{
    struct TField {
        int Caption;
        QString Value;
    };
    // Eight fields fill two columns: an even index goes left and an odd one right, giving four
    // rows. That is why Y later advances by exactly four lines.
    const TField fields[] = {
        {rszDataOperator, kav.str60user_name},    {rszDataMaterial, kav.str60material_name},
        {rszDataProgram, kav.str60program_name},  {rszDataOrderNo, kav.str60job_number},
        {rszDataName, kav.str60job_name},         {rszDataNotice, kav.str60job_comment},
        {rszDataDeviceType, kav.strDeviceType},   {rszDataDeviceNo, kav.str60serial_number},
    };
    P.setFont(TextFont(9, true));
    const double line = LineHeight(P);
    const double column = Width / 2;
    // The captions' column is as wide as the widest caption of the language.
    const QFontMetricsF bold(P.font(), P.device());
    double captionWidth = bold.horizontalAdvance(LoadResString(rszReportSourceFile));
    for (const TField &field : fields)
        captionWidth = std::max(captionWidth, bold.horizontalAdvance(LoadResString(field.Caption)));
    // The caption column is capped at 45% of a half column, so a long caption in some language is
    // elided rather than pushing the values away. With Width 680.3, the cap is about 153 units.
    captionWidth = std::min(captionWidth + 10, column * 0.45);
    int i = 0;
    for (const TField &field : fields) {
        const double x = Left + (i % 2) * column;
        const double y = Y + (i / 2) * line;
        P.setFont(TextFont(9, true));
        ElidedText(P, {x, y}, captionWidth - 4, LoadResString(field.Caption));
        P.setFont(TextFont(9));
        ElidedText(P, {x + captionWidth, y}, column - captionWidth - 6, field.Value);
        ++i;
    }
    Y += 4 * line;
    P.setFont(TextFont(9, true));
    ElidedText(P, {Left, Y}, captionWidth - 4, LoadResString(rszReportSourceFile));
    P.setFont(TextFont(9));
    // The source file is alone on its row, so its value may use the whole width after the caption.
    ElidedText(P, {Left + captionWidth, Y}, Width - captionWidth, sourceFile);
    Y += line + 4;
    Rule(Y);
    Y += 6;
}

void TPageWriter::Parameters(const TKAV &kav, const TReportOptions &options)
{
    Heading(LoadResString(rszProgParameter));
    const TParameterTable table = ProgramParameterTable(kav, options.Units);
    P.setFont(TextFont(9));
    const double line = LineHeight(P);
    if (table.Rows.empty()) {
        ElidedText(P, {Left, Y}, Width, LoadResString(rszReportNoProgram));
        Y += line + 6;
        return;
    }
    // Two rows side by side keep the table short enough for the graph.
    const double half = Width / 2;
    const double captionWidth = half * 0.52;
    const double unitWidth = 48;
    // The values of a row share evenly whatever the caption, the unit and an 8-unit gap leave of
    // the half. With half 340.1, caption 176.9, unit 48 and two columns, each value gets (340.1 −
    // 176.9 − 48 − 8) / 2 ≈ 53.6 units.
    const double valueWidth = (half - captionWidth - unitWidth - 8) / table.Columns;
    // Rounding up gives the left half the extra row: 7 rows put 4 on the left and 3 on the right.
    // Row r goes to half r / perColumn, at line r % perColumn.
    const size_t perColumn = (table.Rows.size() + 1) / 2;
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        const TParameterRow &row = table.Rows[r];
        const double x = Left + (r / perColumn) * half;
        const double y = Y + (r % perColumn) * line;
        ElidedText(P, {x, y}, captionWidth - 4, row.Caption);
        for (int c = 0; c < row.Values.size(); ++c)
            ElidedText(P, {x + captionWidth + c * valueWidth, y}, valueWidth - 4, row.Values[c], Qt::AlignRight);
        // The unit is placed after all table.Columns value slots even when a row has fewer values,
        // so the units line up.
        ElidedText(P, {x + captionWidth + table.Columns * valueWidth + 4, y}, unitWidth, row.Unit);
    }
    Y += perColumn * line + 6;
}

void TPageWriter::Graph(const TKAV &kav, const TUnits &units)
{
    TGauge gauge;
    gauge.GraphState.Units = units;
    // The gauge receives set points computed from the program steps at the times of the recorded
    // data points.
    gauge.SetPointCurve = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    const TGraphRect rect{int32_t(Left), int32_t(Y), int32_t(Left + Width), int32_t(Y + kGraphHeight)};
    gauge.RenderGraph(P, rect, kav, false);
    Y += kGraphHeight + 6;
}

void TPageWriter::Analysis(const TKAV &kav, const TReportOptions &options)
{
    Heading(LoadResString(rszAnalysisTitle));
    const TFiringAnalysis analysis = AnalyseFiring(kav, options.Thresholds);
    P.setFont(TextFont(9));
    const double line = LineHeight(P);
    ElidedText(P, {Left, Y}, Width, AnalysisSummaryText(analysis, options.Units));
    Y += line;
    const QStringList warnings = AnalysisWarningLines(analysis);
    // With no warnings, this note takes the line, and the loop below runs with rows 0, so Y then
    // moves only by 6.
    if (warnings.isEmpty()) {
        ElidedText(P, {Left, Y}, Width, LoadResString(rszReportNoWarnings));
        Y += line;
    }
    // At most two columns of six warnings: a firing with more has the
    // analysis panel for the whole list.
    P.setPen(QColor(192, 0, 0));
    // Twelve warnings give rows 6. Five warnings give rows 3, with indices 0–2 on the left and 3–4
    // on the right. The pen is set back to black afterwards, so the later sections are not drawn
    // in red.
    const int shown = std::min<int>(warnings.size(), 12);
    const int rows = (shown + 1) / 2;
    for (int i = 0; i < shown; ++i)
        ElidedText(P, {Left + (i / std::max(rows, 1)) * Width / 2, Y + (i % std::max(rows, 1)) * line}, Width / 2 - 6,
                   warnings[i]);
    P.setPen(Qt::black);
    Y += rows * line + 6;
}

void TPageWriter::Remarks(const TKAV &kav, double bottom)
{
    Heading(LoadResString(rszComment));
    P.setFont(TextFont(9));
    const double line = LineHeight(P);
    for (const QString &remark : kav.Comments) {
        // A remark is drawn only if its whole line ends above bottom. The remaining remarks are
        // dropped without any mark.
        if (Y + line > bottom)
            break;
        ElidedText(P, {Left, Y}, Width, remark);
        Y += line;
    }
}

void TPageWriter::Footer(const TReportPageInfo &page, double pageHeight)
{
    P.setFont(TextFont(9));
    const double line = LineHeight(P);
    const double bottom = pageHeight - kMargin;
    // Everything here is measured from the page bottom. The page line sits in the last line above
    // the margin, with the rule just over it. The signature captions stand two lines plus 18 units
    // higher, with their lines to sign on one line below the captions.
    const double signatureY = bottom - 2 * line - 18;
    // Lines to sign on: who checked the firing, and when.
    P.setPen(QPen(Qt::black, 0.75));
    // The signature line runs from 130 units in (the caption has the first 126) to 55% of the
    // width. The date caption sits 8 units after it, and the date line runs from 60 units after
    // the signature line to the right edge.
    const double signLeft = Left + 130;
    const double signRight = Left + Width * 0.55;
    const double dateLeft = signRight + 60;
    P.drawLine(QPointF(signLeft, signatureY + line), QPointF(signRight, signatureY + line));
    P.drawLine(QPointF(dateLeft, signatureY + line), QPointF(Left + Width, signatureY + line));
    ElidedText(P, {Left, signatureY}, 126, LoadResString(rszReportChecked));
    ElidedText(P, {signRight + 8, signatureY}, 50, LoadResString(rszReportDate));
    Rule(bottom - line - 4);
    const QString pageText = FormatResString(rszReportPage, QStringLiteral("%1 / %2").arg(page.PageNumber).arg(page.PageCount));
    ElidedText(P, {Left, bottom - line}, Width / 3, pageText);
    ElidedText(P, {Left + Width / 3, bottom - line}, Width * 2 / 3,
               LoadResString(rszApplicationTitle) + QLatin1Char(' ') + QStringLiteral(KAVISTO_VERSION_TEXT),
               Qt::AlignRight);
}

} // namespace

QSizeF ReportPageSize()
{
    // A4 in drawing units is about 793.7 × 1122.5.
    return QSizeF(210 * kMillimetre, 297 * kMillimetre);
}

void PaintFiringReport(QPainter &painter, const QPaintDevice &device, const TKAV &kav,
                       const TReportOptions &options, const TReportPageInfo &page)
{
    painter.save();
    // The caller's transform is cleared so the layout does not depend on it, and save/restore
    // hands the painter back unchanged.
    painter.resetTransform();
    // Logical units of 1/96 inch. Fonts in points are sized by the device's
    // resolution and then scaled again by the painter, so a device of 96
    // dots per inch (the PDF writer and the printer are set up so) draws
    // them at their size; another resolution keeps the layout in place.
    const double scale = device.logicalDpiX() / kUnitsPerInch;
    painter.scale(scale, scale);
    const double pageHeight = device.height() / scale;
    painter.setRenderHint(QPainter::Antialiasing);

    // The writer's width is always the A4 width, while the page height comes from the device.
    TPageWriter writer(painter, ReportPageSize().width());
    writer.Head(kav, options);
    writer.JobData(kav, page.SourceFile);
    writer.Parameters(kav, options);
    writer.Graph(kav, options.Units);
    writer.Analysis(kav, options);
    writer.Remarks(kav, pageHeight - kMargin - kFooterSpace);
    writer.Footer(page, pageHeight);
    painter.restore();
}

QString ProposedReportFileName(const TKAV &kav)
{
    QString stem = kav.str60job_number.trimmed();
    if (stem.isEmpty())
        stem = kav.str60job_name.trimmed();
    if (stem.isEmpty())
        stem = LoadResString(rszReportTitle);
    QString date = kav.strSaveDate.trimmed();
    // The name comes from the job number, else the job name, else the report title, with the save
    // date added after an underscore. Control characters and the characters listed below become
    // underscores, so a date with slashes still gives a usable file name.
    QString name = date.isEmpty() ? stem : stem + QLatin1Char('_') + date;
    for (QChar &c : name)
        if (c < QLatin1Char(' ') || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}
