#pragma once
// The application object. Every event is delivered inside one guard: an error
// that no handler caught ends the event it happened in, its text is shown in
// a modal error box with one OK button, and the program goes on with the next
// event. No exception ever crosses the event loop.

#include <QApplication>

class TKavistoApplication : public QApplication {
    Q_OBJECT
public:
    TKavistoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the text of an error that reached the event loop.
    static void ShowUncaughtError(const QString &text);
};
