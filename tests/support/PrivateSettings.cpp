#include "PrivateSettings.h"

#include "settings/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace TestSupport {

TPrivateSettings::TPrivateSettings()
    : FPreviousSettingsFolder(SettingsFolder()),
      FPreviousDataHome(qgetenv("XDG_DATA_HOME")),
      FPreviousTestMode(QStandardPaths::isTestModeEnabled())
{
    if (!FFolder.isValid())
        qFatal("cannot create a private settings folder");
    QDir(FFolder.path()).mkpath(QStringLiteral("config"));
    QDir(FFolder.path()).mkpath(QStringLiteral("data"));
    SetSettingsFolder(FFolder.path() + QStringLiteral("/config"));
    // The test mode of QStandardPaths would win over XDG_DATA_HOME.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataFolder()));
}

TPrivateSettings::~TPrivateSettings()
{
    SetSettingsFolder(FPreviousSettingsFolder);
    if (FPreviousDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", FPreviousDataHome);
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
