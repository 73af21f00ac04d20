#pragma once
// The interface language: chosen by the code stored for the program (the
// locale override of the settings), taking effect at start-up. German is
// built in; "ENU" and "FRA" come as language modules, found beside the
// program or in its installed data folder.

#include <QString>
#include <QStringList>

// Where language modules are looked for, in order: the program's folder, then
// the installed data folder relative to it.
QStringList LanguageModuleFolders(const QString &programPath);

// Loads the module for the code stored for the program from the first folder
// that holds a valid one, and switches the message-box titles and button
// texts to that language. A missing or broken module, or the code "de-DE",
// leaves everything German. Returns the code of the language now in use
// ("de-DE" for German).
QString LoadInterfaceLanguage(const QString &programPath, const QStringList &folders);
// The code LoadInterfaceLanguage settled on ("de-DE", "ENU", "FRA");
// "de-DE" before it ran.
QString InterfaceLanguageInUse();

// Sets the message-box titles and button texts for a language code; any code
// other than "ENU" and "FRA" gives the German texts.
void SelectMessageBoxLanguage(const QString &code);

// Switches the texts of Qt's own dialogs (file, print and page set-up
// dialogs) to the interface language: German for any code other than "ENU"
// and "FRA". False when Qt's translation for it is not installed; those
// dialogs then stay English.
bool SelectQtDialogLanguage(const QString &code);
