/*
 * Draws one series of dated values as a scatter chart, with a scale grid, an optional shaded band
 * between two values and a dashed least-squares trend line, and names the point under the pointer.
 * SetSeries sorts the points by day and works out everything painting needs in one pass: the day
 * and value ranges, padded so points sit inside the frame, and the trend slope with the mean day
 * and value it passes through. Map turns a day and value into widget coordinates inside PlotRect.
 * Painting, hit testing and PointPosition all go through Map, so a point is found exactly where it
 * is drawn.
 */
#include "StatisticsChart.h"

#include "analysis/SlopeFit.h"
#include "gauge/GraphColours.h"
#include "gauge/GraphFont.h"

#include <QDate>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Room for the scale labels left of and below the plot.
constexpr int kLeftMargin = 64;
constexpr int kBottomMargin = 28;
constexpr int kOuterMargin = 10;
constexpr int kPointRadius = 3;
// How near the pointer must come to a point to name it.
constexpr int kHitRadius = 8;
// DrawScales runs from 0 to kScaleSteps inclusive, so each axis gets kScaleSteps + 1 grid lines.
constexpr int kScaleSteps = 5;

QDate dayToDate(double day)
{
    // floor drops the time-of-day fraction and rounds negative days down, so day -0.5 gives 31 Dec
    // 1969, not 1 Jan 1970.
    return QDate(1970, 1, 1).addDays(static_cast<qint64>(std::floor(day)));
}

} // namespace

TStatisticsChart::TStatisticsChart(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the read-out would not
    // follow the pointer.
    setMouseTracking(true);
    setMinimumHeight(180);
    setFont(GraphFont());
    // paintEvent fills the whole widget with white first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatisticsChart::SetSeries(std::vector<TStatsChartPoint> APoints, std::optional<double> AP10,
                                 std::optional<double> AP90, const QColor &AColour, int ADecimals)
{
    // FPoints must be ordered by day, because the front and back points give the day range; stable
    // keeps the input order among points on the same day.
    std::stable_sort(APoints.begin(), APoints.end(),
                     [](const TStatsChartPoint &a, const TStatsChartPoint &b) { return a.Day < b.Day; });
    FPoints = std::move(APoints);
    FP10 = AP10;
    FP90 = AP90;
    FColour = AColour;
    FDecimals = ADecimals;
    // Cleared here, so an empty series draws no trend line.
    FTrendSlope.reset();
    if (FPoints.empty()) {
        // Unit ranges keep the divisions in Map away from zero.
        FMinDay = 0, FMaxDay = 1, FMinValue = 0, FMaxValue = 1;
    } else {
        FMinDay = FPoints.front().Day;
        FMaxDay = FPoints.back().Day;
        FMinValue = FMaxValue = FPoints.front().Value;
        TSlopeFit fit(FMinDay, FPoints.front().Value);
        double sumDay = 0, sumValue = 0;
        for (const TStatsChartPoint &point : FPoints) {
            FMinValue = std::min(FMinValue, point.Value);
            FMaxValue = std::max(FMaxValue, point.Value);
            fit.Add(point.Day, point.Value);
            sumDay += point.Day;
            sumValue += point.Value;
        }
        // The band values widen the range too, so the whole band stays inside the plot.
        for (const std::optional<double> &edge : {FP10, FP90})
            if (edge) {
                FMinValue = std::min(FMinValue, *edge);
                FMaxValue = std::max(FMaxValue, *edge);
            }
        FTrendSlope = fit.Slope(2);
        FMeanDay = sumDay / static_cast<double>(FPoints.size());
        FMeanValue = sumValue / static_cast<double>(FPoints.size());
        // A single day or a single value still gets a scale of some width.
        if (FMaxDay - FMinDay < 1) {
            FMinDay -= 1;
            FMaxDay += 1;
        }
        // The first and the last point drawn whole, not cut by the frame.
        const double margin = (FMaxDay - FMinDay) * 0.015;
        FMinDay -= margin;
        FMaxDay += margin;
        const double spread = FMaxValue - FMinValue;
        // A spread of 10 gets 0.8 on each side. Equal values of 20 get max(1, 0.01) = 1, and all
        // zeros get 0.01, so the range never collapses.
        const double pad = spread > 0 ? spread * 0.08 : std::max(std::abs(FMaxValue) * 0.05, 0.01);
        FMinValue -= pad;
        FMaxValue += pad;
    }
    // The old text named a point of the previous series.
    SetReadout(QString());
    update();
}

void TStatisticsChart::Clear()
{
    // Keeps the current colour and decimals.
    SetSeries({}, std::nullopt, std::nullopt, FColour, FDecimals);
}

QRect TStatisticsChart::PlotRect() const
{
    // The size never drops below 1, even in a tiny widget.
    return QRect(kLeftMargin, kOuterMargin, std::max(width() - kLeftMargin - kOuterMargin, 1),
                 std::max(height() - kOuterMargin - kBottomMargin, 1));
}

QPointF TStatisticsChart::Map(double day, double value) const
{
    const QRect plot = PlotRect();
    // Scales by width - 1, so FMaxDay lands on plot.right(). With left 64 and width 101, the days
    // run from x 64 to 164. The y axis is flipped, so larger values sit higher.
    const double x = plot.left() + (day - FMinDay) / (FMaxDay - FMinDay) * (plot.width() - 1);
    const double y = plot.bottom() - (value - FMinValue) / (FMaxValue - FMinValue) * (plot.height() - 1);
    return {x, y};
}

QPoint TStatisticsChart::PointPosition(int AIndex) const
{
    const TStatsChartPoint &point = Point(AIndex);
    return Map(point.Day, point.Value).toPoint();
}

int TStatisticsChart::PointAt(const QPoint &position) const
{
    int best = -1;
    // Starting just above the squared radius, only points within kHitRadius count (squared
    // distance at most 64). The nearest one wins, and on a tie the earlier point is kept.
    int bestDistance = kHitRadius * kHitRadius + 1;
    for (int i = 0; i < PointCount(); ++i) {
        const QPoint offset = PointPosition(i) - position;
        const int distance = offset.x() * offset.x() + offset.y() * offset.y();
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TStatisticsChart::SetReadout(const QString &text)
{
    // Moving within one point's hit circle therefore emits nothing.
    if (text == FReadout)
        return;
    FReadout = text;
    emit ReadoutChanged(FReadout);
}

void TStatisticsChart::mouseMoveEvent(QMouseEvent *event)
{
    const int hit = PointAt(event->position().toPoint());
    SetReadout(hit < 0 ? QString() : Point(hit).Readout);
    QWidget::mouseMoveEvent(event);
}

void TStatisticsChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int hit = PointAt(event->position().toPoint());
    // Only a left double-click on a point activates it.
    if (hit >= 0 && event->button() == Qt::LeftButton)
        emit PointActivated(Point(hit).File);
    QWidget::mouseDoubleClickEvent(event);
}

void TStatisticsChart::leaveEvent(QEvent *event)
{
    // Otherwise the read-out would keep naming a point the pointer has left.
    SetReadout(QString());
    QWidget::leaveEvent(event);
}

void TStatisticsChart::DrawScales(QPainter &painter, const QRect &plot) const
{
    const QLocale locale;
    const QFontMetrics metrics(font());
    for (int i = 0; i <= kScaleSteps; ++i) {
        // The steps are even fractions of the padded range, not rounded numbers: a range of 0 to
        // 10 gives 0, 2, 4, 6, 8 and 10.
        const double value = FMinValue + (FMaxValue - FMinValue) * i / kScaleSteps;
        // Only y is used, so any day will do.
        const int y = static_cast<int>(std::lround(Map(FMinDay, value).y()));
        painter.setPen(GraphColours::Silver);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(GraphColours::Black);
        const QString label = locale.toString(value, 'f', FDecimals);
        // The label is right-aligned 6 px short of the plot and centred on its grid line.
        painter.drawText(QRect(0, y - metrics.height() / 2, kLeftMargin - 6, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);

        const double day = FMinDay + (FMaxDay - FMinDay) * i / kScaleSteps;
        const int x = static_cast<int>(std::lround(Map(day, FMinValue).x()));
        painter.setPen(GraphColours::Silver);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        painter.setPen(GraphColours::Black);
        const QString date = dayToDate(day).toString(QStringLiteral("dd.MM.yy"));
        const int textWidth = metrics.horizontalAdvance(date);
        // Keeps the date inside the widget: at x 390 with text 50 wide in a 400 px widget, left
        // becomes 350.
        const int left = std::clamp(x - textWidth / 2, 0, std::max(width() - textWidth, 0));
        painter.drawText(left, plot.bottom() + 4 + metrics.ascent(), date);
    }
}

void TStatisticsChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), GraphColours::White);
    const QRect plot = PlotRect();
    // With no points, only the empty frame is drawn.
    if (FPoints.empty()) {
        painter.setPen(GraphColours::Black);
        painter.drawRect(plot.adjusted(0, 0, -1, -1));
        return;
    }
    // The scales are drawn before clipping and antialiasing, so labels outside the plot still
    // appear and grid lines stay crisp.
    DrawScales(painter, plot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(plot);
    // P90 gives the top edge and P10 the bottom; alpha 48 lets the grid show through.
    if (FP10 && FP90) {
        QColor band = FColour;
        band.setAlpha(48);
        const QPointF top = Map(FMinDay, *FP90);
        const QPointF bottom = Map(FMaxDay, *FP10);
        painter.fillRect(QRectF(QPointF(plot.left(), top.y()), QPointF(plot.right(), bottom.y())), band);
    }
    if (FTrendSlope) {
        painter.setPen(QPen(GraphColours::Black, 1.5, Qt::DashLine));
        // Value = mean + slope × (day − mean day), taken at both ends of the padded range; the
        // clip trims it at the frame.
        const auto trend = [&](double day) { return Map(day, FMeanValue + *FTrendSlope * (day - FMeanDay)); };
        painter.drawLine(trend(FMinDay), trend(FMaxDay));
    }
    painter.setPen(QPen(FColour.darker(130), 1));
    painter.setBrush(FColour);
    for (int i = 0; i < PointCount(); ++i)
        painter.drawEllipse(QPointF(PointPosition(i)), kPointRadius, kPointRadius);
    // The frame is drawn last, unclipped and sharp, over any point touching the edge.
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(GraphColours::Black);
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one keeps the 1 px frame inside the plot rectangle.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
}
