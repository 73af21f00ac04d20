// The search over a generated database of encrypted one-hour firings (3,600
// points each): the search as the program runs it (header blocks read from
// the beginning of each file), the floor it is measured against (opening each
// file, reading the prefix that holds its header blocks and decrypting that
// prefix, nothing else), and the same search reading every record whole.
// All three run in one process on a warm file cache.
//
// The database has KAVISTO_BENCH_SEARCH_RECORDS records (default 2,000;
// 10,000 for the figures of record). Generating it takes a while.
#include "BenchSupport.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "search/SearchRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

int recordCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("KAVISTO_BENCH_SEARCH_RECORDS", &ok);
    return ok && n > 0 ? n : 2000;
}

QString letters(int i)
{
    QString name = QStringLiteral("BENCH");
    for (int k = 0; k < 5; ++k, i /= 26)
        name.append(QChar(u'A' + i % 26));
    return name;
}

struct TSearchDatabase {
    QTemporaryDir dir;
    TKAVDataBase db;
    // Per record: its file and the bytes that hold its header blocks (marker
    // and the whole cipher blocks up to the end of the line after the remarks).
    QStringList files;
    std::vector<qint64> headerPrefix;

    TSearchDatabase()
    {
        const QString index = dir.path() + QStringLiteral("/Search.dat");
        const QStringList users = {QStringLiteral("Huber"), QStringLiteral("Maier"), QStringLiteral("Müller"),
                                   QStringLiteral("Schmidt"), QStringLiteral("Kunz"), QStringLiteral("Weber"),
                                   QStringLiteral("Wagner")};
        TKAV kav;
        kav.BurnDataPoints.Reserve(3600);
        for (int t = 0; t < 3600; ++t)
            kav.BurnDataPoints.Add(TBurnDataPoint{t, 400 + (t < 1800 ? t / 3 : 1000 - (t - 1800) / 4), t % 100, 0, 0});
        kav.Comments = QStringList{QStringLiteral("Glanzbrand"), QStringLiteral("zweiter Brand nötig")};
        const int n = recordCount();
        files = WriteEncryptedBenchDatabase(
            index, n,
            [&](int i) {
                kav.str60user_name = users[i % users.size()];
                kav.str60material_name = QStringLiteral("Zirkon %1").arg(i % 13);
                kav.str60program_name = QStringLiteral("P %1").arg(i % 40);
                kav.str60date_time = BenchFiringDate(i, 2009, 4);
                kav.strDeviceType = QStringLiteral("EP %1").arg(3000 + i % 3 * 1000);
                kav.str60serial_number = QStringLiteral("SN-%1").arg(i % 97);
                kav.str60job_number = QStringLiteral("A-%1").arg(i);
                kav.str60job_name = QStringLiteral("Krone %1").arg(i % 50);
                TLineList lines;
                WriteProcessData(lines, kav);
                const qint64 header =
                    TLineList(lines.Lines.mid(0, lines.Lines.indexOf(QStringLiteral("block;burn_program")) + 1))
                        .ToBytes()
                        .size();
                headerPrefix.push_back(kCryptMarker.size() + (header + 7) / 8 * 8);
                return lines.ToBytes();
            },
            letters);
        if (!db.OpenDB(index, TKAVDataBase::TOpenMode::Create) || db.Count() != n)
            qFatal("the bench database does not open");
        // Warm the file cache: every file read once.
        for (const QString &path : files) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                benchmark::DoNotOptimize(f.readAll().size());
        }
    }
};

TSearchDatabase &searchDatabase()
{
    static TSearchDatabase fixture;
    return fixture;
}

TSearchCriteria benchCriteria()
{
    TSearchCriteria criteria;
    criteria.User = QStringLiteral("huber");
    criteria.DateStart = QStringLiteral("01.03.2010");
    criteria.DateEnd = QStringLiteral("__.__.2011");
    return criteria;
}

void BM_SearchHeaderPrefixFloor(benchmark::State &state)
{
    TSearchDatabase &fixture = searchDatabase();
    QByteArray plain;
    for (auto _ : state) {
        for (size_t i = 0; i < fixture.headerPrefix.size(); ++i) {
            // Unbuffered: exactly the prefix is read, nothing more.
            QFile file(fixture.files[static_cast<qsizetype>(i)]);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                state.SkipWithError("record file missing");
            DecryptPrefix(file.read(fixture.headerPrefix[i]), plain);
            benchmark::DoNotOptimize(plain.data());
        }
    }
    state.counters["records"] = static_cast<double>(fixture.files.size());
}
BENCHMARK(BM_SearchHeaderPrefixFloor)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State &state)
{
    TSearchDatabase &fixture = searchDatabase();
    const TSearchCriteria criteria = benchCriteria();
    qsizetype found = 0;
    for (auto _ : state) {
        const TSearchResult result = SearchDatabase(fixture.db, criteria);
        if (!result.Error.isEmpty())
            state.SkipWithError("a record could not be read");
        found = result.Found.size();
    }
    state.counters["records"] = static_cast<double>(fixture.files.size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

// The same search, each record read and decrypted whole before its header
// blocks are parsed.
void BM_SearchWholeRecords(benchmark::State &state)
{
    TSearchDatabase &fixture = searchDatabase();
    const TSearchCriteria criteria = benchCriteria();
    TKAV scratch;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (int i = 0; i < fixture.db.Count(); ++i) {
            ReadProcessHeader(fixture.db.GetRecord(i), scratch);
            found += RecordMatchesSearch(scratch, criteria) ? 1 : 0;
        }
    }
    state.counters["records"] = static_cast<double>(fixture.files.size());
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchWholeRecords)->Unit(benchmark::kMillisecond);

} // namespace
