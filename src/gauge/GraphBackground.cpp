#include "gauge/Gauge.h"

#include <QFile>

// The resources of the core library are linked statically; registering them
// here makes sure the linker keeps them.
static void InitCoreResources()
{
    Q_INIT_RESOURCE(core);
}

QImage GraphBackgroundPicture()
{
    // 800 x 600, rows from grey 253 at the top to grey 226 at the bottom.
    static const QImage picture = [] {
        InitCoreResources();
        return QImage(QStringLiteral(":/core/graph-background.png")).convertToFormat(QImage::Format_RGB888);
    }();
    return picture;
}
