#include "PrintWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

namespace {

QRect ClientArea(const QWidget &window)
{
    QRect area = window.rect();
    if (const auto *mainWindow = qobject_cast<const QMainWindow *>(&window)) {
        const QWidget *menu = mainWindow->menuWidget();
        if (menu && menu->isVisible())
            area.setTop(menu->geometry().bottom() + 1);
    }
    return area;
}

// A visible top-level window takes its new size only when the window system
// confirms it; wait for that (briefly) so the image shows the new layout.
void ResizeHeightAndSettle(QWidget &window, int height)
{
    window.resize(window.width(), height);
    const QDeadlineTimer deadline(2000);
    while (window.isVisible() && window.height() != height && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window.layout())
        window.layout()->activate();
}

} // namespace

bool PrintWindowImage(QWidget &window, QPrinter &printer)
{
    const int rememberedHeight = window.height();
    if (rememberedHeight < kMinimumPrintHeight)
        ResizeHeightAndSettle(window, kMinimumPrintHeight);

    const QPixmap image = window.grab(ClientArea(window));

    if (window.height() != rememberedHeight)
        ResizeHeightAndSettle(window, rememberedHeight);

    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left corner of the printable area.
    const QRect page = painter.viewport();
    const QSizeF imageSize = image.deviceIndependentSize();
    const double scale = std::min(page.width() / imageSize.width(), page.height() / imageSize.height());
    const QRectF target(0, 0, imageSize.width() * scale, imageSize.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, image, QRectF(image.rect()));
    return painter.end();
}
