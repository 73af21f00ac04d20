// The graph view: sizing the off-screen graph bitmap to the graph image,
// redrawing, the zoom track bars and scroll bars and the read-out under the
// mouse pointer.
#include "GraphView.h"
#include "ui_Main.h"

#include "gauge/Gauge.h"
#include "settings/SettingsStore.h"

#include <QPainter>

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

TGraphView::TGraphView(QWidget *parent)
    : QFrame(parent)
{
}

void TGraphView::Attach(Ui::TfrmKAVMain *form)
{
    ui = form;
}

void TGraphView::PlaceGraphControls()
{
    // The controls lie over the graph in the margins the renderer leaves
    // free, anchored to the panel's right and bottom edges.
    QFrame *panel = this;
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

void TGraphView::SetUpGraphArea()
{
    TGauge &gauge = Gauge();
    const QRect image = ui->imgGraph->geometry();
    gauge.GraphArea.Left = image.left() + kGraphImageMargin;
    gauge.GraphArea.Top = image.top() + kGraphImageMargin;
    gauge.GraphArea.Right = image.left() + image.width();
    gauge.GraphArea.Bottom = image.top() + image.height();
    QImage picture(size(), QImage::Format_RGB888);
    picture.fill(Qt::white);
    ui->imgGraph->SetPicture(picture);
    gauge.ResizeGraphBitmap(qMax(1, gauge.GraphArea.Width()), qMax(1, gauge.GraphArea.Height()));
}

void TGraphView::UpdateGraph(const TKAV &kav)
{
    TGauge &gauge = Gauge();
    gauge.GraphBackground = ui->imgGraphBackground->Picture();
    gauge.GraphState.Units = DisplayUnits();
    const TGraphRect rect{0, 0, gauge.GraphBitmap.width(), gauge.GraphBitmap.height()};
    gauge.RenderGraph(gauge.GraphBitmap, rect, kav, true);
    DrawGraphBitmapIntoImage();
}

void TGraphView::DrawGraphBitmapIntoImage()
{
    QPainter painter(&ui->imgGraph->Picture());
    painter.drawImage(0, Gauge().GraphArea.Top, Gauge().GraphBitmap);
    painter.end();
    ui->imgGraph->update();
}

double TGraphView::GraphXScroll() const
{
    const double range = ui->tbXScale->value() - 1;
    const double fraction = Fraction(ui->sbXMove);
    return Settings().SliderDirection == 0 ? (1.0 - fraction) * range : fraction * range;
}

double TGraphView::GraphYScroll() const
{
    const double range = ui->tbYScale->maximum() - ui->tbYScale->value();
    const double fraction = Fraction(ui->sbYMove);
    return Settings().SliderDirection == 0 ? fraction * range : (1.0 - fraction) * range;
}

void TGraphView::ScaleChange(const TKAV &kav)
{
    const double xScroll = GraphXScroll();
    const double yScroll = GraphYScroll();
    ui->sbXMove->setEnabled(ui->tbXScale->value() != 1);
    ui->sbYMove->setEnabled(ui->tbYScale->value() != ui->tbYScale->maximum());
    Gauge().SetGraphView(ui->tbXScale->value(), ui->tbYScale->maximum() + 1 - ui->tbYScale->value(), xScroll, yScroll);
    UpdateGraph(kav);
}

void TGraphView::ShowXZoom()
{
    ui->edZoomX->setText(QString::asprintf("%dx", ui->tbXScale->value()));
}

void TGraphView::ShowYZoom()
{
    ui->edZoomY->setText(QString::asprintf("%dx", ui->tbYScale->maximum() - ui->tbYScale->value() + 1));
}

void TGraphView::ShowReadout(const TKAV &kav, int x, int y)
{
    // The pointer position is taken as a bitmap position as it is; the graph
    // lies a few pixels lower in the image than in the bitmap.
    TGauge &gauge = Gauge();
    const TGraphPointValues values = gauge.LookupGraphPoint(x, y, kav.BurnDataPoints);
    gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
    DrawGraphBitmapIntoImage();
}
