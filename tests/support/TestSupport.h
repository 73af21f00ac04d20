#pragma once
// Small helpers shared by the tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

// A fixture file under tests/data.
QString DataPath(const QString &name);
QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs kavisto-cli with the arguments and waits for it.
CliResult RunCli(const QStringList &args);

// Points the settings store, the locale override and the user's data folder
// at a private folder for the rest of the test program, so that no test reads
// or writes the real user's settings (see TPrivateSettings for one test).
void UsePrivateSettings();

} // namespace TestSupport
