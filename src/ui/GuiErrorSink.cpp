/*
 * Shows each core error text in a modal OK-only error box over the sink's window.
 */
#include "GuiErrorSink.h"

#include "DialogService.h"

#include <QApplication>

void TMessageBoxErrorSink::ShowError(const QString &text)
{
    QWidget *window = FWindow ? FWindow : QApplication::activeWindow();
    Dialogs().Message(window, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}
