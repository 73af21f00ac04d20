#pragma once
// From data to pixels: where a data point and a measured value lie in the plot
// of the last layout, and how points beyond the plot are brought onto it.

#include "core/DataTypes.h"
#include "gauge/GraphFormat.h"
#include "gauge/GraphState.h"

#include <algorithm>
#include <array>
#include <cstdint>

struct TPlotPoint {
    int64_t X = 0;
    int64_t Y = 0;
    bool Outside = false; // left or right of the plot
};

// The index at which the curves start: the scroll offset counted from the
// first point of the time axis, at most the last point.
inline int32_t CurveStartIndex(const TGraphState &s)
{
    return int32_t(std::min<int64_t>(int64_t(s.FirstIndex) + s.XOffset, s.PointCount - 1));
}

// x of a point `steps` data points right of the plot's left edge.
inline int64_t PlotX(const TGraphState &s, int64_t steps)
{
    return s.PlotLeft + GraphRound64(static_cast<double>(steps) * s.XScale);
}

// y of a value already multiplied by its quantity's scale.
inline int64_t PlotY(const TGraphState &s, double scaledValue)
{
    return int64_t(s.PlotTop) + s.YScrollPx + s.PlotHeight - GraphRound64(scaledValue);
}

// A point's value of one quantity times that quantity's scale; press distance
// is stored in tenths of a millimetre.
inline double ScaledValue(const TGraphState &s, const TBurnDataPoint &point, TGraphQuantity quantity)
{
    switch (quantity) {
    case TGraphQuantity::Temperature: return point.iBDP_Temperature * s.TempScale;
    case TGraphQuantity::Vacuum: return point.iBDP_Vacuum * s.VacuumScale;
    case TGraphQuantity::Pressure: return point.iBDP_Compression * s.PressureScale;
    case TGraphQuantity::Distance: break;
    }
    return point.iBDP_PressDistance * s.DistanceScale / 10;
}

// All four, in the order of TGraphQuantity.
inline std::array<double, 4> ScaledValues(const TGraphState &s, const TBurnDataPoint &point)
{
    return {ScaledValue(s, point, TGraphQuantity::Temperature), ScaledValue(s, point, TGraphQuantity::Vacuum),
            ScaledValue(s, point, TGraphQuantity::Pressure), ScaledValue(s, point, TGraphQuantity::Distance)};
}

// Points left or right of the plot go onto its edge and are marked outside;
// values above or below it are drawn along its top or bottom edge.
inline TPlotPoint ClampToPlot(const TGraphState &s, int64_t x, int64_t y)
{
    TPlotPoint p{x, y, false};
    if (p.X > s.PlotRight) {
        p.X = s.PlotRight;
        p.Outside = true;
    } else if (p.X < s.PlotLeft) {
        p.X = s.PlotLeft;
        p.Outside = true;
    }
    if (p.Y < s.PlotTop)
        p.Y = s.PlotTop;
    else if (p.Y > s.PlotBottom)
        p.Y = s.PlotBottom;
    return p;
}
