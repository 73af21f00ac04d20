// The graph controls of the main window: the graph bitmap's place in the
// graph image, zoom track bars and scroll bars in both slider directions,
// the read-out under the mouse pointer with its freeze while a button is
// held, and the swallowed mouse wheel.
#include "GuiTestSupport.h"

#include "Image.h"
#include "Main.h"
#include "gauge/Gauge.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace {

// Creates the windows, shows the main window and waits until it is exposed, so geometry and
// painting are real; the destructor destroys the windows even when a check ends the test early.
class TGraphFixture {
public:
    TGraphFixture()
    {
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
    }
    ~TGraphFixture() { DestroyKavistoWindows(); }
    TfrmKAVMain &Main() { return *frmKAVMain; }
    // Looks up a child of the main window by object name and type.
    template <typename T>
    T *Get(const char *name) { return Find<T>(frmKAVMain, QString::fromLatin1(name)); }
    // Loads a file from the source tree's examples folder, shows it as process data for CurrentKAV
    // and redraws, so Gauge's graph state reflects that file.
    void ShowExample(const char *file)
    {
        TLineList lines;
        lines.LoadFromBytes(TestSupport::ReadFile(QStringLiteral(KAVISTO_SOURCE_DIR "/examples/") + file));
        Main().ShowProcessData(lines, CurrentKAV);
        Main().UpdateGraph();
    }
    // A plain hover by default; with buttons given, the move reports them as held, while the
    // button that changed stays NoButton because moving changes none.
    void Move(QWidget *widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // The image widget's composed picture, compared before and after an action to tell whether it
    // was redrawn.
    QImage Picture() { return Get<TImage>("imgGraph")->Picture(); }
};

// A point in the middle of the plot, in the graph image's coordinates.
QPoint PlotMiddle(double fraction = 0.5)
{
    // The fraction sets the horizontal place across the plot, the height is always the middle;
    // with PlotLeft 40, PlotWidth 500 and fraction 0.3, x is 40 + 150 = 190.
    const TGraphState &state = Gauge().GraphState;
    return QPoint(state.PlotLeft + int(state.PlotWidth * fraction), state.PlotTop + state.PlotHeight / 2);
}

// The handle of a slider, in the slider's own coordinates, as its style
// draws it.
QRect SliderHandle(QSlider *slider)
{
    // Fills the style option with the same fields QSlider fills for itself, so the style reports
    // the handle where it is actually drawn.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    // Horizontal: flipped when inverted appearance and right-to-left layout differ. Vertical:
    // flipped unless inverted, which puts the minimum at the bottom by default.
    option.upsideDown = slider->orientation() == Qt::Horizontal
                            ? slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft)
                            : !slider->invertedAppearance();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.pageStep = slider->pageStep();
    option.singleStep = slider->singleStep();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

// Presses the left button on the slider's handle, moves to the given point
// with the button held and releases it there, as a user drags.
void DragHandle(QSlider *slider, QPoint to)
{
    // Starts on the handle's centre, since a press elsewhere on the groove would page the value
    // instead of grabbing the handle.
    const QPoint from = SliderHandle(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // Four moves, each a further quarter of the way; from (18, 72) to (18, 0) they pass y 54,
        // 36, 18 and 0.
        const QPoint at = from + (to - from) * step / 4;
        // The left button is reported as held, so the slider treats the moves as a drag of its
        // handle.
        QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
}

} // namespace

// Each test builds its own TGraphFixture; settings come from a fresh TPrivateSettings made in init
// and dropped in cleanup.
class TestGraphView : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup() { FSettings.reset(); }

    // The corner pixel must be grey, with equal red, green and blue, and darker than 240, which
    // holds only where the gradient lies under the plot.
    void graphDrawnOverGradient()
    {
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        // Just inside the plot's bottom right corner the gradient is darkest.
        const TGraphState &state = Gauge().GraphState;
        const QColor bottom = Gauge().GraphBitmap.pixelColor(state.PlotLeft + state.PlotWidth - 3,
                                                            state.PlotTop + state.PlotHeight - 3);
        QVERIFY2(bottom.red() < 240 && bottom.red() == bottom.green() && bottom.green() == bottom.blue(),
                 qPrintable(bottom.name()));
    }

    void designValues()
    {
        TGraphFixture graph;
        const auto *x = graph.Get<QSlider>("tbXScale");
        const auto *y = graph.Get<QSlider>("tbYScale");
        // Zoom follows the bars: X zoom equals the X value (1 to 10), Y zoom is 10 minus the Y
        // value, so the start value 9 means 1x, as the zoomAndScroll rows show.
        QCOMPARE(QList<int>({x->minimum(), x->maximum(), x->value(), x->pageStep()}), QList<int>({1, 10, 1, 1}));
        QCOMPARE(QList<int>({y->minimum(), y->maximum(), y->value(), y->pageStep()}), QList<int>({0, 9, 9, 1}));
        QCOMPARE(x->orientation(), Qt::Horizontal);
        QCOMPARE(y->orientation(), Qt::Vertical);
        const auto *sx = graph.Get<QScrollBar>("sbXMove");
        const auto *sy = graph.Get<QScrollBar>("sbYMove");
        // Both scroll bars run 0 to 50, X starting at 0 and Y at 50, and stay disabled while the
        // zoom is 1.
        QCOMPARE(QList<int>({sx->minimum(), sx->maximum(), sx->value()}), QList<int>({0, 50, 0}));
        QCOMPARE(QList<int>({sy->minimum(), sy->maximum(), sy->value()}), QList<int>({0, 50, 50}));
        QVERIFY(!sx->isEnabled());
        QVERIFY(!sy->isEnabled());
        QVERIFY(graph.Get<QLineEdit>("edZoomX")->isReadOnly());

        // Anchored to the panel's right and bottom edges, in the graph's margins.
        const QWidget *panel = graph.Get<QWidget>("pnlGraph");
        const int w = panel->width();
        const int h = panel->height();
        // Every expected rectangle is an offset from the panel's right or bottom edge, so it holds
        // for any panel size; an 800 pixel wide panel puts tbXScale's left at 800 - 51 - 81 = 668.
        QCOMPARE(x->geometry(), QRect(w - 51 - 81, h - 6 - 36, 81, 36));
        QCOMPARE(y->geometry(), QRect(w - 9 - 36, h - 68 - 82, 36, 82));
        QCOMPARE(graph.Get<QWidget>("edZoomX")->geometry(), QRect(w - 138 - 24, h - 12 - 21, 24, 21));
        QCOMPARE(graph.Get<QWidget>("edZoomY")->geometry(), QRect(w - 17 - 24, h - 156 - 21, 24, 21));
        // The scroll bars keep a fixed left or top and stretch with the panel, here to w - 206
        // pixels wide.
        QCOMPARE(sx->geometry(), QRect(17, h - 14 - 17, w - 189 - 17, 17));
        QCOMPARE(sy->geometry(), QRect(w - 16 - 17, 30, 17, h - 187 - 30));
    }

    void graphBitmapInTheImage()
    {
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        // Resizing away from the design size forces a new layout; processEvents lets the resize
        // and repaint finish before geometry is read.
        graph.Main().resize(graph.Main().size() + QSize(37, 23));
        QCoreApplication::processEvents();
        const QWidget *panel = graph.Get<QWidget>("pnlGraph");
        const QWidget *image = graph.Get<QWidget>("imgGraph");
        QCOMPARE(image->geometry(), panel->contentsRect());
        const TGraphRect &area = Gauge().GraphArea;
        // The graph area starts 3 pixels inside the image's top-left and ends at its bottom-right,
        // which is why the bitmap is 3 pixels smaller each way.
        QCOMPARE(area, (TGraphRect{image->x() + 3, image->y() + 3, image->x() + image->width(), image->y() + image->height()}));
        QCOMPARE(Gauge().GraphBitmap.size(), image->size() - QSize(3, 3));
        const QImage picture = graph.Picture();
        // The picture covers the whole panel, not just the image widget.
        QCOMPARE(picture.size(), panel->size());
        // The bitmap lies at the left edge, a few pixels below the top.
        const QImage bitmap = Gauge().GraphBitmap;
        for (const QPoint &p : {QPoint(0, 0), QPoint(100, 40), QPoint(bitmap.width() - 1, 60)})
            QCOMPARE(QColor(picture.pixel(p + QPoint(0, area.Top))), QColor(bitmap.pixel(p)));
        QVERIFY(Gauge().GraphValid);
    }

    void verticalZoomHandleStartsAtTheBottom()
    {
        TGraphFixture graph;
        auto *y = graph.Get<QSlider>("tbYScale");
        // The start value 9 is the slider's maximum; the check uses where the style draws the
        // handle, so it tests the screen position and not the value.
        const QRect handle = SliderHandle(y);
        QVERIFY2(handle.center().y() > y->height() / 2, "zoom 1 lies at the bottom of the bar");
        QCOMPARE(graph.Get<QLineEdit>("edZoomY")->text(), QStringLiteral("1x"));
    }

    void verticalZoomByDrag_data()
    {
        QTest::addColumn<bool>("fromTop");
        QTest::addColumn<bool>("toTop");
        QTest::addColumn<QString>("zoomText");
        QTest::newRow("bottom to top zooms in fully") << false << true << "10x";
        QTest::newRow("top to bottom zooms out fully") << true << false << "1x";
        QTest::newRow("bottom to bottom stays") << false << false << "1x";
    }
    void verticalZoomByDrag()
    {
        QFETCH(bool, fromTop);
        QFETCH(bool, toTop);
        QFETCH(QString, zoomText);
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        auto *y = graph.Get<QSlider>("tbYScale");
        // Starting from the top first needs a drag to the top, which sets 10x.
        if (fromTop)
            DragHandle(y, QPoint(y->width() / 2, 0));
        // Row 0 is the slider's first pixel row and height - 1 its last.
        DragHandle(y, QPoint(y->width() / 2, toTop ? 0 : y->height() - 1));
        QCOMPARE(graph.Get<QLineEdit>("edZoomY")->text(), zoomText);
        // The text without its trailing x must equal the zoom, so "10x" becomes 10.0.
        QCOMPARE(Gauge().GraphState.YZoom, zoomText.chopped(1).toDouble());
        const QRect handle = SliderHandle(y);
        // The handle sits in the upper half exactly when the drag ended at the top.
        QCOMPARE(handle.center().y() < y->height() / 2, toTop);
    }

    void verticalZoomByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("zoomText");
        QTest::addColumn<bool>("handleRises");
        // Y zoom is 10 minus the value: one step to 8 gives 2x, three single-step pages to 6 give
        // 4x, Home reaches 0 for 10x; at 1x the value already sits at the end those keys move
        // toward.
        QTest::newRow("up zooms in") << int(Qt::Key_Up) << 1 << "2x" << true;
        QTest::newRow("page up zooms in") << int(Qt::Key_PageUp) << 3 << "4x" << true;
        QTest::newRow("home is the top") << int(Qt::Key_Home) << 1 << "10x" << true;
        QTest::newRow("down at zoom 1 stays") << int(Qt::Key_Down) << 1 << "1x" << false;
        QTest::newRow("page down at zoom 1 stays") << int(Qt::Key_PageDown) << 1 << "1x" << false;
    }
    void verticalZoomByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QString, zoomText);
        QFETCH(bool, handleRises);
        TGraphFixture graph;
        auto *y = graph.Get<QSlider>("tbYScale");
        const int before = SliderHandle(y).center().y();
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(y, Qt::Key(key));
        QCOMPARE(graph.Get<QLineEdit>("edZoomY")->text(), zoomText);
        QCOMPARE(SliderHandle(y).center().y() < before, handleRises);

        // The opposite key brings the handle back down step by step.
        if (handleRises && key != Qt::Key_Home) {
            // Home is left out because its one press moves nine steps, which one opposite press
            // would not undo.
            for (int i = 0; i < presses; ++i)
                QTest::keyClick(y, key == Qt::Key_Up ? Qt::Key_Down : Qt::Key_PageDown);
            QCOMPARE(graph.Get<QLineEdit>("edZoomY")->text(), QStringLiteral("1x"));
        }
    }

    void zoomAndScroll_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("xTrack");
        QTest::addColumn<int>("xBar");
        QTest::addColumn<int>("yTrack");
        QTest::addColumn<int>("yBar");
        QTest::addColumn<double>("xZoom");
        QTest::addColumn<double>("yZoom");
        QTest::addColumn<double>("xScroll");
        QTest::addColumn<double>("yScroll");
        QTest::addColumn<QString>("zoomTexts");
        // Window direction (1): xScroll is (zoom - 1) × bar / 50, yScroll (zoom - 1) × (50 - bar)
        // / 50; graph direction (0) swaps the two. Zoom 4 with bar 25 gives 3 × 25 / 50 = 1.5, Y
        // zoom 3 with bar 10 gives 2 × 40 / 50 = 1.6 or 2 × 10 / 50 = 0.4.
        QTest::newRow("zoom 1, bars keep their place") << 1 << 1 << 30 << 9 << 20 << 1.0 << 1.0 << 0.0 << 0.0 << "1x 1x";
        QTest::newRow("window: x zoom 4, bar at 25") << 1 << 4 << 25 << 9 << 50 << 4.0 << 1.0 << 1.5 << 0.0 << "4x 1x";
        QTest::newRow("window: x zoom 10, bar right") << 1 << 10 << 50 << 9 << 50 << 10.0 << 1.0 << 9.0 << 0.0 << "10x 1x";
        QTest::newRow("graph: x zoom 10, bar left") << 0 << 10 << 0 << 9 << 50 << 10.0 << 1.0 << 9.0 << 0.0 << "10x 1x";
        QTest::newRow("graph: x zoom 10, bar right") << 0 << 10 << 50 << 9 << 50 << 10.0 << 1.0 << 0.0 << 0.0 << "10x 1x";
        QTest::newRow("window: y top, bar bottom") << 1 << 1 << 0 << 0 << 50 << 1.0 << 10.0 << 0.0 << 0.0 << "1x 10x";
        QTest::newRow("window: y top, bar top") << 1 << 1 << 0 << 0 << 0 << 1.0 << 10.0 << 0.0 << 9.0 << "1x 10x";
        QTest::newRow("graph: y top, bar bottom") << 0 << 1 << 0 << 0 << 50 << 1.0 << 10.0 << 0.0 << 9.0 << "1x 10x";
        QTest::newRow("graph: y zoom 3, bar at 10") << 0 << 1 << 0 << 7 << 10 << 1.0 << 3.0 << 0.0 << 0.4 << "1x 3x";
        QTest::newRow("window: y zoom 3, bar at 10") << 1 << 1 << 0 << 7 << 10 << 1.0 << 3.0 << 0.0 << 1.6 << "1x 3x";
    }
    void zoomAndScroll()
    {
        QFETCH(int, direction);
        QFETCH(int, xTrack);
        QFETCH(int, xBar);
        QFETCH(int, yTrack);
        QFETCH(int, yBar);
        QFETCH(double, xZoom);
        QFETCH(double, yZoom);
        QFETCH(double, xScroll);
        QFETCH(double, yScroll);
        QFETCH(QString, zoomTexts);
        TGraphFixture graph;
        Settings().SliderDirection = direction;
        graph.ShowExample("press.dat");
        // The bars are set before the zoom, and the end checks show a zoom change leaves their
        // values as they were.
        graph.Get<QScrollBar>("sbXMove")->setValue(xBar);
        graph.Get<QScrollBar>("sbYMove")->setValue(yBar);
        graph.Get<QSlider>("tbXScale")->setValue(xTrack);
        graph.Get<QSlider>("tbYScale")->setValue(yTrack);
        const TGraphState &state = Gauge().GraphState;
        // QCOMPARE on doubles compares fuzzily, so computed values such as 0.4 match.
        QCOMPARE(state.XZoom, xZoom);
        QCOMPARE(state.YZoom, yZoom);
        QCOMPARE(state.XScroll, xScroll);
        QCOMPARE(state.YScroll, yScroll);
        QCOMPARE(graph.Get<QLineEdit>("edZoomX")->text() + " " + graph.Get<QLineEdit>("edZoomY")->text(), zoomTexts);
        QCOMPARE(graph.Get<QScrollBar>("sbXMove")->isEnabled(), xZoom != 1.0);
        QCOMPARE(graph.Get<QScrollBar>("sbYMove")->isEnabled(), yZoom != 1.0);
        QCOMPARE(graph.Get<QScrollBar>("sbXMove")->value(), xBar);
        QCOMPARE(graph.Get<QScrollBar>("sbYMove")->value(), yBar);
    }

    void readoutFollowsThePointer()
    {
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        TImage *image = graph.Get<TImage>("imgGraph");
        const QImage before = graph.Picture();
        // A hover at 30% must pick a valid point, fill the read-out and change the picture.
        graph.Move(image, PlotMiddle(0.3));
        const int first = Gauge().CurrentPointIndex;
        QVERIFY(first >= 0);
        QVERIFY(!Gauge().ReadoutSegments.empty());
        QVERIFY(graph.Picture() != before);
        graph.Move(image, PlotMiddle(0.6));
        // Further right means a later point, so the index grows.
        QVERIFY(Gauge().CurrentPointIndex > first);

        // Leaving the plot blanks the read-out.
        graph.Move(image, QPoint(2, 2));
        // -1 means no point; (2, 2) lies outside the plot.
        QCOMPARE(Gauge().CurrentPointIndex, -1);
    }

    void heldButtonFreezesTheReadout()
    {
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        TImage *image = graph.Get<TImage>("imgGraph");
        graph.Move(image, PlotMiddle(0.3));
        const int shown = Gauge().CurrentPointIndex;
        // The press records the drag start, the control under it and sets DragActive; until
        // release, moves must change neither the point nor the picture.
        QTest::mousePress(image, Qt::LeftButton, {}, PlotMiddle(0.3));
        QVERIFY(graph.Main().DragData().DragActive);
        QCOMPARE(graph.Main().DragData().ActiveControl.data(), static_cast<QObject *>(image));
        QCOMPARE(graph.Main().DragData().StartDrag, PlotMiddle(0.3));
        const QImage frozen = graph.Picture();
        // The move reports the button as held; without it the read-out would follow to 70%.
        graph.Move(image, PlotMiddle(0.7), Qt::LeftButton);
        QCOMPARE(Gauge().CurrentPointIndex, shown);
        QCOMPARE(graph.Picture(), frozen);
        QTest::mouseRelease(image, Qt::LeftButton, {}, PlotMiddle(0.7));
        QVERIFY(!graph.Main().DragData().DragActive);
        graph.Move(image, PlotMiddle(0.7));
        QVERIFY(Gauge().CurrentPointIndex > shown);

        // A button held over another drag source freezes it as well.
        QWidget *logo = graph.Get<QWidget>("pnlLogo");
        // A right button held on pnlLogo freezes the graph's read-out too, although the moves go
        // to the graph.
        QTest::mousePress(logo, Qt::RightButton, {}, QPoint(5, 5));
        const int held = Gauge().CurrentPointIndex;
        graph.Move(image, PlotMiddle(0.2));
        QCOMPARE(Gauge().CurrentPointIndex, held);
        QTest::mouseRelease(logo, Qt::RightButton, {}, QPoint(5, 5));
        graph.Move(image, PlotMiddle(0.2));
        // held is still the point at 70%, so after release the move to 20% picks an earlier one.
        QVERIFY(Gauge().CurrentPointIndex < held);
    }

    void wheelChangesNothing()
    {
        TGraphFixture graph;
        graph.ShowExample("ceramic-one-rise.dat");
        auto *x = graph.Get<QSlider>("tbXScale");
        auto *bar = graph.Get<QScrollBar>("sbYMove");
        // A Y zoom of 5 enables sbYMove, which is disabled at zoom 1, so the wheel reaches a bar
        // that could move.
        graph.Get<QSlider>("tbYScale")->setValue(5);
        for (QWidget *target : {static_cast<QWidget *>(x), static_cast<QWidget *>(bar),
                                static_cast<QWidget *>(graph.Get<QWidget>("imgGraph")),
                                static_cast<QWidget *>(graph.Get<QWidget>("sbData"))}) {
            // One notch downward; every target must accept it, so it is not passed on to a parent,
            // and still change nothing.
            QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
            QVERIFY2(wheel.isAccepted(), qPrintable(target->objectName()));
        }
        // X zoom stays 1 and the enabled Y bar stays at 50 after all four wheel events.
        QCOMPARE(x->value(), 1);
        QCOMPARE(bar->value(), 50);
        QCOMPARE(Gauge().GraphState.XZoom, 1.0);
    }
};

KAVISTO_GUI_TEST_MAIN(TestGraphView)
#include "test_graphview.moc"
