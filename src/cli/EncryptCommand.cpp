// kavisto-cli encrypt IN OUT: writes the encrypted form of IN, the 10-byte
// marker followed by the cipher text.
#include "CliCommand.h"
#include "database/Cryptography.h"

namespace {

int encryptFile(const QStringList &args)
{
    if (args.size() != 2)
        return Cli::UsageError();
    QByteArray in;
    QString error;
    if (!Cli::ReadWholeFile(args[0], in, error))
        return Cli::Failure(error);
    QByteArray out;
    CryptStream(in, out, kCryptEncrypt);
    if (!Cli::WriteWholeFile(args[1], out, error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_COMMAND("encrypt", "IN OUT", encryptFile);
