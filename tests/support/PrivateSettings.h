#pragma once
// A private settings location for tests: the settings store, the locale
// override and the user's data, configuration and cache folders (XDG) all
// point into a temporary folder, so no test ever reads or writes the real
// user's settings.

#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace TestSupport {

class TPrivateSettings {
public:
    TPrivateSettings();
    ~TPrivateSettings();
    TPrivateSettings(const TPrivateSettings &) = delete;
    TPrivateSettings &operator=(const TPrivateSettings &) = delete;

    QString Folder() const { return FFolder.path(); }
    // The INI files behind the settings store and the locale override.
    QString StoreFile() const;
    QString LocaleFile() const;
    // Where the user's writable data folder points meanwhile.
    QString DataFolder() const;

private:
    QTemporaryDir FFolder;
    QString FPreviousSettingsFolder;
    std::vector<std::pair<const char *, QByteArray>> FPreviousEnvironment;
    bool FPreviousTestMode = false;
};

} // namespace TestSupport
