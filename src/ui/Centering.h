#pragma once
// Centring of a control inside its parent (or a label inside its panel). The
// offsets are the differences of the sizes divided by 2, truncated toward zero,
// so a control wider than its parent by one pixel stays at 0.

class QWidget;

void CenterHorizontally(const QWidget *parent, QWidget *control);
void CenterVertically(const QWidget *panel, QWidget *label);
void CenterLabel(const QWidget *panel, QWidget *label);
