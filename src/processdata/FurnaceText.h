#pragma once
// What an import makes of a furnace file's bytes: the rule that tells process
// data from other files, and the reading of the text into a firing. The
// canonical text a firing is stored as comes from CanonicalProcessDataBytes
// (ProcessData.h). Nothing here opens files.

#include "core/DataTypes.h"
#include "core/LineList.h"

#include <QByteArray>
#include <optional>

enum class TImportSkipReason {
    TooFewLines,       // 10 lines or fewer: no furnace writes such a file
    NoBlockInFirstLine // the first line lacks "block" (case as written): not process data
};

// Why the lines cannot be imported, or nothing when they can.
std::optional<TImportSkipReason> ImportSkipReason(const TLineList &ALines);
std::optional<TImportSkipReason> ImportSkipReason(const TLineViews &ALines);

struct TFurnaceReading {
    // Set when the skip rule refused the text; the firing is then untouched.
    std::optional<TImportSkipReason> Skipped;
    // The text encoding of the file, in which its record is stored and
    // later rewritten.
    TTextEncoding Encoding = TTextEncoding::Ansi;
};

// Decodes a furnace file's bytes and, unless the skip rule refuses them,
// reads them into AKAV (ReadProcessData). The text is held once, as views
// into one decoded string, and released before this returns, so a large file
// never exists as a string per line.
TFurnaceReading ReadFurnaceText(QByteArray ABytes, TKAV &AKAV);
