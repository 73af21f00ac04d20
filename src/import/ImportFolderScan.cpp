#include "ImportFolderScan.h"

#include <QDir>
#include <QFileInfo>

TImportFolderScan::TImportFolderScan(QString folder, qint64 stableMs)
    : FFolder(std::move(folder)), FStableMs(stableMs)
{
}

TImportFolderScan::TResult TImportFolderScan::Look(qint64 nowMs)
{
    TResult result;
    const QDir dir(FFolder);
    if (FFolder.isEmpty() || !dir.exists() || !dir.isReadable())
        return result;
    result.Reachable = true;
    // Links are taken as the files they name, as the import command takes them;
    // the import's own read refuses what is no regular file.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QHash<QString, TState> present;
    present.reserve(entries.size());
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        const qint64 size = entry.size();
        const QDateTime modified = entry.lastModified();
        TState state = FFiles.value(path);
        if (state.Size != size || state.Modified != modified) {
            // New, or changed since the last look: the wait begins again.
            state = TState{size, modified, nowMs + FStableMs, false};
        }
        if (!state.Handled) {
            if (nowMs >= state.ReadyAtMs)
                result.Ready.append(path);
            else if (result.NextLookMs < 0 || state.ReadyAtMs < result.NextLookMs)
                result.NextLookMs = state.ReadyAtMs;
        }
        present.insert(path, state);
    }
    // Files that went away are forgotten; one that comes back is new.
    FFiles = std::move(present);
    return result;
}

void TImportFolderScan::MarkHandled(const QString &path)
{
    const auto state = FFiles.find(path);
    if (state != FFiles.end())
        state->Handled = true;
}

void TImportFolderScan::Retry(const QString &path, qint64 atMs)
{
    const auto state = FFiles.find(path);
    if (state != FFiles.end()) {
        state->Handled = false;
        state->ReadyAtMs = atMs;
    }
}

bool TImportFolderScan::IsReady(const QString &path, qint64 nowMs) const
{
    const auto state = FFiles.constFind(path);
    if (state == FFiles.cend() || state->Handled || nowMs < state->ReadyAtMs)
        return false;
    const QFileInfo now(path);
    return now.isFile() && now.size() == state->Size && now.lastModified() == state->Modified;
}
