#pragma once
// A dialog service for tests and tools that drive the program's windows
// without a user: it records every question and answers from a script.

#include "DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

struct TRecordedMessage {
    TMessageKind Kind;
    QString Text;
    TMessageButtons Buttons;
    TMessageButton Default;
};

class TScriptedDialogs final : public TDialogService {
public:
    // Installs itself as the program's dialog service; the destructor returns
    // to the Qt dialogs if it is still the one in use.
    TScriptedDialogs();
    TScriptedDialogs(const TScriptedDialogs &) = default;
    TScriptedDialogs &operator=(const TScriptedDialogs &) = default;
    ~TScriptedDialogs() override;

    // Answers for the next message boxes, in order. Without one the message
    // box is answered with Unanswered, or with its default button when that
    // is not set.
    QList<TMessageButton> Answers;
    std::optional<TMessageButton> Unanswered;
    QList<TRecordedMessage> Messages;

    // Answers for the next file dialogs, in order; without one it is cancelled.
    QList<QStringList> FileAnswers;
    QList<TFileDialogRequest> FileRequests;
    // Runs right after a file dialog is answered (to spoil a chosen file).
    std::function<void()> AfterFileDialog;

    // Answers for the next save dialogs: the file and the state of the
    // dialog's check box; without one the dialog is cancelled.
    QList<std::pair<QString, bool>> SaveAnswers;
    QList<TFileDialogRequest> SaveRequests;
    QStringList SaveOptionTexts;

    // Answers for the next forms: each changes the fields and says whether
    // the form is accepted; without one the form is cancelled.
    QList<std::function<bool(QList<TFormField> &)>> FormAnswers;
    QList<QList<TFormField>> Forms;

    // Answers for the next folder dialogs, in order; without one it is
    // cancelled. The start folders asked with are kept.
    QStringList FolderAnswers;
    QStringList FolderRequests;

    // The print dialog prints into this PDF file; empty: it is cancelled.
    QString PrintToPdf;
    // Fills the printer of the print dialog instead, when set.
    std::function<bool(QPrinter &)> PrintAnswer;
    // Answers the printer set-up; without it the set-up is cancelled.
    std::function<bool(QPrinter &)> PrinterSetupAnswer;
    int PrinterSetups = 0;

    // The texts of the messages shown so far, in order.
    QStringList MessageTexts() const;

    TMessageButton Message(QWidget *parent, TMessageKind kind, const QString &text, TMessageButtons buttons,
                           TMessageButton defaultButton) override;
    QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request) override;
    bool Print(QWidget *parent, QPrinter &printer) override;
    bool PrinterSetup(QWidget *parent, QPrinter &printer) override;
    QString SaveFile(QWidget *parent, const TFileDialogRequest &request, const QString &optionText,
                     bool *option) override;
    bool Form(QWidget *parent, const QString &title, QList<TFormField> &fields) override;
    QString ChooseFolder(QWidget *parent, const QString &title, const QString &startFolder) override;
};
