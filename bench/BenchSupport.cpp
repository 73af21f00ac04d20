#include "BenchSupport.h"

static QString &furnaceFile()
{
    static QString path;
    return path;
}

const QString &BenchFurnaceFile()
{
    return furnaceFile();
}

void SetBenchFurnaceFile(const QString &path)
{
    furnaceFile() = path;
}
