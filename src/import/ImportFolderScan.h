#pragma once
// Which files of a watched import folder are ready to be imported. A furnace
// or a copy over the network may still be writing a file when it first shows
// up, so a file is ready only once two looks at least StableMs apart found
// the same size and modification time. A file handled once is not read again
// while its size and modification time stay as they were. Only the files
// directly in the folder count: hidden files (partial copies, lock files of
// other programs) and subfolders, the "importiert" folder above all, are left
// alone.
//
// It only looks; no timers, no reading of contents. The watch
// (ImportFolderWatch.h) decides when to look.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TImportFolderScan {
public:
    explicit TImportFolderScan(QString folder, qint64 stableMs = 2000);

    struct TResult {
        bool Reachable = false; // the folder exists and could be listed
        QStringList Ready;      // full paths, in name order
        // When a file not yet ready can become ready: the time for the next
        // look; -1 when no file is waiting.
        qint64 NextLookMs = -1;
    };
    // Looks at the folder at time nowMs (any monotonic clock in ms).
    TResult Look(qint64 nowMs);

    // The file was dealt with in its current state; it is not offered again
    // until its size or modification time changes.
    void MarkHandled(const QString &path);
    // The file was offered but could not be dealt with now; it is offered
    // again by the first look at or after atMs, if it is still unchanged.
    void Retry(const QString &path, qint64 atMs);

    // Whether the file would still be offered at nowMs: its wait is over, it
    // is not handled, and it still has the size and modification time of the
    // last look. A file offered as ready may have been written again since.
    bool IsReady(const QString &path, qint64 nowMs) const;

    const QString &Folder() const { return FFolder; }

private:
    struct TState {
        qint64 Size = -1;
        QDateTime Modified;
        qint64 ReadyAtMs = 0; // first seen in this state + StableMs, or the retry time
        bool Handled = false; // dealt with in this state
    };
    QString FFolder;
    qint64 FStableMs;
    QHash<QString, TState> FFiles; // by full path
};
