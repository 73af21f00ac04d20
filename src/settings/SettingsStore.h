#pragma once
// Loading and saving the settings (core/Settings.h) and the one module-wide
// instance the windows read and change directly. LoadSettings fills it once
// at start-up, SaveSettings writes it back when the main window closes.

#include "core/Settings.h"
#include "core/Units.h"

#include <QRect>
#include <QString>

// The one module-wide instance.
TSettings &Settings();

// Sets ProgramFolder and DefaultDatabaseFolder from the program path, resets
// every value to its default (DatabasePath: "C:\OVEL\OVEL-KAV\" on Windows,
// the default database folder elsewhere), composes ViewerHelpFile and
// ViewerEULAFile, then reads the store. Window lefts and tops default to the
// window centred on the virtual desktop (the union of all screens), and those
// of the main, options, debug, select-path and search windows are pulled back
// inside it.
void LoadSettings(const QRect &virtualDesktop, const QString &programPath);

// Writes every value that is written at exit. The store is replaced as a
// whole, so a failing write keeps the previous settings. Returns whether the
// settings were stored.
bool SaveSettings();

// The language code stored for the program path; "de-DE" when there is none.
QString ReadLocaleOverride(const QString &programPath);
// Stores the code for the program path; true when it differs (exactly) from
// the code stored before.
bool WriteLocaleOverride(const QString &programPath, const QString &code);

// The folder of the program path with a trailing separator.
QString ProgramFolderOf(const QString &programPath);

// The help and licence document paths for a program folder and language
// code; falls back to the "_Dokumentation" subfolder when the help document
// is not in the program folder. When the help document is in neither, but in
// the data folder (an installed program: the documents are installed where
// the language modules go), both names point into the data folder.
void ComposeDocumentNames(const QString &programFolder, const QString &languageCode,
                          QString &helpFile, QString &eulaFile, const QString &dataFolder = QString());

// The folder of an installed program's data (language modules, documents),
// with a trailing separator.
QString InstalledDataFolderOf(const QString &programPath);

// The folder proposed for databases, created when missing: the shared
// application data folder + "OVEL\OVEL-KAV\" on Windows, the user's data
// folder + "OVEL/OVEL-KAV/" elsewhere; "." when it cannot be created.
QString DefaultDatabaseFolder();

// Points both stores (the settings and the locale override) at INI files in
// the folder instead of the user's own; empty restores the user's stores.
// Tests use it so that they never touch the real settings.
void SetSettingsFolder(const QString &folder);
QString SettingsFolder();

// The display units chosen by the module-wide settings.
TUnits DisplayUnits();
