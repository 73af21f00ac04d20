#pragma once
// The databases the user opened last, newest first, as full paths of their
// index files. The "Datei" menu offers them so that a database in a folder
// of the user's choice is found again after a restart.

#include <QStringList>

constexpr int kRecentDatabaseCount = 4;

// Puts the path first; an entry naming the same file moves up instead of
// appearing twice, and the list keeps at most kRecentDatabaseCount entries.
void RememberRecentDatabase(QStringList &recent, const QString &path);
// Removes every entry naming the same file as the path.
void ForgetRecentDatabase(QStringList &recent, const QString &path);
