#pragma once
// The pen's way along one curve as straight segments. Zoomed out, dozens of
// points share one pixel column; the lines between them only cover the span
// from the lowest to the highest, so a column keeps its first, lowest,
// highest and last point. The picture stays the same while a long firing
// needs a few thousand segments instead of tens of thousands.

#include <QLine>
#include <QPoint>
#include <vector>

class TCurveSegments {
public:
    // Puts the pen down at `point` without drawing.
    void MoveTo(QPoint point)
    {
        FLines.clear();
        StartColumn(point);
    }
    // A line from the pen's place to `point`.
    void LineTo(QPoint point)
    {
        if (point.x() == FFirst.x()) {
            if (point.y() < FLow.y())
                FLow = point;
            if (point.y() > FHigh.y())
                FHigh = point;
            FLast = point;
            return;
        }
        FlushColumn();
        Add(FLast, point);
        StartColumn(point);
    }
    // All segments; the pen stays where it is.
    const std::vector<QLine> &Lines()
    {
        FlushColumn();
        StartColumn(FLast);
        return FLines;
    }
    void Reserve(size_t count) { FLines.reserve(count); }

private:
    void StartColumn(QPoint point) { FFirst = FLow = FHigh = FLast = point; }
    void FlushColumn()
    {
        Add(FFirst, FLow);
        Add(FLow, FHigh);
        Add(FHigh, FLast);
    }
    // A line to the same pixel draws nothing.
    void Add(QPoint from, QPoint to)
    {
        if (from != to)
            FLines.emplace_back(from, to);
    }

    std::vector<QLine> FLines;
    QPoint FFirst, FLow, FHigh, FLast;
};
