#include "SearchRun.h"

#include "core/DebugChannel.h"
#include "processdata/ProcessData.h"
#include "processdata/ProcessHeaderExtent.h"

namespace {

// Where the first record's header read starts.
constexpr qsizetype kFirstPrefix = 256;

} // namespace

bool ReadRecordHeader(const TKAVDataBase &ADatabase, int AIndex, TKAV &ARecord, QString *AError,
                      qsizetype *APrefixHint)
{
    bool ok = true;
    const qsizetype first = APrefixHint && *APrefixHint > 0 ? *APrefixHint : kFirstPrefix;
    const TLineList lines = ADatabase.GetRecordHeader(AIndex, ProcessHeaderComplete, &ok, AError, first, APrefixHint);
    ReadProcessHeader(lines, ARecord);
    return ok;
}

TSearchResult SearchDatabase(const TKAVDataBase &ADatabase, const TSearchCriteria &ACriteria,
                             const std::function<void(int)> &AProgress)
{
    TSearchResult result;
    const TDebugChannel &debug = DebugChannel(TDebugModule::Main);
    TKAV scratch;
    const int count = ADatabase.Count();
    // Records of one database have headers of about one size: each read
    // starts with the prefix that held the header before.
    qsizetype prefix = 0;
    for (int i = 0; i < count; ++i) {
        if (AProgress)
            AProgress(i + 1);
        if (!ReadRecordHeader(ADatabase, i, scratch, &result.Error, &prefix))
            break;
        if (RecordMatchesSearch(scratch, ACriteria)) {
            result.Found.append(i);
            debug.Write(QStringLiteral("Datensatz %1 gefunden").arg(i));
        } else {
            debug.Write(QStringLiteral("Datensatz %1 ----").arg(i));
        }
    }
    return result;
}
