// Files dropped onto the main window from a file manager are imported as the
// import command imports the files chosen in its dialog: the same write-back
// first, the same order, messages and summary. A dropped folder stands for
// the files directly in it, in name order; its subfolders are not entered,
// so a drop on the wrong folder cannot pull in a whole disk.
#include "Main.h"

#include "import/ImportSummary.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

QStringList DroppedFiles(const QMimeData *data)
{
    QStringList files;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            const QFileInfoList entries =
                QDir(info.filePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
            for (const QFileInfo &entry : entries)
                files.append(entry.filePath());
        } else {
            // Whatever cannot be read is reported by the import, as from the dialog.
            files.append(info.filePath());
        }
    }
    return files;
}

} // namespace

bool TfrmKAVMain::AcceptsDroppedFiles(const QMimeData *data) const
{
    if (!data || !data->hasUrls() || !FKAVDatabase.IsOpen() || FReadOnly)
        return false;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

void TfrmKAVMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (AcceptsDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmKAVMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (AcceptsDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmKAVMain::dropEvent(QDropEvent *event)
{
    if (!AcceptsDroppedFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty() || !SaveChangedDBRecord())
        return;
    TImportSummary summary;
    ImportFiles(files, summary);
    ShowImportSummary(summary);
}
