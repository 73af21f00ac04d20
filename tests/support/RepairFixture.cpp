/*
 * Builds small databases for the repair tests. FiringRecord turns press.dat into a record with a
 * chosen date and job name; MakeRepairDatabase creates the index and adds one such record per
 * TFixtureRecord in the given order; IndexEntries reads an index back as "file|source" lines for
 * comparison.
 */
#include "RepairFixture.h"

#include "TestSupport.h"
#include "core/DataTypes.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

namespace TestSupport {

TLineList FiringRecord(const QString &dateTime, const QString &jobName)
{
    const TLineList lines = TLineList::FromBytes(ReadFile(DataPath(QStringLiteral("processdata/press.dat"))));
    TKAV kav;
    ReadProcessData(lines, kav);
    kav.str60date_time = dateTime;
    kav.str60job_name = jobName;
    TLineList record;
    record.Encoding = lines.Encoding;
    WriteProcessData(record, kav);
    return record;
}

bool MakeRepairDatabase(const QString &indexPath, const std::vector<TFixtureRecord> &records, bool encrypt)
{
    // The global setting is changed only for the creation; it is restored after the loop on every
    // path, since the function has no early return.
    const bool before = Settings().UseEncryption;
    Settings().UseEncryption = encrypt;
    TKAVDataBase db;
    bool ok = db.OpenDB(indexPath, TKAVDataBase::TOpenMode::Create);
    for (const TFixtureRecord &record : records) {
        // After the first failure no further records are added, and false is returned.
        if (!ok)
            break;
        // The lambda captures this record's file name by value, so each Add gets the name from its
        // own TFixtureRecord.
        db.SetNameSource([name = record.File](const auto &) { return name; });
        ok = db.Add(FiringRecord(record.DateTime, record.File), record.OrgName) >= 0;
    }
    Settings().UseEncryption = before;
    return ok;
}

QStringList IndexEntries(const QString &indexPath)
{
    TKAVDataBase db;
    QStringList entries;
    if (!db.OpenDB(indexPath, TKAVDataBase::TOpenMode::Read))
        return {QStringLiteral("<no database>")};
    for (int i = 0; i < db.Count(); ++i)
        entries << db.RecordFile(i) + QLatin1Char('|') + db.RecordOrgName(i);
    return entries;
}

} // namespace TestSupport
