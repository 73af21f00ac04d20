#pragma once
// The view and layout state of the firing-curve graph, shared by the renderer,
// the pointer read-out and the main window's zoom and scroll controls.

#include "core/Units.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A rectangle given by its edges; Right and Bottom lie just outside it, so a
// bitmap of w x h pixels is (0, 0, w, h).
struct TGraphRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TGraphRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    friend bool operator==(const TGraphRect &, const TGraphRect &) = default;
};

struct TGraphState {
    int32_t PlotTop = 0;
    int32_t PlotLeft = 0;    // the y axis
    int32_t PlotBottom = 0;  // the x axis
    int32_t PlotRight = 0;
    TGraphRect GraphRect;    // the rectangle handed to the last drawing
    int32_t PlotHeight = 0;
    int32_t PlotWidth = 0;
    double XScale = 0;        // pixels per data-point step
    double TempScale = 0;     // pixels per °C
    double VacuumScale = 0;   // pixels per percent
    double PressureScale = 0; // pixels per thousandth of a bar
    double DistanceScale = 0; // pixels per millimetre
    int32_t FirstIndex = 0;   // point at which the time axis starts
    int32_t VisibleCount = 0; // point steps from FirstIndex to the last point
    int32_t PointCount = 0;
    int32_t XOffset = 0;      // horizontal scroll in data points
    int32_t ReadoutRow = 0;   // top of the unit-label row above the plot
    double XScroll = 0;       // 0 .. XZoom - 1 plot widths
    double YScroll = 0;       // 0 .. YZoom - 1 plot heights
    double XZoom = 1;
    double YZoom = 1;
    int32_t YScrollPx = 0;    // vertical scroll in pixels
    // The units the scales and the read-out show values in; the owner of the
    // graph sets them before drawing (°C and mm unless it does).
    TUnits Units;
};

// The measured values of one data point as the read-out shows them; all -1
// when no point lies under the pointer.
struct TGraphPointValues {
    int32_t TimeStamp = -1;     // s
    int32_t Temperature = -1;   // °C
    int32_t Vacuum = -1;        // %
    int32_t Compression = -1;   // thousandths of a bar
    int32_t PressDistance = -1; // tenths of a millimetre
    friend bool operator==(const TGraphPointValues &, const TGraphPointValues &) = default;
};

// The four measured quantities, in drawing order.
enum class TGraphQuantity { Temperature, Vacuum, Pressure, Distance };

// A text as the renderer drew it, with its top-left corner.
struct TGraphText {
    QString Text;
    QPoint TopLeft;
    QColor Colour;
    bool Drawn = false;
};

// One value-scale column left of the plot: seven labels from the x axis
// upwards and the unit label above them, right-aligned at RightEdge.
struct TGraphScaleColumn {
    TGraphQuantity Quantity = TGraphQuantity::Temperature;
    int32_t RightEdge = 0;
    std::array<TGraphText, 7> Labels;
    TGraphText Unit;
};

// Every label of the last drawing, so that callers (and tests) can see what
// the graph says without reading glyphs.
struct TGraphLabels {
    std::vector<TGraphScaleColumn> Columns; // temperature, vacuum, pressure, distance as drawn
    std::array<TGraphText, 11> TimeLabels;  // the last one carries the time unit
    const TGraphScaleColumn *Column(TGraphQuantity quantity) const
    {
        for (const TGraphScaleColumn &column : Columns)
            if (column.Quantity == quantity)
                return &column;
        return nullptr;
    }
};
