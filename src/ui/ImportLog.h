#pragma once
// The import log: what the watched import folder did, one line per file or
// event with its time, errors in red. It never takes the focus away from the
// user's work: a new error shows it without activating it, and nothing in it
// waits for an answer.

#include <QWidget>

namespace Ui { class TfrmImportLog; }

class TfrmImportLog : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImportLog(QWidget *parent = nullptr);
    ~TfrmImportLog() override;

    void Add(const QString &text, bool isError);
    // Shows the window (without taking the focus) unless it is already shown.
    void ShowQuietly();
    void InitAllStrings();
    int LineCount() const;

protected:
    // Escape closes it, as it closes the program's dialogs.
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui::TfrmImportLog *ui;
};
