// kavisto-cli encrypt IN OUT: writes the encrypted form of IN, the 10-byte
// marker followed by the cipher text.
// kavisto-cli decrypt IN OUT: writes IN decrypted. A file without the marker
// is copied unchanged; one under 10 bytes gives an empty file.
#include "CliCommand.h"
#include "database/Cryptography.h"

#include <QCommandLineParser>

namespace {

int cryptFile(const QString &name, const QStringList &arguments, unsigned char mode)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("File to read."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("File to write."));
    if (const auto end = Cli::ParseCommandLine(parser, name, arguments))
        return *end;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return Cli::CommandUsageError(parser, name, QStringLiteral("IN and OUT expected"));
    QByteArray in;
    QString reason;
    if (const auto status = FileStore::ReadFile(args[0], in, &reason); status != FileStore::TReadStatus::Ok)
        return Cli::Failure(Cli::ReadFailureText(status, args[0], reason));
    QString error;
    QByteArray out;
    CryptStream(in, out, mode);
    if (!Cli::WriteWholeFile(args[1], out, error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

int encryptFile(const QStringList &args)
{
    return cryptFile(QStringLiteral("encrypt"), args, kCryptEncrypt);
}

int decryptFile(const QStringList &args)
{
    return cryptFile(QStringLiteral("decrypt"), args, kCryptDecrypt);
}

} // namespace

KAVISTO_CLI_COMMAND("encrypt", "IN OUT", encryptFile);
KAVISTO_CLI_COMMAND("decrypt", "IN OUT", decryptFile);
