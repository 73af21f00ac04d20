// kavisto-import-memory [--size MB] [--keep FOLDER]
// Measures the peak memory of importing one large file, through the command
// line's import and through the main window's import, each in a fresh child
// process (its peak resident size from wait4). Three files of the given size
// (default 200 MB) are generated in a temporary folder and deleted afterwards:
// a furnace file with a very long progress table, random bytes, and one line
// without a line break. Prints JSON: per file and path the peak in MB, the bar
// (4 x the file size + 50 MB) and whether the peak stayed below it.
//
// The GUI child runs as "kavisto-import-memory --gui-import FILE DB" on the
// offscreen platform: it creates the database, imports FILE with the dialogs
// answered, and exits 0 when a record was added, 3 when the file was skipped.

#include "FurnaceFileGenerator.h"
#include "Main.h"
#include "ScriptedDialogs.h"
#include "Startup.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int guiImport(int argc, char **argv, const QString &file, const QString &db)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyKavistoLook(app);
    QTemporaryDir settings;
    SetSettingsFolder(settings.path());
    TScriptedDialogs dialogs;
    dialogs.Unanswered = TMessageButton::Ok;
    dialogs.FileAnswers = {QStringList{db}, QStringList{file}};
    TfrmKAVMain window;
    window.findChild<QAction *>(QStringLiteral("mnSMenuDBNew"))->trigger();
    window.findChild<QAction *>(QStringLiteral("mnSMenuImportProcessData"))->trigger();
    const int count = window.Database().Count();
    for (const QString &text : dialogs.MessageTexts())
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return count == 1 ? 0 : 3;
}

// A furnace file: the header and program of a sintering firing, then data
// points, one per second, until the file has about the size.
void writeFurnaceFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk = GenerateFurnaceFile(TFiringKind::Sintering, 0);
    qint64 written = 0;
    for (qint64 second = 0; written + chunk.size() < size; ++second) {
        const int temperature = 20 + int(755 * (1 - std::cos(second / 3000.0)));
        chunk += QByteArray::number(second) + ';' + QByteArray::number(temperature) + ";0;0;0\r\n";
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

void writeRandomFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0; left -= chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
}

void writeLongLine(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray chunk = QByteArray("block;core;").repeated((1 << 20) / 11);
    for (qint64 left = size; left > 0; left -= chunk.size())
        file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
}

struct TPeak {
    double megabytes = 0;
    int exitCode = -1;
};

TPeak runChild(const QStringList &args)
{
    std::vector<QByteArray> storage;
    for (const QString &arg : args)
        storage.push_back(QFile::encodeName(arg));
    std::vector<char *> argv;
    for (QByteArray &arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The records the command prints are no part of the figures.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TPeak peak;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return peak;
    peak.megabytes = usage.ru_maxrss / 1024.0; // ru_maxrss is in KiB
    peak.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return peak;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--gui-import")
        return guiImport(argc, argv, QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));

    qint64 megabytes = 200;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--size" && i + 1 < argc) {
            megabytes = QByteArray(argv[++i]).toLongLong();
        } else if (arg == "--keep" && i + 1 < argc) {
            keep = QFile::decodeName(argv[++i]);
        } else {
            std::fputs("usage: kavisto-import-memory [--size MB] [--keep FOLDER]\n", stderr);
            return 2;
        }
    }
    const qint64 size = megabytes * 1024 * 1024;
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    QDir().mkpath(folder);
    const QString self = QFile::decodeName(argv[0]);

    struct TCase {
        const char *name;
        void (*write)(const QString &, qint64);
    };
    const TCase cases[] = {{"furnace", writeFurnaceFile}, {"random", writeRandomFile}, {"long line", writeLongLine}};
    std::printf("{\n  \"file_mb\": %lld,\n  \"limit_mb\": %lld,\n  \"files\": [\n", megabytes, 4 * megabytes + 50);
    bool first = true;
    bool allBelow = true;
    for (const TCase &c : cases) {
        const QString file = folder + QStringLiteral("/input.dat");
        c.write(file, size);
        const TPeak cli = runChild({QStringLiteral(KAVISTO_CLI_PATH), QStringLiteral("import"),
                                    folder + QStringLiteral("/cli/Lab.dat"), file});
        const TPeak gui = runChild({self, QStringLiteral("--gui-import"), file, folder + QStringLiteral("/gui/Lab.dat")});
        QDir(folder + QStringLiteral("/cli")).removeRecursively();
        QFile::remove(folder + QStringLiteral("/cli.dat"));
        QDir(folder + QStringLiteral("/gui")).removeRecursively();
        QFile::remove(folder + QStringLiteral("/gui.dat"));
        QFile::remove(file);
        const double limit = 4.0 * megabytes + 50;
        allBelow = allBelow && cli.megabytes <= limit && gui.megabytes <= limit;
        std::printf("%s    {\"file\": \"%s\", \"cli_peak_mb\": %.1f, \"cli_exit\": %d, \"gui_peak_mb\": %.1f, "
                    "\"gui_exit\": %d, \"below_limit\": %s}",
                    first ? "" : ",\n", c.name, cli.megabytes, cli.exitCode, gui.megabytes, gui.exitCode,
                    cli.megabytes <= limit && gui.megabytes <= limit ? "true" : "false");
        std::fflush(stdout);
        first = false;
    }
    std::printf("\n  ],\n  \"all_below_limit\": %s\n}\n", allBelow ? "true" : "false");
    return allBelow ? 0 : 1;
}
