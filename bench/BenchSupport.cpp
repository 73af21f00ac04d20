/*
 * Helpers shared by the benchmark programs. A path held in one function-local static is written by
 * SetBenchFurnaceFile and read by BenchFurnaceFile. BenchRecord3600 builds a 3,600-point record
 * text once and caches it. The index writers lay out an index as three header lines (a tag, the
 * index path, the record folder) followed by two lines per record: the file name, then the source
 * name. Encrypted output always goes through CryptStream. UpperVectorStateInUse reports processor
 * register state, with a fallback that answers "unknown" off x86-64.
 */
#include "BenchSupport.h"

#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "core/FileStore.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A function-local static gives the getter and setter one shared string, created on first use. It
// stays empty until SetBenchFurnaceFile runs.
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

const TLineList &BenchRecord3600()
{
    // The record is built on the first call only, and every caller gets the same object.
    static const TLineList record = [] {
        TKAV kav;
        kav.BurnDataPoints.Reserve(3600);
        for (int t = 0; t < 3600; ++t)
            kav.BurnDataPoints.Add(TBurnDataPoint{t, 400 + (t < 1800 ? t / 3 : 1000 - (t - 1800) / 4), t % 100, 0, 0});
        TLineList lines;
        WriteProcessData(lines, kav);
        return lines;
    }();
    return record;
}

// Only the index is written and the record folder made; the mkpath result is not checked. No
// record files are created.
QString MakeBenchIndex(const QString &folder, int n, bool encrypt)
{
    const QString index = folder + QStringLiteral("/Lab%1.dat").arg(n);
    const QString records = folder + QStringLiteral("/Lab%1").arg(n);
    QDir().mkpath(records);
    TLineList lines(QStringList{QStringLiteral("KAV-DB-Version1"), index, records});
    for (int i = 0; i < n; ++i) {
        // Appending i keeps names unique. The letter cycles through 20 values: i = 21 gives 'A' +
        // 1 = 'B', then "21".
        lines.Add(QStringLiteral("BCDEFGHIJKLMNOPQRS%1").arg(QChar(u'A' + i % 20)) + QString::number(i));
        lines.Add(QStringLiteral("Brand_%1.dat").arg(i));
    }
    // The whole serialized text is encrypted at once after every line is added.
    QByteArray bytes = lines.ToBytes();
    if (encrypt) {
        QByteArray encrypted;
        CryptStream(bytes, encrypted, kCryptEncrypt);
        bytes = std::move(encrypted);
    }
    FileStore::WriteWholeFile(index, bytes);
    return index;
}

// A failed open, a short write or a failed flush stops the program through qFatal. Nothing syncs
// the file to disk.
void WriteEncryptedBenchFile(const QString &path, const QByteArray &plain)
{
    QByteArray cipher;
    CryptStream(plain, cipher, kCryptEncrypt);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(cipher) != cipher.size() || !file.flush())
        qFatal("cannot write the bench file %s", qPrintable(path));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

std::string UpperVectorStateInUse()
{
    // XGETBV with ECX = 1 reads which register state components are not in
    // their initial state; bit 2 is the upper halves of YMM0-15. Dirty upper
    // halves make later SSE code slow on some processors.
    unsigned a = 0, b = 0, c = 0, d = 0;
    // CPUID leaf 0xD, subleaf 1, EAX bit 2 reports whether XGETBV with ECX = 1 exists; without it
    // the answer is "unknown".
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & (1u << 2)))
        return "unknown";
    unsigned low = 0, high = 0;
    // XGETBV returns its result in EDX:EAX. Bit 2 lies in the low word, so the high word goes
    // unused.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) ? "yes" : "no";
}
#else
std::string UpperVectorStateInUse()
{
    return "unknown";
}
#endif

QStringList WriteEncryptedBenchDatabase(const QString &indexPath, int n,
                                        const std::function<QByteArray(int)> &recordBytes,
                                        const std::function<QString(int)> &fileName)
{
    const QFileInfo info(indexPath);
    // The record folder sits beside the index and is named after it, e.g. "/t/Repair.dat" gives
    // "/t/Repair".
    const QString folder = info.path() + QLatin1Char('/') + info.completeBaseName();
    if (!QDir().mkpath(folder))
        qFatal("cannot make %s", qPrintable(folder));
    TLineList indexLines(QStringList{QStringLiteral("KAV-DB-Version1"), indexPath, folder});
    QStringList files;
    for (int i = 0; i < n; ++i) {
        const QString name = fileName(i);
        files.append(folder + QLatin1Char('/') + name);
        // Each record file is written before the index, and any write failure ends the program.
        WriteEncryptedBenchFile(files.last(), recordBytes(i));
        indexLines.Add(name);
        indexLines.Add(QStringLiteral("brand%1.txt").arg(i));
    }
    WriteEncryptedBenchFile(indexPath, indexLines.ToBytes());
    return files;
}

// Example: i = 13, firstYear = 2020, years = 6 gives "20210214_120000". Days stop at 28, so every
// month is valid. years must be nonzero because of i % years.
QString BenchFiringDate(int i, int firstYear, int years)
{
    return QStringLiteral("%1%2%3_120000")
        .arg(firstYear + i % years)
        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
}
