/*
 * Each dialog call records what it was asked, then answers with the front of its queue, falling
 * back to a cancelled or default answer when the queue is empty.
 */
#include "ScriptedDialogs.h"

#include <QPrinter>

TScriptedDialogs::TScriptedDialogs()
{
    SetDialogService(this);
}

TScriptedDialogs::~TScriptedDialogs()
{
    // Unregisters only while it is still the installed service, so a service installed later is
    // left in place.
    if (&Dialogs() == this)
        SetDialogService(nullptr);
}

QStringList TScriptedDialogs::MessageTexts() const
{
    QStringList texts;
    for (const TRecordedMessage &message : Messages)
        texts.append(message.Text);
    return texts;
}

TMessageButton TScriptedDialogs::Message(QWidget *, TMessageKind kind, const QString &text, TMessageButtons buttons,
                                         TMessageButton defaultButton)
{
    Messages.append({kind, text, buttons, defaultButton});
    if (!Answers.isEmpty())
        return Answers.takeFirst();
    // With Answers empty and Unanswered unset, the box's own default button is returned.
    return Unanswered.value_or(defaultButton);
}

QStringList TScriptedDialogs::OpenFiles(QWidget *, const TFileDialogRequest &request)
{
    FileRequests.append(request);
    const QStringList answer = FileAnswers.isEmpty() ? QStringList() : FileAnswers.takeFirst();
    // The hook runs after the answer is taken but before it is returned, so the chosen file can be
    // altered before the caller reads it.
    if (AfterFileDialog)
        AfterFileDialog();
    return answer;
}

bool TScriptedDialogs::Print(QWidget *, QPrinter &printer)
{
    // PrintAnswer takes precedence over PrintToPdf.
    if (PrintAnswer)
        return PrintAnswer(printer);
    if (PrintToPdf.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrintToPdf);
    return true;
}

bool TScriptedDialogs::PrinterSetup(QWidget *, QPrinter &printer)
{
    // Counted even when the set-up is then cancelled.
    ++PrinterSetups;
    return PrinterSetupAnswer && PrinterSetupAnswer(printer);
}

QString TScriptedDialogs::SaveFile(QWidget *, const TFileDialogRequest &request, const QString &optionText,
                                   bool *option)
{
    SaveRequests.append(request);
    SaveOptionTexts.append(optionText);
    if (SaveAnswers.isEmpty())
        return {};
    const auto [file, checked] = SaveAnswers.takeFirst();
    if (option)
        *option = checked;
    return file;
}

bool TScriptedDialogs::Form(QWidget *, const QString &, QList<TFormField> &fields)
{
    // The fields are stored before the answer edits them, so Forms shows what each form was opened
    // with.
    Forms.append(fields);
    if (FormAnswers.isEmpty())
        return false;
    return FormAnswers.takeFirst()(fields);
}

QString TScriptedDialogs::ChooseFolder(QWidget *, const QString &, const QString &startFolder)
{
    FolderRequests.append(startFolder);
    return FolderAnswers.isEmpty() ? QString() : FolderAnswers.takeFirst();
}
