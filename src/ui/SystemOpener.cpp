/*
 * Sends URLs to QDesktopServices, unless a replacement installed through SetSystemOpener is set.
 */
#include "SystemOpener.h"

#include <QDesktopServices>

namespace {

std::function<bool(const QUrl &)> &Opener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

} // namespace

bool OpenWithSystem(const QUrl &url)
{
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetSystemOpener(std::function<bool(const QUrl &)> opener)
{
    Opener() = std::move(opener);
}
