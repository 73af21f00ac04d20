// kavisto-cli encrypt IN OUT: writes the encrypted form of IN, the 10-byte
// marker followed by the cipher text.
// kavisto-cli decrypt IN OUT: writes IN decrypted. A file without the marker
// is copied unchanged; one under 10 bytes gives an empty file.
#include "CliCommand.h"
#include "database/Cryptography.h"

namespace {

int cryptFile(const QStringList &args, unsigned char mode)
{
    if (args.size() != 2)
        return Cli::UsageError();
    QByteArray in;
    QString error;
    if (!Cli::ReadWholeFile(args[0], in, error))
        return Cli::Failure(error);
    QByteArray out;
    CryptStream(in, out, mode);
    if (!Cli::WriteWholeFile(args[1], out, error))
        return Cli::Failure(error);
    return Cli::kSuccess;
}

int encryptFile(const QStringList &args)
{
    return cryptFile(args, kCryptEncrypt);
}

int decryptFile(const QStringList &args)
{
    return cryptFile(args, kCryptDecrypt);
}

} // namespace

KAVISTO_CLI_COMMAND("encrypt", "IN OUT", encryptFile);
KAVISTO_CLI_COMMAND("decrypt", "IN OUT", decryptFile);
