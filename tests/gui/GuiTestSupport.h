#pragma once
// Helpers shared by the tests of the main window: a dialog service that
// records every question and answers from a script, a private settings
// folder, and finding widgets by their object names.

#include "DialogService.h"
#include "KavistoApplication.h"
#include "Startup.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"
#include "QtWarningGuard.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>
#include <functional>

struct TRecordedMessage {
    TMessageKind Kind;
    QString Text;
    TMessageButtons Buttons;
    TMessageButton Default;
};

class TScriptedDialogs final : public TDialogService {
public:
    TScriptedDialogs() { SetDialogService(this); }
    ~TScriptedDialogs() override { SetDialogService(nullptr); }

    // Answers for the next message boxes, in order; without one the default
    // button is pressed.
    std::deque<TMessageButton> Answers;
    std::vector<TRecordedMessage> Messages;
    // Answers for the next file dialogs, in order; without one it is cancelled.
    std::deque<QStringList> FileAnswers;
    std::vector<TFileDialogRequest> FileRequests;

    TMessageButton Message(QWidget *, TMessageKind kind, const QString &text, TMessageButtons buttons,
                           TMessageButton defaultButton) override
    {
        Messages.push_back({kind, text, buttons, defaultButton});
        if (Answers.empty())
            return defaultButton;
        const TMessageButton answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QStringList OpenFiles(QWidget *, const TFileDialogRequest &request) override
    {
        FileRequests.push_back(request);
        if (FileAnswers.empty())
            return {};
        const QStringList answer = FileAnswers.front();
        FileAnswers.pop_front();
        return answer;
    }
    bool Print(QWidget *, QPrinter &printer) override { return PrintAnswer ? PrintAnswer(printer) : false; }
    bool PrinterSetup(QWidget *, QPrinter &) override { return false; }

    // Answers for the next save dialogs: the file and the state of the
    // dialog's check box; without one the dialog is cancelled.
    std::deque<std::pair<QString, bool>> SaveAnswers;
    std::vector<TFileDialogRequest> SaveRequests;
    std::vector<QString> SaveOptionTexts;
    QString SaveFile(QWidget *, const TFileDialogRequest &request, const QString &optionText, bool *option) override
    {
        SaveRequests.push_back(request);
        SaveOptionTexts.push_back(optionText);
        if (SaveAnswers.empty())
            return {};
        const auto [file, checked] = SaveAnswers.front();
        SaveAnswers.pop_front();
        if (option)
            *option = checked;
        return file;
    }
    // Answers for the next forms: each changes the fields and says whether
    // the form is accepted; without one the form is cancelled.
    std::deque<std::function<bool(QList<TFormField> &)>> FormAnswers;
    std::vector<QList<TFormField>> Forms;
    bool Form(QWidget *, const QString &, QList<TFormField> &fields) override
    {
        Forms.push_back(fields);
        if (FormAnswers.empty())
            return false;
        const auto answer = FormAnswers.front();
        FormAnswers.pop_front();
        return answer(fields);
    }
    // Fills the printer of the print dialog; without it the dialog is cancelled.
    std::function<bool(QPrinter &)> PrintAnswer;
};

// A fresh private settings folder for one test; German string table.
class TPrivateSettings {
public:
    TPrivateSettings()
    {
        TestSupport::UsePrivateSettings();
        SetSettingsFolder(FDir.path());
        ResetStringTable();
    }
    ~TPrivateSettings()
    {
        ResetStringTable();
        SetSettingsFolder(QString());
    }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};

template <typename T>
T *Find(const QObject *root, const QString &name)
{
    T *child = root->findChild<T *>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// The program's application object for a test program with the program's look.
#define KAVISTO_GUI_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char **argv)                                                                                  \
    {                                                                                                                \
        TKavistoApplication app(argc, argv);                                                                         \
        ApplyKavistoLook(app);                                                                                       \
        TestClass test;                                                                                              \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }
