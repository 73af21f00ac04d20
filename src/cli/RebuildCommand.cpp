// kavisto-cli rebuild DB: builds a new index from the record files, keeping
// the old one as DB.bak; prints how many records were kept and recovered and
// names every file that could not be read (those stay where they are).
// kavisto-cli rebuild --orphans DB lists the record files the index does not
// name and changes nothing; with --add it appends the readable ones.
// Holds the database's lock while it runs (exit code 3 when another process
// keeps it); exit 1 when the index cannot be written.
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "DatabaseLockSupport.h"
#include "database/IndexRebuild.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void PrintUnreadable(const std::vector<TRecordFileState> &files)
{
    for (const TRecordFileState &file : files)
        Cli::Print(QStringLiteral("unreadable\t%1\t%2\n").arg(file.File, Cli::TerminalText(file.Error).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

int Report(const TRebuildResult &result, bool orphans)
{
    if (!result.EarlierBackup.isEmpty())
        Cli::Note(QStringLiteral("an earlier backup of the index was moved to %1").arg(Native(result.EarlierBackup)));
    if (!result.Ok) {
        if (orphans)
            Cli::Note(QStringLiteral("a damaged index takes kavisto-cli rebuild DB"));
        return Cli::Failure(Cli::TerminalText(result.Error));
    }
    if (orphans)
        Cli::Print(QStringLiteral("added\t%1\n").arg(result.Recovered));
    else
        Cli::Print(QStringLiteral("kept\t%1\nrecovered\t%2\n").arg(result.Kept).arg(result.Recovered));
    if (result.Dropped > 0)
        Cli::Print(QStringLiteral("dropped\t%1\n").arg(result.Dropped));
    PrintUnreadable(result.Unreadable);
    if (!result.Written && !(orphans && result.Recovered == 0))
        Cli::Note(QStringLiteral("the index already held these entries; nothing was written"));
    else if (!result.Backup.isEmpty())
        Cli::Note(QStringLiteral("the old index is kept as %1").arg(Native(result.Backup)));
    return Cli::kSuccess;
}

int ListOrphans(const QString &indexPath)
{
    const TOrphanList orphans = FindOrphans(indexPath);
    if (!orphans.Ok)
        return Cli::Failure(Cli::TerminalText(orphans.Error));
    std::vector<TRecordFileState> unreadable;
    for (const TRecordFileState &file : orphans.Files) {
        if (!file.Readable) {
            unreadable.push_back(file);
            continue;
        }
        const QString fired = file.Fired.isValid() ? file.Fired.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                   : QStringLiteral("-");
        Cli::Print(QStringLiteral("orphan\t%1\t%2\n").arg(file.File, fired));
    }
    PrintUnreadable(unreadable);
    return Cli::kSuccess;
}

int rebuild(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption orphansOption(QStringLiteral("orphans"),
                                           QStringLiteral("List the record files the index does not name."));
    const QCommandLineOption addOption(QStringLiteral("add"),
                                       QStringLiteral("With --orphans: add the readable ones to the index."));
    parser.addOption(orphansOption);
    parser.addOption(addOption);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("rebuild"), arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return Cli::CommandUsageError(parser, QStringLiteral("rebuild"), QStringLiteral("one DB expected"));
    const bool orphans = parser.isSet(orphansOption);
    const bool add = parser.isSet(addOption);
    if (add && !orphans)
        return Cli::CommandUsageError(parser, QStringLiteral("rebuild"), QStringLiteral("--add belongs to --orphans"));

    TDatabaseScan place;
    if (!ScanDatabase(QFileInfo(args[0]).absoluteFilePath(), place))
        return Cli::Failure(QStringLiteral("no database at %1").arg(args[0]));
    const QString indexPath = place.IndexPath;
    // Listing only reads; the record folder must be there to look into.
    if (!QFileInfo(place.RecordFolder).isDir() && !place.IndexExists)
        return Cli::Failure(QStringLiteral("the database %1 does not exist").arg(Native(indexPath)));
    if (orphans && !add)
        return ListOrphans(indexPath);

    TDatabaseLock lock(indexPath);
    if (const int locked = Cli::LockDatabase(lock, indexPath, false); locked != Cli::kSuccess)
        return locked;
    return Report(orphans ? AddOrphans(indexPath, lock) : RebuildIndex(indexPath, lock), orphans);
}

} // namespace

KAVISTO_CLI_COMMAND("rebuild", "[--orphans [--add]] DB", rebuild);
