#pragma once
// Where the core modules report the numbered file and folder messages that
// the user has to see. The core never shows a dialog: the GUI implements this
// with an error message box (single OK button), tests record the texts, and
// the command-line companion prints them to stderr.

#include <QString>
#include <QStringList>

class TErrorSink {
public:
    virtual ~TErrorSink() = default;
    virtual void ShowError(const QString &text) = 0;
};

// Keeps the texts instead of showing them: for work that runs where nobody
// may be asked (the watched import folder hands them to its log), and for
// tests that check what was reported.
class TCollectingErrorSink : public TErrorSink {
public:
    void ShowError(const QString &text) override { Texts.append(text); }
    QStringList Texts;
};
