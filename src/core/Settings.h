#pragma once
// The settings as plain values with their defaults. The program keeps one
// module-wide instance in the settings store (settings/SettingsStore.h); the
// libraries below the windows never read it but are handed the values.
//
// The store is QSettings with organization "OVEL" and application
// "OVEL-KAVIRO": on Windows the registry key
// HKEY_CURRENT_USER\Software\OVEL\OVEL-KAVIRO (sections as subkeys, string
// values), elsewhere an INI file in the user's configuration folder. Every
// value is stored as text; integers and Booleans as decimal text.

#include <QString>
#include <QStringList>

struct TSettings {
    // Files
    QString TempDir;
    QString SrcDir;
    QString DstDir;
    QString DatabasePath; // never written; default: see LoadSettings
    QString DatabaseFile;
    QString ImportFile;
    QString ExportFile;
    QString ViewerHelpFile; // composed at every start, never read
    QString ViewerEULAFile; // composed at every start, never read
    // The databases opened last, newest first (Files/RecentDatabase1 to 4).
    QStringList RecentDatabases;

    // Position (pixels on the virtual desktop). Left and top are set by
    // LoadSettings; their defaults centre the window on the desktop.
    int MainLeft = 0, MainTop = 0, MainWidth = 954, MainHeight = 762;
    int SetupLeft = 0, SetupTop = 0, SetupWidth = 270, SetupHeight = 290;
    int DebugLeft = 0, DebugTop = 0, DebugWidth = 450, DebugHeight = 450;
    int SelectPathLeft = 0, SelectPathTop = 0, SelectPathWidth = 450, SelectPathHeight = 450;
    int DBSearchLeft = 0, DBSearchTop = 0, DBSearchWidth = 450, DBSearchHeight = 450;
    int PDFViewerLeft = 0, PDFViewerTop = 0, PDFViewerWidth = 600, PDFViewerHeight = 400;
    int HTMViewerLeft = 0, HTMViewerTop = 0, HTMViewerWidth = 600, HTMViewerHeight = 400;
    int RTFViewerLeft = 0, RTFViewerTop = 0, RTFViewerWidth = 600, RTFViewerHeight = 400;

    // Options
    bool ShowSetupMenu = true;
    bool ShowDebugMenu = false;
    int SliderDirection = 1;
    int UnitsTemperature = 0; // 1: °F, anything else °C
    int UnitsLenght = 0;      // 1: inch, anything else mm
    bool UseEncryption = true; // read, never written
    bool OpenLastDatabase = false; // open the newest recent database at start
    // The import command leaves out files whose firing is already a record.
    bool SkipImportedFiles = false;
    // The watched import folder; empty: none. Imported files go to its
    // "importiert" subfolder unless MoveImportedFiles is off.
    QString ImportFolder;
    bool MoveImportedFiles = true;
    bool ShowSetPointCurve = true; // the programmed curve behind the measured one
    // When the firing analysis warns: °C of a hold's mean deviation, least
    // percent of a ramp's programmed rate, percentage points of vacuum missing.
    double AnalysisHoldDeviation = 5;
    double AnalysisSlowRampPercent = 90;
    double AnalysisVacuumShortfall = 5;
    // The head of the firing reports: the lab's name and its address, one
    // line per address line.
    QString LabName;
    QString LabAddress;
    // How far the newest firings of a group may stray from the group's
    // median before the statistics flag it as drifting.
    double StatsTrendRampRatio = 0.05;
    double StatsTrendHoldDeviation = 3; // °C
    double StatsTrendVacuumRatio = 0.05;

    // DBSearch: the search window's last criteria
    QString DBSearchUser;
    QString DBSearchMaterial;
    QString DBSearchProgram;
    QString DBSearchDate_S;
    QString DBSearchDate_E;
    QString DBSearchDeviceType;
    QString DBSearchSerialNo;
    QString DBSearchOrderNo;
    QString DBSearchName;
    QString DBSearchNotice;
    QString DBSearchComment;
    bool DBSearchWholeWord = false;
    bool DBSearchUpperCase = false;

    // Version: written at exit, never read. The program sets it at start-up.
    QString Ver = QStringLiteral(KAVISTO_VERSION_TEXT);

    // Not stored: set by LoadSettings from the program's path.
    QString ProgramFolder;         // folder of the program, trailing separator
    QString DefaultDatabaseFolder; // see DefaultDatabaseFolder()
};
