#pragma once
// The search run over a database: every record's header, read from the
// beginning of its file only, tested against the criteria. The GUI and the
// command line both search through here.

#include "SearchCriteria.h"
#include "database/Database.h"

#include <QList>
#include <functional>

// Clears ARecord and fills its header texts and remarks from record AIndex,
// reading only as much of the file as the header needs. The database cursor
// does not move. False with the (2014) text naming the file when it cannot be
// read.
// APrefixHint, when given, is the number of bytes to read first and receives
// the number that held this header (a good start for the next record).
bool ReadRecordHeader(const TKAVDataBase &ADatabase, int AIndex, TKAV &ARecord, QString *AError = nullptr,
                      qsizetype *APrefixHint = nullptr);

struct TSearchResult {
    QList<int> Found; // record numbers, ascending
    // Empty when every record was tested; otherwise the search stopped at a
    // record that could not be read, and this is the (2014) text naming it.
    QString Error;
};

// Tests records 0 .. Count - 1 in order. AProgress, when given, is called
// with i + 1 before record i is read. Writes "Datensatz %d gefunden" or
// "Datensatz %d ----" per record to the main debug channel.
TSearchResult SearchDatabase(const TKAVDataBase &ADatabase, const TSearchCriteria &ACriteria,
                             const std::function<void(int)> &AProgress = {});
