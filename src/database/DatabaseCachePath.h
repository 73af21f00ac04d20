#pragma once
// Where a cache that belongs to one database lives: a file in the user's
// cache folder, never beside the database (it may lie on a file server that
// others read, or on a medium this workstation may not write). The file is
// named after the SHA-256 of the index file's absolute path, so every
// database has its own and a copied database starts without one.

#include <QString>

// The cache file for the database whose index file is indexPath: in folder
// when given, else in the subfolder `kind` of the user's cache folder;
// `suffix` is the file name's ending (".sqlite", ".txt").
QString DatabaseCachePath(const QString &indexPath, const QString &kind, const QString &suffix,
                          const QString &folder = {});
