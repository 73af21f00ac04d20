#pragma once
// The colours of the graph; each quantity keeps its colour in the curves, the
// scale labels and the read-out.

#include <QColor>

namespace GraphColours {
inline const QColor White(255, 255, 255);
inline const QColor Black(0, 0, 0);
inline const QColor Silver(192, 192, 192); // grid lines and minor ticks
inline const QColor Temperature(255, 0, 0); // red
inline const QColor Vacuum(0, 0, 255);      // blue
inline const QColor Pressure(128, 128, 0);  // olive
inline const QColor Distance(128, 0, 0);    // maroon
} // namespace GraphColours
