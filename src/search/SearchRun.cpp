#include "SearchRun.h"

#include "core/DebugChannel.h"
#include "processdata/ProcessData.h"
#include "processdata/ProcessHeaderExtent.h"

bool ReadRecordHeader(const TKAVDataBase &ADatabase, int AIndex, TKAV &ARecord, QString *AError)
{
    bool ok = true;
    const TLineList lines = ADatabase.GetRecordHeader(AIndex, ProcessHeaderComplete, &ok, AError);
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
    for (int i = 0; i < count; ++i) {
        if (AProgress)
            AProgress(i + 1);
        if (!ReadRecordHeader(ADatabase, i, scratch, &result.Error))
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
