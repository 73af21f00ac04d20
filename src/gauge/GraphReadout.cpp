// The read-out under the mouse pointer: the values of the point under it in
// one coloured line above the plot, and a small black cross on every drawn
// curve. The crosses are erased by copying back the pixels saved under them.

#include "core/ResourceStrings.h"
#include "core/Units.h"
#include "gauge/Gauge.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphFont.h"
#include "gauge/GraphFormat.h"
#include "gauge/GraphMapping.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Side of the square saved under each cross. Centres are offset by half of it, so the square spans
// 10 pixels left and above the centre and 9 right and below.
constexpr int kSquare = 20;   // saved square around a cross, in pixels
// Length of each cross arm from its centre. With the 2-pixel pen the strokes stay inside the saved
// square.
constexpr int kCrossArm = 8;

// Decimal lengths for any length code but 0; converted for 1 only.
bool LengthsInInch(const TUnits &units)
{
    return units.Length != 0;
}

// The widest line the read-out can write for this record; it sizes the area
// that is blanked before each new line.
QString SampleReadoutLine(const TKAV &kav, const TUnits &units, bool withSetPoint, bool withComparison)
{
    // The comparison part is appended to the line that already holds any set-point part. Only the
    // total width matters, not where the part sits in the real line.
    if (withComparison) {
        // Placeholder figures of fixed length give a width at least that of any real value, so no
        // earlier text survives the blanking.
        const QString comparison = LoadResString(rszCompareName) + QLatin1Char(' ') + GraphIntText(65536, 4)
            + units.TemperatureText() + QStringLiteral(", ") + GraphIntText(65536, 4) + LoadResString(rszUnitVacuum)
            + QStringLiteral(", ");
        return SampleReadoutLine(kav, units, withSetPoint, false) + comparison;
    }
    if (withSetPoint) {
        const QString setPoint = LoadResString(rszReadoutSetPoint) + QLatin1Char(' ') + GraphIntText(65536, 4)
            + units.TemperatureText() + QStringLiteral(", \u0394 \u2212") + GraphIntText(65536, 4) + units.TemperatureText()
            + QStringLiteral(", ");
        return SampleReadoutLine(kav, units, false, false) + setPoint;
    }
    // The pieces match those DrawReadoutLine writes for the same flags, so the width covers every
    // shown combination.
    const QString unitMin = LoadResString(rszUnitMinutes);
    const QString temperature = LoadResString(rszReadoutTemperature) + QLatin1Char(' ') + GraphIntText(65536, 4) + units.TemperatureText();
    const QString vacuum = LoadResString(rszReadoutVacuum) + QLatin1Char(' ') + GraphDecimalText(65536.9, 0, 3) + LoadResString(rszUnitVacuum);
    const QString time = LoadResString(rszReadoutTime) + QStringLiteral(" 999:99") + unitMin + QLatin1Char(' ');
    if (kav.bPressureExists) {
        const QString distance = LoadResString(rszReadoutTravel) + QLatin1Char(' ')
            + (LengthsInInch(units) ? GraphDecimalText(units.DisplayLength(48), 1, 2) : GraphIntText(48, 4)) + units.LengthText();
        const QString pressure = LoadResString(rszReadoutPressure) + QLatin1Char(' ') + GraphDecimalText(65536.9, 1, 2) + LoadResString(rszUnitPressure);
        return vacuum + QStringLiteral(", ") + temperature + QStringLiteral(", ") + pressure + QStringLiteral(", ")
            + distance + QStringLiteral(", ") + time;
    }
    if (kav.bVacuumExists)
        return vacuum + QStringLiteral(", ") + temperature + QStringLiteral(", ") + time;
    return temperature + QStringLiteral(", ") + time;
}

// Copies the square of kSquare x kSquare pixels at `topLeft` of `from` into the
// top-left corner of `to` (or back); the parts outside either image are left.
void CopySquare(const QImage &from, QPoint fromTopLeft, QImage &to, QPoint toTopLeft)
{
    // Callers accept only depths that are multiples of 8, so this division is exact.
    const int bytesPerPixel = from.depth() / 8;
    for (int row = 0; row < kSquare; ++row) {
        const int fy = fromTopLeft.y() + row;
        const int ty = toTopLeft.y() + row;
        // Rows above or below either image are skipped.
        if (fy < 0 || fy >= from.height() || ty < 0 || ty >= to.height())
            continue;
        // Columns that lie inside both images.
        const int firstColumn = std::max({0, -fromTopLeft.x(), -toTopLeft.x()});
        // Columns are clipped against both images. Example: fromTopLeft.x = -5 gives firstColumn
        // 5, so columns 5 to 19 are copied. A 100-wide source at x 90 gives endColumn 10.
        const int endColumn = std::min({kSquare, from.width() - fromTopLeft.x(), to.width() - toTopLeft.x()});
        if (endColumn <= firstColumn)
            continue;
        std::memcpy(to.scanLine(ty) + (toTopLeft.x() + firstColumn) * bytesPerPixel,
                    from.constScanLine(fy) + (fromTopLeft.x() + firstColumn) * bytesPerPixel,
                    size_t((endColumn - firstColumn) * bytesPerPixel));
    }
}

// A signed whole number with a true minus sign.
QString SignedText(int64_t value)
{
    // Example: -3 becomes "−3" with the Unicode minus, and 3 stays "3".
    return value < 0 ? QStringLiteral("\u2212") + QString::number(-value) : QString::number(value);
}

} // namespace

TGraphPointValues TGauge::LookupGraphPoint(int x, int y, const TBDP_List &points)
{
    const TGraphState &s = GraphState;
    TGraphPointValues values;
    // Cleared first, so every early return leaves no point selected for the read-out and the
    // crosses.
    CurrentPointIndex = -1;
    // Points outside the plot, or a graph with nine or fewer visible steps, select nothing. The
    // left edge is excluded and the right edge included.
    if (!GraphValid || x <= s.PlotLeft || x > s.PlotRight || y < s.PlotTop || y >= s.PlotBottom || s.VisibleCount <= 9)
        return values;
    int64_t index = 0;
    try {
        // Inverse of the x mapping. Example: x 50 pixels right of PlotLeft at XScale 2.5 gives 20,
        // plus FirstIndex 100 and XOffset 5, so index 125. A TGraphError from rounding ends with
        // no point.
        index = GraphRound64((x - s.PlotLeft) / s.XScale) + s.FirstIndex + s.XOffset;
    } catch (const TGraphError &) {
        return values;
    }
    // Rounding near the right edge can point past the last point.
    if (index > s.PointCount - 1)
        index = s.PointCount - 1;
    // A negative index, reachable when FirstIndex plus XOffset is negative, selects nothing.
    if (index < 0)
        return values;
    const TBurnDataPoint point = points.GetItem(int(index));
    values = {point.iBDP_TimeStamp, point.iBDP_Temperature, point.iBDP_Vacuum, point.iBDP_Compression,
              point.iBDP_PressDistance};
    // Set only after the point was read, so SetPointAtCurrent, ComparisonAtCurrent and MoveCrosses
    // see a valid index.
    CurrentPointIndex = int32_t(index);
    return values;
}

void TGauge::DrawGraphReadout(QImage &surface, const TKAV &kav, int32_t timeStamp, int32_t temperature,
                              int32_t vacuum, int32_t compression, int32_t pressDistance)
{
    // Packs the five separate values into the struct form.
    DrawGraphReadout(surface, kav, TGraphPointValues{timeStamp, temperature, vacuum, compression, pressDistance});
}

void TGauge::DrawGraphReadout(QImage &surface, const TKAV &kav, const TGraphPointValues &values)
{
    // Only whole-byte pixels can be saved and restored square by square.
    if (surface.isNull() || surface.depth() < 8 || surface.depth() % 8 != 0)
        return;
    try {
        // The line is written before the crosses move. Both read CurrentPointIndex as
        // LookupGraphPoint left it.
        DrawReadoutLine(surface, kav, values);
        MoveCrosses(surface, kav);
    } catch (const std::exception &) {
        // Drawing errors end the read-out silently.
    }
}

void TGauge::DrawReadoutLine(QImage &surface, const TKAV &kav, const TGraphPointValues &values)
{
    // With no time, temperature or vacuum, an empty segment list only blanks the line. The other
    // two values are not consulted.
    if (values.TimeStamp < 0 && values.Temperature < 0 && values.Vacuum < 0) {
        WriteReadoutSegments(surface, kav, {});
        return;
    }

    const TUnits &units = GraphState.Units;
    const QString none = QStringLiteral("---");
    const QString timeText = values.TimeStamp < 0 ? none : GraphTimeText(values.TimeStamp);
    // Each value that is negative shows as "---" instead of a number.
    const QString temperatureText = values.Temperature < 0 ? none : QString::number(units.DisplayTemperature(values.Temperature));
    const QString vacuumText = values.Vacuum < 0 ? none : QString::number(values.Vacuum);
    // Compression is in thousandths of a bar, so 2350 becomes 2.35.
    const QString pressureText = values.Compression < 0 ? none : GraphDecimalText(values.Compression / 1000.0, 1, 2);
    // Press distance is stored in tenths of a millimetre. The inch branch converts before dividing
    // by ten.
    const double distance = LengthsInInch(units) ? units.DisplayLength(values.PressDistance) / 10 : values.PressDistance / 10.0;
    const QString distanceText = values.PressDistance < 0 ? none : GraphDecimalText(distance, 1);

    const QString blank(QLatin1Char(' '));
    using Segment = TReadoutSegment;
    std::vector<Segment> segments;
    segments.reserve(10);
    if (kav.bVacuumExists) {
        segments.push_back({LoadResString(rszReadoutVacuum) + blank, GraphColours::Black});
        segments.push_back({vacuumText + blank + LoadResString(rszUnitVacuum) + QLatin1Char(','), GraphColours::Vacuum});
    }
    segments.push_back({blank + LoadResString(rszReadoutTemperature) + blank, GraphColours::Black});
    segments.push_back({temperatureText + blank + units.TemperatureText() + QLatin1Char(','), GraphColours::Temperature});
    // Needs a measured temperature and a set-point that is not NaN at CurrentPointIndex.
    if (double setPoint = 0; values.Temperature >= 0 && SetPointAtCurrent(setPoint)) {
        // The difference of the two figures as shown, so that they add up.
        const int64_t shownSetPoint = GraphRound64(units.DisplayTemperatureExact(setPoint));
        // Example: a set-point of 849.6 shows as 850. A measured 847 then gives "Δ −3", matching
        // the two figures on screen.
        const int64_t difference = int64_t(units.DisplayTemperature(values.Temperature)) - shownSetPoint;
        segments.push_back({blank + LoadResString(rszReadoutSetPoint) + blank + QString::number(shownSetPoint) + blank
                                + units.TemperatureText() + QStringLiteral(", \u0394 ") + SignedText(difference) + blank
                                + units.TemperatureText() + QLatin1Char(','),
                            GraphColours::Temperature});
    }
    // A negative k means no compared value at this point.
    if (const int k = ComparisonAtCurrent(); k >= 0) {
        // The compared firing's values at the same program time.
        QString text = blank + LoadResString(rszCompareName) + blank
            + QString::number(units.DisplayTemperature(Comparison.Temperatures[size_t(k)])) + blank + units.TemperatureText();
        if (Comparison.HasVacuum)
            text += QStringLiteral(", ") + QString::number(Comparison.Vacuums[size_t(k)]) + blank + LoadResString(rszUnitVacuum);
        segments.push_back({text + QLatin1Char(','), GraphColours::Black});
    }
    if (kav.bPressureExists) {
        segments.push_back({blank + LoadResString(rszReadoutPressure) + blank, GraphColours::Black});
        segments.push_back({pressureText + blank + LoadResString(rszUnitPressure) + QLatin1Char(','), GraphColours::Pressure});
        segments.push_back({blank + LoadResString(rszReadoutTravel) + blank, GraphColours::Black});
        segments.push_back({distanceText + blank + units.LengthText() + QLatin1Char(','), GraphColours::Distance});
    }
    segments.push_back({blank + LoadResString(rszReadoutTime) + blank, GraphColours::Black});
    segments.push_back({timeText + blank + LoadResString(rszUnitMinutes), GraphColours::Black});

    // Segments are written left to right in the order pushed: vacuum, temperature, set-point,
    // comparison, press values, time.
    WriteReadoutSegments(surface, kav, segments);
}

void TGauge::WriteReadoutSegments(QImage &surface, const TKAV &kav, const std::vector<TReadoutSegment> &segments)
{
    const TGraphState &s = GraphState;
    QFont font = GraphFont();
    font.setBold(true);
    FReadoutTexts.Use(font, surface);
    // The line starts 12 pixels right of the y axis, at the row DrawValueScales set for the unit
    // labels.
    const int32_t left = s.PlotLeft + 12;
    QPainter p(&surface);
    // Blank the previous line, however long it was.
    p.fillRect(QRect(left, s.ReadoutRow - 2, FReadoutTexts.Width(SampleReadoutLine(kav, s.Units, !SetPointCurve.empty(), !Comparison.Positions.empty())),
                     FReadoutTexts.Height() + 4),
               GraphColours::White);
    // Cleared before writing, so after each call ReadoutSegments holds exactly the pieces now on
    // screen.
    ReadoutSegments.clear();
    // Each segment on white, the next one right after it.
    int32_t x = left;
    for (const TReadoutSegment &segment : segments) {
        const QImage &picture = FReadoutTexts.Picture(segment.Text, segment.Colour.rgb());
        // Each segment is drawn as a prepared picture. The next one starts at the previous
        // picture's right edge.
        p.drawImage(x, s.ReadoutRow, picture);
        ReadoutSegments.push_back(TGraphText{segment.Text, QPoint(x, s.ReadoutRow), segment.Colour, true});
        x += picture.width();
    }
}

bool TGauge::SetPointAtCurrent(double &celsius) const
{
    // Outside the curve, or before any point is selected, there is no set-point.
    if (CurrentPointIndex < 0 || size_t(CurrentPointIndex) >= SetPointCurve.size())
        return false;
    // NaN marks a point where the program has no set-point. The value is still written to celsius,
    // but false is returned.
    celsius = SetPointCurve[size_t(CurrentPointIndex)];
    return !std::isnan(celsius);
}

void TGauge::DrawRulerReadout(QImage &surface, const TKAV &kav, int32_t fromIndex, int32_t toIndex)
{
    if (surface.isNull() || surface.depth() < 8 || surface.depth() % 8 != 0)
        return;
    // Both ends must index existing points, since the difference is read straight from the data
    // list.
    const int32_t count = kav.BurnDataPoints.Count();
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count)
        return;
    const TBurnDataPoint from = kav.BurnDataPoints.GetItem(fromIndex);
    const TBurnDataPoint to = kav.BurnDataPoints.GetItem(toIndex);
    // Negative when the ruler runs backwards. The magnitude is formatted and a minus prefixed.
    const int64_t seconds = int64_t(to.iBDP_TimeStamp) - from.iBDP_TimeStamp;
    // Differences of temperatures: °F steps are 9/5 of °C steps, no offset.
    const double factor = GraphState.Units.Fahrenheit() ? 9.0 / 5.0 : 1.0;
    // Example: a rise of 30 °C shows as 54 in Fahrenheit units.
    const double delta = (double(to.iBDP_Temperature) - from.iBDP_Temperature) * factor;
    const QString blank(QLatin1Char(' '));
    const QString unit = GraphState.Units.TemperatureText();
    const QString timeText = (seconds < 0 ? QStringLiteral("\u2212") : QString()) + GraphTimeText(std::abs(seconds));
    std::vector<TReadoutSegment> segments;
    segments.push_back({QStringLiteral("\u0394t ") + timeText + blank + LoadResString(rszUnitMinutes) + QLatin1Char(','),
                        GraphColours::Black});
    segments.push_back({QStringLiteral(" \u0394T ") + SignedText(GraphRound64(delta)) + blank + unit + QLatin1Char(','),
                        GraphColours::Temperature});
    // Zero seconds would divide by zero, so no rate is shown. Otherwise 30 °C over 120 s gives 30
    // × 60 / 120 = 15 per minute.
    const QString rate = seconds == 0 ? QStringLiteral("---")
                                      : SignedText(GraphRound64(delta * 60.0 / double(seconds)));
    segments.push_back({blank + rate + blank + unit + QStringLiteral("/min"), GraphColours::Temperature});
    try {
        WriteReadoutSegments(surface, kav, segments);
    } catch (const std::exception &) {
        // Drawing errors end the read-out silently.
    }
}

bool TGauge::TemperaturePointAt(const TKAV &kav, int32_t index, QPoint &at) const
{
    const TGraphState &s = GraphState;
    // Fails for an index beyond the drawn point count or the data list. The returned point is
    // clamped onto the plot even when its x lies outside.
    if (!GraphValid || index < 0 || index > s.PointCount - 1 || index >= kav.BurnDataPoints.Count())
        return false;
    const double scaled = ScaledValue(s, kav.BurnDataPoints.GetItem(index), TGraphQuantity::Temperature);
    // Same x mapping as DrawCrosses: steps from the curve start times XScale.
    const int64_t x = s.PlotLeft + GraphRound64((int64_t(index) - s.FirstIndex - s.XOffset) * s.XScale);
    const TPlotPoint pt = ClampToPlot(s, x, PlotY(s, scaled));
    at = QPoint(int(pt.X), int(pt.Y));
    return true;
}

void TGauge::MoveCrosses(QImage &surface, const TKAV &kav)
{
    const TGraphState &s = GraphState;
    // The old crosses are erased before the new ones are drawn. Drawing first would save pixels
    // holding the old crosses and later restore them.
    if (LastMarkerIndex >= 0 && LastMarkerIndex <= s.PointCount - 1) {
        EraseCrosses(surface);
        LastMarkerIndex = -1;
    }
    // LastMarkerIndex remembers which point the saved squares belong to, so the next move erases
    // them.
    if (CurrentPointIndex >= 0 && CurrentPointIndex <= s.PointCount - 1) {
        DrawCrosses(surface, kav, CurrentPointIndex);
        LastMarkerIndex = CurrentPointIndex;
    }
}

void TGauge::DrawCrosses(QImage &surface, const TKAV &kav, int32_t index)
{
    const TGraphState &s = GraphState;
    // Values are scaled in TGraphQuantity order, which the q indices below rely on.
    const std::array<double, 4> scaled = ScaledValues(s, kav.BurnDataPoints.GetItem(index));
    const int64_t x = s.PlotLeft + GraphRound64((int64_t(index) - s.FirstIndex - s.XOffset) * s.XScale);
    std::array<QPoint, 4> centres;
    for (size_t q = 0; q < 4; ++q) {
        const TPlotPoint pt = ClampToPlot(s, x, PlotY(s, scaled[q]));
        centres[q] = QPoint(int(pt.X), int(pt.Y));
    }
    // Squares of temperature, then vacuum, then the two press quantities.
    std::vector<size_t> marked{size_t(TGraphQuantity::Temperature)};
    if (kav.bVacuumExists)
        marked.push_back(size_t(TGraphQuantity::Vacuum));
    if (kav.bPressureExists) {
        marked.push_back(size_t(TGraphQuantity::Pressure));
        marked.push_back(size_t(TGraphQuantity::Distance));
    }

    // Every square is saved before any cross is drawn: where squares overlap
    // (all values at the bottom edge, say) a later square would otherwise
    // hold pieces of an earlier cross and erasing would leave them behind.
    FMarkerSquareCount = 0;
    for (size_t q : marked) {
        QImage &buffer = MarkerBuffers[q];
        // A buffer is recreated only when the surface format changes. At 25 pixels it holds the
        // 20-pixel square.
        if (buffer.format() != surface.format())
            buffer = QImage(25, 25, surface.format());
        // The square is centred on the clamped point. Squares reaching past the image are partly
        // saved by CopySquare's clipping.
        const QPoint topLeft = centres[q] - QPoint(kSquare / 2, kSquare / 2);
        CopySquare(surface, topLeft, buffer, QPoint(0, 0));
        FMarkerSquares[q] = topLeft;
        // FMarkerOrder records the saving order for EraseCrosses to undo in reverse.
        FMarkerOrder[size_t(FMarkerSquareCount++)] = q;
    }

    QPainter p(&surface);
    // Without antialiasing the crosses cover whole pixels only, all within the saved squares.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(GraphColours::Black, 2));
    auto cross = [&](QPoint c) {
        p.drawLine(c.x() - kCrossArm, c.y(), c.x() + kCrossArm, c.y());
        p.drawLine(c.x(), c.y() - kCrossArm, c.x(), c.y() + kCrossArm);
    };
    // The temperature cross comes last, on top of the others.
    for (size_t k = 1; k < marked.size(); ++k)
        cross(centres[marked[k]]);
    cross(centres[size_t(TGraphQuantity::Temperature)]);
}

void TGauge::EraseCrosses(QImage &surface)
{
    // Back in reverse order of saving, so that overlapping squares give back
    // exactly the pixels of before.
    for (int k = FMarkerSquareCount - 1; k >= 0; --k) {
        const size_t q = FMarkerOrder[size_t(k)];
        // A buffer whose format no longer matches the surface is skipped, not copied byte-wise.
        if (MarkerBuffers[q].format() == surface.format())
            CopySquare(MarkerBuffers[q], QPoint(0, 0), surface, FMarkerSquares[q]);
    }
    // Reset so a second erase without a new draw restores nothing.
    FMarkerSquareCount = 0;
}
