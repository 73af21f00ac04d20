/*
 * Holds the program's single settings object and moves it to and from a QSettings store, plus a
 * separate per-program language override. OpenStore chooses the store: an INI file under the
 * folder given to SetSettingsFolder, otherwise the registry on Windows or a user INI file
 * elsewhere. Every function opens its own store, so the folder must be set before any load, save
 * or locale call. LoadSettings resets to defaults, composes the help and licence names, then reads
 * each key, where a missing or unparsable value keeps its default. SaveSettings writes the values
 * back as text and reports whether the store was written.
 */
#include "SettingsStore.h"
#include "IniFileRecentDatabases.h"

#ifndef KAVISTO_DATA_FROM_BIN
// Relative path from the program's folder to the installed data folder; a build may define its own
// before this point.
#define KAVISTO_DATA_FROM_BIN "../share/kavisto"
#endif

#include <QDir>
#include <cmath>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#endif

namespace {

// Organization and application name of the main settings store.
const QString kOrganization = QStringLiteral("OVEL");
const QString kApplication = QStringLiteral("OVEL-KAVIRO");
// Organization and application name of the separate store that holds the language override.
const QString kLocaleOrganization = QStringLiteral("Embarcadero");
const QString kLocaleApplication = QStringLiteral("Locales");
// Language code returned when no override is stored.
const QString kGermanCode = QStringLiteral("de-DE");

// A function-local static, so every caller shares the same folder; empty means the platform's own
// store.
QString &SettingsFolderOverride()
{
    static QString folder;
    return folder;
}

// Opens a new store on each call and hands ownership to the caller. With a folder set, the file is
// <folder>/<organization>/<application>.ini in INI format on every platform.
std::unique_ptr<QSettings> OpenStore(const QString &organization, const QString &application)
{
    std::unique_ptr<QSettings> store;
    const QString &folder = SettingsFolderOverride();
    if (!folder.isEmpty()) {
        store = std::make_unique<QSettings>(folder + u'/' + organization + u'/' + application + QStringLiteral(".ini"),
                                            QSettings::IniFormat);
    } else {
#ifdef Q_OS_WIN
        // On Windows the native format is the registry.
        store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, application);
#else
        store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organization, application);
#endif
    }
    // Only the user's own key counts, never a machine-wide one.
    store->setFallbacksEnabled(false);
    return store;
}

// Reads values the tolerant way: a missing text gives the default, an
// existing empty one stays empty; a number that is missing or not decimal
// gives the default.
class TStoreReader {
public:
    explicit TStoreReader(QSettings &store) : FStore(store) {}

    // A missing key leaves value untouched, so the caller's default survives; a present but empty
    // one sets it empty.
    void Text(const QString &key, QString &value) const
    {
        if (!FStore.contains(key))
            return;
        const QVariant stored = FStore.value(key);
        // An INI file edited by hand may hold "a, b" unquoted: a list.
        value = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QStringLiteral(", "))
                                                          : stored.toString();
    }
    // Goes through Text, so a value stored as a list becomes joined text, which then fails to
    // parse and keeps the current number. Base 10 rejects texts such as "0x10" or "1.5".
    void Integer(const QString &key, int &value) const
    {
        QString text;
        if (!FStore.contains(key))
            return;
        Text(key, text);
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        if (ok)
            value = number;
    }
    // A decimal number with a point; anything else, or not finite, keeps the value.
    void Number(const QString &key, double &value) const
    {
        QString text;
        if (!FStore.contains(key))
            return;
        Text(key, text);
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            value = number;
    }
    // The current value seeds the number, so a missing or non-numeric entry leaves it unchanged;
    // "0" gives false and any other integer, such as "2", gives true.
    void Boolean(const QString &key, bool &value) const
    {
        int number = value ? 1 : 0;
        Integer(key, number);
        value = number != 0;
    }

private:
    QSettings &FStore;
};

// Every value is stored as text, so the registry and INI files hold the same form that
// TStoreReader parses back.
class TStoreWriter {
public:
    explicit TStoreWriter(QSettings &store) : FStore(store) {}
    void Text(const QString &key, const QString &value) const { FStore.setValue(key, value); }
    void Integer(const QString &key, int value) const { FStore.setValue(key, QString::number(value)); }
    void Boolean(const QString &key, bool value) const { Integer(key, value ? 1 : 0); }
    // Seventeen significant digits let a double read back to the same value.
    void Number(const QString &key, double value) const { FStore.setValue(key, QString::number(value, 'g', 17)); }

private:
    QSettings &FStore;
};

// Member pointers pick one window's four geometry fields in TSettings; Clamped selects whether its
// position is pulled onto the desktop when loaded.
struct TPlacement {
    const char *Name;
    int TSettings::*Left;
    int TSettings::*Top;
    int TSettings::*Width;
    int TSettings::*Height;
    bool Clamped;
};

// In the order they are read and written.
const TPlacement kPlacements[] = {
    {"Main", &TSettings::MainLeft, &TSettings::MainTop, &TSettings::MainWidth, &TSettings::MainHeight, true},
    {"Setup", &TSettings::SetupLeft, &TSettings::SetupTop, &TSettings::SetupWidth, &TSettings::SetupHeight, true},
    {"Debug", &TSettings::DebugLeft, &TSettings::DebugTop, &TSettings::DebugWidth, &TSettings::DebugHeight, true},
    {"SelectPath", &TSettings::SelectPathLeft, &TSettings::SelectPathTop, &TSettings::SelectPathWidth,
     &TSettings::SelectPathHeight, true},
    {"DBSearch", &TSettings::DBSearchLeft, &TSettings::DBSearchTop, &TSettings::DBSearchWidth,
     &TSettings::DBSearchHeight, true},
    {"PDFViewer", &TSettings::PDFViewerLeft, &TSettings::PDFViewerTop, &TSettings::PDFViewerWidth,
     &TSettings::PDFViewerHeight, false},
    {"HTMViewer", &TSettings::HTMViewerLeft, &TSettings::HTMViewerTop, &TSettings::HTMViewerWidth,
     &TSettings::HTMViewerHeight, false},
    {"RTFViewer", &TSettings::RTFViewerLeft, &TSettings::RTFViewerTop, &TSettings::RTFViewerWidth,
     &TSettings::RTFViewerHeight, false},
};

struct TTextSetting {
    const char *Key;
    QString TSettings::*Value;
};

// Files values read at start (the document names are composed instead).
const TTextSetting kFilesRead[] = {
    {"Files/TempDir", &TSettings::TempDir},           {"Files/SrcDir", &TSettings::SrcDir},
    {"Files/DstDir", &TSettings::DstDir},             {"Files/DatabasePath", &TSettings::DatabasePath},
    {"Files/DatabaseFile", &TSettings::DatabaseFile}, {"Files/ImportFile", &TSettings::ImportFile},
    {"Files/ExportFile", &TSettings::ExportFile},
};

// Files values written at exit (DatabasePath never is).
const TTextSetting kFilesWritten[] = {
    {"Files/TempDir", &TSettings::TempDir},
    {"Files/SrcDir", &TSettings::SrcDir},
    {"Files/DstDir", &TSettings::DstDir},
    {"Files/DatabaseFile", &TSettings::DatabaseFile},
    {"Files/ImportFile", &TSettings::ImportFile},
    {"Files/ExportFile", &TSettings::ExportFile},
    {"Files/ViewerHelpFile", &TSettings::ViewerHelpFile},
    {"Files/ViewerEULAFile", &TSettings::ViewerEULAFile},
};

const TTextSetting kSearchTexts[] = {
    {"DBSearch/DBSearchUser", &TSettings::DBSearchUser},
    {"DBSearch/DBSearchMaterial", &TSettings::DBSearchMaterial},
    {"DBSearch/DBSearchProgram", &TSettings::DBSearchProgram},
    {"DBSearch/DBSearchDate_S", &TSettings::DBSearchDate_S},
    {"DBSearch/DBSearchDate_E", &TSettings::DBSearchDate_E},
    {"DBSearch/DBSearchDeviceType", &TSettings::DBSearchDeviceType},
    {"DBSearch/DBSearchSerialNo", &TSettings::DBSearchSerialNo},
    {"DBSearch/DBSearchOrderNo", &TSettings::DBSearchOrderNo},
    {"DBSearch/DBSearchName", &TSettings::DBSearchName},
    {"DBSearch/DBSearchNotice", &TSettings::DBSearchNotice},
    {"DBSearch/DBSearchComment", &TSettings::DBSearchComment},
};

// For example Key("Position", "Main", "Width") gives "Position/MainWidth"; the "/" makes Position
// the group.
QString Key(const char *section, const char *name, const char *suffix = "")
{
    return QLatin1StringView(section) + u'/' + QLatin1StringView(name) + QLatin1StringView(suffix);
}

// Centred on the desktop; the division truncates toward zero.
int Centred(int desktopStart, int desktopExtent, int extent)
{
    // For a desktop from 0 with extent 1920 and a window of 800 this gives 560; a window wider
    // than the desktop gets a start before it, for example 1000 and 1200 give -100.
    return desktopStart + (desktopExtent - extent) / 2;
}

// Keeps at least `reach` pixels of the window's start region on the desktop
// and never lets it start before the desktop.
int PulledInside(int value, int desktopStart, int desktopExtent, int reach)
{
    // With a desktop from 0, extent 1920 and reach 300, last is 1620: 1700 becomes 1620 and -50
    // becomes 0.
    const int last = desktopStart + desktopExtent - reach;
    if (value > last)
        return last;
    if (value < desktopStart)
        return desktopStart;
    return value;
}

void ReadPlacement(const TStoreReader &reader, TSettings &settings, const TPlacement &placement,
                   const QRect &desktop)
{
    int &left = settings.*placement.Left;
    int &top = settings.*placement.Top;
    int &width = settings.*placement.Width;
    int &height = settings.*placement.Height;
    // Width and height are read first so the centred default for left and top uses the stored
    // size, not the built-in one.
    reader.Integer(Key("Position", placement.Name, "Width"), width);
    reader.Integer(Key("Position", placement.Name, "Height"), height);
    left = Centred(desktop.left(), desktop.width(), width);
    top = Centred(desktop.top(), desktop.height(), height);
    // A stored position replaces the centred one; without it the window stays centred.
    reader.Integer(Key("Position", placement.Name, "Left"), left);
    reader.Integer(Key("Position", placement.Name, "Top"), top);
    // The clamp applies to stored and centred positions alike, keeping 300 pixels horizontally and
    // 200 vertically on the desktop.
    if (placement.Clamped) {
        left = PulledInside(left, desktop.left(), desktop.width(), 300);
        top = PulledInside(top, desktop.top(), desktop.height(), 200);
    }
}

// The locale override's value name is the program's full path. QSettings
// reads "/" and "\" in a key as group separators, so they are escaped to keep
// the path one flat value name.
QString LocaleKey(const QString &programPath)
{
    QString key = programPath;
    // "%" is escaped first so the "%" of the later escapes is not escaped again and every key maps
    // back to one path; for example "C:\p/x" becomes "C:%5Cp%2Fx".
    key.replace(u'%', QStringLiteral("%25"));
    key.replace(u'/', QStringLiteral("%2F"));
    key.replace(u'\\', QStringLiteral("%5C"));
    return key;
}

#ifdef Q_OS_WIN
// On Windows the override is the runtime library's own registry value, whose
// name holds backslashes: QSettings cannot address it, the registry API can.
const wchar_t kLocalesKey[] = L"Software\\Embarcadero\\Locales";

// Fills code only when a string value exists and is read; in every other case code keeps what the
// caller put there. The key is closed on every path once opened.
bool ReadRegistryLocale(const QString &programPath, QString &code)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kLocalesKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const std::wstring name = QDir::toNativeSeparators(programPath).toStdWString();
    DWORD type = 0;
    DWORD size = 0;
    bool found = false;
    // The first query asks only for type and size; values of other types are ignored.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Two spare wide characters beyond the reported size, and a length passed one short of the
        // buffer, keep at least one terminating zero even when the stored string has none.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        // If the value grew since the first query this second read fails and nothing is returned.
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer.data()), &bytes)
            == ERROR_SUCCESS) {
            code = QString::fromWCharArray(buffer.data());
            found = true;
        }
    }
    RegCloseKey(key);
    return found;
}

bool WriteRegistryLocale(const QString &programPath, const QString &code)
{
    HKEY key = nullptr;
    // Creates the key when it does not exist yet.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kLocalesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring name = QDir::toNativeSeparators(programPath).toStdWString();
    const std::wstring value = code.toStdWString();
    // The length in bytes counts the terminating zero.
    const LONG result = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Returns an empty string when the shell cannot name the folder.
QString SharedFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE))
        return {};
    return QString::fromWCharArray(buffer);
}
#endif

} // namespace

// One process-wide instance, created on the first call and shared by everything that reads or
// changes settings.
TSettings &Settings()
{
    static TSettings settings;
    return settings;
}

// A snapshot of the two unit settings as they are at the time of the call.
TUnits DisplayUnits()
{
    return TUnits{Settings().UnitsTemperature, Settings().UnitsLenght};
}

void SetSettingsFolder(const QString &folder)
{
    SettingsFolderOverride() = folder;
}

QString SettingsFolder()
{
    return SettingsFolderOverride();
}

// Absolute folder of the program with native separators and a trailing separator, so file names
// can be appended directly.
QString ProgramFolderOf(const QString &programPath)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(programPath).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// The suffix follows the language code; any other code leaves both suffixes empty and the names
// end in "HELP-" and "EULA-". Places are tried in order program folder, its _Dokumentation
// subfolder, then the data folder. When none holds the help file the subfolder names stay.
// dataFolder must end in a separator, as InstalledDataFolderOf returns it.
void ComposeDocumentNames(const QString &programFolder, const QString &languageCode, QString &helpFile,
                          QString &eulaFile, const QString &dataFolder)
{
    QString helpSuffix;
    QString eulaSuffix;
    if (languageCode == QStringLiteral("de-DE")) {
        helpSuffix = QStringLiteral("GE.pdf");
        eulaSuffix = QStringLiteral("GE.html");
    } else if (languageCode == QStringLiteral("ENU")) {
        helpSuffix = QStringLiteral("EN.pdf");
        eulaSuffix = QStringLiteral("EN.html");
    } else if (languageCode == QStringLiteral("FRA")) {
        helpSuffix = QStringLiteral("FR.pdf");
        eulaSuffix = QStringLiteral("FR.html");
    }
    helpFile = programFolder + QStringLiteral("OVEL-KAV-HELP-") + helpSuffix;
    eulaFile = programFolder + QStringLiteral("EULA-") + eulaSuffix;
    if (QFileInfo(helpFile).isFile())
        return;
    // The documents are shipped either beside the program or in its
    // documentation subfolder; only the help document decides.
    const QString subfolder = programFolder + QStringLiteral("_Dokumentation") + QDir::separator();
    helpFile = subfolder + QStringLiteral("OVEL-KAV-HELP-") + helpSuffix;
    eulaFile = subfolder + QStringLiteral("EULA-") + eulaSuffix;
    if (QFileInfo(helpFile).isFile() || dataFolder.isEmpty())
        return;
    const QString installedHelp = dataFolder + QStringLiteral("OVEL-KAV-HELP-") + helpSuffix;
    if (!QFileInfo(installedHelp).isFile())
        return;
    helpFile = installedHelp;
    eulaFile = dataFolder + QStringLiteral("EULA-") + eulaSuffix;
}

QString InstalledDataFolderOf(const QString &programPath)
{
    // For a program in ".../bin" and the default relative path this gives ".../share/kavisto/",
    // cleaned of ".." and with native separators.
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(programPath).absolutePath()
                                                              + QStringLiteral("/") + QStringLiteral(KAVISTO_DATA_FROM_BIN)));
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString DefaultDatabaseFolder()
{
#ifdef Q_OS_WIN
    // Falls back from the shared application data folder to the shared documents folder and then
    // to a fixed path, each ending in a backslash.
    QString folder = SharedFolder(CSIDL_COMMON_APPDATA);
    if (folder.isEmpty())
        folder = SharedFolder(CSIDL_COMMON_DOCUMENTS);
    folder = folder.isEmpty() ? QStringLiteral("C:\\OVEL\\OVEL-KAV\\") : folder + QStringLiteral("\\OVEL\\OVEL-KAV\\");
#else
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QStringLiteral(".");
    const QString folder = data + QStringLiteral("/OVEL/OVEL-KAV/");
#endif
    // The folder is created if needed; when it still is no directory afterwards the current
    // directory "." is returned.
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir() ? folder : QStringLiteral(".");
}

void LoadSettings(const QRect &virtualDesktop, const QString &programPath)
{
    TSettings &settings = Settings();
    const QString version = settings.Ver; // set by the program, never read
    // Resetting first makes every key missing from the store end up at its default rather than at
    // a value from an earlier load.
    settings = TSettings{};
    settings.Ver = version;
    settings.ProgramFolder = ProgramFolderOf(programPath);
    settings.DefaultDatabaseFolder = DefaultDatabaseFolder();
#ifdef Q_OS_WIN
    settings.DatabasePath = QStringLiteral("C:\\OVEL\\OVEL-KAV\\");
#else
    settings.DatabasePath = settings.DefaultDatabaseFolder;
#endif
    // Composed before the store is read; the viewer file names are not in kFilesRead, so these
    // composed names are kept.
    ComposeDocumentNames(settings.ProgramFolder, ReadLocaleOverride(programPath), settings.ViewerHelpFile,
                         settings.ViewerEULAFile, InstalledDataFolderOf(programPath));

    const std::unique_ptr<QSettings> store = OpenStore(kOrganization, kApplication);
    const TStoreReader read(*store);
    for (const TTextSetting &setting : kFilesRead)
        read.Text(QLatin1StringView(setting.Key), settings.*setting.Value);
    for (const TPlacement &placement : kPlacements)
        ReadPlacement(read, settings, placement, virtualDesktop);
    read.Boolean(QStringLiteral("Options/ShowSetupMenu"), settings.ShowSetupMenu);
    read.Boolean(QStringLiteral("Options/ShowDebugMenu"), settings.ShowDebugMenu);
    for (const TTextSetting &setting : kSearchTexts)
        read.Text(QLatin1StringView(setting.Key), settings.*setting.Value);
    read.Boolean(QStringLiteral("DBSearch/DBSearchWholeWord"), settings.DBSearchWholeWord);
    read.Boolean(QStringLiteral("DBSearch/DBSearchUpperCase"), settings.DBSearchUpperCase);
    read.Integer(QStringLiteral("Options/SliderDirection"), settings.SliderDirection);
    read.Integer(QStringLiteral("Options/UnitsTemperature"), settings.UnitsTemperature);
    read.Integer(QStringLiteral("Options/UnitsLenght"), settings.UnitsLenght);
    read.Boolean(QStringLiteral("Options/UseEncryption"), settings.UseEncryption);
    // Empty entries are skipped, so the list closes gaps: entries 1 and 3 alone give a list of
    // two, and it never grows past kRecentDatabaseCount.
    for (int i = 1; i <= kRecentDatabaseCount; ++i) {
        QString path;
        read.Text(QStringLiteral("Files/RecentDatabase%1").arg(i), path);
        if (!path.isEmpty() && settings.RecentDatabases.size() < kRecentDatabaseCount)
            settings.RecentDatabases.append(path);
    }
    read.Boolean(QStringLiteral("Options/OpenLastDatabase"), settings.OpenLastDatabase);
    read.Boolean(QStringLiteral("Options/SkipImportedFiles"), settings.SkipImportedFiles);
    read.Text(QStringLiteral("Options/ImportFolder"), settings.ImportFolder);
    read.Boolean(QStringLiteral("Options/MoveImportedFiles"), settings.MoveImportedFiles);
    read.Boolean(QStringLiteral("Options/ShowSetPointCurve"), settings.ShowSetPointCurve);
    read.Number(QStringLiteral("Options/AnalysisHoldDeviation"), settings.AnalysisHoldDeviation);
    read.Number(QStringLiteral("Options/AnalysisSlowRampPercent"), settings.AnalysisSlowRampPercent);
    read.Number(QStringLiteral("Options/AnalysisVacuumShortfall"), settings.AnalysisVacuumShortfall);
    read.Text(QStringLiteral("Options/LabName"), settings.LabName);
    read.Text(QStringLiteral("Options/LabAddress"), settings.LabAddress);
    read.Number(QStringLiteral("Options/StatsTrendRampRatio"), settings.StatsTrendRampRatio);
    read.Number(QStringLiteral("Options/StatsTrendHoldDeviation"), settings.StatsTrendHoldDeviation);
    read.Number(QStringLiteral("Options/StatsTrendVacuumRatio"), settings.StatsTrendVacuumRatio);
}

bool SaveSettings()
{
    const TSettings &settings = Settings();
    const std::unique_ptr<QSettings> store = OpenStore(kOrganization, kApplication);
    const TStoreWriter write(*store);
    // Written though LoadSettings keeps the value set by the program instead of reading it.
    write.Text(QStringLiteral("Version/Ver"), settings.Ver);
    for (const TTextSetting &setting : kFilesWritten)
        write.Text(QLatin1StringView(setting.Key), settings.*setting.Value);
    for (const TPlacement &placement : kPlacements) {
        write.Integer(Key("Position", placement.Name, "Left"), settings.*placement.Left);
        write.Integer(Key("Position", placement.Name, "Top"), settings.*placement.Top);
        write.Integer(Key("Position", placement.Name, "Width"), settings.*placement.Width);
        write.Integer(Key("Position", placement.Name, "Height"), settings.*placement.Height);
    }
    write.Boolean(QStringLiteral("Options/ShowSetupMenu"), settings.ShowSetupMenu);
    write.Boolean(QStringLiteral("Options/ShowDebugMenu"), settings.ShowDebugMenu);
    for (const TTextSetting &setting : kSearchTexts)
        write.Text(QLatin1StringView(setting.Key), settings.*setting.Value);
    write.Boolean(QStringLiteral("DBSearch/DBSearchWholeWord"), settings.DBSearchWholeWord);
    write.Boolean(QStringLiteral("DBSearch/DBSearchUpperCase"), settings.DBSearchUpperCase);
    write.Integer(QStringLiteral("Options/SliderDirection"), settings.SliderDirection);
    write.Integer(QStringLiteral("Options/UnitsTemperature"), settings.UnitsTemperature);
    write.Integer(QStringLiteral("Options/UnitsLenght"), settings.UnitsLenght);
    // UseEncryption is deliberately never written: it can only be switched
    // off from outside the program.
    for (int i = 1; i <= kRecentDatabaseCount; ++i)
        write.Text(QStringLiteral("Files/RecentDatabase%1").arg(i), settings.RecentDatabases.value(i - 1));
    write.Boolean(QStringLiteral("Options/OpenLastDatabase"), settings.OpenLastDatabase);
    write.Boolean(QStringLiteral("Options/SkipImportedFiles"), settings.SkipImportedFiles);
    write.Text(QStringLiteral("Options/ImportFolder"), settings.ImportFolder);
    write.Boolean(QStringLiteral("Options/MoveImportedFiles"), settings.MoveImportedFiles);
    write.Boolean(QStringLiteral("Options/ShowSetPointCurve"), settings.ShowSetPointCurve);
    write.Number(QStringLiteral("Options/AnalysisHoldDeviation"), settings.AnalysisHoldDeviation);
    write.Number(QStringLiteral("Options/AnalysisSlowRampPercent"), settings.AnalysisSlowRampPercent);
    write.Number(QStringLiteral("Options/AnalysisVacuumShortfall"), settings.AnalysisVacuumShortfall);
    write.Text(QStringLiteral("Options/LabName"), settings.LabName);
    write.Text(QStringLiteral("Options/LabAddress"), settings.LabAddress);
    write.Number(QStringLiteral("Options/StatsTrendRampRatio"), settings.StatsTrendRampRatio);
    write.Number(QStringLiteral("Options/StatsTrendHoldDeviation"), settings.StatsTrendHoldDeviation);
    write.Number(QStringLiteral("Options/StatsTrendVacuumRatio"), settings.StatsTrendVacuumRatio);
    // The status is only reliable after sync has written the store; false means the values may not
    // be saved.
    store->sync();
    return store->status() == QSettings::NoError;
}

QString ReadLocaleOverride(const QString &programPath)
{
    // Stays the default code when no override is stored or it cannot be read.
    QString code = kGermanCode;
#ifdef Q_OS_WIN
    // Only without a settings folder is the registry value used; with a folder the override lives
    // in that folder's INI file under the escaped path.
    if (SettingsFolderOverride().isEmpty()) {
        ReadRegistryLocale(programPath, code);
        return code;
    }
#endif
    const std::unique_ptr<QSettings> store = OpenStore(kLocaleOrganization, kLocaleApplication);
    TStoreReader(*store).Text(LocaleKey(programPath), code);
    return code;
}

bool WriteLocaleOverride(const QString &programPath, const QString &code)
{
    // The previous code is read first so the result can tell whether anything changed: writing the
    // code already stored returns false even when the write succeeds.
    const QString previous = ReadLocaleOverride(programPath);
    bool stored = false;
#ifdef Q_OS_WIN
    if (SettingsFolderOverride().isEmpty()) {
        stored = WriteRegistryLocale(programPath, code);
        return stored && code != previous;
    }
#endif
    const std::unique_ptr<QSettings> store = OpenStore(kLocaleOrganization, kLocaleApplication);
    TStoreWriter(*store).Text(LocaleKey(programPath), code);
    store->sync();
    stored = store->status() == QSettings::NoError;
    // Asking for a restart makes sense only when the new code is stored.
    return stored && code != previous;
}
