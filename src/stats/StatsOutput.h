#pragma once
// The group table and the summary rows as the command line prints them: JSON
// (one array, members in a fixed order, null for a missing figure) or CSV (a
// header row, "," between fields, "." in numbers, an empty field for a
// missing figure, fields with "," or quotes quoted).

#include "StatsGroups.h"
#include "StatsRecord.h"

#include <QByteArray>
#include <vector>

QByteArray StatsGroupsJson(const std::vector<TStatsGroup> &AGroups);
QByteArray StatsGroupsCsv(const std::vector<TStatsGroup> &AGroups);
QByteArray StatsRecordsJson(const std::vector<TStatsRecord> &ARecords);
QByteArray StatsRecordsCsv(const std::vector<TStatsRecord> &ARecords);
