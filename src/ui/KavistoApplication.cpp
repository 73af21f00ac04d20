#include "KavistoApplication.h"

#include "DialogService.h"

#include <exception>

TKavistoApplication::TKavistoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TKavistoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowUncaughtError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowUncaughtError(MessageBoxTexts().ErrorTitle);
    }
    return false;
}

void TKavistoApplication::ShowUncaughtError(const QString &text)
{
    // The box runs its own event loop; an error inside it is caught again by
    // notify and shown in a further box, never thrown past the loop.
    Dialogs().Message(activeWindow(), TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}
