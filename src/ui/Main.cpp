#include "Main.h"
#include "ui_Main.h"

#include "import/ImportFolderWatch.h"

#include "Centering.h"
#include "GraphView.h"
#include "KavistoApplication.h"
#include "RecordView.h"
#include "VersionInfo.h"
#include "core/DebugChannel.h"
#include "core/Utilities.h"
#include "gauge/Gauge.h"
#include "settings/SettingsStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

TKAV CurrentKAV;
TfrmKAVMain *frmKAVMain = nullptr;

namespace {

constexpr int kFontPixelHeight = 11;
constexpr int kMinimumWidth = 600;
constexpr int kMinimumHeight = 470;
constexpr int kTitlePixelHeight = 24;

// The bounding rectangle of all screens.
QRect VirtualDesktop()
{
    QRect desktop;
    for (const QScreen *screen : QGuiApplication::screens())
        desktop |= screen->geometry();
    return desktop;
}

} // namespace

TfrmKAVMain::TfrmKAVMain(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::TfrmKAVMain)
{
    ui->setupUi(this);
    RecordView().Attach(ui);
    GraphView().Attach(ui);
    if (!frmKAVMain)
        frmKAVMain = this;
    FormCreate();
}

TfrmKAVMain::~TfrmKAVMain()
{
    // The channel must not keep writing into a window that is gone.
    DebugChannel(TDebugModule::Main).Connect(nullptr);
    if (frmKAVMain == this)
        frmKAVMain = nullptr;
    delete ui;
}

void TfrmKAVMain::FormCreate()
{
    QFont font = QFont();
    font.setPixelSize(kFontPixelHeight);
    setFont(font);
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(kTitlePixelHeight);
    ui->lblApplicationTitle->setFont(titleFont);
    ui->lblApplicationTitle->adjustSize();
    // Value fields are white and framed; the job edit area and the comment
    // panel are cream.
    ui->Gradient1->setStyleSheet(QStringLiteral(
        "QLabel[kavField=\"value\"] { background-color: white; border: 1px solid #9aa8b6; color: black; }"
        "QFrame[kavField=\"cream\"] { background-color: #fffbf0; border: 1px solid #c3ccd5; border-radius: 3px; }"
        "QFrame#shpVkrValLiftPos1, QFrame#shpVkrValLiftPos2, QFrame#shpVkrValLiftPos3"
        " { background-color: white; border: 1px solid #9aa8b6; }"));

    InitAllStrings();
    // Panels in this toolkit carry no caption of their own, so there is
    // nothing to empty for the layout panels.
    CenterLabel(ui->pnlApplicationTitle, ui->lblApplicationTitle);
    // The gradient is the client area itself and stretches with it.

    CurrentKAV.Clear();
    // The graph is drawn over the grey gradient picture, not plain white.
    ui->imgGraphBackground->SetPicture(GraphBackgroundPicture());
    GraphView().SetUpGraphArea();
    FProcessDataList.Clear();
    FKAVDatabase.Clear();

    GraphView().ShowXZoom();
    GraphView().ShowYZoom();
    ui->memoNotiz->clear();
    ui->lblDataBaseFile->setText(QStringLiteral("---"));

    const QString programPath = QCoreApplication::applicationFilePath();
    LoadSettings(VirtualDesktop(), programPath);
    SetUpAnalysis();
    SetUpComparison();
    SetUpReports();
    SetUpImportFolder();
    // Furnace files dropped from a file manager are imported.
    setAcceptDrops(true);
    FVersion = GetVersionText(programPath);
    Settings().Ver = FVersion;
    PlaceWindow(Settings().MainLeft, Settings().MainTop, Settings().MainWidth, Settings().MainHeight);

    FDataRecordChanged = false;
    FSearchIndexList.assign(5, 0);
    FSearchIndexMax = 0;
    FSearchInProgress = false;

    // The database writes in the stored form; the graph and the record view
    // take the stored units whenever they show a record.
    FKAVDatabase.SetUseEncryption(Settings().UseEncryption);
    UpdateUnitLabels();
    // The program panels have no bevel in the design, and labels draw no
    // background of their own: captions and units show the panel behind them.
    CheckLanguageMenu();

    // The left half keeps its width when the window changes size; the job
    // data start at the height their fields need.
    ui->Splitter1->setStretchFactor(0, 0);
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({320, width() - 320});
    ui->Splitter2->setStretchFactor(0, 0);
    ui->Splitter2->setStretchFactor(1, 1);
    const int jobHeight = qBound(ui->sbProg->minimumHeight(), ui->sbProgContents->sizeHint().height(),
                                 ui->sbProg->maximumHeight());
    ui->Splitter2->setSizes({jobHeight, height()});
    ConnectEvents();
    ConnectDatabaseEvents();
    ConnectSearchEvents();
    ConnectStatisticsEvents();
}

void TfrmKAVMain::ConnectEvents()
{
    connect(ui->mnSMenuDBExit, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBExitClick);
    connect(ui->mnSMenuDBRepair, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBRepairClick);
    connect(ui->mnSSMenuSetupLangGER, &QAction::triggered, this, &TfrmKAVMain::mnSSMenuSetupLangGERClick);
    connect(ui->mnSSMenuSetupLangENU, &QAction::triggered, this, &TfrmKAVMain::mnSSMenuSetupLangENUClick);
    connect(ui->mnSSMenuSetupLangFRA, &QAction::triggered, this, &TfrmKAVMain::mnSSMenuSetupLangFRAClick);
    connect(ui->mnSMenuInfoInfo, &QAction::triggered, this, &TfrmKAVMain::mnSMenuInfoInfoClick);
    connect(ui->mnSMenuInfoHelp, &QAction::triggered, this, &TfrmKAVMain::mnSMenuInfoHelpClick);
    connect(ui->mnSMenuInfoEula, &QAction::triggered, this, &TfrmKAVMain::mnSMenuInfoEulaClick);
    connect(ui->mnSMenuSetupDebugOn, &QAction::triggered, this, &TfrmKAVMain::mnSMenuSetupDebugOnClick);
    connect(ui->rszSMenuSetupPrint, &QAction::triggered, this, &TfrmKAVMain::rszSMenuSetupPrintClick);

    connect(ui->sbXMove, &QScrollBar::valueChanged, this, &TfrmKAVMain::ScaleChange);
    connect(ui->sbYMove, &QScrollBar::valueChanged, this, &TfrmKAVMain::ScaleChange);
    connect(ui->tbXScale, &QSlider::valueChanged, this, &TfrmKAVMain::tbScaleXChange);
    connect(ui->tbYScale, &QSlider::valueChanged, this, &TfrmKAVMain::tbScaleYChange);
    connect(ui->Splitter1, &QSplitter::splitterMoved, this, &TfrmKAVMain::AdjustGraphArea);

    ui->pnlApplicationTitle->installEventFilter(this);
    ui->pnlGraph->installEventFilter(this);
    ui->imgGraph->installEventFilter(this);
    for (QObject *source : {static_cast<QObject *>(ui->pnlLogo), static_cast<QObject *>(ui->lblDataBaseFile),
                            static_cast<QObject *>(ui->pnlMemo), static_cast<QObject *>(ui->lblComment)})
        source->installEventFilter(this);
    ui->sbDataContents->installEventFilter(this);
    // Every wheel event of this window passes the application first.
    qApp->installEventFilter(this);
}

void TfrmKAVMain::PlaceWindow(int left, int top, int width, int height)
{
    // Positions and sizes are those of the outer frame. Until the window
    // system has framed the window the frame adds nothing; FormShow corrects
    // the size once the frame is known.
    move(left, top);
    resize(qMax(width - FFrameExtra.width(), minimumWidth()), qMax(height - FFrameExtra.height(), minimumHeight()));
}

void TfrmKAVMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    LearnFrameExtents();
    FormShow();
}

void TfrmKAVMain::LearnFrameExtents()
{
    // Some window systems tell the size of the frame only after the window
    // has been mapped; the first time it is known the window is placed again
    // so that its outer frame has the stored size, and the minimum size
    // applies to the outer frame as well.
    if (!FShownOnce || FFrameLearned)
        return;
    const QSize extra = frameGeometry().size() - size();
    if (extra == QSize(0, 0) || extra.width() < 0 || extra.height() < 0)
        return;
    FFrameLearned = true;
    FFrameExtra = extra;
    setMinimumSize(qMax(1, kMinimumWidth - extra.width()), qMax(1, kMinimumHeight - extra.height()));
    PlaceWindow(Settings().MainLeft, Settings().MainTop, Settings().MainWidth, Settings().MainHeight);
}

void TfrmKAVMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    LearnFrameExtents();
}

void TfrmKAVMain::FormShow()
{
    // The firing on screen as read; its lines are not kept after an import.
    ShowRecordFields(CurrentKAV);
    // Filling the edit fields is no edit by the user.
    FDataRecordChanged = false;
    ScaleChange();
    // After the window is up, so that a note about a missing database has
    // the window behind it.
    if (Settings().OpenLastDatabase)
        QMetaObject::invokeMethod(this, &TfrmKAVMain::OpenLastDatabaseAtStart, Qt::QueuedConnection);
}

void TfrmKAVMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    QMainWindow::closeEvent(event);
}

bool TfrmKAVMain::FormCloseQuery()
{
    // Pending edits go back into their record; when that write fails the
    // window stays open with the edits on screen, so nothing typed is lost.
    return SaveChangedDBRecord();
}

void TfrmKAVMain::FormClose()
{
    if (FClosed)
        return;
    FClosed = true;
    // Pending edits are written (FormCloseQuery); the database is free again.
    ReleaseDatabaseLock();
    const QRect frame = frameGeometry();
    Settings().MainLeft = frame.x();
    Settings().MainTop = frame.y();
    Settings().MainHeight = frame.height();
    Settings().MainWidth = frame.width();
    SaveSettings();
}

void TfrmKAVMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LearnFrameExtents();
    FormResize();
}

void TfrmKAVMain::FormResize()
{
    AdjustGraphArea();
}

void TfrmKAVMain::pnlApplicationTitleResize()
{
    CenterLabel(ui->pnlApplicationTitle, ui->lblApplicationTitle);
}

bool TfrmKAVMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // The wheel neither zooms nor scrolls anything in this window.
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this) {
            FormMouseWheel();
            return true;
        }
        break;
    case QEvent::Resize:
        if (watched == ui->pnlApplicationTitle)
            pnlApplicationTitleResize();
        else if (watched == ui->pnlGraph) {
            GraphView().PlaceGraphControls();
            AdjustGraphArea();
        } else if (watched == ui->sbDataContents)
            RecordView().FitVelkoraPanel();
        break;
    case QEvent::MouseMove:
        if (watched == ui->imgGraph && RulerActive()) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            RulerMove(at.x(), at.y());
            return true;
        }
        if (watched == ui->imgGraph) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            imgGraphMouseMove(watched, at.x(), at.y());
        } else if (IsDragSource(watched) && FDragData.DragActive)
            DragMouseMove(watched);
        break;
    case QEvent::MouseButtonPress:
        if (watched == ui->imgGraph) {
            // Shift + left button measures instead of freezing the read-out.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier) && RulerPress(at.x(), at.y()))
                return true;
            // The right button opens the graph's menu on release; it neither
            // drags nor freezes the read-out.
            if (mouse->button() == Qt::RightButton)
                return true;
        }
        if (IsDragSource(watched))
            DragMouseDown(watched, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (watched == ui->imgGraph && RulerActive()) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            RulerRelease(at.x(), at.y());
            return true;
        }
        if (watched == ui->imgGraph && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            ShowGraphMenu(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        if (IsDragSource(watched))
            DragMouseUp(watched);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmKAVMain::FormMouseWheel()
{
    // Marked as handled by the caller; nothing else happens.
}

void TfrmKAVMain::mnSMenuDBExitClick()
{
    close();
}
