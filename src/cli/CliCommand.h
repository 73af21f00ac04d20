#pragma once
// The command-line companion is a set of commands, one file each. A command
// registers itself with a static KAVISTO_CLI_COMMAND object.

#include "core/FileStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace Cli {

// The arguments after the command name; returns the exit code
// (0 success, 1 failure with a message naming the file, 2 wrong usage,
// 3 database locked by another process).
using CommandFunction = int (*)(const QStringList &args);

struct Command {
    const char *name;
    const char *usage; // arguments after the name: the one usage text of the command
    CommandFunction run;
    // Drawing commands need fonts, hence a GUI application; they run on the
    // offscreen platform unless QT_QPA_PLATFORM names another one.
    bool needsGui = false;
};

struct Registrar {
    explicit Registrar(const Command &command);
};

// Exit codes.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;
constexpr int kLocked = 3;

// Prints the message (when not empty) and the usage text to stderr; returns kUsage.
int UsageError(const QString &message = {});
// "usage: kavisto-cli NAME ARGUMENTS", the line the overall usage lists too.
QString CommandUsage(const QString &name);
// Prints "kavisto-cli NAME: message" and the command's usage (with the
// options the parser knows) to stderr; returns kUsage.
int CommandUsageError(const QCommandLineParser &parser, const QString &name, const QString &message);
// Parses the command's arguments with the options and positional arguments
// the command declared, adding --help and --version. Returns nothing when the
// command goes on; else the exit code to end with: kSuccess after printing
// the usage (--help) or the version (--version) to stdout, kUsage after a
// bad option or a missing option value.
std::optional<int> ParseCommandLine(QCommandLineParser &parser, const QString &name, const QStringList &args);
// Prints the message to stderr; returns kFailure.
int Failure(const QString &message);
// A note on stderr that does not end the command.
void Note(const QString &message);

// The message for a file the file store could not read (FileStore::ReadFile,
// which refuses links, folders, FIFOs and devices): the numbered size message
// for a file larger than 256 MB, else "cannot read PATH: REASON".
QString ReadFailureText(FileStore::TReadStatus status, const QString &path, const QString &reason);
// Writes atomically and durably (FileStore::WriteWholeFile): the target is
// replaced only when every byte was written and synced, never through a link.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &error);

// Writes UTF-8 to stdout.
void Print(const QString &text);
void PrintBytes(const QByteArray &bytes);

} // namespace Cli

#define KAVISTO_CLI_CONCAT2(a, b) a##b
#define KAVISTO_CLI_CONCAT(a, b) KAVISTO_CLI_CONCAT2(a, b)
#define KAVISTO_CLI_COMMAND(name, usage, function) \
    static const Cli::Registrar KAVISTO_CLI_CONCAT(cliRegistrar_, __LINE__)(Cli::Command{name, usage, function})
#define KAVISTO_CLI_GUI_COMMAND(name, usage, function) \
    static const Cli::Registrar KAVISTO_CLI_CONCAT(cliRegistrar_, __LINE__)(Cli::Command{name, usage, function, true})
