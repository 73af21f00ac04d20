// kavisto-bench [FURNACE-FILE] [benchmark options]
// Prints JSON by default. With a furnace file the process-data figures are
// taken on that file, otherwise on a generated 3,600-point firing.

#include "BenchSupport.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    // The furnace file is picked before the first reader figures.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) != 0) {
            SetBenchFurnaceFile(QString::fromLocal8Bit(argv[i]));
            break;
        }
    RecordReaderFigures("plain_process");
    // A GUI application object for the renderer's fonts, on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RecordReaderFigures("gui_process");

    std::vector<char *> args;
    args.push_back(argv[0]);
    static char jsonFormat[] = "--benchmark_format=json";
    args.push_back(jsonFormat);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
