// The main window's side of the database lock. A database is opened for
// writing only while this program holds its lock; when another process holds
// it, the user is told who and may open the database read-only. Read-only,
// nothing that writes is available (import, delete, the editable fields), the
// title says so, and the index is read again whenever the other process
// changes it, so its new records appear.

#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "core/FileStore.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"
#include "database/LeftoverTemporaries.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Several changes in a row (temporary file, rename) give one re-read.
constexpr int kReloadDelayMs = 200;

// The text with its "%s" replaced by the values in order; literal, like
// FormatResString, so a translated text cannot break the program.
QString FillPlaceholders(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"), from);
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

QString OrUnknown(const QString &value)
{
    return value.isEmpty() ? LoadResString(rszLockHolderUnknown) : value;
}

// The index file the database will use for the chosen name (".dat" added
// when the name has none).
QString IndexFileFor(const QString &fileName)
{
    TFPI fpi;
    fpi.strOrgFN = QFileInfo(fileName).absoluteFilePath();
    return SplitFileName(fpi) ? fpi.strCompleteFN : QString();
}

QByteArray ReadIndexBytes(const QString &path, bool *ok = nullptr)
{
    QByteArray bytes;
    const bool read = FileStore::ReadWholeFile(path, bytes);
    if (ok)
        *ok = read;
    return bytes;
}

void ShowError(QWidget *parent, const QString &text)
{
    Dialogs().Message(parent, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}

} // namespace

void TfrmKAVMain::LeaveOpenDatabase()
{
    if (FKAVDatabase.IsOpen()) {
        SaveChangedDBRecord();
        FKAVDatabase.Clear();
    }
    ReleaseDatabaseLock();
}

void TfrmKAVMain::LeaveDatabaseThatNoLongerOpens()
{
    // Back to the state without a database, then why.
    const QString error = FKAVDatabase.OpenError();
    ReleaseDatabaseLock();
    ApplyWriteAccess();
    HaveDBAction(false);
    ReadDBRecord(0);
    if (!error.isEmpty())
        ShowError(this, error);
}

bool TfrmKAVMain::TakeDatabaseLock(const QString &fileName)
{
    const QString index = IndexFileFor(fileName);
    // No folder yet: there is nothing to lock until opening has made the
    // database (or failed with its own message).
    if (index.isEmpty() || !QFileInfo(QFileInfo(index).absolutePath()).isDir())
        return true;

    auto lock = std::make_unique<TDatabaseLock>(index);
    QString question;
    switch (lock->TryLock()) {
    case TDatabaseLock::TResult::Acquired:
        FDatabaseLock = std::move(lock);
        // Under the lock no writer of this database is at work: what a
        // killed one left behind can go.
        RemoveLeftoverTemporaries(index);
        return true;
    case TDatabaseLock::TResult::Held:
        question = FillPlaceholders(LoadResString(rszMsgDatabaseLocked),
                                    {QDir::toNativeSeparators(index), OrUnknown(lock->Holder().User),
                                     OrUnknown(lock->Holder().Host)});
        break;
    case TDatabaseLock::TResult::Failed:
        question = FormatResString(rszMsgDatabaseLockFailed, QDir::toNativeSeparators(lock->LockPath()));
        break;
    }
    const TMessageButton answer = Dialogs().Message(this, TMessageKind::Confirmation, question,
                                                    TMessageButton::Yes | TMessageButton::No, TMessageButton::Yes);
    if (answer != TMessageButton::Yes)
        return false;
    // Reading must not create anything: a database that has no index yet is
    // being made by the holder.
    if (!QFileInfo(index).isFile()) {
        ShowError(this, FormatResString(rszErrorReadFile, QDir::toNativeSeparators(index)));
        return false;
    }
    FReadOnly = true;
    // What opening is about to read; a change before the watch begins is
    // caught by comparing with it.
    FIndexSeen = ReadIndexBytes(index);
    return true;
}

void TfrmKAVMain::ReleaseDatabaseLock()
{
    // Nothing may be imported into a database this program no longer holds.
    StopImportFolderWatch();
    WatchIndex(false);
    FDatabaseLock.reset();
    FReadOnly = false;
}

void TfrmKAVMain::ApplyWriteAccess()
{
    const bool readOnly = FReadOnly && FKAVDatabase.IsOpen();
    QString title = LoadResString(rszProgramCaption);
    if (readOnly) {
        if (!title.endsWith(QLatin1Char(' ')))
            title += QLatin1Char(' ');
        title += LoadResString(rszTitleReadOnly);
    }
    setWindowTitle(title);
    ui->edDataOrderNo->setReadOnly(readOnly);
    ui->edDataName->setReadOnly(readOnly);
    ui->edDataNotice->setReadOnly(readOnly);
    ui->memoNotiz->setReadOnly(readOnly);
    ui->mnSMenuImportProcessData->setEnabled(FKAVDatabase.IsOpen() && !readOnly);
    ui->mnSMenuDBRepair->setEnabled(FKAVDatabase.IsOpen() && !readOnly && FDatabaseLock);
    ui->mnSMenuHandleDelete->setEnabled(!readOnly);
    WatchIndex(readOnly);
    UpdateImportFolderWatch();
}

void TfrmKAVMain::WatchIndex(bool watch)
{
    if (!FIndexWatcher) {
        FIndexWatcher = new QFileSystemWatcher(this);
        FIndexWatcher->setObjectName(QStringLiteral("IndexWatcher"));
        FIndexReloadTimer = new QTimer(this);
        FIndexReloadTimer->setSingleShot(true);
        FIndexReloadTimer->setInterval(kReloadDelayMs);
        connect(FIndexWatcher, &QFileSystemWatcher::fileChanged, this, &TfrmKAVMain::IndexChangedOnDisk);
        connect(FIndexWatcher, &QFileSystemWatcher::directoryChanged, this, &TfrmKAVMain::IndexChangedOnDisk);
        connect(FIndexReloadTimer, &QTimer::timeout, this, &TfrmKAVMain::ReloadChangedIndex);
    }
    const QStringList watched = FIndexWatcher->files() + FIndexWatcher->directories();
    if (!watched.isEmpty())
        FIndexWatcher->removePaths(watched);
    FIndexReloadTimer->stop();
    if (!watch) {
        FIndexSeen.clear();
        return;
    }
    // The writer replaces the index by renaming a new file over it: the
    // folder sees that even when the watch on the old file ends with it.
    const QString index = FKAVDatabase.PathName() + FKAVDatabase.FileName();
    FIndexWatcher->addPath(index);
    FIndexWatcher->addPath(QFileInfo(index).absolutePath());
    // A change between opening and now came before the watch.
    FIndexReloadTimer->start();
}

void TfrmKAVMain::IndexChangedOnDisk()
{
    if (FReadOnly && FKAVDatabase.IsOpen())
        FIndexReloadTimer->start();
}

void TfrmKAVMain::ReloadChangedIndex()
{
    if (!FReadOnly || !FKAVDatabase.IsOpen())
        return;
    const QString index = FKAVDatabase.PathName() + FKAVDatabase.FileName();
    if (!FIndexWatcher->files().contains(index) && QFileInfo(index).isFile())
        FIndexWatcher->addPath(index);
    bool ok = false;
    const QByteArray bytes = ReadIndexBytes(index, &ok);
    // Gone or unreadable for a moment (being replaced): the next change
    // brings it back.
    if (!ok || bytes == FIndexSeen)
        return;
    const int previous = FKAVDatabase.ActualRecord();
    const QString shown = FKAVDatabase.RecordFile(previous);
    if (!FKAVDatabase.OpenDB(index, TKAVDataBase::TOpenMode::Read)) {
        LeaveDatabaseThatNoLongerOpens();
        return;
    }
    FIndexSeen = bytes;
    // The record on screen stays when it is still there; else its place.
    int target = -1;
    for (int i = 0; i < FKAVDatabase.Count() && !shown.isEmpty(); ++i) {
        if (FKAVDatabase.RecordFile(i) == shown) {
            target = i;
            break;
        }
    }
    if (target < 0)
        target = qMin(qMax(previous, 0), FKAVDatabase.Count() - 1);
    ReadDBRecord(target);
}
