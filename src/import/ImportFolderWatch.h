#pragma once
// The watched import folder of an open database: every furnace file that
// appears in the folder becomes a record on its own, once it has stopped
// growing (ImportFolderScan.h), without touching the record the user works
// on (WatchedFileImport.h). The folder is looked at when the file system
// watcher reports a change, and every RescanMs as well, because watchers
// miss changes on network shares.
//
// Nothing here shows anything: what happened is told through the signals,
// one log line per file and a summary per batch, for the window to show.
// A file is imported only while the owner's MayImport answers true; the
// window says no while a dialog is open or a command of its own is running.
//
// Whether a firing is already a record needs the fingerprints of all records:
// the first time a file is ready they are made on a thread of their own,
// from a copy of the index, so a large database never freezes the window.
// The window starts the watch only while it holds the database's lock.

#include "database/Database.h"
#include "database/FingerprintCache.h"
#include "import/ImportFolderScan.h"
#include "import/ImportSummary.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QThread;
class QTimer;

class TImportFolderWatch : public QObject {
    Q_OBJECT
public:
    struct TOptions {
        QString Folder;
        bool MoveImported = true;
        int StableMs = 2000;
        int RescanMs = 30000;
        QString CacheFolder; // of the fingerprints; empty: the user's cache folder
    };

    // The database must stay open while the watch lives.
    TImportFolderWatch(TKAVDataBase &database, TOptions options, QObject *parent = nullptr);
    // Calls off a fingerprint build still running and waits for it.
    ~TImportFolderWatch() override;

    void SetMayImport(std::function<bool()> mayImport) { FMayImport = std::move(mayImport); }

    // Begins to watch and looks at once. False, with the reason logged, when
    // the folder lies in the database's own folders: moving its files away
    // would take records or the index with them.
    bool Start();

    // Whether the folder can hold furnace files for this database: not the
    // folder of its index, not its record folder or anything inside that.
    static bool FolderIsAllowed(const QString &folder, const TKAVDataBase &database);

    const TOptions &Options() const { return FOptions; }
    // Files found ready and not yet imported.
    int Queued() const { return static_cast<int>(FQueue.size()); }

public slots:
    // Looks at the folder now (also called by the watcher and the timers).
    void Look();

signals:
    // One line per file and per change of the folder's reachability.
    void Logged(const QString &text, bool isError);
    // A record was added as the new last one; the cursor did not move.
    void RecordAdded(int record);
    // The files found ready together have all been dealt with.
    void BatchDone(const TImportSummary &summary, int errors);

private:
    void FolderChanged();
    void ScheduleLook(qint64 delayMs);
    void ProcessNext();
    void ImportOne(const QString &path);
    void StartFingerprintBuild();
    void FingerprintBuildDone();
    void LogError(const QString &text);

    TKAVDataBase &FDatabase;
    TOptions FOptions;
    TImportFolderScan FScan;
    std::function<bool()> FMayImport;
    QFileSystemWatcher *FWatcher = nullptr; // made by Start: null before, and when refused
    QTimer *FRescan = nullptr;
    QTimer *FNextLook = nullptr;
    QTimer *FNextFile = nullptr;
    QElapsedTimer FClock;
    bool FReachable = true; // as last looked; unreachable is logged once per outage

    QStringList FQueue;
    QSet<QString> FRetrying; // failed to store: logged once until it succeeds
    TImportSummary FBatch;
    int FBatchFiles = 0;
    int FBatchErrors = 0;

    std::unique_ptr<TFingerprintCache> FFingerprints;
    QThread *FBuild = nullptr;
    std::shared_ptr<std::atomic<bool>> FBuildCancel;
    std::shared_ptr<std::unique_ptr<TFingerprintCache>> FBuildResult;
};
