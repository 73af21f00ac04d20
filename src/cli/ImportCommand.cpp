// kavisto-cli import [--plain] [--skip-duplicates] DB FILE...: adds each process-data file as a
// new record, as the GUI's import does: files of 10 lines or fewer or whose
// first line lacks "block" are skipped with a note; the record is stored in
// canonical form in the file's text encoding, encrypted unless --plain. The
// first file that cannot be read ends the import with its (2014) message, or
// the (2016) message when it is larger than 256 MB. With --skip-duplicates a
// file whose firing is already a record (edited fields aside) is left out
// with a note.
// Prints "<record number>\t<source name>" for every record added. Holds the
// database's lock while it runs (exit code 3 when another process keeps it).
#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "DatabaseLockSupport.h"
#include "import/FileImport.h"

#include <QFileInfo>
#include <cstdio>
#include <optional>

#include <QCommandLineParser>

namespace {

int importFiles(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption plainOption(QStringLiteral("plain"), QStringLiteral("Store the records unencrypted."));
    parser.addOption(plainOption);
    const QCommandLineOption skipOption(QStringLiteral("skip-duplicates"),
                                        QStringLiteral("Leave out files whose firing is already a record."));
    parser.addOption(skipOption);
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("Database index file; created when missing."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace files to import."),
                                 QStringLiteral("FILE..."));
    if (const auto end = Cli::ParseCommandLine(parser, QStringLiteral("import"), arguments))
        return *end;
    QStringList args = parser.positionalArguments();
    const bool plain = parser.isSet(plainOption);
    if (args.size() < 2)
        return Cli::CommandUsageError(parser, QStringLiteral("import"), QStringLiteral("DB and at least one FILE expected"));
    const QString index = QFileInfo(args.takeFirst()).absoluteFilePath();
    TDatabaseLock lock(index);
    if (const int locked = Cli::LockDatabase(lock, index, true); locked != Cli::kSuccess)
        return locked;
    Cli::TStderrSink sink;
    // The option decides, never the GUI's settings.
    TKAVDataBase db(&sink, !plain);
    if (!Cli::OpenDatabase(db, index, TKAVDataBase::TOpenMode::Create))
        return Cli::kFailure;
    std::optional<TFingerprintCache> duplicates;
    if (parser.isSet(skipOption))
        duplicates.emplace(db);
    int duplicateCount = 0;
    for (const QString &file : args) {
        const TImportResult result =
            ImportProcessDataFile(db, QFileInfo(file).absoluteFilePath(), nullptr, {}, duplicates ? &*duplicates : nullptr);
        switch (result.Outcome) {
        case TImportOutcome::Unreadable:
            return Cli::Failure(Cli::TerminalText(result.Error));
        case TImportOutcome::NotStored:
            return Cli::kFailure; // the (2015) message is on stderr already
        case TImportOutcome::Skipped:
            if (*result.SkipReason == TImportSkipReason::TooFewLines)
                Cli::Note(QStringLiteral("skipped %1: 10 lines or fewer").arg(file));
            else
                Cli::Note(QStringLiteral("skipped %1: the first line lacks \"block\"").arg(file));
            continue;
        case TImportOutcome::Duplicate:
            ++duplicateCount;
            Cli::Note(QStringLiteral("skipped %1: already in the database").arg(file));
            continue;
        case TImportOutcome::Added:
            break;
        }
        Cli::Print(QStringLiteral("%1\t%2\n").arg(result.Record).arg(result.SourceName));
        std::fflush(stdout); // a watcher learns of each record as soon as it is stored
    }
    if (duplicateCount > 0)
        Cli::Note(QStringLiteral("%1 already in the database").arg(duplicateCount));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("import", "[--plain] [--skip-duplicates] DB FILE...", importFiles);
