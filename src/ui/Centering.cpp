/*
 * Moves a control to the middle of its parent along one or both axes, keeping the other coordinate
 * unchanged.
 */
#include "Centering.h"

#include <QWidget>

void CenterHorizontally(const QWidget *parent, QWidget *control)
{
    control->move((parent->width() - control->width()) / 2, control->y());
}

void CenterVertically(const QWidget *panel, QWidget *label)
{
    label->move(label->x(), (panel->height() - label->height()) / 2);
}

void CenterLabel(const QWidget *panel, QWidget *label)
{
    CenterHorizontally(panel, label);
    // The order does not matter, since each call keeps the coordinate the other one sets.
    CenterVertically(panel, label);
}
