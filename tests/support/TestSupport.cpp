/*
 * Helpers shared by all test programs. ReadFile and WriteFile stop the whole program through
 * qFatal on any input or output failure instead of returning an error. RunCli runs the
 * command-line program at the build-time path and collects its exit code and output.
 * UsePrivateSettings redirects every settings location into one temporary folder for the rest of
 * the program.
 */
#include "TestSupport.h"

#include "PrivateSettings.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace TestSupport {

QString DataPath(const QString &name)
{
    // KAVISTO_TEST_DATA is a string macro; it joins the literal at compile time.
    return QStringLiteral(KAVISTO_TEST_DATA "/") + name;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

CliResult RunCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(KAVISTO_CLI_PATH), args);
    CliResult result;
    // On timeout the process is not read; out stays empty and err holds the reason.
    if (!process.waitForFinished(120000)) {
        result.err = "kavisto-cli did not finish";
        return result;
    }
    // A crash reports -1 whatever exit code the process left.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void UsePrivateSettings()
{
    // One private location for the whole test program, removed at its end.
    // Qt's own settings (the file dialog's state, for one) go there as well.
    static TPrivateSettings privateSettings;
    // The static object is built on the first call and lives until the program exits; later calls
    // reuse it and only set the same paths again.
    const QString config = privateSettings.Folder() + QStringLiteral("/qt-config");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    // Both the native and the INI format of the user scope point at the same folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

} // namespace TestSupport
