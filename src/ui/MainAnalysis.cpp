// The firing analysis in the main window: the set-point curve behind the
// measured one with its check box, the analysis panel below the graph, both
// computed once per record shown (never per paint), and the ruler that
// measures between two points of the graph while Shift is held.
#include "Main.h"
#include "ui_Main.h"

#include "AnalysisPanel.h"
#include "SettingsThresholds.h"
#include "GraphView.h"
#include "analysis/ProgramTimeline.h"
#include "core/ResourceStrings.h"
#include "gauge/Gauge.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QPainter>
#include <QToolButton>
#include <QHBoxLayout>

namespace {

constexpr int kAnalysisPanelHeight = 170;

} // namespace

void TfrmKAVMain::SetUpAnalysis()
{
    // A slim row under the graph, right-aligned below its zoom controls: over
    // the graph the controls would cover the read-out line.
    auto *bar = new QWidget(ui->pnlRight);
    bar->setObjectName(QStringLiteral("pnlAnalysisBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    FSetPointBox = new QCheckBox(LoadResString(rszGraphShowSetPoint), bar);
    FSetPointBox->setObjectName(QStringLiteral("cbSetPointCurve"));
    FSetPointBox->setChecked(Settings().ShowSetPointCurve);
    connect(FSetPointBox, &QCheckBox::toggled, this, [this](bool shown) {
        Settings().ShowSetPointCurve = shown;
        ApplySetPointCurve();
        UpdateGraph();
    });

    FAnalysisButton = new QToolButton(bar);
    FAnalysisButton->setObjectName(QStringLiteral("btnAnalysis"));
    FAnalysisButton->setText(LoadResString(rszAnalysisTitle));
    FAnalysisButton->setCheckable(true);
    row->addWidget(FSetPointBox);
    row->addSpacing(8);
    row->addWidget(FAnalysisButton);

    FAnalysisPanel = new TAnalysisPanel(ui->pnlRight);
    FAnalysisPanel->setFixedHeight(kAnalysisPanelHeight);
    FAnalysisPanel->setVisible(false);
    ui->layoutRight->insertWidget(1, bar, 0);
    ui->layoutRight->insertWidget(2, FAnalysisPanel, 0);
    connect(FAnalysisButton, &QToolButton::toggled, FAnalysisPanel, &QWidget::setVisible);
}

void TfrmKAVMain::AnalyseShownRecord(const TKAV &kav)
{
    FSetPoints = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    ApplySetPointCurve();
    MapComparison(kav);
    if (FAnalysisPanel)
        FAnalysisPanel->Show(AnalyseFiring(kav, AnalysisThresholdsOfSettings()));
}

void TfrmKAVMain::ApplySetPointCurve()
{
    if (FSetPointBox && FSetPointBox->isChecked())
        Gauge().SetPointCurve = FSetPoints;
    else
        Gauge().SetPointCurve.clear();
}

bool TfrmKAVMain::RulerPress(int x, int y)
{
    TGauge &gauge = Gauge();
    gauge.LookupGraphPoint(x, y, CurrentKAV.BurnDataPoints);
    if (gauge.CurrentPointIndex < 0)
        return false;
    FRulerFrom = gauge.CurrentPointIndex;
    RulerMove(x, y);
    return true;
}

void TfrmKAVMain::RulerMove(int x, int y)
{
    TGauge &gauge = Gauge();
    const TGraphPointValues values = gauge.LookupGraphPoint(x, y, CurrentKAV.BurnDataPoints);
    if (gauge.CurrentPointIndex < 0)
        return;
    const int32_t to = gauge.CurrentPointIndex;
    gauge.DrawGraphReadout(gauge.GraphBitmap, CurrentKAV, values);
    gauge.DrawRulerReadout(gauge.GraphBitmap, CurrentKAV, FRulerFrom, to);
    GraphView().DrawGraphBitmapIntoImage();
    // The line goes onto the image only, so the bitmap stays clean for the
    // next move and for the end of the ruler.
    QPoint from, at;
    if (!gauge.TemperaturePointAt(CurrentKAV, FRulerFrom, from) || !gauge.TemperaturePointAt(CurrentKAV, to, at))
        return;
    QPainter painter(&ui->imgGraph->Picture());
    painter.translate(0, gauge.GraphArea.Top);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(from, at);
    painter.end();
    ui->imgGraph->update();
}

void TfrmKAVMain::RulerRelease(int x, int y)
{
    FRulerFrom = -1;
    TGauge &gauge = Gauge();
    const TGraphPointValues values = gauge.LookupGraphPoint(x, y, CurrentKAV.BurnDataPoints);
    gauge.DrawGraphReadout(gauge.GraphBitmap, CurrentKAV, values);
    GraphView().DrawGraphBitmapIntoImage();
}
