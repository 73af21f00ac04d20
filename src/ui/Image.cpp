/*
 * Paints either a bitmap picture, which wins whenever it is set, or an SVG renderer built from the
 * source path. Each setter stores its value and schedules a repaint.
 */
#include "Image.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

void TImage::SetSvgSource(const QString &source)
{
    FSvgSource = source;
    // The old renderer is deleted before a new one is made, and an empty source leaves none, so no
    // vector picture is drawn.
    delete FRenderer;
    FRenderer = source.isEmpty() ? nullptr : new QSvgRenderer(source, this);
    update();
}

void TImage::SetStretch(bool stretch)
{
    FStretch = stretch;
    update();
}

void TImage::SetProportional(bool proportional)
{
    FProportional = proportional;
    update();
}

void TImage::SetPicture(const QImage &picture)
{
    FPicture = picture;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!FPicture.isNull()) {
        if (FStretch)
            painter.drawImage(rect(), FPicture);
        else
            painter.drawImage(0, 0, FPicture);
        return;
    }
    if (!FRenderer || !FRenderer->isValid())
        return;
    QRectF target = rect();
    const QSizeF natural = FRenderer->defaultSize();
    // With neither flag the natural size is centred. With proportional the picture is scaled to
    // fit keeping its aspect ratio, then centred: a 100x50 picture in a 200x200 control becomes
    // 200x100 at (0, 50). Stretch alone fills the whole rect.
    if (FProportional || !FStretch) {
        QSizeF size = FStretch || FProportional ? natural.scaled(target.size(), Qt::KeepAspectRatio) : natural;
        target = QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    FRenderer->render(&painter, target);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
