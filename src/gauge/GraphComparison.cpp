// A second firing behind the shown one: its temperature and vacuum as pale
// lines at the positions the caller worked out on the shown firing's point
// axis, with the curves' zoom, scroll and clamping, and a legend naming it.

#include "gauge/Gauge.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphFont.h"
#include "gauge/GraphMapping.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The quantity's colour, faded towards white.
QColor Faded(const QColor &colour)
{
    return QColor((colour.red() + 2 * 255) / 3, (colour.green() + 2 * 255) / 3, (colour.blue() + 2 * 255) / 3);
}

} // namespace

void TGauge::DrawComparison(QPainter &p, int32_t start)
{
    const TGraphState &s = GraphState;
    const TComparison &c = Comparison;
    const size_t count = std::min({c.Positions.size(), c.Temperatures.size(), c.Vacuums.size()});
    struct Curve {
        const std::vector<int32_t> &values;
        double scale;
        QColor colour;
        bool drawn;
    };
    const Curve curves[] = {{c.Temperatures, s.TempScale, Faded(GraphColours::Temperature), true},
                            {c.Vacuums, s.VacuumScale, Faded(GraphColours::Vacuum), c.HasVacuum}};
    for (const Curve &curve : curves) {
        if (!curve.drawn)
            continue;
        std::vector<QLine> lines;
        bool hasLast = false;
        QPoint last;
        for (size_t k = 0; k < count; ++k) {
            const double position = c.Positions[k];
            if (std::isnan(position)) {
                hasLast = false;
                continue;
            }
            const int64_t x = s.PlotLeft + GraphRound64((position - start) * s.XScale);
            if (x > s.PlotRight && s.XScale >= 0)
                break;
            const TPlotPoint pt = ClampToPlot(s, x, PlotY(s, curve.values[k] * curve.scale));
            if (pt.Outside)
                continue;
            const QPoint point(int(pt.X), int(pt.Y));
            if (hasLast && point != last)
                lines.emplace_back(last, point);
            last = point;
            hasLast = true;
        }
        p.setPen(QPen(curve.colour, 2));
        if (!lines.empty())
            p.drawLines(lines.data(), int(lines.size()));
    }
    // The legend: a short pale line and the name, top right inside the plot.
    QFont font = GraphFont();
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(c.Name);
    const int right = s.PlotRight - 6;
    const int top = s.PlotTop + 4;
    const int lineLeft = right - textWidth - 26;
    p.setPen(QPen(Faded(GraphColours::Temperature), 2));
    p.drawLine(lineLeft, top + metrics.ascent() / 2 + 1, lineLeft + 20, top + metrics.ascent() / 2 + 1);
    p.setPen(GraphColours::Black);
    p.drawText(QPoint(right - textWidth, top + metrics.ascent()), c.Name);
}

int TGauge::ComparisonAtCurrent() const
{
    const std::vector<double> &positions = Comparison.Positions;
    if (CurrentPointIndex < 0 || positions.empty())
        return -1;
    // The nearest drawn point, as long as the pointer is within the stretch
    // the compared firing covers.
    int best = -1;
    double bestDistance = 0;
    double first = 0, last = 0;
    for (size_t k = 0; k < positions.size(); ++k) {
        if (std::isnan(positions[k]))
            continue;
        const double distance = std::abs(positions[k] - CurrentPointIndex);
        if (best < 0) {
            first = last = positions[k];
        }
        first = std::min(first, positions[k]);
        last = std::max(last, positions[k]);
        if (best < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = int(k);
        }
    }
    if (best < 0 || CurrentPointIndex < first - 0.5 || CurrentPointIndex > last + 0.5)
        return -1;
    return best;
}
