#pragma once
// Every modal interaction of the program (message boxes, the file dialog, the
// print and printer set-up dialogs) goes through one small service. The
// program uses the real dialogs; tests install a service that records the
// questions and answers them from a script.

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

enum class TMessageKind { Error, Confirmation, Information };

enum class TMessageButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(TMessageButtons, TMessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMessageButtons)

// What the shared open dialog is set up for. The numbers are the purposes'
// long-standing codes and never change.
enum class TFileDialogPurpose {
    OpenDatabase = 0,
    NewDatabase = 1,
    ImportFiles = 2,
    HelpDocument = 3,
    LicenceDocument = 4,
};

// The set-up of the open dialog for one purpose.
struct TFileDialogRequest {
    QString Title;
    QString InitialDir;
    QString FileName;       // preset file name, may be a pattern like "*.dat"
    QString DefaultExt;     // e.g. "*.dat"
    QString Filter;         // description|pattern pairs joined by "|"
    QString AcceptLabel;    // the accept button's text; empty: the dialog's own
    bool FileMustExist = true;
    bool MultiSelect = false;
};

// One field of a small form: a check box, a radio button (the radio
// buttons of a form exclude each other) or a line of text.
struct TFormField {
    enum class TKind { Check, Radio, Text };
    TKind Kind = TKind::Text;
    QString ObjectName;
    QString Label;
    bool Checked = false; // check boxes and radio buttons
    bool Enabled = true;
    QString Text;         // text fields
};

class TDialogService {
public:
    virtual ~TDialogService() = default;

    // Shows a modal message box; returns the button pressed (the default
    // button's opposite when the box is closed without a button is up to the
    // implementation: the Qt one reports Cancel when Cancel is offered).
    virtual TMessageButton Message(QWidget *parent, TMessageKind kind, const QString &text,
                                   TMessageButtons buttons, TMessageButton defaultButton) = 0;
    // The chosen files, empty when cancelled.
    virtual QStringList OpenFiles(QWidget *parent, const TFileDialogRequest &request) = 0;
    // True when the user confirmed; the printer carries the choices.
    virtual bool Print(QWidget *parent, QPrinter &printer) = 0;
    virtual bool PrinterSetup(QWidget *parent, QPrinter &printer) = 0;
    // A save dialog; the chosen file, empty when cancelled. With an option
    // text a check box of that text stands under the dialog, and *option
    // carries its state in and out. The Qt dialogs unless overridden.
    virtual QString SaveFile(QWidget *parent, const TFileDialogRequest &request, const QString &optionText = {},
                             bool *option = nullptr);
    // A small modal form with OK and Cancel; true when accepted, the fields
    // then hold what the user chose. The Qt dialogs unless overridden.
    virtual bool Form(QWidget *parent, const QString &title, QList<TFormField> &fields);
    // A folder dialog opening at startFolder; the chosen folder, empty when
    // cancelled. The Qt dialogs unless overridden.
    virtual QString ChooseFolder(QWidget *parent, const QString &title, const QString &startFolder);
};

// The service in use; the Qt dialogs unless a test installed another one.
TDialogService &Dialogs();
// Installs a service (not owned); nullptr returns to the Qt dialogs.
void SetDialogService(TDialogService *service);

// Message texts separate lines by a line feed followed by a carriage return;
// a message box shows each such pair as one line break.
QString MessageTextForDisplay(const QString &text);

// Converts a "description|pattern|description|pattern" filter into the name
// filters of a Qt file dialog, in order.
QStringList FileDialogNameFilters(const QString &filter);

// The texts a message box shows besides its message, in the interface
// language: titles per kind and the standard button texts.
struct TMessageBoxTexts {
    QString ErrorTitle = QStringLiteral("Fehler");
    QString ConfirmationTitle = QStringLiteral("Bestätigung");
    QString InformationTitle = QStringLiteral("Information");
    QString Ok = QStringLiteral("OK");
    QString Cancel = QStringLiteral("Abbrechen");
    QString Yes = QStringLiteral("Ja");
    QString No = QStringLiteral("Nein");
};
TMessageBoxTexts &MessageBoxTexts();
