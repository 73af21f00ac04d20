// The repair command of the database menu: with the user's consent it looks
// at the open database's index and record folder. A damaged index (cut
// short, naming files that are gone) is rebuilt from the record files, the
// old one kept as a backup; an intact index that misses record files (an
// import killed before its index write) gets them added when the user says
// so. The database is reopened afterwards; the record on screen stays on
// screen when it is still there. A database whose index does not open at
// all (deleted, garbage) is offered the same rebuild when it is opened.

#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "core/ResourceStrings.h"
#include "database/IndexRebuild.h"

#include <QDir>

namespace {

// The text with its "%d" placeholders replaced by the values in order;
// literal, like FormatResString, so a translated text cannot break it.
QString FillNumbers(QString text, std::initializer_list<int> values)
{
    qsizetype from = 0;
    for (const int value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString number = QString::number(value);
        text.replace(at, 2, number);
        from = at + number.size();
    }
    return text;
}

// The files that could not be read, one line each with its reason.
QString UnreadableText(const std::vector<TRecordFileState> &files)
{
    if (files.empty())
        return {};
    QString text = QStringLiteral("\n\r\n\r") + LoadResString(rszMsgRepairUnreadable);
    for (const TRecordFileState &file : files)
        text += QStringLiteral("\n\r") + file.File;
    return text;
}

QString BackupText(const TRebuildResult &result)
{
    if (result.Backup.isEmpty() || !result.Written)
        return {};
    return QStringLiteral("\n\r\n\r") + FormatResString(rszMsgRepairBackup, QDir::toNativeSeparators(result.Backup));
}

} // namespace

void TfrmKAVMain::mnSMenuDBRepairClick()
{
    if (!FKAVDatabase.IsOpen() || FReadOnly || !FDatabaseLock)
        return;
    // The edits on screen belong in the record before its index changes.
    if (!SaveChangedDBRecord())
        return;
    const QString index = FKAVDatabase.IndexPath();
    const QString question = FormatResString(rszMsgRepairConfirm, QDir::toNativeSeparators(index));
    if (Dialogs().Message(this, TMessageKind::Confirmation, question, TMessageButton::Ok | TMessageButton::Cancel,
                          TMessageButton::Cancel)
        != TMessageButton::Ok)
        return;
    CloseSearchWindow();

    auto inform = [this](TMessageKind kind, const QString &text) {
        Dialogs().Message(this, kind, text, TMessageButton::Ok, TMessageButton::Ok);
    };
    // Opens the repaired database again and shows the record that was on
    // screen, or the first one.
    const QString shownFile = FKAVDatabase.RecordFile(FKAVDatabase.ActualRecord());
    auto reopen = [this, &index, &shownFile]() {
        FKAVDatabase.Clear();
        if (!FKAVDatabase.OpenDB(index, TKAVDataBase::TOpenMode::Write)) {
            LeaveDatabaseThatNoLongerOpens();
            return;
        }
        int target = 0;
        for (int i = 0; i < FKAVDatabase.Count() && !shownFile.isEmpty(); ++i) {
            if (FKAVDatabase.RecordFile(i) == shownFile) {
                target = i;
                break;
            }
        }
        HaveDBAction(true);
        ReadDBRecord(target);
    };

    TDatabaseScan scan;
    QString error;
    if (!ScanDatabase(index, scan, &error)) {
        inform(TMessageKind::Error, error);
        return;
    }
    if (!IndexIsSound(scan)) {
        const TRebuildResult result = RebuildIndex(index, *FDatabaseLock);
        reopen();
        if (!result.Ok) {
            inform(TMessageKind::Error, result.Error);
            return;
        }
        inform(TMessageKind::Information, FillNumbers(LoadResString(rszMsgRepairDone), {result.Kept, result.Recovered})
                                              + BackupText(result) + UnreadableText(result.Unreadable));
        return;
    }

    // An intact index: only record files it does not name can be missing.
    const TOrphanList orphans = FindOrphans(index);
    std::vector<TRecordFileState> unreadable;
    int readable = 0;
    for (const TRecordFileState &file : orphans.Files) {
        if (file.Readable)
            ++readable;
        else
            unreadable.push_back(file);
    }
    if (readable == 0) {
        inform(TMessageKind::Information, LoadResString(rszMsgRepairIntact) + UnreadableText(unreadable));
        return;
    }
    if (Dialogs().Message(this, TMessageKind::Confirmation, FormatResString(rszMsgRepairOrphans, readable),
                          TMessageButton::Yes | TMessageButton::No, TMessageButton::No)
        != TMessageButton::Yes)
        return;
    const TRebuildResult result = AddOrphans(index, *FDatabaseLock);
    reopen();
    if (!result.Ok) {
        inform(TMessageKind::Error, result.Error);
        return;
    }
    inform(TMessageKind::Information, FormatResString(rszMsgRepairOrphansAdded, result.Recovered)
                                          + BackupText(result) + UnreadableText(result.Unreadable));
}

TfrmKAVMain::TUnopenedRepair TfrmKAVMain::RepairUnopenedDatabase(const QString &fileName, const QString &openError)
{
    TDatabaseScan scan;
    if (!FDatabaseLock || !ScanDatabase(fileName, scan) || scan.FolderFiles.isEmpty())
        return TUnopenedRepair::NotOffered;
    QString question = FormatResString(rszMsgRepairUnopened, static_cast<int>(scan.FolderFiles.size()));
    if (!openError.isEmpty())
        question = openError + QStringLiteral("\n\r\n\r") + question;
    if (Dialogs().Message(this, TMessageKind::Confirmation, question, TMessageButton::Yes | TMessageButton::No,
                          TMessageButton::No)
        != TMessageButton::Yes)
        return TUnopenedRepair::Declined;
    auto inform = [this](TMessageKind kind, const QString &text) {
        Dialogs().Message(this, kind, text, TMessageButton::Ok, TMessageButton::Ok);
    };
    const TRebuildResult result = RebuildIndex(scan.IndexPath, *FDatabaseLock);
    if (!result.Ok) {
        inform(TMessageKind::Error, result.Error);
        return TUnopenedRepair::Declined;
    }
    if (!FKAVDatabase.OpenDB(scan.IndexPath, TKAVDataBase::TOpenMode::Write)) {
        inform(TMessageKind::Error, FKAVDatabase.OpenError());
        return TUnopenedRepair::Declined;
    }
    inform(TMessageKind::Information, FillNumbers(LoadResString(rszMsgRepairDone), {result.Kept, result.Recovered})
                                          + BackupText(result) + UnreadableText(result.Unreadable));
    return TUnopenedRepair::Reopened;
}
