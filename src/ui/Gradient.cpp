/*
 * Fills the widget with a vertical gradient, from the start colour at the top to the end colour at
 * the bottom.
 */
#include "Gradient.h"

#include <QLinearGradient>
#include <QPainter>

TGradient::TGradient(QWidget *parent)
    : QWidget(parent)
    , FStart(244, 247, 251)
    , FEnd(192, 192, 192)
{
}

void TGradient::SetColors(const QColor &start, const QColor &end)
{
    FStart = start;
    FEnd = end;
    // Schedules a repaint so the new colours show.
    update();
}

void TGradient::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, FStart);
    gradient.setColorAt(1.0, FEnd);
    painter.fillRect(rect(), gradient);
}
