#pragma once
// What a file opened as a database index looks like, judged from its
// decrypted lines before anything is created or written. Furnace files and
// databases share the extension ".dat", and any other file can be picked in
// the open dialog: only a file that looks like an index may become one, since
// the next change would replace it with an index.

#include "core/LineList.h"

enum class TIndexShape {
    Empty,   // no lines, or only the magic line: a database without records
    Current, // first line holds the magic, no NUL characters
    Legacy,  // two absolute paths, then record file names of letters only
    Foreign, // anything else: not to be opened as a database
};

// The magic that the first line of a current index contains.
extern const QString kIndexMagic;

TIndexShape IndexShape(const TLineList &lines);

// A path that is absolute on this or another platform: "/…", "C:\…", "C:/…"
// or "\\server\share…". Legacy indexes hold such paths in their first lines.
bool IsAbsolutePathOfAnyPlatform(const QString &path);
// A record file name as new records get them: ASCII letters only.
bool IsLetterName(const QString &name);
