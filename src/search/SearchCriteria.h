#pragma once
// What a search looks for: the texts of the search window's criteria, the two
// date fields as typed ("dd.mm.yyyy", blanks shown as "_") and the choice of
// exact letter case. The GUI fills it from its controls, the command line from
// its options; both then test records with the same functions.

#include "core/DataTypes.h"

#include <QString>

struct TSearchCriteria {
    QString User;
    QString Material;
    QString Program;
    QString DateStart;
    QString DateEnd;
    QString DeviceType;
    QString SerialNo;
    QString OrderNo;
    QString Name;
    QString Notice;
    QString Comment;
    bool CaseSensitive = false;
};

// True when the record's header meets every criterion: the text criteria in
// the order user, material, program, date range, device type, serial number,
// order number, name, notice, comment. A criterion that is empty or starts
// with "*" takes no part; any other must occur in its record field as a
// substring, comparing exactly or with only the letters a to z folded onto A
// to Z. The comment criterion must occur in one of the remark lines.
bool RecordMatchesSearch(const TKAV &ARecord, const TSearchCriteria &ACriteria);

// True when the record's date (str60date_time, "yyyymmdd...") lies within
// the two date fields, both ends included. A record without a date passes,
// and so does every record when both fields are blank. A part of a field or
// of the record date that is no number takes its default: 0 for the start,
// day 31, month 12, year 10000 for the end, 0 for the record.
bool SearchDateInRange(const TKAV &ARecord, const QString &ADateStart, const QString &ADateEnd);

// A date part as an integer: the text without spaces and underscores at both
// ends must be one or more digits 0 to 9 (no sign), otherwise the default.
int SearchDatePart(QStringView APart, int ADefault);

// True when the text is a date field's text as the command line accepts it:
// exactly 10 characters, "." at positions 3 and 6, and each part (day,
// month, year) either all digits or all blanks (spaces or underscores).
bool IsSearchDateText(const QString &AText);
