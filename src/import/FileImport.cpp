/*
 * Reads one furnace file and stores it as a new record. The steps are: read through the file
 * store, check the raw bytes against the duplicate cache, read the text into a firing, call the
 * caller's callback, make canonical bytes, write them to the database, and finally let the cache
 * learn the new record. Each early return keeps the Outcome set so far; a failed read keeps the
 * default Unreadable with Error filled in.
 */
#include "FileImport.h"

#include "core/FileStore.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFileInfo>

TImportResult ImportProcessDataFile(TKAVDataBase &ADatabase, const QString &AFileName, TKAV *AFiring,
                                    const TImportRead &AOnRead, TFingerprintCache *ADuplicates)
{
    TImportResult result;
    result.SourceName = QFileInfo(AFileName).fileName();
    QByteArray bytes;
    const FileStore::TReadStatus status = FileStore::ReadFile(AFileName, bytes);
    if (status != FileStore::TReadStatus::Ok) {
        result.Error = FileStore::ReadErrorText(status, QDir::toNativeSeparators(AFileName));
        return result;
    }
    if (ADuplicates && ADuplicates->ContainsFurnaceFile(bytes)) {
        result.Outcome = TImportOutcome::Duplicate;
        return result;
    }
    TKAV own;
    // Without a firing from the caller, the local one is read into.
    TKAV &firing = AFiring ? *AFiring : own;
    const TFurnaceReading reading = ReadFurnaceText(std::move(bytes), firing);
    result.Encoding = reading.Encoding;
    if (reading.Skipped) {
        result.Outcome = TImportOutcome::Skipped;
        result.SkipReason = reading.Skipped;
        return result;
    }
    result.HasMeasuredData = firing.BurnDataPoints.Count() > 0 || firing.BurnProgramSteps.Count() > 0;
    if (AOnRead)
        AOnRead(firing, reading.Encoding);
    // Records are stored in canonical form, never as the furnace wrote them.
    QByteArray record = CanonicalProcessDataBytes(firing, reading.Encoding);
    // When the caller gave AFiring, this clears only the unused local firing, so the caller's
    // firing keeps what was read.
    own.Clear(); // only the record's bytes are needed while they are written
    result.Record = ADatabase.AddRecordBytes(std::move(record), result.SourceName);
    // AddRecordBytes returns a negative number when the store failed, and the cache then learns
    // nothing.
    result.Outcome = result.Record < 0 ? TImportOutcome::NotStored : TImportOutcome::Added;
    if (ADuplicates && result.Record >= 0)
        ADuplicates->AddRecord(ADatabase, result.Record);
    return result;
}
