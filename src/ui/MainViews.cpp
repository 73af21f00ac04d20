// The main window's record and graph entry points: the work is done by the
// record view and the graph view; the window supplies the firing on screen
// and the drag state that freezes the read-out.
#include "Main.h"
#include "ui_Main.h"

#include "GraphView.h"
#include "RecordView.h"
#include "processdata/ProcessData.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TRecordView &TfrmKAVMain::RecordView() const
{
    return *ui->pnlLeft;
}

TGraphView &TfrmKAVMain::GraphView() const
{
    return *ui->pnlGraph;
}

void TfrmKAVMain::ShowProcessData(const TLineList &list, TKAV &kav)
{
    ReadProcessData(list, kav);
    ShowRecordFields(kav);
}

void TfrmKAVMain::ShowRecordFields(const TKAV &kav)
{
    AnalyseShownRecord(kav);
    RecordView().ShowRecord(kav);
}

void TfrmKAVMain::ShowProgramValues()
{
    RecordView().ShowProgramValues(CurrentKAV);
}

void TfrmKAVMain::ShowVelkoraProgram()
{
    RecordView().ShowVelkoraProgram(CurrentKAV);
}

void TfrmKAVMain::AdjustGraphArea()
{
    GraphView().SetUpGraphArea();
    UpdateGraph();
}

void TfrmKAVMain::UpdateGraph()
{
    GraphView().UpdateGraph(CurrentKAV);
}

double TfrmKAVMain::GraphXScroll() const
{
    return GraphView().GraphXScroll();
}

double TfrmKAVMain::GraphYScroll() const
{
    return GraphView().GraphYScroll();
}

void TfrmKAVMain::ScaleChange()
{
    GraphView().ScaleChange(CurrentKAV);
}

void TfrmKAVMain::tbScaleXChange()
{
    GraphView().ShowXZoom();
    ScaleChange();
}

void TfrmKAVMain::tbScaleYChange()
{
    GraphView().ShowYZoom();
    ScaleChange();
}

void TfrmKAVMain::rszSMenuSetupPrintClick()
{
    AdjustGraphArea();
}

void TfrmKAVMain::imgGraphMouseMove(QObject *sender, int x, int y)
{
    if (IsDragSource(sender) && FDragData.DragActive) {
        DragMouseMove(sender);
        return;
    }
    GraphView().ShowReadout(CurrentKAV, x, y);
}

bool TfrmKAVMain::IsDragSource(const QObject *object) const
{
    if (!object)
        return false;
    const bool registered = object == ui->pnlLogo || object == ui->lblDataBaseFile || object == ui->pnlMemo
        || object == ui->lblComment || object == ui->pnlGraph || object == ui->imgGraph;
    if (!registered)
        return false;
    // Exactly the toolkit's own panel, memo, button, image or label classes;
    // the graph panel is a panel of its own class.
    const QMetaObject *meta = object->metaObject();
    return meta == &QFrame::staticMetaObject || meta == &TGraphView::staticMetaObject
        || meta == &QPlainTextEdit::staticMetaObject || meta == &QPushButton::staticMetaObject || meta == &QToolButton::staticMetaObject
        || meta == &TImage::staticMetaObject || meta == &QLabel::staticMetaObject;
}

void TfrmKAVMain::DragMouseDown(QObject *sender, const QPoint &position)
{
    if (!IsDragSource(sender))
        return;
    FDragData.DragActive = true;
    FDragData.ActiveControl = sender;
    FDragData.StartDrag = position;
}

void TfrmKAVMain::DragMouseUp(QObject *sender)
{
    if (!IsDragSource(sender))
        return;
    FDragData = TDragData();
}

void TfrmKAVMain::DragMouseMove(QObject *)
{
    // Nothing is moved; the held button only keeps the read-out still.
}
