#pragma once
// The fingerprint that tells whether a furnace file is already in the
// database: the SHA-256 of the canonical record text the file becomes on
// import, with the fields the user may edit afterwards (order number, name,
// notice, remarks) left empty. A record edited since its import therefore
// still matches the furnace file it came from, while any difference in the
// firing itself (device, date, program, a single measured point) does not.
//
// The text is hashed as UTF-8 with CR LF after every line, whatever encoding
// the file or the record is stored in, so a furnace file in one encoding
// matches its record in another.

#include "core/DataTypes.h"

#include <QByteArray>
#include <QByteArrayView>

// The fingerprint of a firing as read from a furnace file or a record.
QByteArray FiringFingerprint(const TKAV &firing);
// The fingerprint of a record file's stored bytes (encrypted or plain).
QByteArray StoredRecordFingerprint(QByteArrayView storedBytes);
// The fingerprint of a furnace file's bytes; empty when the import would
// skip the file (it can then be in no database).
QByteArray FurnaceFileFingerprint(QByteArray fileBytes);
