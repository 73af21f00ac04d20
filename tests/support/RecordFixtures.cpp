/*
 * Builds records and lock files for the tests. CanonicalRecord and EditJobFields both parse with
 * ReadProcessData and write back with WriteProcessData, so their result is in the form the import
 * writes; ForeignLockFile formats a TLockOwner for another process.
 */
#include "RecordFixtures.h"

#include "core/DataTypes.h"
#include "database/Database.h"
#include "database/LockFileFormat.h"
#include "processdata/ProcessData.h"

namespace TestSupport {

TLineList CanonicalRecord(const QByteArray &furnaceBytes)
{
    const TLineList lines = TLineList::FromBytes(furnaceBytes);
    TKAV kav;
    ReadProcessData(lines, kav);
    TLineList record;
    // Carrying the encoding over keeps the bytes comparable with the source file.
    record.Encoding = lines.Encoding;
    WriteProcessData(record, kav);
    return record;
}

bool EditJobFields(TKAVDataBase &db, int record)
{
    TKAV kav;
    ReadProcessData(db.GetRecord(record), kav);
    kav.str60job_number = QStringLiteral("A-12");
    kav.str60job_name = QStringLiteral("Krone 14");
    kav.str60job_comment = QStringLiteral("nachgebrannt");
    kav.Comments = QStringList{QStringLiteral("Farbe passt")};
    TLineList edited;
    WriteProcessData(edited, kav);
    // The result of SetRecord is passed on unchanged, so a failed write gives false.
    return db.SetRecord(record, edited);
}

QByteArray ForeignLockFile(const QDateTime &refreshed)
{
    TLockOwner other;
    other.Host = QStringLiteral("server-a");
    other.User = QStringLiteral("bob");
    other.Pid = 4711;
    other.Refreshed = refreshed;
    // Started is 600 seconds, ten minutes, before Refreshed.
    other.Started = refreshed.addSecs(-600);
    return FormatLockFile(other);
}

} // namespace TestSupport
