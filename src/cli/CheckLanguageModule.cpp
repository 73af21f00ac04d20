// check-language-module: reports everything wrong with language module files
// (format faults, missing or unknown numbers, placeholders or trailing blanks
// that differ from the German text).
#include "CliCommand.h"

#include "core/ResourceStrings.h"

#include <QCommandLineParser>

namespace {

// Every file given is checked instead of stopping at the first fault, so one run lists all the
// problems; the exit code is kSuccess only when each file was read and had none.
int CheckLanguageModules(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Language module files to check."),
                                 QStringLiteral("FILE..."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("check-language-module"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return Cli::CommandUsageError(parser, QStringLiteral("check-language-module"), QStringLiteral("no file given"));
    bool allFine = true;
    for (const QString &path : args) {
        QByteArray bytes;
        QString reason;
        // An unreadable file is noted on stderr and counts as a failure, but the remaining files
        // are still checked.
        if (const auto status = FileStore::ReadFile(path, bytes, &reason); status != FileStore::TReadStatus::Ok) {
            Cli::Note(Cli::ReadFailureText(status, path, reason));
            allFine = false;
            continue;
        }
        const QStringList problems = CheckLanguageModule(bytes);
        // Problems go to stdout, each prefixed with the path, so output for several files can be
        // told apart.
        for (const QString &problem : problems)
            Cli::Print(path + QStringLiteral(": ") + problem + u'\n');
        // A file with no problems still gets a line, so every file that was read shows up in the
        // output.
        if (problems.isEmpty())
            Cli::Print(path + QStringLiteral(": complete\n"));
        allFine = allFine && problems.isEmpty();
    }
    return allFine ? Cli::kSuccess : Cli::kFailure;
}

} // namespace

KAVISTO_CLI_COMMAND("check-language-module", "FILE...", CheckLanguageModules);
