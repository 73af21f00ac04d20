// kavisto-cli decrypt IN OUT: writes IN decrypted. A file without the marker
// is copied unchanged; one under 10 bytes gives an empty file.
#include "CliCommand.h"
#include "database/Cryptography.h"

namespace {

int decryptFile(const QStringList &args)
{
    if (args.size() != 2)
        return Cli::UsageError();
    QByteArray in;
    QString error;
    if (!Cli::ReadWholeFile(args[0], in, error))
        return Cli::Failure(error);
    QByteArray out;
    CryptStream(in, out, kCryptDecrypt);
    if (!Cli::WriteWholeFile(args[1], out, error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("decrypt", "IN OUT", decryptFile);
