// The firing-curve graph: layout, scales, labels, curves and the pointer
// read-out, checked pixel by pixel at computed coordinates and through the
// label texts the renderer reports (fonts differ between machines, so no
// picture is compared with a stored one).
#include "TestSupport.h"
#include "core/Units.h"
#include "core/Utilities.h"
#include "gauge/CurveSegments.h"
#include "gauge/Gauge.h"
#include "gauge/GraphFont.h"
#include "gauge/GraphFormat.h"

#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// Colours the renderer uses: black for axes, long ticks and crosses, silver for grid lines and
// short ticks, and red, blue, olive and maroon for the temperature, vacuum, pressure and distance
// curves, as curvesAtTheirValues shows.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kOlive = qRgb(128, 128, 0);
const QRgb kMaroon = qRgb(128, 0, 0);

// Fields in the order TBurnDataPoint takes them: time stamp in seconds, temperature, vacuum,
// compression and press distance; the last three default to zero.
TBurnDataPoint point(int time, int temperature, int vacuum = 0, int compression = 0, int distance = 0)
{
    return TBurnDataPoint{time, temperature, vacuum, compression, distance};
}

// `count` points one second apart with the same values throughout.
TKAV flatRecord(int count, int temperature, int vacuum, int compression, int distance, bool withVacuum, bool withPress)
{
    // bVacuumExists and bPressureExists decide which curves and scale columns appear, not the
    // values themselves.
    TKAV kav;
    kav.bVacuumExists = withVacuum;
    kav.bPressureExists = withPress;
    for (int i = 0; i < count; ++i)
        kav.BurnDataPoints.Add(point(i, temperature, vacuum, compression, distance));
    return kav;
}

// A firing whose values change from point to point, so that every point's
// cross lies somewhere else.
TKAV rampRecord(int count)
{
    // Point i lies at i * 10 s with temperature 200 + 7i, vacuum i % 100, compression 37i % 5000
    // and distance i % 480, so neighbouring points differ; both optional curves are drawn.
    TKAV kav;
    kav.bVacuumExists = true;
    kav.bPressureExists = true;
    for (int i = 0; i < count; ++i)
        kav.BurnDataPoints.Add(point(i * 10, 200 + i * 7, i % 100, (i * 37) % 5000, i % 480));
    return kav;
}

// The seven labels of one scale column, bottom grid line first, as the expected lists in
// valueScaleLabels read.
QStringList texts(const std::array<TGraphText, 7> &labels)
{
    QStringList list;
    for (const TGraphText &label : labels)
        list << label.Text;
    return list;
}

QStringList timeTexts(const TGauge &gauge)
{
    QStringList list;
    for (const TGraphText &label : gauge.GraphLabels.TimeLabels)
        list << (label.Drawn ? label.Text : QStringLiteral("<none>"));
    return list;
}

// The texts of the read-out line, segment by segment, in drawing order.
QStringList segmentTexts(const TGauge &gauge)
{
    QStringList list;
    for (const TGraphText &segment : gauge.ReadoutSegments)
        list << segment.Text;
    return list;
}

// Renders into a fresh bitmap of w x h without the background picture.
QImage render(TGauge &gauge, const TKAV &kav, int w = 1200, int h = 500, bool background = false)
{
    // A new bitmap each time, so nothing from an earlier render stays on it; the background
    // picture is loaded only when it is to be drawn.
    gauge.GraphBitmap = NewGraphBitmap(w, h);
    gauge.GraphBackground = background ? GraphBackgroundPicture() : QImage();
    // The bitmap is both GraphBitmap and the surface drawn on, so later DrawGraphReadout calls
    // work on the same pixels.
    gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, w, h}, kav, background);
    // QImage copies share their data until one is written, so an image returned here keeps the
    // picture as it was before any later read-out.
    return gauge.GraphBitmap;
}

// Both edges are included: QRect's right() and bottom() name the last column and row.
int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

QRect plotInterior(const TGraphState &s)
{
    // Keeps two pixels clear of the two-pixel y axis and of the top and right edges, and three
    // above the x axis, so these lines are never counted as curve pixels.
    return QRect(QPoint(s.PlotLeft + 2, s.PlotTop + 2), QPoint(s.PlotRight - 2, s.PlotBottom - 3));
}

QFont readoutFont()
{
    // Bold 8 point, the face the read-out segments are measured with in readoutTexts.
    QFont font;
    font.setPointSize(8);
    font.setBold(true);
    return font;
}

} // namespace

// Lets QTest::addColumn carry TGraphPointValues in readoutTexts_data.
Q_DECLARE_METATYPE(TGraphPointValues)

class TestGauge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
    }

    void init()
    {
        // Every test starts in the C locale with '.' as decimal point; a locale set by one test is
        // undone here for the next.
        QLocale::setDefault(QLocale::c());
    }

    void moduleStart()
    {
        TGauge gauge;
        QCOMPARE(gauge.GraphState.XZoom, 1.0);
        QCOMPARE(gauge.GraphState.YZoom, 1.0);
        // No layout yet: PlotWidth stays 0 and GraphValid false until RenderGraph has run, and no
        // point is found or marked.
        QCOMPARE(gauge.GraphState.PlotWidth, 0);
        QCOMPARE(gauge.GraphValid, false);
        QCOMPARE(gauge.LastMarkerIndex, -1);
        QCOMPARE(gauge.CurrentPointIndex, -1);
        for (const QImage &buffer : gauge.MarkerBuffers)
            QCOMPARE(buffer.size(), QSize(25, 25));
        // NewGraphBitmap gives 24-bit RGB with the same resolution in both directions.
        const QImage bitmap = NewGraphBitmap(10, 10);
        QCOMPARE(bitmap.format(), QImage::Format_RGB888);
        QCOMPARE(bitmap.dotsPerMeterX(), 3780);
        QCOMPARE(bitmap.dotsPerMeterY(), 3780);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("press");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("plotLeft");
        // With press data two more scale columns sit left of the temperature scale and push the
        // plot from 65 to 118 pixels past the rectangle's left edge; the moved rectangle gives 40
        // + 118 = 158.
        QTest::newRow("temperature only") << false << QRect(0, 0, 1200, 500) << 65;
        QTest::newRow("press data") << true << QRect(0, 0, 1200, 500) << 118;
        QTest::newRow("moved rectangle") << true << QRect(40, 30, 800, 400) << 158;
    }
    void layout()
    {
        QFETCH(bool, press);
        QFETCH(QRect, rect);
        QFETCH(int, plotLeft);
        TGauge gauge;
        // The picture is larger than every rectangle here, so the moved one lies wholly inside it.
        QImage image = NewGraphBitmap(1300, 600);
        gauge.RenderGraph(image, TGraphRect::FromQRect(rect), flatRecord(50, 500, 0, 0, 0, false, press), false);
        const TGraphState &s = gauge.GraphState;
        QVERIFY(gauge.GraphValid);
        QCOMPARE(s.GraphRect, TGraphRect::FromQRect(rect));
        QCOMPARE(s.PlotLeft, plotLeft);
        // Margins are 25 pixels above the plot, 65 below and 50 to its right; for 1200 by 500 with
        // press data the plot runs from x 118 to 1150 and y 25 to 435.
        QCOMPARE(s.PlotTop, rect.top() + 25);
        QCOMPARE(s.PlotBottom, rect.top() + rect.height() - 65);
        QCOMPARE(s.PlotRight, rect.left() + rect.width() - 50);
        QCOMPARE(s.PlotWidth, s.PlotRight - s.PlotLeft);
        QCOMPARE(s.PlotHeight, s.PlotBottom - s.PlotTop);
        // The full temperature scale is 1620 degrees over the plot height, e.g. 410 / 1620 pixels
        // per degree on a 500 pixel picture.
        QCOMPARE(s.TempScale, s.PlotHeight / 1620.0);
        // 50 points one second apart, none skipped, give 49 steps across the plot width.
        QCOMPARE(s.XScale, s.PlotWidth / 49.0);
        // Press data without vacuum: temperature, pressure and distance columns.
        QCOMPARE(int(gauge.GraphLabels.Columns.size()), press ? 3 : 1);
    }

    void firstIndex_data()
    {
        // FirstIndex skips points after point 0 that still have time 0, but never point 0 and
        // never the last point; VisibleCount counts the steps from FirstIndex to the last point,
        // e.g. six points with FirstIndex 3 give 2, while one point gives 1 and none give -1.
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("visibleCount");
        QTest::newRow("no points") << QList<int>{} << 0 << -1;
        QTest::newRow("one point") << QList<int>{0} << 0 << 1;
        QTest::newRow("two zero points") << QList<int>{0, 0} << 0 << 1;
        QTest::newRow("three zero points") << QList<int>{0, 0, 0} << 1 << 1;
        QTest::newRow("no leading zeros") << QList<int>{0, 1, 2, 3, 4, 5} << 0 << 5;
        QTest::newRow("points 1 to 3 at time 0") << QList<int>{0, 0, 0, 0, 5, 6} << 3 << 2;
        QTest::newRow("point 0 is never examined") << QList<int>{7, 0, 8, 9} << 1 << 2;
        QTest::newRow("last point is never skipped") << QList<int>{0, 0, 0, 0, 0} << 3 << 1;
    }
    void firstIndex()
    {
        QFETCH(QList<int>, times);
        QFETCH(int, firstIndex);
        QFETCH(int, visibleCount);
        TKAV kav;
        for (int time : times)
            kav.BurnDataPoints.Add(point(time, 500));
        TGauge gauge;
        render(gauge, kav);
        QCOMPARE(gauge.GraphState.FirstIndex, firstIndex);
        QCOMPARE(gauge.GraphState.VisibleCount, visibleCount);
        // PointCount counts every point, skipped ones included.
        QCOMPARE(gauge.GraphState.PointCount, int(times.size()));
    }

    void axesAndGrid()
    {
        TGauge gauge;
        // With no points the axes, ticks and grid are still drawn.
        const QImage image = render(gauge, TKAV());
        const TGraphState &s = gauge.GraphState;
        // The width is cut into 20 steps and the height into 12: each even step is a silver grid
        // line with a long black tick, each odd step only a short silver tick.
        const double xStep = s.PlotWidth / 20.0;
        const double yStep = s.PlotHeight / 12.0;
        const int midY = s.PlotBottom - qRound(yStep) + 3; // between the x axis and the first grid line, off the tick
        const int midX = s.PlotLeft + qRound(xStep);   // a minor tick, not a grid line
        // The axes are two pixels wide and black.
        QCOMPARE(image.pixel(s.PlotLeft, midY), kBlack);
        QCOMPARE(image.pixel(s.PlotLeft - 1, midY), kBlack);
        // The axes reach past the plot corner: the y axis at least nine pixels below the x axis,
        // the x axis at least nine left of the y axis.
        QCOMPARE(image.pixel(s.PlotLeft, s.PlotBottom + 9), kBlack);
        QCOMPARE(image.pixel(midX + 3, s.PlotBottom), kBlack);
        QCOMPARE(image.pixel(s.PlotLeft - 9, s.PlotBottom), kBlack);
        for (int i = 1; i <= 10; ++i) {
            const int x = s.PlotLeft + int(std::nearbyint(2 * i * xStep));
            QCOMPARE(image.pixel(x, s.PlotBottom + 6), kBlack);   // long tick
            QCOMPARE(image.pixel(x, midY), kSilver);              // grid line
            QCOMPARE(image.pixel(x, s.PlotTop + 1), kSilver);
            const int xMinor = s.PlotLeft + int(std::nearbyint((2 * i - 1) * xStep));
            QCOMPARE(image.pixel(xMinor, s.PlotBottom + 4), kSilver); // short tick
            QCOMPARE(image.pixel(xMinor, s.PlotBottom + 7), kWhite);
        }
        QCOMPARE(s.PlotLeft + int(std::nearbyint(20 * xStep)), s.PlotRight); // the tenth line is the right edge
        for (int i = 1; i <= 6; ++i) {
            const int y = s.PlotBottom - int(std::nearbyint(2 * i * yStep));
            QCOMPARE(image.pixel(s.PlotLeft - 7, y), kBlack);
            QCOMPARE(image.pixel(midX, y), kSilver);
            const int yMinor = s.PlotBottom - int(std::nearbyint((2 * i - 1) * yStep));
            QCOMPARE(image.pixel(s.PlotLeft - 4, yMinor), kSilver);
            QCOMPARE(image.pixel(s.PlotLeft - 7, yMinor), kWhite);
        }
        // Twelve rounded steps upwards land exactly on PlotTop.
        QCOMPARE(s.PlotBottom - int(std::nearbyint(12 * yStep)), s.PlotTop);
        // Between the lines the plot is the plain background.
        QCOMPARE(image.pixel(midX + 5, midY), kWhite);
    }

    void background_data()
    {
        // The picture shows only when drawing it is asked for and a picture is set; otherwise the
        // graph area is plain white.
        QTest::addColumn<bool>("drawBackground");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QRgb>("top");
        QTest::addColumn<QRgb>("bottom");
        QTest::newRow("picture") << true << true << qRgb(253, 253, 253) << qRgb(226, 226, 226);
        QTest::newRow("picture not wanted") << false << true << kWhite << kWhite;
        QTest::newRow("no picture") << true << false << kWhite << kWhite;
    }
    void background()
    {
        QFETCH(bool, drawBackground);
        QFETCH(bool, picture);
        QFETCH(QRgb, top);
        QFETCH(QRgb, bottom);
        TGauge gauge;
        QImage image = NewGraphBitmap(400, 300);
        // Green reveals any pixel the renderer left unpainted.
        image.fill(Qt::green);
        gauge.GraphBackground = picture ? GraphBackgroundPicture() : QImage();
        gauge.RenderGraph(image, TGraphRect{0, 0, 400, 300}, TKAV(), drawBackground);
        // With the picture, the right-hand corners of the 400 by 300 graph take the values that
        // the picture's first and last pixels have, as checked below.
        QCOMPARE(image.pixel(399, 0), top);
        QCOMPARE(image.pixel(399, 299), bottom);
        const QImage source = GraphBackgroundPicture();
        // The picture itself is 800 by 600, larger than this graph.
        QCOMPARE(source.size(), QSize(800, 600));
        QCOMPARE(source.pixel(0, 0), qRgb(253, 253, 253));
        QCOMPARE(source.pixel(799, 599), qRgb(226, 226, 226));
    }

    void curvesAtTheirValues()
    {
        // Values chosen away from grid lines and from each other.
        const TKAV kav = flatRecord(100, 1000, 50, 1000, 300, true, true);
        TGauge gauge;
        const QImage image = render(gauge, kav);
        const TGraphState &s = gauge.GraphState;
        // The middle of the plot is the fifth vertical grid line; three pixels right of it no
        // silver lies under the curves.
        const int x = (s.PlotLeft + s.PlotRight) / 2 + 3;
        // Full scale maps to PlotTop and zero to the x axis; e.g. 1000 °C on a plot 410 high gives
        // 1000 * 410 / 1620 = 253.1, rounded 253, so row 25 + 410 - 253 = 182.
        auto y = [&](double value, double fullScale) {
            return s.PlotTop + s.PlotHeight - int(std::nearbyint(value * s.PlotHeight / fullScale));
        };
        // Full scales are 1620 for temperature, 120 for vacuum, 5400 for compression and 48 for
        // distance, where the distance value 300 lies at 30.
        QCOMPARE(image.pixel(x, y(1000, 1620)), kRed);
        QCOMPARE(image.pixel(x, y(50, 120)), kBlue);
        QCOMPARE(image.pixel(x, y(1000, 5400)), kOlive);
        QCOMPARE(image.pixel(x, y(30, 48)), kMaroon);
        // Curves are two pixels wide, no more.
        QCOMPARE(image.pixel(x, y(1000, 1620) - 1), kRed);
        // A curve covers the row of its value and the row above, nothing more.
        QVERIFY(image.pixel(x, y(1000, 1620) + 2) != kRed);
        QVERIFY(image.pixel(x, y(1000, 1620) - 3) != kRed);
    }

    void columnsKeepTheirSpan()
    {
        // TCurveSegments keeps each real turn of the path, even inside one column: the strokes to
        // 5, to 20 and back to 12 in column 0 stay separate, and only the repeated point (1, 12)
        // adds no line.
        TCurveSegments line;
        line.MoveTo({0, 10});
        for (QPoint p : {QPoint(0, 5), QPoint(0, 20), QPoint(0, 12), QPoint(1, 12), QPoint(1, 12), QPoint(2, 3)})
            line.LineTo(p);
        const std::vector<QLine> expected{{0, 10, 0, 5}, {0, 5, 0, 20}, {0, 20, 0, 12}, {0, 12, 1, 12}, {1, 12, 2, 3}};
        QCOMPARE(line.Lines(), expected);
    }

    void denseCurveLooksTheSameAsEveryLine()
    {
        // Thousands of noisy points in a few hundred columns: the collapsed
        // segments give exactly the pixels of every single line.
        std::vector<QPoint> points;
        // A fixed seed and a linear congruential step give the same noise on every run.
        uint32_t noise = 12345;
        for (int i = 0; i < 20000; ++i) {
            noise = noise * 1103515245u + 12345u;
            // Fifty points share each column, so about 400 columns carry 20000 points wandering up
            // and down within each.
            points.emplace_back(10 + i / 50, 100 + int(40 * std::sin(i / 900.0)) + int((noise >> 16) % 7));
        }
        QImage every = NewGraphBitmap(500, 200);
        // A copy of the still empty bitmap, so both drawings start from identical pixels.
        QImage collapsed = every;
        {
            std::vector<QLine> lines;
            // The reference leaves out repeated points, as TCurveSegments does.
            for (size_t i = 1; i < points.size(); ++i)
                if (points[i] != points[i - 1])
                    lines.emplace_back(points[i - 1], points[i]);
            QPainter p(&every);
            p.setPen(QPen(Qt::red, 2));
            p.drawLines(lines.data(), int(lines.size()));
        }
        {
            TCurveSegments line;
            line.MoveTo(points[0]);
            for (size_t i = 1; i < points.size(); ++i)
                line.LineTo(points[i]);
            // Far fewer lines than the 19999 steps, yet the comparison below demands identical
            // pixels.
            QVERIFY(line.Lines().size() < 2000);
            QPainter p(&collapsed);
            p.setPen(QPen(Qt::red, 2));
            p.drawLines(line.Lines().data(), int(line.Lines().size()));
        }
        QCOMPARE(collapsed, every);
    }

    void curvesOnlyForPresentData()
    {
        // Both flags are false: only temperature is drawn, although vacuum, compression and
        // distance carry values.
        const TKAV kav = flatRecord(100, 1000, 50, 1000, 300, false, false);
        TGauge gauge;
        const QImage image = render(gauge, kav);
        const QRect plot = plotInterior(gauge.GraphState);
        QVERIFY(countPixels(image, plot, kRed) > 0);
        QCOMPARE(countPixels(image, plot, kBlue), 0);
        QCOMPARE(countPixels(image, plot, kOlive), 0);
        QCOMPARE(countPixels(image, plot, kMaroon), 0);
    }

    void clampingToThePlot_data()
    {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<bool>("atTop");
        // Values above full scale go to the top edge and values below zero to the x axis;
        // 2000000000 checks a value close to the largest int.
        QTest::newRow("above 1620 °C") << 1800 << true;
        QTest::newRow("far above") << 2000000000 << true;
        QTest::newRow("below 0 °C") << -300 << false;
    }
    void clampingToThePlot()
    {
        QFETCH(int, temperature);
        QFETCH(bool, atTop);
        TGauge gauge;
        const QImage image = render(gauge, flatRecord(50, temperature, 0, 0, 0, false, false));
        const TGraphState &s = gauge.GraphState;
        QVERIFY(gauge.GraphValid);
        const int x = (s.PlotLeft + s.PlotRight) / 2 + 3;
        QCOMPARE(image.pixel(x, atTop ? s.PlotTop : s.PlotBottom), kRed);
        // Nothing of the curve above the plot (the line is two pixels wide).
        QCOMPARE(countPixels(image, QRect(s.PlotLeft, 0, 1200 - s.PlotLeft, s.PlotTop - 1), kRed), 0);
    }

    void curveNeedsElevenPoints_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<bool>("drawn");
        // The curve needs at least eleven points counted from FirstIndex: with three leading zeros
        // FirstIndex is 2, so thirteen points leave eleven and twelve leave ten.
        QTest::newRow("10 points") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << false;
        QTest::newRow("11 points") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << true;
        QTest::newRow("11 after leading zeros") << QList<int>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << true;
        QTest::newRow("10 after leading zeros") << QList<int>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << false;
    }
    void curveNeedsElevenPoints()
    {
        QFETCH(QList<int>, times);
        QFETCH(bool, drawn);
        TKAV kav;
        for (int time : times)
            kav.BurnDataPoints.Add(point(time, 700));
        TGauge gauge;
        const QImage image = render(gauge, kav);
        QCOMPARE(countPixels(image, plotInterior(gauge.GraphState), kRed) > 0, drawn);
        // Without a curve the read-out finds nothing either.
        const TGraphState &s = gauge.GraphState;
        const TGraphPointValues values = gauge.LookupGraphPoint(s.PlotLeft + 5, s.PlotTop + 5, kav.BurnDataPoints);
        // A default TGraphPointValues means nothing was found.
        QCOMPARE(values == TGraphPointValues{}, !drawn);
    }

    void curveStartsAtFirstIndex()
    {
        // Points 1 to 3 at time 0: the curve starts at point 3 on the y axis.
        TKAV kav;
        // Points 0 to 2 lie at 1500 °C, far above the rest, so any of them drawn would show near
        // the y axis.
        kav.BurnDataPoints.Add(point(0, 1500));
        kav.BurnDataPoints.Add(point(0, 1500));
        kav.BurnDataPoints.Add(point(0, 1500));
        kav.BurnDataPoints.Add(point(0, 600));
        for (int i = 1; i <= 20; ++i)
            kav.BurnDataPoints.Add(point(i * 5, 600));
        TGauge gauge;
        const QImage image = render(gauge, kav);
        const TGraphState &s = gauge.GraphState;
        QCOMPARE(s.FirstIndex, 3);
        // Row of 600 °C: on a plot 410 high, 600 * 410 / 1620 = 151.9, so 152 pixels above the x
        // axis.
        const int y600 = s.PlotTop + s.PlotHeight - int(std::nearbyint(600 * s.TempScale));
        QCOMPARE(image.pixel(s.PlotLeft + 4, y600), kRed);
        // No red in the first 20 columns above the 600 °C line: none of the 1500 °C points reaches
        // the curve.
        QCOMPARE(countPixels(image, QRect(s.PlotLeft + 2, s.PlotTop, 20, y600 - s.PlotTop - 3), kRed), 0);
        QCOMPARE(gauge.GraphLabels.TimeLabels[0].Text, QStringLiteral("0:00"));
        // Twenty steps of 5 s after point 3 end at 100 s, written 1:40, and only the last label
        // carries the unit.
        QCOMPARE(gauge.GraphLabels.TimeLabels[10].Text, QStringLiteral("1:40 [min]"));
    }

    void valueScaleLabels_data()
    {
        QTest::addColumn<int>("unitsTemperature");
        QTest::addColumn<int>("unitsLength");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("yZoom");
        QTest::addColumn<double>("yScroll");
        QTest::addColumn<QStringList>("temperature");
        QTest::addColumn<QStringList>("vacuum");
        QTest::addColumn<QStringList>("pressure");
        QTest::addColumn<QStringList>("distance");
        QTest::addColumn<QStringList>("units");
        // Vacuum labels stop at 100 %, so the top line of the 120 % scale gets none; numbers are
        // right-aligned to four characters.
        const QStringList vacuum{"   0", "  20", "  40", "  60", "  80", " 100", ""};
        const QStringList millimetres{"   0", "   8", "  16", "  24", "  32", "  40", "  48"};
        QTest::newRow("°C, mm, zoom 1")
            << 0 << 0 << "C" << 1.0 << 0.0 << QStringList{"   0", " 270", " 540", " 810", "1080", "1350", "1620"} << vacuum
            << QStringList{"0.0", "0.9", "1.8", "2.7", "3.6", "4.5", "5.4"} << millimetres
            << QStringList{"[°C]", "[%]", "[Bar]", "[mm]"};
        // °F runs from 32 to 32 + 1620 * 9 / 5 = 2948; inches are the millimetre values over 25.4,
        // e.g. 48 / 25.4 = 1.89, shown 1,9.
        QTest::newRow("°F, inch, decimal comma")
            << 1 << 1 << "de_DE" << 1.0 << 0.0 << QStringList{"  32", " 518", "1004", "1490", "1976", "2462", "2948"} << vacuum
            << QStringList{"0,0", "0,9", "1,8", "2,7", "3,6", "4,5", "5,4"}
            << QStringList{"0,0", "0,3", "0,6", "0,9", "1,3", "1,6", "1,9"} << QStringList{"[°F]", "[%]", "[Bar]", "[in]"};
        // Zoom 3 shows a third of each scale and scroll 2 moves up by two such thirds: temperature
        // 1080 to 1620 in steps of 90, vacuum labels above 100 left empty.
        QTest::newRow("zoom 3, upper third")
            << 0 << 0 << "C" << 3.0 << 2.0 << QStringList{"1080", "1170", "1260", "1350", "1440", "1530", "1620"}
            << QStringList{"  80", "  87", "  93", " 100", "", "", ""}
            << QStringList{"3.6", "3.9", "4.2", "4.5", "4.8", "5.1", "5.4"}
            << QStringList{"  32", "  35", "  37", "  40", "  43", "  45", "  48"} << QStringList{"[°C]", "[%]", "[Bar]", "[mm]"};
    }
    void valueScaleLabels()
    {
        QFETCH(int, unitsTemperature);
        QFETCH(int, unitsLength);
        QFETCH(QString, locale);
        QFETCH(double, yZoom);
        QFETCH(double, yScroll);
        QFETCH(QStringList, temperature);
        QFETCH(QStringList, vacuum);
        QFETCH(QStringList, pressure);
        QFETCH(QStringList, distance);
        QFETCH(QStringList, units);
        QLocale::setDefault(QLocale(locale));
        TGauge gauge;
        // TUnits takes the temperature unit first, then the length unit; 1 selects °F and inches,
        // as the row names show.
        gauge.GraphState.Units = TUnits{unitsTemperature, unitsLength};
        // Arguments are x zoom, y zoom, x scroll and y scroll, as setGraphViewGuards reads them
        // back.
        gauge.SetGraphView(1, yZoom, 0, yScroll);
        render(gauge, flatRecord(50, 500, 50, 500, 50, true, true));
        const TGraphLabels &labels = gauge.GraphLabels;
        QCOMPARE(int(labels.Columns.size()), 4);
        QCOMPARE(texts(labels.Column(TGraphQuantity::Temperature)->Labels), temperature);
        QCOMPARE(texts(labels.Column(TGraphQuantity::Vacuum)->Labels), vacuum);
        QCOMPARE(texts(labels.Column(TGraphQuantity::Pressure)->Labels), pressure);
        QCOMPARE(texts(labels.Column(TGraphQuantity::Distance)->Labels), distance);
        QStringList unitTexts;
        for (const TGraphScaleColumn &column : labels.Columns)
            unitTexts << column.Unit.Text;
        // Unit texts follow the column order: temperature, vacuum, pressure, distance.
        QCOMPARE(unitTexts, units);
    }

    void valueScaleColumnsStack()
    {
        TGauge gauge;
        render(gauge, flatRecord(50, 500, 50, 500, 50, true, true));
        const TGraphState &s = gauge.GraphState;
        const std::vector<TGraphScaleColumn> &columns = gauge.GraphLabels.Columns;
        // The temperature column ends twelve pixels left of the y axis; each next column ends
        // three pixels left of the leftmost of the previous column's unit text and non-empty
        // labels.
        QCOMPARE(columns[0].RightEdge, s.PlotLeft - 12);
        QFont font;
        font.setPointSize(8);
        // h is the line height of the 8 point face on this bitmap; labels are centred and the
        // read-out row placed by it.
        const int h = QFontMetrics(font, &gauge.GraphBitmap).height();
        for (size_t c = 0; c < columns.size(); ++c) {
            int left = columns[c].Unit.TopLeft.x();
            QCOMPARE(columns[c].Unit.TopLeft.y(), s.ReadoutRow);
            for (int i = 0; i <= 6; ++i) {
                const TGraphText &label = columns[c].Labels[size_t(i)];
                // Centred on the grid line.
                QCOMPARE(label.TopLeft.y(), s.PlotBottom - int(std::nearbyint(i * s.PlotHeight / 6.0)) - h / 2);
                // Empty labels, such as vacuum's top one, do not widen a column.
                if (!label.Text.isEmpty())
                    left = std::min(left, label.TopLeft.x());
            }
            if (c + 1 < columns.size())
                QCOMPARE(columns[c + 1].RightEdge, left - 3); // three pixels left of the widest label
        }
        // Two lines above the top grid line, but never above the picture.
        QCOMPARE(s.ReadoutRow, std::max(s.GraphRect.Top, s.PlotBottom - int(std::nearbyint(s.PlotHeight)) - 2 * h));
        QVERIFY(s.ReadoutRow >= s.GraphRect.Top);
        // The labels are drawn in their quantity's colour.
        QCOMPARE(columns[0].Labels[6].Colour, QColor(255, 0, 0));
        QCOMPARE(columns[3].Labels[6].Colour, QColor(128, 0, 0));
        // All four columns stay inside the graph, whatever the face's width.
        for (const TGraphScaleColumn &column : columns) {
            QVERIFY(column.Unit.TopLeft.x() >= s.GraphRect.Left);
            for (const TGraphText &label : column.Labels)
                QVERIFY(label.TopLeft.x() >= s.GraphRect.Left);
        }
    }

    void timeLabelsNeverOverlap_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("allLabels");
        QTest::newRow("wide: all eleven") << 1200 << true;
        QTest::newRow("narrow: fewer") << 300 << false;
    }
    void timeLabelsNeverOverlap()
    {
        QFETCH(int, width);
        QFETCH(bool, allLabels);
        TGauge gauge;
        // Six hours, so that every label has six characters.
        TKAV kav = flatRecord(0, 500, 0, 0, 0, false, false);
        for (int i = 0; i < 400; ++i)
            kav.BurnDataPoints.Add(point(i * 60, 500));
        render(gauge, kav, width, 250);
        // Widths are measured with the graph face on the same bitmap the renderer drew on.
        const QFontMetrics fm(GraphFont(), &gauge.GraphBitmap);
        int drawn = 0;
        int previousRight = INT_MIN;
        for (const TGraphText &label : gauge.GraphLabels.TimeLabels) {
            if (!label.Drawn)
                continue;
            ++drawn;
            // Each drawn label must start right of where the previous drawn one ends.
            QVERIFY2(label.TopLeft.x() > previousRight, qPrintable(label.Text));
            previousRight = label.TopLeft.x() + fm.horizontalAdvance(label.Text);
        }
        // At 300 pixels some labels are left out, yet at least two remain, and the first is always
        // drawn.
        QVERIFY(allLabels ? drawn == 11 : drawn >= 2 && drawn < 11);
        QVERIFY(gauge.GraphLabels.TimeLabels[0].Drawn);
    }

    void timeAxisLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("xZoom");
        QTest::addColumn<double>("xScroll");
        QTest::addColumn<QStringList>("labels");
        // Without points the axis spans ten minutes.
        QTest::newRow("no points")
            << 0 << 1 << 1.0 << 0.0
            << QStringList{"0:00", "1:00", "2:00", "3:00", "4:00", "5:00", "6:00", "7:00", "8:00", "9:00", "10:00 [min]"};
        // Ten points are too few for a curve, so the ten-minute default applies, halved by x zoom
        // 2.
        QTest::newRow("too few points at x zoom 2")
            << 10 << 1 << 2.0 << 0.0
            << QStringList{"0:00", "0:30", "1:00", "1:30", "2:00", "2:30", "3:00", "3:30", "4:00", "4:30", "5:00 [min]"};
        // The last point at 100 * 75 = 7500 s sets the span, 125 minutes, and a tenth of it,
        // 12:30, lies between labels.
        QTest::newRow("point time stamps")
            << 101 << 75 << 1.0 << 0.0
            << QStringList{"0:00", "12:30", "25:00", "37:30", "50:00", "62:30", "75:00", "87:30", "100:00", "112:30", "125:00 [min]"};
        // 6000 s in all; zoom 2 shows 50 minutes, and scroll 1 starts them at the middle.
        QTest::newRow("second half at x zoom 2")
            << 101 << 60 << 2.0 << 1.0
            << QStringList{"50:00", "55:00", "60:00", "65:00", "70:00", "75:00", "80:00", "85:00", "90:00", "95:00", "100:00 [min]"};
        // The span is 480000 s, 800 minutes per label; label nine, counting from zero, lies at
        // 432000 s, where times are no longer written.
        QTest::newRow("from 120 hours on")
            << 101 << 4800 << 1.0 << 0.0
            << QStringList{"0:00", "800:00", "1600:00", "2400:00", "3200:00", "4000:00", "4800:00", "5600:00", "6400:00", "?", "? [min]"};
    }
    void timeAxisLabels()
    {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(double, xZoom);
        QFETCH(double, xScroll);
        QFETCH(QStringList, labels);
        TKAV kav;
        for (int i = 0; i < count; ++i)
            kav.BurnDataPoints.Add(point(i * step, 500));
        TGauge gauge;
        gauge.SetGraphView(xZoom, 1, xScroll, 0);
        render(gauge, kav);
        QCOMPARE(timeTexts(gauge), labels);
        // Every time label's top sits ten pixels below the x axis.
        for (const TGraphText &label : gauge.GraphLabels.TimeLabels)
            QCOMPARE(label.TopLeft.y(), gauge.GraphState.PlotBottom + 10);
    }

    void timeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Minutes and seconds, minutes not wrapped into hours; 432000 s and more, or any negative
        // time, give "?".
        QTest::newRow("zero") << 0 << "0:00";
        QTest::newRow("425 s") << 425 << "7:05";
        QTest::newRow("7500 s") << 7500 << "125:00";
        QTest::newRow("last") << 431999 << "7199:59";
        QTest::newRow("120 hours") << 432000 << "?";
        QTest::newRow("negative") << -1 << "?";
    }
    void timeText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(GraphTimeText(seconds), text);
    }

    void setGraphViewGuards()
    {
        TGauge gauge;
        // Rendered first, so the guards work on a real layout of 101 points.
        render(gauge, flatRecord(101, 500, 0, 0, 0, false, false));
        gauge.SetGraphView(4, 2, 1.5, 0.5);
        const TGraphState &s = gauge.GraphState;
        QCOMPARE(s.XZoom, 4.0);
        QCOMPARE(s.YZoom, 2.0);
        QCOMPARE(s.XOffset, 38); // round(100 / 4 x 1.5) = round(37.5), halves to even
        // Y scroll in pixels is the plot height times the scroll.
        QCOMPARE(s.YScrollPx, int(std::nearbyint(s.PlotHeight * 0.5)));
        // Every value in this call is out of range, a zoom below 1 or a negative scroll, and none
        // of them is taken.
        gauge.SetGraphView(0.5, 0.99, -0.1, -2);
        QCOMPARE(s.XZoom, 4.0);
        QCOMPARE(s.YZoom, 2.0);
        QCOMPARE(s.XScroll, 1.5);
        QCOMPARE(s.YScroll, 0.5);
        // NaN is refused the same way.
        gauge.SetGraphView(qQNaN(), qQNaN(), qQNaN(), qQNaN());
        QCOMPARE(s.XZoom, 4.0);
        QCOMPARE(s.XScroll, 1.5);
        // Scrolling back to 0 gives offsets of 0.
        gauge.SetGraphView(4, 2, 0, 0);
        QCOMPARE(s.XOffset, 0);
        QCOMPARE(s.YScrollPx, 0);
    }

    void failedDrawing()
    {
        TGauge gauge;
        const TKAV kav = flatRecord(100, 500, 0, 0, 0, false, false);
        render(gauge, kav);
        QVERIFY(gauge.GraphValid);
        // A plot of height 0 makes the scale labels 0 / 0.
        render(gauge, kav, 600, 90);
        QVERIFY(!gauge.GraphValid);
        // After a failed layout no point is found and none is current.
        QCOMPARE(gauge.LookupGraphPoint(100, 30, kav.BurnDataPoints), TGraphPointValues{});
        QCOMPARE(gauge.CurrentPointIndex, -1);
        // An endless zoom cannot be laid out either.
        render(gauge, kav);
        QVERIFY(gauge.GraphValid);
        // An infinite zoom keeps the layout invalid until a finite zoom is set again.
        gauge.SetGraphView(qInf(), 1, 0, 0);
        render(gauge, kav);
        QVERIFY(!gauge.GraphValid);
        gauge.SetGraphView(1, 1, 0, 0);
        render(gauge, kav);
        QVERIFY(gauge.GraphValid);
        // No surface: nothing drawn, nothing valid.
        QImage none;
        // A null image is no surface to draw on.
        gauge.RenderGraph(none, TGraphRect{0, 0, 100, 100}, kav, false);
        QVERIFY(!gauge.GraphValid);
    }

    void otherSurfaces()
    {
        // Printing and export paint through the same renderer.
        const TKAV kav = rampRecord(300);
        TGauge gauge;
        // Another format than NewGraphBitmap's, drawn through the caller's QPainter.
        QImage argb(1000, 400, QImage::Format_ARGB32_Premultiplied);
        argb.fill(Qt::green);
        {
            QPainter painter(&argb);
            painter.setPen(Qt::blue);
            // The rectangle starts at x 100, so the columns left of it stay green.
            gauge.RenderGraph(painter, TGraphRect{100, 0, 900, 400}, kav, false);
            QCOMPARE(painter.pen().color(), QColor(Qt::blue)); // the caller's painter state is kept
        }
        QVERIFY(gauge.GraphValid);
        QCOMPARE(argb.pixel(20, 200), qRgb(0, 255, 0)); // outside the rectangle
        // GraphState holds picture coordinates: the y axis is black at PlotLeft itself, offset
        // included.
        QCOMPARE(argb.pixel(gauge.GraphState.PlotLeft, 200), qRgb(0, 0, 0));

        QTemporaryDir dir;
        // A PDF page has its own resolution, and the layout must still come out valid there.
        QPdfWriter pdf(dir.filePath(QStringLiteral("graph.pdf")));
        QPainter painter(&pdf);
        gauge.RenderGraph(painter, TGraphRect{0, 0, 1200, 500}, kav, false);
        QVERIFY(gauge.GraphValid);
    }

    void lookup_data()
    {
        QTest::addColumn<int>("dx"); // from PlotLeft; -1 means PlotRight
        QTest::addColumn<int>("dy"); // from PlotTop; -1 means PlotBottom
        QTest::addColumn<int>("index");
        // The y axis and the x axis themselves find nothing, while the right and top edges still
        // belong to the plot.
        QTest::newRow("on the y axis") << 0 << 100 << -1;
        QTest::newRow("one pixel right") << 1 << 100 << 2; // FirstIndex 2, points 10 pixels apart
        QTest::newRow("on the right edge") << -1 << 100 << 101;
        // 50 pixels at about 10.1 pixels a step are 4.95 steps, rounded to 5, so point 2 + 5 = 7.
        QTest::newRow("on the top edge") << 50 << 0 << 7;
        QTest::newRow("on the x axis") << 50 << -1 << -1;
        QTest::newRow("left of the plot") << -5 << 100 << -1;
        QTest::newRow("above the plot") << 50 << -3 << -1;
    }
    void lookup()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, index);
        TKAV kav;
        for (int i = 0; i < 102; ++i)
            kav.BurnDataPoints.Add(point(i < 3 ? 0 : i, 300 + i, i, 10 * i, 2 * i));
        TGauge gauge;
        render(gauge, kav, 1115, 500); // a plot 1000 pixels wide for 99 steps
        const TGraphState &s = gauge.GraphState;
        QCOMPARE(s.FirstIndex, 2);
        const int x = dx == -1 ? s.PlotRight : s.PlotLeft + dx;
        const int y = dy == -1 ? s.PlotBottom : s.PlotTop + dy;
        const TGraphPointValues values = gauge.LookupGraphPoint(x, y, kav.BurnDataPoints);
        // CurrentPointIndex is -1 whenever nothing is found.
        QCOMPARE(gauge.CurrentPointIndex, index);
        if (index < 0) {
            QCOMPARE(values, TGraphPointValues{});
        } else {
            const TBurnDataPoint p = kav.BurnDataPoints.GetItem(index);
            QCOMPARE(values, (TGraphPointValues{p.iBDP_TimeStamp, p.iBDP_Temperature, p.iBDP_Vacuum, p.iBDP_Compression,
                                                p.iBDP_PressDistance}));
        }
    }

    void lookupPastTheLastPoint()
    {
        // Zoomed and scrolled to the end, rounding points past the last point.
        const TKAV kav = flatRecord(12, 500, 0, 0, 0, false, false);
        TGauge gauge;
        // 12 points, x zoom 2 and scroll 1.2 push the rounded index at the right edge past point
        // 11.
        gauge.SetGraphView(2, 1, 1.2, 0);
        render(gauge, kav);
        const TGraphState &s = gauge.GraphState;
        QVERIFY(s.FirstIndex + s.XOffset + GraphRound((s.PlotRight - s.PlotLeft) / s.XScale) > 11);
        gauge.LookupGraphPoint(s.PlotRight, s.PlotTop + 10, kav.BurnDataPoints);
        // The index found is held at the last point.
        QCOMPARE(gauge.CurrentPointIndex, 11);
    }

    void readoutTexts_data()
    {
        QTest::addColumn<bool>("vacuum");
        QTest::addColumn<bool>("press");
        QTest::addColumn<int>("unitsTemperature");
        QTest::addColumn<int>("unitsLength");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<TGraphPointValues>("values");
        QTest::addColumn<QStringList>("segments");
        // The vacuum label has no leading blank, the others start with one, and every value but
        // the time ends with a comma; compression 3500 reads 3.5 Bar, distance 42 reads 4.2 mm,
        // 760 s reads 12:40.
        QTest::newRow("all quantities")
            << true << true << 0 << 0 << "C" << TGraphPointValues{760, 760, 98, 3500, 42}
            << QStringList{"Vakuum: ", "98 %,", " Temperatur: ", "760 °C,", " Pressdruck: ", "3.5 Bar,", " Pressweg: ", "4.2 mm,", " Zeit: ", "12:40 min"};
        QTest::newRow("temperature only")
            << false << false << 0 << 0 << "C" << TGraphPointValues{425, 900, 98, 3500, 42}
            << QStringList{" Temperatur: ", "900 °C,", " Zeit: ", "7:05 min"};
        QTest::newRow("vacuum, no press")
            << true << false << 0 << 0 << "C" << TGraphPointValues{60, 20, 0, 0, 0}
            << QStringList{"Vakuum: ", "0 %,", " Temperatur: ", "20 °C,", " Zeit: ", "1:00 min"};
        // A temperature below zero shows as "---".
        QTest::newRow("negative temperature")
            << false << true << 0 << 0 << "C" << TGraphPointValues{60, -5, 0, 0, 125}
            << QStringList{" Temperatur: ", "--- °C,", " Pressdruck: ", "0.0 Bar,", " Pressweg: ", "12.5 mm,", " Zeit: ", "1:00 min"};
        // 37 °C is 98.6 °F, shown 99; 12.5 mm is 0.49 in, shown 0,5; 432000 s shows as "?".
        QTest::newRow("°F, inch, decimal comma")
            << false << true << 1 << 1 << "de_DE" << TGraphPointValues{432000, 37, 0, 3500, 125}
            << QStringList{" Temperatur: ", "99 °F,", " Pressdruck: ", "3,5 Bar,", " Pressweg: ", "0,5 in,", " Zeit: ", "? min"};
        // Nothing found leaves no segments at all.
        QTest::newRow("nothing found") << true << true << 0 << 0 << "C" << TGraphPointValues{} << QStringList{};
    }
    void readoutTexts()
    {
        QFETCH(bool, vacuum);
        QFETCH(bool, press);
        QFETCH(int, unitsTemperature);
        QFETCH(int, unitsLength);
        QFETCH(QString, locale);
        QFETCH(TGraphPointValues, values);
        QFETCH(QStringList, segments);
        QLocale::setDefault(QLocale(locale));
        const TKAV kav = flatRecord(50, 500, 50, 500, 50, vacuum, press);
        TGauge gauge;
        gauge.GraphState.Units = TUnits{unitsTemperature, unitsLength};
        render(gauge, kav);
        // The line is drawn for the values given; they need not come from a lookup.
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        QCOMPARE(segmentTexts(gauge), segments);
        // One line, segment after segment, in the quantities' colours.
        const TGraphState &s = gauge.GraphState;
        // Segments start twelve pixels right of the y axis on ReadoutRow, each where the previous
        // one ends in the bold read-out face.
        int x = s.PlotLeft + 12;
        for (const TGraphText &segment : gauge.ReadoutSegments) {
            QCOMPARE(segment.TopLeft, QPoint(x, s.ReadoutRow));
            x += QFontMetrics(readoutFont(), &gauge.GraphBitmap).horizontalAdvance(segment.Text);
        }
        // The pressure value is segment 5 after the vacuum pair, or 3 without it, and takes the
        // pressure curve's olive.
        if (press && !segments.isEmpty())
            QCOMPARE(gauge.ReadoutSegments[size_t(vacuum ? 5 : 3)].Colour, QColor(128, 128, 0));
    }

    void crossesComeAndGo()
    {
        const TKAV kav = rampRecord(300);
        TGauge gauge;
        // Drawn with the background picture, so erasing must give its pixels back too.
        const QImage before = render(gauge, kav, 1200, 500, true);
        const TGraphState &s = gauge.GraphState;
        // Point A, then point B, then out of the plot.
        const int xA = s.PlotLeft + 300;
        TGraphPointValues values = gauge.LookupGraphPoint(xA, s.PlotTop + 100, kav.BurnDataPoints);
        const int indexA = gauge.CurrentPointIndex;
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        // LastMarkerIndex names the point whose crosses are on the bitmap.
        QCOMPARE(gauge.LastMarkerIndex, indexA);
        // A black cross on each curve at point A.
        const TBurnDataPoint a = kav.BurnDataPoints.GetItem(indexA);
        // Point to column: the steps past FirstIndex, less the x offset, times XScale.
        const int crossX = s.PlotLeft + int(std::nearbyint((indexA - s.FirstIndex - s.XOffset) * s.XScale));
        const int crossY = s.PlotTop + s.PlotHeight - int(std::nearbyint(a.iBDP_Temperature * s.TempScale));
        // Arms reach at least six pixels from the centre: right and up from the temperature point,
        // left from the vacuum point.
        QCOMPARE(gauge.GraphBitmap.pixel(crossX + 6, crossY), kBlack);
        QCOMPARE(gauge.GraphBitmap.pixel(crossX, crossY - 6), kBlack);
        const int vacuumY = s.PlotTop + s.PlotHeight - int(std::nearbyint(a.iBDP_Vacuum * s.VacuumScale));
        QCOMPARE(gauge.GraphBitmap.pixel(crossX - 6, vacuumY), kBlack);

        // Moving to point B takes A's crosses away.
        values = gauge.LookupGraphPoint(xA + 200, s.PlotTop + 100, kav.BurnDataPoints);
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        QVERIFY(gauge.LastMarkerIndex > indexA);
        QVERIFY(gauge.GraphBitmap.pixel(crossX + 6, crossY) != kBlack);

        // Left of the plot nothing is found: all crosses go, and the read-out line is emptied.
        values = gauge.LookupGraphPoint(s.PlotLeft - 20, s.PlotTop + 100, kav.BurnDataPoints);
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        QCOMPARE(gauge.LastMarkerIndex, -1);
        QVERIFY(gauge.ReadoutSegments.empty());
        // Everything is as before except the blanked read-out line.
        const QImage &after = gauge.GraphBitmap;
        QRect blank;
        // QRect |= grows blank to the bounding box of every changed pixel.
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    blank |= QRect(x, y, 1, 1);
        QVERIFY(!blank.isEmpty());
        QCOMPARE(blank.left(), s.PlotLeft + 12);
        // The blanked area begins two pixels above the read-out row, never above row 0.
        QCOMPARE(blank.top(), std::max(0, s.ReadoutRow - 2));
        QVERIFY(blank.bottom() < s.PlotTop); // nothing of the plot
        // The whole changed box is white: the line is blanked rather than given back to the
        // picture.
        QCOMPARE(countPixels(after, blank, kWhite), blank.width() * blank.height());
    }

    void erasingOverlappingCrossesRestoresExactly_data()
    {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("vacuum");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("distance");
        // Each row puts all four curves on one edge or within a few pixels, so the crosses
        // overlap.
        QTest::newRow("all at the bottom edge") << 0 << 0 << 0 << 0;
        QTest::newRow("all at the top edge") << 3000 << 200 << 9000 << 900;
        QTest::newRow("a few pixels apart") << 100 << 8 << 330 << 30;
    }
    void erasingOverlappingCrossesRestoresExactly()
    {
        QFETCH(int, temperature);
        QFETCH(int, vacuum);
        QFETCH(int, compression);
        QFETCH(int, distance);
        TKAV kav = flatRecord(200, temperature, vacuum, compression, distance, true, true);
        TGauge gauge;
        const QImage before = render(gauge, kav, 1200, 500, true);
        const TGraphState &s = gauge.GraphState;
        // Everything below the read-out line, squares above the top edge included.
        const QRect below(0, s.PlotTop - 10, 1200, 500 - (s.PlotTop - 10));
        // Three points, the leftmost and rightmost columns included, each drawn over the previous
        // one's crosses.
        for (int x : {s.PlotLeft + 1, s.PlotLeft + 400, s.PlotRight}) {
            const TGraphPointValues values = gauge.LookupGraphPoint(x, s.PlotTop + 50, kav.BurnDataPoints);
            gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
            QVERIFY(gauge.GraphBitmap.copy(below) != before.copy(below));
        }
        // (0, 0) lies outside the plot, so this lookup finds nothing and only erases.
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, gauge.LookupGraphPoint(0, 0, kav.BurnDataPoints));
        // Below the read-out line the bitmap is back to the render pixel for pixel, although the
        // crosses overlapped.
        QCOMPARE(gauge.GraphBitmap.copy(below), before.copy(below));
    }

    void redrawForgetsTheCrosses()
    {
        const TKAV kav = rampRecord(300);
        TGauge gauge;
        render(gauge, kav);
        const TGraphState &s = gauge.GraphState;
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, gauge.LookupGraphPoint(s.PlotLeft + 300, s.PlotTop + 9, kav.BurnDataPoints));
        QVERIFY(gauge.LastMarkerIndex >= 0);
        // Zoomed in: the squares saved under the old view must not come back.
        gauge.SetGraphView(3, 1, 1, 0);
        gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, 1200, 500}, kav, false);
        // A new render forgets the crosses, so LastMarkerIndex is -1 again.
        QCOMPARE(gauge.LastMarkerIndex, -1);
        const QImage redrawn = gauge.GraphBitmap;
        // Erasing now must not paint the squares saved before the zoom over the new picture: from
        // PlotTop down the bitmap stays as redrawn.
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, gauge.LookupGraphPoint(s.PlotLeft - 5, 0, kav.BurnDataPoints));
        QCOMPARE(gauge.GraphBitmap.copy(0, s.PlotTop, 1200, 500 - s.PlotTop), redrawn.copy(0, s.PlotTop, 1200, 500 - s.PlotTop));
    }

    void onlyDrawnCurvesGetCrosses()
    {
        // Neither optional curve is drawn, though the record carries their values.
        TKAV kav = flatRecord(200, 810, 30, 2700, 240, false, false);
        TGauge gauge;
        const QImage before = render(gauge, kav);
        const TGraphState &s = gauge.GraphState;
        const int x = s.PlotLeft + 401;
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, gauge.LookupGraphPoint(x, s.PlotTop + 50, kav.BurnDataPoints));
        const int crossX = s.PlotLeft + int(std::nearbyint((gauge.CurrentPointIndex - s.FirstIndex - s.XOffset) * s.XScale));
        // 810 °C is half of the 1620 scale, so the temperature cross sits at half height.
        const int y810 = s.PlotTop + s.PlotHeight / 2;
        QCOMPARE(gauge.GraphBitmap.pixel(crossX, y810 - 6), kBlack);
        // Vacuum 30 % would be at a quarter of the height: no cross there.
        const int yVacuum = s.PlotTop + s.PlotHeight - int(std::nearbyint(30 * s.VacuumScale));
        // Where a vacuum cross arm would lie, the pixel is unchanged.
        QCOMPARE(gauge.GraphBitmap.pixel(crossX, yVacuum - 6), before.pixel(crossX, yVacuum - 6));
    }
};

// QTEST_MAIN makes a GUI application, which the font metrics, painting with text and QPdfWriter
// used here need.
QTEST_MAIN(TestGauge)
#include "test_gauge.moc"
