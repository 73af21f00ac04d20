// Any record file content: the header read from the beginning of the file
// equals the header of the whole file, whatever the first prefix, and the
// search's date and text rules never fail on it.
// Input: first byte = first prefix length (1..256), the rest = the file.
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "processdata/ProcessHeaderExtent.h"
#include "search/SearchCriteria.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

struct TFixture {
    QTemporaryDir dir;
    TKAVDataBase db;
    QString file;
    TFixture()
    {
        if (!db.OpenDB(dir.path() + QStringLiteral("/Fuzz.dat"), TKAVDataBase::TOpenMode::Create) || db.Add(TLineList(QStringList{"x"}), "f") != 0)
            std::abort();
        file = db.RecordFolder() + QLatin1Char('/') + db.RecordFile(0);
    }
};

QStringList header(const TKAV &kav)
{
    QStringList texts;
#define KAVISTO_COLLECT(name) texts << kav.name;
    KAVISTO_HEADER_TEXTS(KAVISTO_COLLECT)
#undef KAVISTO_COLLECT
    return texts + kav.Comments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TFixture fixture;
    if (size < 1)
        return 0;
    const qsizetype first = qsizetype(data[0]) + 1;
    QFile out(fixture.file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    out.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    out.close();

    TKAV whole;
    ReadProcessHeader(fixture.db.GetRecord(0), whole);
    bool ok = false;
    TKAV prefix;
    ReadProcessHeader(fixture.db.GetRecordHeader(0, ProcessHeaderComplete, &ok, nullptr, first), prefix);
    if (!ok || header(whole) != header(prefix))
        std::abort();

    TSearchCriteria criteria;
    criteria.DateStart = whole.str60job_name.left(10);
    criteria.DateEnd = whole.str60user_name.left(10);
    criteria.User = whole.str60material_name;
    if (IsSearchDateText(criteria.DateStart) && criteria.DateStart.size() != 10)
        std::abort();
    if (!RecordMatchesSearch(whole, TSearchCriteria()))
        std::abort(); // empty criteria match every record
    RecordMatchesSearch(prefix, criteria);
    return 0;
}
