#pragma once
// The firing-curve graph: draws a record's measured curves with their value
// scales and time axis into any rectangle of a drawing surface, and shows the
// values of the point under the mouse pointer. One renderer serves the screen,
// printing and export; it knows nothing of windows. The main window keeps the
// zoom and scroll through SetGraphView and draws into GraphBitmap.

#include "core/DataTypes.h"
#include "gauge/GraphState.h"
#include "gauge/ReadoutTextCache.h"

#include <QImage>
#include <array>
#include <vector>

class QPainter;

class TGauge {
public:
    TGauge();

    // The graph's place inside the main window's graph image.
    TGraphRect GraphArea;
    // Off-screen drawing surface of the graph, 24 bits per pixel.
    QImage GraphBitmap;
    // Background picture stretched over the graph; null for plain white.
    QImage GraphBackground;
    // True when the last RenderGraph completed; the read-out works only then.
    bool GraphValid = false;
    TGraphState GraphState;
    // What the last RenderGraph wrote: scale columns and time labels.
    TGraphLabels GraphLabels;
    // The programmed temperature (°C) at each data point, NaN where the
    // program has none. Empty (the default): no set-point curve is drawn.
    // Otherwise it is drawn dashed behind the measured temperature.
    std::vector<double> SetPointCurve;
    // A second firing drawn faded on the same axes: for each of its points
    // the x position in points of the shown firing (NaN: not drawn), its
    // temperature (°C) and vacuum (%), and the name its legend gives. No
    // positions (the default): nothing is compared.
    struct TComparison {
        std::vector<double> Positions;
        std::vector<int32_t> Temperatures;
        std::vector<int32_t> Vacuums;
        bool HasVacuum = false;
        QString Name;
    } Comparison;

    // Pointer read-out: the point found by the last lookup, the point whose
    // crosses are on the bitmap now (-1 for none), and the pixels saved from
    // under the crosses of temperature, vacuum, pressure and distance.
    int32_t CurrentPointIndex = -1;
    int32_t LastMarkerIndex = -1;
    std::array<QImage, 4> MarkerBuffers;
    // The segments of the last read-out line, as drawn (empty when blanked).
    std::vector<TGraphText> ReadoutSegments;

    // Draws the whole graph of `kav` into `rect` of the painter's device. The
    // painter's state is left as it was. Sets GraphValid.
    void RenderGraph(QPainter &surface, const TGraphRect &rect, const TKAV &kav, bool drawBackground);
    void RenderGraph(QImage &surface, const TGraphRect &rect, const TKAV &kav, bool drawBackground);
    // Stores each value that passes its test (zooms at least 1, scrolls at
    // least 0) and recomputes the scroll offsets; does not draw.
    void SetGraphView(double xZoom, double yZoom, double xScroll, double yScroll);

    // The values of the data point under (x, y) of the last drawing; all -1
    // when the pointer is outside the plot or no curve is drawn. Sets
    // CurrentPointIndex.
    TGraphPointValues LookupGraphPoint(int x, int y, const TBDP_List &points);
    // Writes the read-out line and moves the crosses to CurrentPointIndex.
    void DrawGraphReadout(QImage &surface, const TKAV &kav, const TGraphPointValues &values);
    void DrawGraphReadout(QImage &surface, const TKAV &kav, int32_t timeStamp, int32_t temperature,
                          int32_t vacuum, int32_t compression, int32_t pressDistance);

    // The ruler between two data points: writes Δt, ΔT and the mean rate into
    // the read-out line in place of the point's values.
    void DrawRulerReadout(QImage &surface, const TKAV &kav, int32_t fromIndex, int32_t toIndex);
    // Where the measured temperature of a point lies on the last drawing,
    // clamped to the plot; false when the point is not drawn.
    bool TemperaturePointAt(const TKAV &kav, int32_t index, QPoint &at) const;

    // Gives GraphBitmap the size w x h (24 bits, 96 dots per inch). Its old
    // pixels and the crosses on it are gone.
    void ResizeGraphBitmap(int width, int height);

private:
    void Render(QPainter &p, const TGraphRect &rect, const TKAV &kav, bool drawBackground);
    void ComputeLayout(const TGraphRect &rect, const TKAV &kav);
    void ComputeScrollOffsets();
    void DrawBackground(QPainter &p, bool drawBackground);
    void DrawAxesAndGrid(QPainter &p);
    void DrawValueScales(QPainter &p, const TKAV &kav);
    void DrawTimeAxis(QPainter &p, const TKAV &kav);
    void DrawCurves(QPainter &p, const TKAV &kav);
    void DrawSetPointCurve(QPainter &p, int32_t start, int32_t count);
    void DrawComparison(QPainter &p, int32_t start);
    // The compared firing's point nearest the current point, -1 for none.
    int ComparisonAtCurrent() const;

    void DrawReadoutLine(QImage &surface, const TKAV &kav, const TGraphPointValues &values);
    struct TReadoutSegment {
        QString Text;
        QColor Colour;
    };
    // Blanks the read-out line and writes the segments one after another.
    void WriteReadoutSegments(QImage &surface, const TKAV &kav, const std::vector<TReadoutSegment> &segments);
    // The set-point at the current point, if the curve has one there.
    bool SetPointAtCurrent(double &celsius) const;
    void MoveCrosses(QImage &surface, const TKAV &kav);
    void DrawCrosses(QImage &surface, const TKAV &kav, int32_t index);
    void EraseCrosses(QImage &surface);

    // Where the squares under the crosses on the bitmap were saved from (by
    // quantity), and the quantities in the order of saving.
    std::array<QPoint, 4> FMarkerSquares;
    std::array<size_t, 4> FMarkerOrder{};
    int FMarkerSquareCount = 0;
    // The read-out's texts, drawn once and copied at later moves.
    TReadoutTextCache FReadoutTexts;
    // The background picture stretched to the last graph rectangle.
    QImage FStretchedBackground;
    qint64 FStretchedBackgroundKey = 0;
};

// The program's one graph, driven by the main window.
TGauge &Gauge();

// A blank graph bitmap: w x h pixels, 24 bits per pixel, 96 dots per inch so
// that the 8-point labels have their intended pixel size.
QImage NewGraphBitmap(int width, int height);

// The main window's background picture: 800 x 600, a vertical grey gradient.
QImage GraphBackgroundPicture();
