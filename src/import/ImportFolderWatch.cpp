#include "ImportFolderWatch.h"

#include "WatchedFileImport.h"
#include "core/ResourceStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>

namespace {

// Several changes in a row (a file created, then written) give one look.
constexpr int kSettleMs = 150;
// How soon a file waiting for the window is offered again.
constexpr int kBusyRetryMs = 500;

QString Canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool IsSameOrInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

TImportFolderWatch::TImportFolderWatch(TKAVDataBase &database, TOptions options, QObject *parent)
    : QObject(parent), FDatabase(database), FOptions(std::move(options)),
      FScan(FOptions.Folder, FOptions.StableMs)
{
    FClock.start();
    FRescan = new QTimer(this);
    FRescan->setInterval(FOptions.RescanMs);
    connect(FRescan, &QTimer::timeout, this, &TImportFolderWatch::Look);
    FNextLook = new QTimer(this);
    FNextLook->setSingleShot(true);
    connect(FNextLook, &QTimer::timeout, this, &TImportFolderWatch::Look);
    FNextFile = new QTimer(this);
    FNextFile->setSingleShot(true);
    connect(FNextFile, &QTimer::timeout, this, &TImportFolderWatch::ProcessNext);
}

TImportFolderWatch::~TImportFolderWatch()
{
    if (FBuild) {
        FBuildCancel->store(true);
        FBuild->wait();
        delete FBuild;
    }
}

bool TImportFolderWatch::FolderIsAllowed(const QString &folder, const TKAVDataBase &database)
{
    if (folder.isEmpty() || !database.IsOpen())
        return false;
    const QString watched = Canonical(folder);
    return watched != Canonical(database.PathName()) && !IsSameOrInside(watched, Canonical(database.RecordFolder()));
}

bool TImportFolderWatch::Start()
{
    const QString shown = QDir::toNativeSeparators(FOptions.Folder);
    if (!FolderIsAllowed(FOptions.Folder, FDatabase)) {
        emit Logged(FormatResString(rszImportFolderRefused, shown), true);
        return false;
    }
    FWatcher = new QFileSystemWatcher(this);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, &TImportFolderWatch::FolderChanged);
    FRescan->start();
    Look();
    return true;
}

void TImportFolderWatch::FolderChanged()
{
    ScheduleLook(kSettleMs);
}

void TImportFolderWatch::ScheduleLook(qint64 delayMs)
{
    // An earlier look already due stays due.
    if (FNextLook->isActive() && FNextLook->remainingTime() <= delayMs)
        return;
    FNextLook->start(static_cast<int>(qMax<qint64>(0, delayMs)));
}

void TImportFolderWatch::Look()
{
    if (!FWatcher) // not started, or refused
        return;
    const qint64 now = FClock.elapsed();
    const TImportFolderScan::TResult found = FScan.Look(now);
    const QString shown = QDir::toNativeSeparators(FOptions.Folder);
    if (!found.Reachable) {
        if (FReachable)
            emit Logged(FormatResString(rszImportFolderUnreachable, shown), true);
        FReachable = false;
        // A folder that went away is watched again when it comes back.
        if (!FWatcher->directories().isEmpty())
            FWatcher->removePaths(FWatcher->directories());
        return;
    }
    if (!FReachable)
        emit Logged(FormatResString(rszImportFolderReachable, shown), false);
    FReachable = true;
    if (FWatcher->directories().isEmpty())
        FWatcher->addPath(FOptions.Folder);
    for (const QString &path : found.Ready)
        if (!FQueue.contains(path))
            FQueue.append(path);
    if (found.NextLookMs >= 0)
        ScheduleLook(found.NextLookMs - now);
    if (!FQueue.isEmpty() && !FNextFile->isActive() && !FBuild)
        FNextFile->start(0);
}

void TImportFolderWatch::ProcessNext()
{
    if (FQueue.isEmpty()) {
        if (FBatchFiles > 0)
            emit BatchDone(FBatch, FBatchErrors);
        FBatch = TImportSummary();
        FBatchFiles = 0;
        FBatchErrors = 0;
        return;
    }
    if (!FDatabase.IsOpen())
        return;
    if (FMayImport && !FMayImport()) {
        FNextFile->start(kBusyRetryMs);
        return;
    }
    if (!FFingerprints) {
        StartFingerprintBuild();
        return;
    }
    ImportOne(FQueue.takeFirst());
    // One file per turn of the event loop: the window stays responsive
    // while a full folder is worked off.
    FNextFile->start(0);
}

void TImportFolderWatch::StartFingerprintBuild()
{
    if (FBuild)
        return;
    // The copy shares the index lists with the database and never changes;
    // records the window adds or deletes meanwhile are caught up by Follow.
    auto snapshot = std::make_shared<const TKAVDataBase>(FDatabase);
    FBuildCancel = std::make_shared<std::atomic<bool>>(false);
    FBuildResult = std::make_shared<std::unique_ptr<TFingerprintCache>>();
    const QString folder = FOptions.CacheFolder;
    FBuild = QThread::create([snapshot, cancel = FBuildCancel, result = FBuildResult, folder] {
        *result = std::make_unique<TFingerprintCache>(*snapshot, folder, [cancel] { return cancel->load(); });
    });
    connect(FBuild, &QThread::finished, this, &TImportFolderWatch::FingerprintBuildDone);
    FBuild->start();
}

void TImportFolderWatch::FingerprintBuildDone()
{
    FBuild->wait();
    delete FBuild;
    FBuild = nullptr;
    FFingerprints = std::move(*FBuildResult);
    FBuildResult.reset();
    FNextFile->start(0);
}

void TImportFolderWatch::ImportOne(const QString &path)
{
    if (!FScan.IsReady(path, FClock.elapsed())) {
        // Taken away, or written again while it waited for its turn: a file
        // that grows again is offered anew once it has stopped growing.
        ScheduleLook(kSettleMs);
        return;
    }
    const TWatchedImport watched = ImportWatchedFile(FDatabase, path, *FFingerprints, FOptions.MoveImported);
    const TImportResult &result = watched.Import;
    const QString name = result.SourceName;
    ++FBatchFiles;
    TImportSummary single;
    switch (result.Outcome) {
    case TImportOutcome::Added:
        FRetrying.remove(path);
        FBatch.AddImported(name, result.HasMeasuredData);
        single.AddImported(name, result.HasMeasuredData);
        emit Logged(FormatResString(rszImportFolderImported, name), false);
        emit RecordAdded(result.Record);
        break;
    case TImportOutcome::Duplicate:
        FRetrying.remove(path);
        FBatch.AddDuplicate(name);
        single.AddDuplicate(name);
        break;
    case TImportOutcome::Skipped:
        FBatch.AddSkipped(name, *result.SkipReason);
        single.AddSkipped(name, *result.SkipReason);
        break;
    case TImportOutcome::Unreadable:
        LogError(result.Error);
        break;
    case TImportOutcome::NotStored:
        // Most often a full disk or a lost share: tried again at the next
        // regular look, and logged once until it works.
        if (!FRetrying.contains(path)) {
            for (const QString &text : watched.StoreErrors)
                emit Logged(text, true);
            emit Logged(FormatResString(rszImportFolderRetry, QDir::toNativeSeparators(path)), true);
            FRetrying.insert(path);
        }
        // Counted once per file and batch, however many lines it logged.
        ++FBatchErrors;
        FScan.Retry(path, FClock.elapsed() + FOptions.RescanMs);
        return;
    }
    for (const QString &line : single.DetailLines())
        emit Logged(line, false);
    if (!watched.MoveError.isEmpty())
        LogError(watched.MoveError);
    FScan.MarkHandled(path);
}

// A file that could not be dealt with; the batch's summary counts it.
void TImportFolderWatch::LogError(const QString &text)
{
    ++FBatchErrors;
    emit Logged(text, true);
}
