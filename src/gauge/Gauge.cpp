#include "gauge/Gauge.h"

#include "gauge/CurveSegments.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphFormat.h"
#include "gauge/GraphMapping.h"

#include <QPainter>

namespace {

// A one-pixel line along a pixel row or column, both ends included as a
// painter's one-pixel line has them. Filled as a rectangle: on a 24-bit
// bitmap that is a plain memory fill instead of a blend per pixel.
void ThinLine(QPainter &p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const QColor &colour)
{
    p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))), colour);
}

} // namespace

TGauge::TGauge()
{
    for (QImage &buffer : MarkerBuffers) {
        buffer = QImage(25, 25, QImage::Format_RGB888);
        buffer.fill(Qt::white);
    }
}

TGauge &Gauge()
{
    static TGauge gauge;
    return gauge;
}

QImage NewGraphBitmap(int width, int height)
{
    QImage bitmap(std::max(width, 0), std::max(height, 0), QImage::Format_RGB888);
    // 96 dots per inch: 3780 dots per metre.
    bitmap.setDotsPerMeterX(3780);
    bitmap.setDotsPerMeterY(3780);
    if (!bitmap.isNull())
        bitmap.fill(Qt::white);
    return bitmap;
}

void TGauge::ResizeGraphBitmap(int width, int height)
{
    GraphBitmap = NewGraphBitmap(width, height);
    LastMarkerIndex = -1;
    FMarkerSquareCount = 0;
}

void TGauge::RenderGraph(QImage &surface, const TGraphRect &rect, const TKAV &kav, bool drawBackground)
{
    QPainter painter;
    if (surface.isNull() || !painter.begin(&surface)) {
        LastMarkerIndex = -1;
        FMarkerSquareCount = 0;
        GraphValid = false;
        return;
    }
    RenderGraph(painter, rect, kav, drawBackground);
}

void TGauge::RenderGraph(QPainter &surface, const TGraphRect &rect, const TKAV &kav, bool drawBackground)
{
    // A full drawing covers any crosses; their saved squares belong to the
    // old picture and must never be copied onto the new one.
    LastMarkerIndex = -1;
    FMarkerSquareCount = 0;
    GraphLabels = TGraphLabels{};
    GraphValid = false;
    if (!surface.isActive())
        return;
    surface.save();
    try {
        Render(surface, rect, kav, drawBackground);
        GraphValid = true;
    } catch (const std::exception &) {
        // Errors while drawing (a number out of range, no memory) end the
        // drawing silently; what was drawn stays.
    }
    surface.restore();
}

void TGauge::SetGraphView(double xZoom, double yZoom, double xScroll, double yScroll)
{
    // Written so that a value that is not a number fails its test too.
    if (xZoom >= 1)
        GraphState.XZoom = xZoom;
    if (yZoom >= 1)
        GraphState.YZoom = yZoom;
    if (xScroll >= 0)
        GraphState.XScroll = xScroll;
    if (yScroll >= 0)
        GraphState.YScroll = yScroll;
    try {
        ComputeScrollOffsets();
    } catch (const TGraphError &) {
        // A view that cannot be laid out: nothing can be looked up in it, and
        // the next drawing fails the same way.
        GraphState.XOffset = 0;
        GraphState.YScrollPx = 0;
        GraphValid = false;
    }
}

void TGauge::Render(QPainter &p, const TGraphRect &rect, const TKAV &kav, bool drawBackground)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ComputeLayout(rect, kav);
    DrawBackground(p, drawBackground);
    DrawAxesAndGrid(p);
    DrawValueScales(p, kav);
    DrawTimeAxis(p, kav);
    DrawCurves(p, kav);
}

void TGauge::ComputeLayout(const TGraphRect &rect, const TKAV &kav)
{
    TGraphState &s = GraphState;
    s.GraphRect = rect;
    // The value-scale columns need 65 pixels, 118 with the two press scales.
    s.PlotLeft = rect.Left + (kav.bPressureExists ? 118 : 65);
    s.PlotTop = rect.Top + 25;
    s.PlotHeight = (rect.Bottom - 65) - s.PlotTop;
    s.PlotWidth = (rect.Right - 50) - s.PlotLeft;
    s.PlotRight = s.PlotLeft + s.PlotWidth;
    s.PlotBottom = s.PlotTop + s.PlotHeight;

    // Furnaces may log several points at time 0 before the program starts;
    // the axis starts at the last of them. Point 0 is never examined.
    const std::vector<TBurnDataPoint> &points = kav.BurnDataPoints.Items();
    const int32_t count = static_cast<int32_t>(points.size());
    s.FirstIndex = 0;
    if (count > 2) {
        for (int32_t i = 1; i <= count - 2; ++i) {
            if (points[static_cast<size_t>(i)].iBDP_TimeStamp != 0)
                break;
            s.FirstIndex = i;
        }
    }
    s.PointCount = count;
    s.VisibleCount = count - 1 - s.FirstIndex;
    if (s.VisibleCount == 0)
        s.VisibleCount = 1;

    s.TempScale = s.PlotHeight / 1620.0 * s.YZoom;
    s.VacuumScale = s.PlotHeight / 120.0 * s.YZoom;
    s.PressureScale = s.PlotHeight / 5400.0 * s.YZoom;
    s.DistanceScale = s.PlotHeight / 48.0 * s.YZoom;
    s.XScale = static_cast<double>(s.PlotWidth) / s.VisibleCount * s.XZoom;
    ComputeScrollOffsets();
}

void TGauge::ComputeScrollOffsets()
{
    TGraphState &s = GraphState;
    s.YScrollPx = GraphRound(s.PlotHeight * s.YScroll);
    s.XOffset = GraphRound(s.VisibleCount / s.XZoom * s.XScroll);
}

void TGauge::DrawBackground(QPainter &p, bool drawBackground)
{
    const QRect target = GraphState.GraphRect.ToQRect();
    if (!drawBackground || GraphBackground.isNull()) {
        p.fillRect(target, GraphColours::White);
        return;
    }
    // Stretching is the costliest step of a drawing; the stretched picture
    // is kept while the graph keeps its size and picture.
    if (FStretchedBackground.size() != target.size() || FStretchedBackgroundKey != GraphBackground.cacheKey()) {
        FStretchedBackground = GraphBackground.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                   .convertToFormat(QImage::Format_RGB888);
        FStretchedBackgroundKey = GraphBackground.cacheKey();
    }
    p.drawImage(target.topLeft(), FStretchedBackground);
}

void TGauge::DrawAxesAndGrid(QPainter &p)
{
    const TGraphState &s = GraphState;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(GraphColours::Black, 2));
    p.drawLine(s.PlotLeft, s.PlotTop, s.PlotLeft, s.PlotBottom + 10);
    p.drawLine(s.PlotLeft - 10, s.PlotBottom, s.PlotRight, s.PlotBottom);

    // Ten vertical divisions: a long black tick and a grid line at every
    // second twentieth, a short silver tick between them.
    const double xStep = s.PlotWidth / 20.0;
    for (int i = 1; i <= 10; ++i) {
        const int32_t x = s.PlotLeft + GraphRound(2 * i * xStep);
        ThinLine(p, x, s.PlotBottom + 10, x, s.PlotBottom, GraphColours::Black);
        ThinLine(p, x, s.PlotBottom, x, s.PlotTop, GraphColours::Silver);
        const int32_t xMinor = s.PlotLeft + GraphRound((2 * i - 1) * xStep);
        ThinLine(p, xMinor, s.PlotBottom + 5, xMinor, s.PlotBottom, GraphColours::Silver);
    }
    // Six horizontal divisions, shared by all four value scales.
    const double yStep = s.PlotHeight / 12.0;
    for (int i = 1; i <= 6; ++i) {
        const int32_t y = s.PlotBottom - GraphRound(2 * i * yStep);
        ThinLine(p, s.PlotLeft - 10, y, s.PlotLeft, y, GraphColours::Black);
        ThinLine(p, s.PlotLeft, y, s.PlotLeft + s.PlotWidth, y, GraphColours::Silver);
        const int32_t yMinor = s.PlotBottom - GraphRound((2 * i - 1) * yStep);
        ThinLine(p, s.PlotLeft - 5, yMinor, s.PlotLeft, yMinor, GraphColours::Silver);
    }
}

void TGauge::DrawCurves(QPainter &p, const TKAV &kav)
{
    const TGraphState &s = GraphState;
    if (s.VisibleCount < 10)
        return;
    const std::vector<TBurnDataPoint> &points = kav.BurnDataPoints.Items();
    const int32_t count = std::min<int32_t>(s.PointCount, static_cast<int32_t>(points.size()));
    const int32_t start = CurveStartIndex(s);
    if (start < 0 || start >= count)
        return;

    struct Curve {
        TGraphQuantity quantity;
        QColor colour;
        bool drawn;
    };
    const Curve curves[] = {
        {TGraphQuantity::Temperature, GraphColours::Temperature, true},
        {TGraphQuantity::Vacuum, GraphColours::Vacuum, kav.bVacuumExists},
        {TGraphQuantity::Pressure, GraphColours::Pressure, kav.bPressureExists},
        {TGraphQuantity::Distance, GraphColours::Distance, kav.bPressureExists},
    };
    if (!Comparison.Positions.empty())
        DrawComparison(p, start);
    if (!SetPointCurve.empty())
        DrawSetPointCurve(p, start, count);
    TCurveSegments line;
    line.Reserve(size_t(std::min(count - start, 4 * std::max(s.PlotWidth, 0) + 16)));
    for (const Curve &curve : curves) {
        if (!curve.drawn)
            continue;
        // The start point is moved to even when it lies beyond the plot;
        // points beyond it later are skipped, the line goes on from the last
        // one drawn.
        const TPlotPoint first = ClampToPlot(s, s.PlotLeft, PlotY(s, ScaledValue(s, points[size_t(start)], curve.quantity)));
        line.MoveTo(QPoint(int(first.X), int(first.Y)));
        for (int32_t i = start + 1; i < count; ++i) {
            const int64_t x = PlotX(s, i - start);
            if (x > s.PlotRight && s.XScale >= 0)
                break; // every later point lies right of the plot too
            const TPlotPoint pt = ClampToPlot(s, x, PlotY(s, ScaledValue(s, points[size_t(i)], curve.quantity)));
            if (!pt.Outside)
                line.LineTo(QPoint(int(pt.X), int(pt.Y)));
        }
        // Separate segments, as the pen draws them, rather than one joined
        // outline: the painter strokes them many times faster.
        const std::vector<QLine> &lines = line.Lines();
        p.setPen(QPen(curve.colour, 2));
        if (!lines.empty())
            p.drawLines(lines.data(), int(lines.size()));
    }
}
