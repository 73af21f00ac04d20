// The graph side of the main window: sizing the off-screen graph bitmap to the
// graph image, redrawing, the zoom track bars and scroll bars, the read-out
// under the mouse pointer and the drag state that freezes it.
#include "Main.h"
#include "ui_Main.h"

#include "gauge/Gauge.h"
#include "settings/SettingsStore.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The image's layout margins: not applied to the image itself, they only
// shrink the graph inside it.
constexpr int kGraphImageMargin = 3;

// Scroll-bar position as a fraction of its range.
double Fraction(const QScrollBar *bar)
{
    return bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
}

} // namespace

void TfrmKAVMain::PlaceGraphControls()
{
    // The controls lie over the graph in the margins the renderer leaves
    // free, anchored to the panel's right and bottom edges.
    QFrame *panel = ui->pnlGraph;
    const int w = panel->width();
    const int h = panel->height();
    const int bevel = panel->frameWidth();
    ui->imgGraph->setGeometry(bevel, bevel, w - 2 * bevel, h - 2 * bevel);
    ui->imgGraphBackground->setGeometry(bevel, bevel, w - 2 * bevel, h - 2 * bevel);
    ui->tbXScale->setGeometry(w - 51 - 81, h - 6 - 36, 81, 36);
    ui->edZoomX->setGeometry(w - 138 - 24, h - 12 - 21, 24, 21);
    ui->tbYScale->setGeometry(w - 9 - 36, h - 68 - 82, 36, 82);
    ui->edZoomY->setGeometry(w - 17 - 24, h - 156 - 21, 24, 21);
    ui->sbXMove->setGeometry(17, h - 14 - 17, qMax(0, w - 189 - 17), 17);
    ui->sbYMove->setGeometry(w - 16 - 17, 30, 17, qMax(0, h - 187 - 30));
}

void TfrmKAVMain::SetUpGraphArea()
{
    TGauge &gauge = Gauge();
    const QRect image = ui->imgGraph->geometry();
    gauge.GraphArea.Left = image.left() + kGraphImageMargin;
    gauge.GraphArea.Top = image.top() + kGraphImageMargin;
    gauge.GraphArea.Right = image.left() + image.width();
    gauge.GraphArea.Bottom = image.top() + image.height();
    QImage picture(ui->pnlGraph->size(), QImage::Format_RGB888);
    picture.fill(Qt::white);
    ui->imgGraph->SetPicture(picture);
    gauge.ResizeGraphBitmap(qMax(1, gauge.GraphArea.Width()), qMax(1, gauge.GraphArea.Height()));
}

void TfrmKAVMain::AdjustGraphArea()
{
    SetUpGraphArea();
    UpdateGraph();
}

void TfrmKAVMain::UpdateGraph()
{
    TGauge &gauge = Gauge();
    gauge.GraphBackground = ui->imgGraphBackground->Picture();
    gauge.GraphState.Units = DisplayUnits();
    const TGraphRect rect{0, 0, gauge.GraphBitmap.width(), gauge.GraphBitmap.height()};
    gauge.RenderGraph(gauge.GraphBitmap, rect, CurrentKAV, true);
    DrawGraphBitmapIntoImage();
}

void TfrmKAVMain::DrawGraphBitmapIntoImage()
{
    QPainter painter(&ui->imgGraph->Picture());
    painter.drawImage(0, Gauge().GraphArea.Top, Gauge().GraphBitmap);
    painter.end();
    ui->imgGraph->update();
}

double TfrmKAVMain::GraphXScroll() const
{
    const double range = ui->tbXScale->value() - 1;
    const double fraction = Fraction(ui->sbXMove);
    return Settings().SliderDirection == 0 ? (1.0 - fraction) * range : fraction * range;
}

double TfrmKAVMain::GraphYScroll() const
{
    const double range = ui->tbYScale->maximum() - ui->tbYScale->value();
    const double fraction = Fraction(ui->sbYMove);
    return Settings().SliderDirection == 0 ? fraction * range : (1.0 - fraction) * range;
}

void TfrmKAVMain::ScaleChange()
{
    const double xScroll = GraphXScroll();
    const double yScroll = GraphYScroll();
    ui->sbXMove->setEnabled(ui->tbXScale->value() != 1);
    ui->sbYMove->setEnabled(ui->tbYScale->value() != ui->tbYScale->maximum());
    Gauge().SetGraphView(ui->tbXScale->value(), ui->tbYScale->maximum() + 1 - ui->tbYScale->value(), xScroll, yScroll);
    UpdateGraph();
}

void TfrmKAVMain::tbScaleXChange()
{
    ui->edZoomX->setText(QString::asprintf("%dx", ui->tbXScale->value()));
    ScaleChange();
}

void TfrmKAVMain::tbScaleYChange()
{
    ui->edZoomY->setText(QString::asprintf("%dx", ui->tbYScale->maximum() - ui->tbYScale->value() + 1));
    ScaleChange();
}

void TfrmKAVMain::rszSMenuSetupPrintClick()
{
    AdjustGraphArea();
}

void TfrmKAVMain::imgGraphMouseMove(QObject *sender, int x, int y)
{
    if (IsDragSource(sender) && FDragData.DragActive) {
        DragMouseMove(sender);
        return;
    }
    // The pointer position is taken as a bitmap position as it is; the graph
    // lies a few pixels lower in the image than in the bitmap.
    TGauge &gauge = Gauge();
    const TGraphPointValues values = gauge.LookupGraphPoint(x, y, CurrentKAV.BurnDataPoints);
    gauge.DrawGraphReadout(gauge.GraphBitmap, CurrentKAV, values);
    DrawGraphBitmapIntoImage();
}

bool TfrmKAVMain::IsDragSource(const QObject *object) const
{
    if (!object)
        return false;
    const bool registered = object == ui->pnlLogo || object == ui->lblDataBaseFile || object == ui->pnlMemo
        || object == ui->lblComment || object == ui->pnlGraph || object == ui->imgGraph;
    if (!registered)
        return false;
    // Exactly the toolkit's own panel, memo, button, image or label classes.
    const QMetaObject *meta = object->metaObject();
    return meta == &QFrame::staticMetaObject || meta == &QPlainTextEdit::staticMetaObject
        || meta == &QPushButton::staticMetaObject || meta == &QToolButton::staticMetaObject
        || meta == &TImage::staticMetaObject || meta == &QLabel::staticMetaObject;
}

void TfrmKAVMain::DragMouseDown(QObject *sender, const QPoint &position)
{
    if (!IsDragSource(sender))
        return;
    FDragData.DragActive = true;
    FDragData.ActiveControl = sender;
    FDragData.StartDrag = position;
}

void TfrmKAVMain::DragMouseUp(QObject *sender)
{
    if (!IsDragSource(sender))
        return;
    FDragData = TDragData();
}

void TfrmKAVMain::DragMouseMove(QObject *)
{
    // Nothing is moved; the held button only keeps the read-out still.
}
