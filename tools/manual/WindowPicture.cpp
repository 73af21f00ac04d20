/*
 * Grabs the widget's current rendering into a pixmap and saves it under folder/name, reporting any
 * failure on stderr.
 */
#include "WindowPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

bool SaveWindowPicture(QWidget *window, const QString &folder, const QString &name)
{
    // Pending events are run first so the grab shows the latest paint.
    QCoreApplication::processEvents();
    const QPixmap picture = window->grab();
    const QString path = QDir(folder).filePath(name);
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "kavisto-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
