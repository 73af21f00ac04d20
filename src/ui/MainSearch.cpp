// The main window's side of the search: opening the search window, the search
// run over every record of the open database, stepping through the records
// found and keeping the found list in step when a record is deleted.
#include "Main.h"
#include "ui_Main.h"

#include "DBSearch.h"
#include "DialogService.h"
#include "search/SearchRun.h"

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

void TfrmKAVMain::ConnectSearchEvents()
{
    connect(ui->mnSMenuHandleSeek, &QAction::triggered, this, &TfrmKAVMain::mnSMenuHandleSeekClick);
}

void TfrmKAVMain::mnSMenuHandleSeekClick()
{
    if (!frmDBSearch)
        return;
    frmDBSearch->SetMaxPosition(0);
    frmDBSearch->SetOnCancelClick([this](QObject *) { SearchWindowClosed(); });
    frmDBSearch->SetOnSearchClick([this](QObject *) { RunSearch(); });
    frmDBSearch->SetOnNavigationClick([this](QObject *, uint8_t code) { ShowFoundRecord(code); });
    frmDBSearch->btnDBSearchContinue()->setEnabled(true);
    frmDBSearch->show();
    frmDBSearch->raise();
    ui->mnSMenuHandleSeek->setEnabled(false);
}

void TfrmKAVMain::RunSearch()
{
    if (FSearchInProgress || !frmDBSearch)
        return;
    // The search reads records by number; edits of the record on screen go
    // into it before anything else happens.
    SaveChangedDBRecord();
    frmDBSearch->btnDBSearchContinue()->setEnabled(false);
    frmDBSearch->SetMaxPosition(0);
    FSearchInProgress = true;

    const int count = FKAVDatabase.Count();
    const int shownBefore = FKAVDatabase.ActualRecord();
    QProgressBar *progress = ui->ProgressBar1;
    progress->setMaximum(std::max(count, 1));
    progress->setValue(0);
    // The search runs on the window thread to its end; the bar is repainted
    // by hand, once per visible step, so that it moves meanwhile.
    int lastStep = -1;
    const TSearchResult result = SearchDatabase(FKAVDatabase, frmDBSearch->Criteria(), [&](int done) {
        progress->setValue(done);
        const int step = static_cast<int>(qint64(done) * progress->width() / std::max(count, 1));
        if (step != lastStep) {
            lastStep = step;
            progress->repaint();
        }
    });
    FSearchIndexList.assign(result.Found.begin(), result.Found.end());
    FSearchIndexMax = static_cast<int32_t>(FSearchIndexList.size());

    if (FSearchIndexMax == 0) {
        ReadDBRecord(shownBefore);
    } else {
        frmDBSearch->SetMaxPosition(FSearchIndexMax);
        frmDBSearch->SetPosition(1);
        ReadDBRecord(FSearchIndexList[0]);
    }
    progress->setValue(0);
    FSearchInProgress = false;
    frmDBSearch->btnDBSearchContinue()->setEnabled(true);
    // A record that could not be read ended the search there; say which.
    if (!result.Error.isEmpty())
        Dialogs().Message(this, TMessageKind::Error, result.Error, TMessageButton::Ok, TMessageButton::Ok);
}

void TfrmKAVMain::ShowFoundRecord(uint8_t ACode)
{
    if (FSearchIndexMax <= 0 || !frmDBSearch)
        return;
    int position = frmDBSearch->Position();
    switch (ACode) {
    case kSearchNavFirst:
        position = 1;
        break;
    case kSearchNavPrevious:
        position -= 1;
        break;
    case kSearchNavNext:
        position += 1;
        break;
    case kSearchNavLast:
        position = frmDBSearch->MaxPosition();
        break;
    default:
        break;
    }
    frmDBSearch->SetPosition(std::clamp(position, 1, std::max(frmDBSearch->MaxPosition(), 1)));
    ReadDBRecord(FSearchIndexList[static_cast<size_t>(frmDBSearch->Position() - 1)]);
}

void TfrmKAVMain::SearchWindowClosed()
{
    FSearchInProgress = false;
    ui->mnSMenuHandleSeek->setEnabled(true);
}

void TfrmKAVMain::SearchRecordDeleted(int AIndex)
{
    // The found list holds record numbers: the deleted record leaves it and
    // every later hit moves down by one, so each still names its record.
    const auto begin = FSearchIndexList.begin();
    const auto end = begin + std::min<size_t>(static_cast<size_t>(std::max(FSearchIndexMax, 0)), FSearchIndexList.size());
    const auto hit = std::find(begin, end, AIndex);
    const int removedAt = hit == end ? -1 : static_cast<int>(hit - begin);
    std::for_each(begin, end, [AIndex](int32_t &number) {
        if (number > AIndex)
            --number;
    });
    if (removedAt < 0)
        return;
    FSearchIndexList.erase(hit);
    --FSearchIndexMax;
    if (!frmDBSearch)
        return;
    // The position keeps naming the same hit; on the deleted hit itself it
    // names the hit that took its place.
    int position = frmDBSearch->Position();
    if (removedAt < position - 1)
        --position;
    frmDBSearch->SetMaxPosition(FSearchIndexMax);
    frmDBSearch->SetPosition(std::max(position, FSearchIndexMax > 0 ? 1 : 0));
}
