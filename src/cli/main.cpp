// kavisto-cli: the command-line companion of Kavisto. It works on process-data
// files and databases directly and never touches the GUI's settings.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "database/FileStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFile>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace Cli {

static std::map<std::string, Command> &commands()
{
    static std::map<std::string, Command> all;
    return all;
}

Registrar::Registrar(const Command &command)
{
    commands()[command.name] = command;
}

static void printError(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

int UsageError(const QString &message)
{
    if (!message.isEmpty())
        printError(message);
    QString usage = QStringLiteral("usage:");
    for (const auto &[name, command] : commands())
        usage += QStringLiteral("\n  kavisto-cli %1 %2").arg(QString::fromLatin1(name), QString::fromLatin1(command.usage));
    printError(usage);
    return kUsage;
}

int Failure(const QString &message)
{
    printError(message);
    return kFailure;
}

void Note(const QString &message)
{
    printError(message);
}

bool ReadWholeFile(const QString &path, QByteArray &bytes, QString &error)
{
    QString reason;
    const FileStore::TReadStatus status = FileStore::ReadFile(path, bytes, &reason);
    if (status == FileStore::TReadStatus::Ok)
        return true;
    if (status == FileStore::TReadStatus::TooLarge)
        error = TerminalText(FileStore::ReadErrorText(status, path));
    else
        error = QStringLiteral("cannot read %1: %2").arg(path, reason);
    return false;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    FileStore::TWriteReport report;
    if (FileStore::WriteWholeFile(path, bytes, &report))
        return true;
    error = QStringLiteral("cannot write %1: %2").arg(path, report.Reason);
    return false;
}

void PrintBytes(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void Print(const QString &text)
{
    PrintBytes(text.toUtf8());
}

} // namespace Cli

int main(int argc, char *argv[])
{
    const auto wanted = argc > 1 ? Cli::commands().find(argv[1]) : Cli::commands().end();
    std::unique_ptr<QCoreApplication> app;
    if (wanted != Cli::commands().end() && wanted->second.needsGui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments();
    args.removeFirst();
    if (args.isEmpty())
        return Cli::UsageError();
    const std::string name = args.takeFirst().toStdString();
    const auto found = Cli::commands().find(name);
    if (found == Cli::commands().end())
        return Cli::UsageError(QStringLiteral("unknown command: %1").arg(QString::fromStdString(name)));
    const int code = found->second.run(args);
    std::fflush(stdout);
    return code;
}
