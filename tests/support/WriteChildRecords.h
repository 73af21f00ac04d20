#pragma once
// The records the write child stores and the ones the tests put in place
// before it runs, so both sides know every record's exact content.

#include "core/LineList.h"

namespace TestSupport {

// Record n: a few hundred lines, so a record file is several kilobytes.
inline TLineList WriteChildRecord(int n)
{
    QStringList lines{QStringLiteral("block;Header"), QStringLiteral("Record;%1").arg(n)};
    for (int i = 0; i < 300; ++i)
        lines.append(QStringLiteral("%1;%2;%3;0;0").arg(i).arg(20 + (i * 7 + n) % 900).arg(n));
    return TLineList(lines);
}

// What the child stores: "add" adds kChildAdded, "set" writes
// kChildReplacement over record kChildTarget, "delete" deletes kChildTarget.
constexpr int kChildAdded = 100;
constexpr int kChildReplacement = 101;
constexpr int kChildTarget = 1;

} // namespace TestSupport
