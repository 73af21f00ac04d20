#pragma once
// Where the core modules report the numbered file and folder messages that
// the user has to see. The core never shows a dialog: the GUI implements this
// with an error message box (single OK button), tests record the texts, and
// the command-line companion prints them to stderr.

#include <QString>

class TErrorSink {
public:
    virtual ~TErrorSink() = default;
    virtual void ShowError(const QString &text) = 0;
};
