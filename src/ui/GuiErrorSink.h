#pragma once
// Shows the numbered file and folder messages of the core modules to the
// user: each one in a modal error box with one OK button.

#include "core/ErrorSink.h"

class QWidget;

class TMessageBoxErrorSink final : public TErrorSink {
public:
    // The boxes belong to the window (the active window when none).
    explicit TMessageBoxErrorSink(QWidget *window = nullptr) : FWindow(window) {}
    void ShowError(const QString &text) override;

private:
    QWidget *FWindow;
};
