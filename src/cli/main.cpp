// kavisto-cli: the command-line companion of Kavisto. It works on process-data
// files and databases directly and never touches the GUI's settings.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "core/FileStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace Cli {

// Held in a function-local static so the map exists before the first Registrar uses it, whatever
// order other files' static objects are built in; std::map keeps the names sorted, which orders
// the overall usage.
static std::map<std::string, Command> &commands()
{
    static std::map<std::string, Command> all;
    return all;
}

Registrar::Registrar(const Command &command)
{
    // A later registration under the same name replaces the earlier one.
    commands()[command.name] = command;
}

// Writes the UTF-8 bytes and a newline straight to stderr, so messages never mix with the data
// printed to stdout.
static void printError(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

static QString usageLine(const Command &command)
{
    // trimmed() drops the trailing space left by an empty usage text, e.g. "kavisto-cli stats "
    // becomes "kavisto-cli stats".
    return QStringLiteral("kavisto-cli %1 %2").arg(QString::fromLatin1(command.name), QString::fromLatin1(command.usage)).trimmed();
}

// Every command's usage, from the one text each command registers.
static QString overallUsage()
{
    QString usage = QStringLiteral("usage:");
    for (const auto &[name, command] : commands())
        usage += QStringLiteral("\n  ") + usageLine(command);
    usage += QStringLiteral("\n  kavisto-cli help [COMMAND] | --help | -h | --version"
                            "\nexit codes: 0 success, 1 failure, 2 wrong usage, 3 database in use");
    return usage;
}

int UsageError(const QString &message)
{
    // With an empty message only the overall usage is printed; the result is always kUsage.
    if (!message.isEmpty())
        printError(message);
    printError(overallUsage());
    return kUsage;
}

QString CommandUsage(const QString &name)
{
    const auto found = commands().find(name.toStdString());
    // An unknown name gives an empty string, not an error.
    return found == commands().end() ? QString() : QStringLiteral("usage: ") + usageLine(found->second);
}

// The usage line and the option list the parser would print, without its own
// first line (which names the program file, not the command).
static QString commandHelp(const QCommandLineParser &parser, const QString &name)
{
    QStringList lines = parser.helpText().split(QLatin1Char('\n'));
    // Qt's help text begins with its own "Usage:" line; everything before "Options:" is dropped
    // and the sections from there on are kept. If no "Options:" line exists, only the command's
    // usage line remains.
    while (!lines.isEmpty() && !lines.first().startsWith(QLatin1String("Options:")))
        lines.removeFirst();
    QString help = CommandUsage(name);
    if (!lines.isEmpty())
        help += QLatin1Char('\n') + lines.join(QLatin1Char('\n')).trimmed();
    return help;
}

int CommandUsageError(const QCommandLineParser &parser, const QString &name, const QString &message)
{
    // Prefixed with the command name, e.g. "kavisto-cli stats: one DB expected", then followed by
    // that command's help.
    printError(QStringLiteral("kavisto-cli %1: %2").arg(name, message));
    printError(commandHelp(parser, name));
    return kUsage;
}

std::optional<int> ParseCommandLine(QCommandLineParser &parser, const QString &name, const QStringList &args)
{
    // Own options rather than the parser's: those add --help-all and -v,
    // which no command here would act on.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this usage."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version."));
    // Added to every parser here, so each command gets -h/--help and --version without declaring
    // them.
    parser.addOption(help);
    parser.addOption(version);
    // parse(), not process(): a bad option is a usage error (2) with the
    // command's own usage, not an exit the parser decides.
    if (!parser.parse(QStringList{QStringLiteral("kavisto-cli")} + args))
        return CommandUsageError(parser, name, parser.errorText());
    // Help is checked before version, so a command line with both prints only the help; both end
    // the command with kSuccess.
    if (parser.isSet(help)) {
        Print(commandHelp(parser, name) + QLatin1Char('\n'));
        return kSuccess;
    }
    if (parser.isSet(version)) {
        Print(QStringLiteral("kavisto-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return kSuccess;
    }
    // No value means parsing succeeded and the command goes on with its own checks; a value is the
    // exit code to return at once.
    return std::nullopt;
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

QString ReadFailureText(FileStore::TReadStatus status, const QString &path, const QString &reason)
{
    // A too-large file gets the numbered size message; every other status gets the path and the
    // system's reason.
    if (status == FileStore::TReadStatus::TooLarge)
        return TerminalText(FileStore::ReadErrorText(status, path));
    return QStringLiteral("cannot read %1: %2").arg(path, reason);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &error)
{
    FileStore::TWriteReport report;
    if (FileStore::WriteWholeFile(path, bytes, &report))
        return true;
    // Only the report's reason is kept; whether the rename already happened is not passed on.
    error = QStringLiteral("cannot write %1: %2").arg(path, report.Reason);
    return false;
}

void PrintBytes(const QByteArray &bytes)
{
    // No newline is added, so byte output such as JSON or CSV goes out exactly as built.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void Print(const QString &text)
{
    PrintBytes(text.toUtf8());
}

} // namespace Cli

int main(int argc, char *argv[])
{
    // The command is looked up in the raw argv before any application object exists, because a
    // command that needs the GUI must get a QGuiApplication instead. "help", "--version" or an
    // unknown word find nothing and get a QCoreApplication.
    const auto wanted = argc > 1 ? Cli::commands().find(argv[1]) : Cli::commands().end();
    std::unique_ptr<QCoreApplication> app;
    if (wanted != Cli::commands().end() && wanted->second.needsGui) {
        // Defaults to the offscreen platform so GUI-needing commands run without a display; a
        // platform the user set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    app->setApplicationName(QStringLiteral("kavisto-cli"));
    app->setApplicationVersion(QStringLiteral(KAVISTO_VERSION_TEXT));
    QStringList args = app->arguments();
    // Drops the program name, leaving the command word first.
    args.removeFirst();
    if (args.isEmpty())
        return Cli::UsageError();
    const QString first = args.takeFirst();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        // "help COMMAND" is that command's usage.
        if (first == QLatin1String("help") && !args.isEmpty()) {
            const auto named = Cli::commands().find(args.first().toStdString());
            if (named == Cli::commands().end())
                return Cli::UsageError(QStringLiteral("unknown command: %1").arg(args.first()));
            // The named command handles "--help" in its own parser and prints its full option
            // list.
            return named->second.run({QStringLiteral("--help")});
        }
        Cli::Print(Cli::overallUsage() + QLatin1Char('\n'));
        return Cli::kSuccess;
    }
    if (first == QLatin1String("--version")) {
        Cli::Print(QStringLiteral("kavisto-cli %1\n").arg(app->applicationVersion()));
        return Cli::kSuccess;
    }
    const auto found = Cli::commands().find(first.toStdString());
    if (found == Cli::commands().end())
        return Cli::UsageError(QStringLiteral("unknown command: %1").arg(first));
    // The command receives only the words after its name.
    const int code = found->second.run(args);
    std::fflush(stdout);
    return code;
}
