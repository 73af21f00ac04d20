#pragma once
// How far into a process-data text ReadProcessHeader looks. It takes the
// first line that begins with each key, and the remark lines up to the first
// line that is no remark. Lines that hold all of them give the same header as
// the complete text, so a record's header can be read from the beginning of
// its file alone (see TKAVDataBase::GetRecordHeader).

#include <QStringList>

// True when ALines, the first lines of a longer text, hold a line beginning
// with every header key (device_type, not only device), the "block;comment"
// line and, after the remark lines that follow it, a line that ends them.
// Then ReadProcessHeader of ALines equals ReadProcessHeader of the whole text.
bool ProcessHeaderComplete(const QStringList &ALines);
