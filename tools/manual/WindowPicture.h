#pragma once
// Saves what a window shows as a PNG picture for the user manual.

#include <QString>

class QWidget;

// Lets pending paint events run first; says on the error output when the
// picture cannot be written.
bool SaveWindowPicture(QWidget *window, const QString &folder, const QString &name);
