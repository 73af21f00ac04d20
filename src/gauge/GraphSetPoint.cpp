// The programmed temperature drawn behind the measured one: a dashed line in
// the temperature colour through the set-point at each data point's x, with
// the curves' zoom, scroll and clamping. Where the program has no set-point
// the line breaks.

#include "gauge/Gauge.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphMapping.h"

#include <QLine>
#include <QPainter>
#include <cmath>
#include <vector>

namespace {

// Cuts a line into dashes of kDash pixels with gaps of kGap, the pattern
// running on along the line's bends. The dashes are drawn as separate solid
// segments: the painter strokes those many times faster than a dashed pen
// strokes a long polyline.
class TDashedLine {
public:
    static constexpr double kDash = 4;
    static constexpr double kGap = 3;

    // Ends the line; the next point starts a new one.
    void Break() { FHasLast = false; }
    void To(QPoint point)
    {
        if (!FHasLast) {
            FLast = point;
            FHasLast = true;
            FPhase = 0;
            return;
        }
        if (point == FLast)
            return;
        const QPointF from(FLast), to(point);
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        double done = 0;
        while (done < length) {
            const bool inDash = FPhase < kDash;
            const double left = (inDash ? kDash : kDash + kGap) - FPhase;
            const double step = std::min(left, length - done);
            if (inDash) {
                const QPointF a = from + (to - from) * (done / length);
                const QPointF b = from + (to - from) * ((done + step) / length);
                FLines.emplace_back(a.toPoint(), b.toPoint());
            }
            done += step;
            FPhase += step;
            if (FPhase >= kDash + kGap)
                FPhase = 0;
        }
        FLast = point;
    }
    const std::vector<QLine> &Lines() const { return FLines; }

private:
    std::vector<QLine> FLines;
    QPoint FLast;
    bool FHasLast = false;
    double FPhase = 0; // where in dash and gap the line has got to
};

} // namespace

void TGauge::DrawSetPointCurve(QPainter &p, int32_t start, int32_t count)
{
    const TGraphState &s = GraphState;
    const int32_t last = int32_t(std::min<int64_t>(count, int64_t(SetPointCurve.size())));
    TDashedLine line;
    // Zoomed out, many points share a pixel column; the straight pieces of a
    // program look the same through the column's first and last point only.
    QPoint columnFirst, columnLast;
    bool column = false;
    const auto flushColumn = [&] {
        if (column && columnLast != columnFirst)
            line.To(columnLast);
        column = false;
    };
    for (int32_t i = start; i < last; ++i) {
        const double value = SetPointCurve[size_t(i)];
        if (std::isnan(value)) {
            flushColumn();
            line.Break();
            continue;
        }
        const int64_t x = i == start ? s.PlotLeft : PlotX(s, i - start);
        if (x > s.PlotRight && s.XScale >= 0)
            break; // every later point lies right of the plot too
        const TPlotPoint pt = ClampToPlot(s, x, PlotY(s, value * s.TempScale));
        if (pt.Outside)
            continue;
        const QPoint point(int(pt.X), int(pt.Y));
        if (column && point.x() == columnFirst.x()) {
            columnLast = point;
            continue;
        }
        flushColumn();
        line.To(point);
        columnFirst = columnLast = point;
        column = true;
    }
    flushColumn();
    const std::vector<QLine> &lines = line.Lines();
    p.setPen(QPen(GraphColours::Temperature, 1));
    if (!lines.empty())
        p.drawLines(lines.data(), int(lines.size()));
}
