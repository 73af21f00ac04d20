#pragma once
// Records and lock files as the tests of the database, the import and the
// window need them again and again.

#include "core/LineList.h"

#include <QByteArray>
#include <QDateTime>

class TKAVDataBase;

namespace TestSupport {

// The record the import stores for a furnace file's bytes: its canonical
// text in the file's encoding.
TLineList CanonicalRecord(const QByteArray &furnaceBytes);

// Changes the fields a user may edit (order number, name, notice, remarks)
// of record `record` and writes it back; false when the write failed.
bool EditJobFields(TKAVDataBase &db, int record);

// The lock file of a process on another workstation (bob on server-a, 4711),
// last refreshed at `refreshed` and started ten minutes before.
QByteArray ForeignLockFile(const QDateTime &refreshed = QDateTime::currentDateTimeUtc());

} // namespace TestSupport
