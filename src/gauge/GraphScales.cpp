// The labels around the plot: four value-scale columns stacked leftwards from
// the y axis, and the time axis below the plot.

#include "core/ResourceStrings.h"
#include "core/Units.h"
#include "gauge/Gauge.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphFont.h"
#include "gauge/GraphFormat.h"

#include <QFontMetrics>
#include <array>
#include <vector>
#include <QPainter>

namespace {

// Draws `text` with its top-left corner at (x, top) and records it.
TGraphText DrawLabel(QPainter &p, const QFontMetrics &fm, const QString &text, int32_t x, int32_t top, const QColor &colour)
{
    if (!text.isEmpty())
        p.drawText(x, top + fm.ascent(), text);
    return TGraphText{text, QPoint(x, top), colour, true};
}

} // namespace

void TGauge::DrawValueScales(QPainter &p, const TKAV &kav)
{
    TGraphState &s = GraphState;
    const TUnits &units = s.Units;
    // Label values follow zoom and scroll; the grid positions do not move.
    const double zoom = s.YZoom;
    const double scrolled = s.YScrollPx;
    auto scaleValue = [&](int i, double step, double fullScale) {
        return i * step / zoom + fullScale / zoom * scrolled / s.PlotHeight;
    };

    // The columns' texts first, in their order from the plot leftwards.
    struct TColumnTexts {
        TGraphQuantity Quantity;
        QColor Colour;
        std::array<QString, 7> Labels;
        QString Unit;
    };
    std::vector<TColumnTexts> columns;
    auto addColumn = [&](TGraphQuantity quantity, const QColor &colour, auto labelText, const QString &unit) {
        TColumnTexts texts{quantity, colour, {}, QLatin1Char('[') + unit + QLatin1Char(']')};
        for (int i = 0; i <= 6; ++i)
            texts.Labels[size_t(i)] = labelText(i);
        columns.push_back(std::move(texts));
    };
    addColumn(TGraphQuantity::Temperature, GraphColours::Temperature,
              [&](int i) { return GraphIntText(units.DisplayTemperature(GraphRound(scaleValue(i, 270, 1620))), 4); },
              units.TemperatureText());
    if (kav.bVacuumExists) {
        addColumn(TGraphQuantity::Vacuum, GraphColours::Vacuum,
                  [&](int i) {
                      const int32_t v = GraphRound(scaleValue(i, 20, 120));
                      return v > 100 ? QString() : GraphIntText(v, 4);
                  },
                  LoadResString(rszUnitVacuum));
    }
    if (kav.bPressureExists) {
        addColumn(TGraphQuantity::Pressure, GraphColours::Pressure,
                  [&](int i) { return GraphDecimalText(GraphRound(scaleValue(i, 0.9, 5.4) * 10) / 10.0, 1, 2); },
                  LoadResString(rszUnitPressure));
        // Decimal labels for any length code but 0, converted for 1 only.
        const bool inch = units.Length != 0;
        addColumn(TGraphQuantity::Distance, GraphColours::Distance,
                  [&](int i) {
                      const int32_t v = GraphRound(scaleValue(i, 8, 48));
                      return inch ? GraphDecimalText(units.DisplayLength(v), 1, 2) : GraphIntText(v, 4);
                  },
                  units.LengthText());
    }

    // The left margin was laid out for a narrow face. Where the platform's
    // face is wider and the stacked columns would run past the graph's left
    // edge (four columns with press data), the labels are set condensed
    // rather than cut off.
    auto neededWidth = [&](const QFontMetrics &fm) {
        int32_t width = 12 + 3 * (int32_t(columns.size()) - 1);
        for (const TColumnTexts &column : columns) {
            int32_t widest = fm.horizontalAdvance(column.Unit);
            for (const QString &label : column.Labels)
                widest = std::max(widest, int32_t(fm.horizontalAdvance(label)));
            width += widest;
        }
        return width;
    };
    QFont font = GraphFont();
    const int32_t available = s.PlotLeft - s.GraphRect.Left;
    for (int stretch = 100; stretch > 60 && neededWidth(QFontMetrics(font, p.device())) > available; stretch -= 3)
        font.setStretch(stretch - 3);
    p.setFont(font);
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm = p.fontMetrics();
    const int32_t h = fm.height();
    const double q = s.PlotHeight / 6.0;
    // The left edge of everything drawn in the columns so far.
    int32_t m = s.PlotLeft;

    // Each column: seven labels centred on the grid lines, right-aligned at
    // e, with its unit in brackets above them; 3 pixels between columns.
    for (const TColumnTexts &column : columns) {
        const int32_t e = column.Quantity == TGraphQuantity::Temperature ? s.PlotLeft - 12 : (m -= 3);
        TGraphScaleColumn drawn;
        drawn.Quantity = column.Quantity;
        drawn.RightEdge = e;
        p.setPen(column.Colour);
        for (int i = 0; i <= 6; ++i) {
            const QString &text = column.Labels[size_t(i)];
            const int32_t x = e - fm.horizontalAdvance(text);
            const int32_t top = s.PlotBottom - GraphRound(i * q) - h / 2;
            drawn.Labels[size_t(i)] = DrawLabel(p, fm, text, x, top, column.Colour);
            m = std::min(m, x);
        }
        const int32_t x = e - fm.horizontalAdvance(column.Unit);
        // Two lines above the top grid line; a face taller than the 25-pixel
        // top margin was laid out for would push the unit off the picture,
        // so it stops at the picture's top edge.
        const int32_t top = std::max(s.GraphRect.Top, s.PlotBottom - GraphRound(6 * q) - 2 * h);
        drawn.Unit = DrawLabel(p, fm, column.Unit, x, top, column.Colour);
        s.ReadoutRow = top;
        m = std::min(m, x);
        GraphLabels.Columns.push_back(drawn);
    }
}

void TGauge::DrawTimeAxis(QPainter &p, const TKAV &kav)
{
    const TGraphState &s = GraphState;
    p.setFont(GraphFont());
    p.setBrush(Qt::NoBrush);
    p.setPen(GraphColours::Black);
    const QFontMetrics fm = p.fontMetrics();
    const std::vector<TBurnDataPoint> &points = kav.BurnDataPoints.Items();
    const int64_t lastIndex = static_cast<int64_t>(points.size()) - 1;
    const QString unit = QStringLiteral(" [") + LoadResString(rszUnitMinutes) + QLatin1Char(']');

    // Every label's text and left edge first; an empty text is not drawn.
    std::array<QString, 11> texts;
    std::array<int32_t, 11> lefts{};
    for (int j = 0; j <= 10; ++j) {
        const int32_t centre = s.PlotLeft + GraphRound(j * s.PlotWidth / 10.0);
        QString text;
        if (s.VisibleCount >= 10) {
            // The time stamp of the point that falls under the label.
            const int64_t index = int64_t(GraphRound(s.VisibleCount / 10.0 * j / s.XZoom)) + s.FirstIndex + s.XOffset;
            if (index > lastIndex)
                continue;
            text = GraphTimeText(points[size_t(std::max<int64_t>(index, 0))].iBDP_TimeStamp);
        } else {
            // Too few points for a time axis: a plain ten-minute scale.
            text = GraphTimeText(GraphRound(j * 60 / s.XZoom));
        }
        lefts[size_t(j)] = centre - fm.horizontalAdvance(text) / 2;
        if (j == 10)
            text += unit; // the unit hangs right of the last label
        texts[size_t(j)] = text;
    }
    // The right margin leaves room for a short last time with its unit; a
    // long firing's "381:12 [min]" would run past the picture, so the last
    // label moves left just enough to end inside it.
    const int32_t overhang = lefts[10] + fm.horizontalAdvance(texts[10]) - s.GraphRect.Right;
    if (!texts[10].isEmpty() && overhang > 0)
        lefts[10] -= overhang;

    // On a narrow graph the labels would run into each other: then only every
    // second, fifth or the first and last label is drawn, so each stays legible.
    const int32_t gap = fm.horizontalAdvance(QLatin1Char(' '));
    auto fitsWithStride = [&](int stride) {
        int32_t previousRight = INT32_MIN;
        for (int j = 0; j <= 10; j += stride) {
            if (texts[size_t(j)].isEmpty())
                continue;
            if (lefts[size_t(j)] < previousRight + gap)
                return false;
            previousRight = lefts[size_t(j)] + fm.horizontalAdvance(texts[size_t(j)]);
        }
        return true;
    };
    int stride = 10;
    for (int candidate : {1, 2, 5}) {
        if (fitsWithStride(candidate)) {
            stride = candidate;
            break;
        }
    }

    const int32_t top = s.PlotBottom + 10;
    for (int j = 0; j <= 10; j += stride)
        if (!texts[size_t(j)].isEmpty())
            GraphLabels.TimeLabels[size_t(j)] = DrawLabel(p, fm, texts[size_t(j)], lefts[size_t(j)], top, GraphColours::Black);
}
