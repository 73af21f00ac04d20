#pragma once
// The labels' font: the default face at 8 points. Only size and boldness are
// set, so the face follows the platform.

#include <QFont>

inline QFont GraphFont()
{
    QFont font;
    font.setPointSize(8);
    font.setBold(false);
    return font;
}
