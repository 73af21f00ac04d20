#pragma once
// What the database commands share: opening the database as the GUI does,
// with its messages on stderr, and reading a record number argument.

#include "core/ErrorSink.h"
#include "database/Database.h"

class QCommandLineOption;
class QCommandLineParser;

namespace Cli {

// Prints the database's numbered messages to stderr.
class TStderrSink : public TErrorSink {
public:
    void ShowError(const QString &text) override;
};

// The message as a terminal shows it: its line breaks as plain line feeds.
QString TerminalText(const QString &text);

// Opens the database at path (made absolute first); on failure prints why
// and returns false. Outside TOpenMode::Create a missing index is an error
// and nothing is created.
bool OpenDatabase(TKAVDataBase &db, const QString &path, TKAVDataBase::TOpenMode mode);

// Parses a record number of the open database; on failure prints why.
bool RecordNumber(const TKAVDataBase &db, const QString &text, int &number);

// The value of a --record N option, or -1 when it is not given. False when
// it is no record number from 0 (a usage error).
bool RecordOption(const QCommandLineParser &parser, const QCommandLineOption &option, int &record);

// The lines a command reads: those of the process-data file, or with a
// record number from 0 those of that record of the database file, which is
// only read, never created. False with the message in error.
bool ReadProcessLines(const QString &file, int record, TLineList &lines, QString &error);

} // namespace Cli
