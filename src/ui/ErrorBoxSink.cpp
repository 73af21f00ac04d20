/*
 * Shows each core error text as a modal error box with one OK button.
 */
#include "ErrorBoxSink.h"

#include "DialogService.h"

void TErrorBoxSink::ShowError(const QString &text)
{
    Dialogs().Message(FParent, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}
