#pragma once
// The trend chart of the statistics window: one figure of one group's firings
// over time, in the look of the firing graph (white plot, silver grid, the
// graph's font and colours). Each firing is a point; behind them lies the
// group's band from the 10th to the 90th percentile, over them the
// least-squares trend line. Pointing at a firing names it in the read-out,
// double-clicking it asks for that record.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;

struct TStatsChartPoint {
    double Day = 0;   // days since 1 Jan 1970, the time of day as fraction
    double Value = 0;
    QString File;     // record file of the firing
    QString Readout;  // what the read-out says of it
};

class TStatisticsChart : public QWidget {
    Q_OBJECT
public:
    explicit TStatisticsChart(QWidget *parent = nullptr);

    // The points in any order; the band when the group has one; values are
    // labelled with the decimals given.
    void SetSeries(std::vector<TStatsChartPoint> APoints, std::optional<double> AP10, std::optional<double> AP90,
                   const QColor &AColour, int ADecimals);
    void Clear();

    int PointCount() const { return static_cast<int>(FPoints.size()); }
    const TStatsChartPoint &Point(int AIndex) const { return FPoints[static_cast<size_t>(AIndex)]; }
    // Where the point is drawn, in the widget's coordinates.
    QPoint PointPosition(int AIndex) const;
    const QString &ReadoutText() const { return FReadout; }

signals:
    void ReadoutChanged(const QString &text);
    void PointActivated(const QString &file);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect PlotRect() const;
    QPointF Map(double day, double value) const;
    int PointAt(const QPoint &position) const;
    void SetReadout(const QString &text);
    void DrawScales(QPainter &painter, const QRect &plot) const;

    std::vector<TStatsChartPoint> FPoints; // by time
    std::optional<double> FP10;
    std::optional<double> FP90;
    QColor FColour;
    int FDecimals = 2;
    double FMinDay = 0, FMaxDay = 1;
    double FMinValue = 0, FMaxValue = 1;
    // The least-squares line runs through the points' mean day and value.
    std::optional<double> FTrendSlope;
    double FMeanDay = 0;
    double FMeanValue = 0;
    QString FReadout;
};
