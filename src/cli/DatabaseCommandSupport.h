#pragma once
// What the database commands share: opening the database as the GUI does,
// with its messages on stderr, and reading a record number argument.

#include "core/ErrorSink.h"
#include "database/Database.h"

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

} // namespace Cli
