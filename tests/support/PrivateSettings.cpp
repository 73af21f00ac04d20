/*
 * Sends every settings path a test can touch into one QTemporaryDir and puts them back when the
 * object is destroyed. The constructor first records the previous settings folder, the three XDG
 * variables and the QStandardPaths test mode, then redirects each of them; the destructor restores
 * them from those records. StoreFile, LocaleFile and DataFolder are fixed paths below the
 * temporary folder.
 */
#include "PrivateSettings.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

namespace TestSupport {

TPrivateSettings::TPrivateSettings()
    : FPreviousSettingsFolder(SettingsFolder()),
      FPreviousEnvironment{{"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")},
                           {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")},
                           {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")}},
      FPreviousTestMode(QStandardPaths::isTestModeEnabled())
{
    // qFatal ends the whole program; without a folder every redirect below would point nowhere.
    if (!FFolder.isValid())
        qFatal("cannot create a private settings folder");
    // Only config and data are created here; xdg-config and xdg-cache are merely named in the
    // environment.
    QDir(FFolder.path()).mkpath(QStringLiteral("config"));
    QDir(FFolder.path()).mkpath(QStringLiteral("data"));
    SetSettingsFolder(FFolder.path() + QStringLiteral("/config"));
    // The test mode of QStandardPaths would win over XDG_DATA_HOME.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataFolder()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FFolder.path() + QStringLiteral("/xdg-config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(FFolder.path() + QStringLiteral("/xdg-cache")));
}

TPrivateSettings::~TPrivateSettings()
{
    SetSettingsFolder(FPreviousSettingsFolder);
    for (const auto &[name, value] : FPreviousEnvironment) {
        // A variable that read back null was not set before, so it is unset again rather than set
        // to an empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QStandardPaths::setTestModeEnabled(FPreviousTestMode);
}

QString TPrivateSettings::StoreFile() const
{
    return FFolder.path() + QStringLiteral("/config/OVEL/OVEL-KAVIRO.ini");
}

QString TPrivateSettings::LocaleFile() const
{
    return FFolder.path() + QStringLiteral("/config/Embarcadero/Locales.ini");
}

QString TPrivateSettings::DataFolder() const
{
    return FFolder.path() + QStringLiteral("/data");
}

} // namespace TestSupport
