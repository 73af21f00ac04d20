#pragma once
// The firing curve as a picture file: SVG as vector graphics, or a bitmap,
// drawn by the screen's renderer with the programmed curve behind it.

#include "core/DataTypes.h"
#include "core/Units.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// SVG of the graph at size (pixels at 96 dots per inch) on a plain white
// background; empty when it could not be drawn.
QByteArray GraphSvg(const TKAV &kav, const QSize &size, const TUnits &units, bool setPoint);

class TGauge;
// SVG of what the gauge, with its zoom, scroll, set-point and comparison,
// draws of the firing at size; units as the caller has selected them.
QByteArray GaugeSvg(TGauge &gauge, const TKAV &kav, const QSize &size);

// The graph as a bitmap with the window's background picture; a null image
// when the size is too large for the memory.
QImage GraphBitmapPicture(const TKAV &kav, const QSize &size, const TUnits &units, bool setPoint);
