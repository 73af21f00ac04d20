// kavisto-samples [--points N] FOLDER
// Writes one furnace file of each kind of firing into FOLDER, named after the
// kind ("press.dat", ...). With --points every file has N data points.

#include "FurnaceFileGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

// Prints the usage to stderr and returns exit code 2, which main passes on for every malformed
// command line.
static int usage()
{
    std::fputs("usage: kavisto-samples [--points N] FOLDER\n", stderr);
    return 2;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    int points = -1;
    // --points is accepted only as the first of exactly three arguments; any other shape falls
    // through to the one-argument check.
    if (args.size() == 3 && args[0] == QLatin1String("--points")) {
        bool ok = false;
        points = args[1].toInt(&ok);
        // Negative counts are refused, so -1 keeps its meaning of a curve over the whole program.
        if (!ok || points < 0)
            return usage();
        args = args.mid(2);
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usage();

    const QDir folder(args[0]);
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (TFiringKind kind : AllFiringKinds()) {
        const QString path = folder.filePath(FiringKindName(kind) + QStringLiteral(".dat"));
        QSaveFile file(path);
        const QByteArray bytes = GenerateFurnaceFile(kind, points);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place; the first failure ends the run with exit code 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
