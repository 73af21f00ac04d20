// kavisto-cli list DB: one line per record, "<number>\t<record file>\t<source name>".
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"

#include <QCommandLineParser>

namespace {

// Each line's number is the 0-based position that --record takes in show, render and report; an
// empty database prints nothing and still succeeds.
int listRecords(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("list"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("list"), QStringLiteral("DB expected"));
    Cli::TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!Cli::OpenDatabase(db, args[0], TKAVDataBase::TOpenMode::Read))
        return Cli::kFailure;
    QString out;
    for (int i = 0; i < db.Count(); ++i)
        out += QStringLiteral("%1\t%2\t%3\n").arg(i).arg(db.RecordFile(i), db.RecordOrgName(i));
    Cli::Print(out);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("list", "DB", listRecords);
