// Comparing the record on screen with another firing: a record of the open
// database or a furnace file, drawn faded on the same axes. The comparison
// stays while the user steps through records, so a month of firings of one
// program can be held against a known good one.
#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "analysis/ComparisonMapping.h"
#include "core/FileStore.h"
#include "core/ResourceStrings.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

void TfrmKAVMain::SetUpComparison()
{
    FCompareAction = new QAction(LoadResString(rszSMenuHandleCompare), this);
    FCompareAction->setObjectName(QStringLiteral("mnSMenuHandleCompare"));
    FCompareOffAction = new QAction(LoadResString(rszSMenuHandleCompareOff), this);
    FCompareOffAction->setObjectName(QStringLiteral("mnSMenuHandleCompareOff"));
    FCompareOffAction->setEnabled(false);
    ui->mnMMenuHandle->addSeparator();
    ui->mnMMenuHandle->addAction(FCompareAction);
    ui->mnMMenuHandle->addAction(FCompareOffAction);
    connect(FCompareAction, &QAction::triggered, this, &TfrmKAVMain::CompareClick);
    connect(FCompareOffAction, &QAction::triggered, this, &TfrmKAVMain::CompareOff);

    FGraphMenu = new QMenu(this);
    FGraphMenu->setObjectName(QStringLiteral("mnuGraph"));
    FGraphMenu->addAction(FCompareAction);
    FGraphMenu->addAction(FCompareOffAction);
}

void TfrmKAVMain::ShowGraphMenu(const QPoint &globalPosition)
{
    FGraphMenu->popup(globalPosition);
}

// With an open database that has records, a record number is asked for first: Cancel ends here, a
// number compares that record, and other non-empty text does nothing. An empty answer, or no open
// database or no records, leads to the file dialog instead.
void TfrmKAVMain::CompareClick()
{
    if (FKAVDatabase.IsOpen() && FKAVDatabase.Count() > 0) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, LoadResString(rszCompareName),
                                                   FormatResString(rszCompareAsk, FKAVDatabase.Count()),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return;
        if (!text.trimmed().isEmpty()) {
            bool number = false;
            const int record = text.trimmed().toInt(&number);
            // A number outside 1 to Count() makes CompareWithRecord return false without a
            // message.
            if (number)
                CompareWithRecord(record);
            return;
        }
    }
    TFileDialogRequest request;
    PrepareFileDialog(request, 2);
    request.MultiSelect = false;
    const QStringList files = Dialogs().OpenFiles(this, request);
    if (!files.isEmpty())
        CompareWithFile(files.first());
}

// The number is one-based as the user sees it, so 3 reads the record at index 2; the range check
// comes before any read.
bool TfrmKAVMain::CompareWithRecord(int oneBased)
{
    if (!FKAVDatabase.IsOpen() || oneBased < 1 || oneBased > FKAVDatabase.Count())
        return false;
    bool ok = false;
    QString error;
    const TLineList lines = FKAVDatabase.GetRecord(oneBased - 1, &ok, &error);
    if (!ok) {
        FErrorSink.ShowError(error);
        return false;
    }
    TKAV compared;
    ReadProcessData(lines, compared);
    // The name becomes the compare caption plus ": #" and the number, which MapComparison later
    // puts into the gauge.
    CompareWith(compared, LoadResString(rszCompareName) + QStringLiteral(": #") + QString::number(oneBased));
    return true;
}

// A furnace file's lines go through the same ReadProcessData as a database record; a failed read
// shows its error and leaves any earlier comparison as it was.
bool TfrmKAVMain::CompareWithFile(const QString &fileName)
{
    QByteArray bytes;
    if (const auto status = FileStore::ReadFile(fileName, bytes); status != FileStore::TReadStatus::Ok) {
        FErrorSink.ShowError(FileStore::ReadErrorText(status, fileName));
        return false;
    }
    TKAV compared;
    ReadProcessData(TLineList::FromBytes(bytes), compared);
    CompareWith(compared, LoadResString(rszCompareName) + QStringLiteral(": ") + QFileInfo(fileName).fileName());
    return true;
}

void TfrmKAVMain::CompareWith(const TKAV &compared, const QString &name)
{
    // The firing is held in its own copy, so it stays while the database cursor moves to other
    // records.
    FCompared = std::make_unique<TKAV>(compared);
    FComparedName = name;
    // Off stays enabled only while FCompared is set; CompareOff disables it again.
    FCompareOffAction->setEnabled(true);
    MapComparison(CurrentKAV);
    UpdateGraph();
}

void TfrmKAVMain::CompareOff()
{
    FCompared.reset();
    FCompareOffAction->setEnabled(false);
    MapComparison(CurrentKAV);
    UpdateGraph();
}

void TfrmKAVMain::MapComparison(const TKAV &shown)
{
    // The gauge comparison is reset first on every call, so with no comparison set the gauge is
    // left with an empty one.
    TGauge::TComparison &comparison = Gauge().Comparison;
    comparison = TGauge::TComparison();
    if (!FCompared)
        return;
    // ComparisonPositions gets both point lists; the temperatures and vacuums below follow the
    // compared firing's point order, so index i of each list belongs to the same point.
    comparison.Positions = ComparisonPositions(shown.BurnDataPoints, FCompared->BurnDataPoints);
    for (const TBurnDataPoint &point : FCompared->BurnDataPoints.Items()) {
        comparison.Temperatures.push_back(point.iBDP_Temperature);
        comparison.Vacuums.push_back(point.iBDP_Vacuum);
    }
    comparison.HasVacuum = FCompared->bVacuumExists;
    comparison.Name = FComparedName;
}
