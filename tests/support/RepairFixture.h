#pragma once
// Databases for the repair tests: records with chosen file names, firing
// dates and source names, so the order a repair gives them is known.

#include "core/LineList.h"

#include <QString>
#include <vector>

namespace TestSupport {

struct TFixtureRecord {
    QString File;     // record file name
    QString DateTime; // "yyyymmdd_hhmmss"; empty: the record names no date
    QString OrgName;  // source name in the index
};

// The canonical record of a furnace fixture with the date and job name set.
TLineList FiringRecord(const QString &dateTime, const QString &jobName);

// Creates the database with the records in this order, encrypted or plain.
// False when a record could not be added.
bool MakeRepairDatabase(const QString &indexPath, const std::vector<TFixtureRecord> &records, bool encrypt);

// The record file names and source names of the database, in index order,
// as "file|source" (the database must open).
QStringList IndexEntries(const QString &indexPath);

} // namespace TestSupport
