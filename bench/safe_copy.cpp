// kavisto-safe-copy [--encrypt] DEST FILE...
// The yardstick for an import: copies each file into the folder DEST
// crash-safely with the syncs an import makes per file (the file: write,
// sync, rename, folder sync; then a small list of the names copied so far
// written the same way, as the index is). --encrypt encrypts each file's
// bytes first, as an encrypted import does.
#include "database/Cryptography.h"
#include "core/FileStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool encrypt = !args.isEmpty() && args.first() == QLatin1String("--encrypt");
    if (encrypt)
        args.removeFirst();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kavisto-safe-copy [--encrypt] DEST FILE...\n");
        return 2;
    }
    const QString dest = args.takeFirst();
    QDir().mkpath(dest);
    QByteArray list;
    for (const QString &file : args) {
        QByteArray bytes;
        if (!FileStore::ReadWholeFile(file, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        if (encrypt) {
            QByteArray encrypted;
            CryptStream(bytes, encrypted, kCryptEncrypt);
            bytes = std::move(encrypted);
        }
        const QString name = QFileInfo(file).fileName();
        list += name.toUtf8() + "\r\n";
        if (!FileStore::WriteWholeFile(dest + QLatin1Char('/') + name, bytes)
            || !FileStore::WriteWholeFile(dest + QStringLiteral(".list"), list)) {
            std::fprintf(stderr, "cannot write into %s\n", qPrintable(dest));
            return 1;
        }
    }
    return 0;
}
