/*
 * Provides the Qt implementation of the dialog service and the helpers it shares. Dialogs()
 * returns the service installed with SetDialogService, or a built-in Qt service when none is
 * installed. Messages, opening files and printing go through virtual members. SaveFile,
 * ChooseFolder and Form are defined directly on the base class. Titles and button labels come from
 * the shared MessageBoxTexts table. File filters are "description|pattern" pairs that
 * FileDialogNameFilters turns into Qt name filters.
 */
#include "DialogService.h"

#include "core/ResourceStrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

// None, or any value outside the four named buttons, maps to NoButton.
QMessageBox::StandardButton ToQt(TMessageButton button)
{
    switch (button) {
    case TMessageButton::Ok: return QMessageBox::Ok;
    case TMessageButton::Cancel: return QMessageBox::Cancel;
    case TMessageButton::Yes: return QMessageBox::Yes;
    case TMessageButton::No: return QMessageBox::No;
    case TMessageButton::None: break;
    }
    return QMessageBox::NoButton;
}

// Any Qt button other than the four maps back to None.
TMessageButton FromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok: return TMessageButton::Ok;
    case QMessageBox::Cancel: return TMessageButton::Cancel;
    case QMessageBox::Yes: return TMessageButton::Yes;
    case QMessageBox::No: return TMessageButton::No;
    default: return TMessageButton::None;
    }
}

class TQtDialogService final : public TDialogService {
public:
    TMessageButton Message(QWidget *parent, TMessageKind kind, const QString &text,
                           TMessageButtons buttons, TMessageButton defaultButton) override
    {
        const TMessageBoxTexts &texts = MessageBoxTexts();
        QMessageBox box(parent);
        switch (kind) {
        case TMessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(texts.ErrorTitle);
            break;
        case TMessageKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(texts.ConfirmationTitle);
            break;
        case TMessageKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(texts.InformationTitle);
            break;
        }
        // Line endings are normalised, and plain text format shows any markup in the text
        // literally.
        box.setText(MessageTextForDisplay(text));
        box.setTextFormat(Qt::PlainText);
        // Buttons are added in this table's order, and only those present in buttons. Each gets
        // its label from the shared texts.
        const std::pair<TMessageButton, QString> labels[] = {
            {TMessageButton::Ok, texts.Ok}, {TMessageButton::Yes, texts.Yes},
            {TMessageButton::No, texts.No}, {TMessageButton::Cancel, texts.Cancel}};
        for (const auto &[button, label] : labels) {
            if (!buttons.testFlag(button))
                continue;
            QPushButton *push = box.addButton(ToQt(button));
            push->setText(label);
            if (button == defaultButton)
                box.setDefaultButton(push);
        }
        // Escape means Cancel only when a Cancel button is offered.
        if (buttons.testFlag(TMessageButton::Cancel))
            box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        QAbstractButton *clicked = box.clickedButton();
        // When no button was clicked, the result is Cancel if offered, otherwise the default
        // button.
        if (!clicked)
            return buttons.testFlag(TMessageButton::Cancel) ? TMessageButton::Cancel : defaultButton;
        return FromQt(box.standardButton(clicked));
    }

    QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request) override
    {
        QFileDialog dialog(parent, request.Title, request.InitialDir);
        dialog.setNameFilters(FileDialogNameFilters(request.Filter));
        dialog.setOption(QFileDialog::ReadOnly, false);
        // A default extension such as "*.dat" becomes the suffix "dat".
        QString suffix = request.DefaultExt;
        suffix.remove(QLatin1Char('*')).remove(QLatin1Char('.'));
        dialog.setDefaultSuffix(suffix);
        // MultiSelect takes precedence over FileMustExist.
        if (request.MultiSelect)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else if (request.FileMustExist)
            dialog.setFileMode(QFileDialog::ExistingFile);
        else
            dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.AcceptLabel.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.AcceptLabel);
        // A pattern such as "*.dat" goes into the name field as it is: the user
        // sees what is expected, and accepting it filters the folder.
        dialog.selectFile(request.FileName);
        // A rejected dialog gives an empty list.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }

    bool Print(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool PrinterSetup(QWidget *parent, QPrinter &printer) override
    {
        // Choosing the printer, paper and orientation without printing yet.
        // Printing to a PDF file stays offered: on a machine without a
        // printer it is the only choice there is.
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(LoadResString(rszSMenuDBPrinterSetup));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        // Its accept button would say "Print", but accepting only keeps the choice.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        return dialog.exec() == QDialog::Accepted;
    }
};

// Null means Dialogs() returns the built-in Qt service; the pointer is not owned.
TDialogService *InstalledService = nullptr;

} // namespace

QString TDialogService::SaveFile(QWidget *parent, const TFileDialogRequest &request, const QString &optionText,
                                 bool *option)
{
    QFileDialog dialog(parent, request.Title, request.InitialDir);
    // Qt's own dialog: a platform dialog would not take the check box.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(FileDialogNameFilters(request.Filter));
    QString suffix = request.DefaultExt;
    suffix.remove(QLatin1Char('*')).remove(QLatin1Char('.'));
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(request.FileName);
    QCheckBox *box = nullptr;
    // The check box appears only when both a text and a target are given. It starts from *option,
    // and *option is written back only on acceptance.
    if (!optionText.isEmpty() && option) {
        box = new QCheckBox(optionText, &dialog);
        box->setObjectName(QStringLiteral("cbSaveOption"));
        box->setChecked(*option);
        // Qt's own dialog uses a grid layout, so the box becomes a new full-width row at the
        // bottom; any other layout simply gets it appended.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addWidget(box);
    }
    // Cancelling, or accepting with nothing selected, gives an empty string and leaves *option
    // unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (box)
        *option = box->isChecked();
    return dialog.selectedFiles().constFirst();
}

QString TDialogService::ChooseFolder(QWidget *parent, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

// The fields are updated in place only when OK is pressed; on Cancel the method returns false and
// leaves them untouched.
bool TDialogService::Form(QWidget *parent, const QString &title, QList<TFormField> &fields)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Parallel to fields by index, so after exec entry i is read back into fields[i].
    QList<QWidget *> controls;
    for (const TFormField &field : fields) {
        QWidget *control = nullptr;
        switch (field.Kind) {
        case TFormField::TKind::Check: {
            auto *box = new QCheckBox(field.Label, &dialog);
            box->setChecked(field.Checked);
            form->addRow(box);
            control = box;
            break;
        }
        case TFormField::TKind::Radio: {
            auto *radio = new QRadioButton(field.Label, &dialog);
            radio->setChecked(field.Checked);
            form->addRow(radio);
            control = radio;
            break;
        }
        case TFormField::TKind::Text: {
            auto *edit = new QLineEdit(field.Text, &dialog);
            form->addRow(field.Label, edit);
            control = edit;
            break;
        }
        }
        control->setObjectName(field.ObjectName);
        control->setEnabled(field.Enabled);
        controls << control;
    }
    // Cancel is labelled from the shared texts, while OK keeps Qt's own text.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(MessageBoxTexts().Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Check boxes and radio buttons are both QAbstractButton and give back Checked; line edits
        // give back Text.
        if (auto *button = qobject_cast<QAbstractButton *>(controls[i]))
            fields[i].Checked = button->isChecked();
        else if (auto *edit = qobject_cast<QLineEdit *>(controls[i]))
            fields[i].Text = edit->text();
    }
    return true;
}

TDialogService &Dialogs()
{
    // The built-in service is a function-local static, created on the first call.
    static TQtDialogService qtService;
    return InstalledService ? *InstalledService : qtService;
}

void SetDialogService(TDialogService *service)
{
    // Passing null returns to the built-in Qt service.
    InstalledService = service;
}

QString MessageTextForDisplay(const QString &text)
{
    QString shown = text;
    // The "\n\r" pair is replaced first so it becomes one newline instead of two. Then "\r\n",
    // then any lone "\r", so "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QStringList FileDialogNameFilters(const QString &filter)
{
    // Example: "Data *.dat|*.dat|All|*.a;*.b" gives "Data (*.dat)" and "All (*.a *.b)". A trailing
    // part without a partner is ignored.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description often repeats the pattern already; show it once.
        if (parts[i].contains(patterns))
            result << parts[i].left(parts[i].indexOf(patterns)).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

TMessageBoxTexts &MessageBoxTexts()
{
    // A single shared table of titles and button labels for every message box and form.
    static TMessageBoxTexts texts;
    return texts;
}
