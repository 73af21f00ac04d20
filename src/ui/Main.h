#pragma once
// The main window: the record view (job data, program panels, comment), the
// firing-curve graph with its zoom and scroll controls, the status bar with
// the record counter, and the menus. Its work is split over several files:
// Main.cpp (creation, first show, closing, placement), MainLanguage.cpp
// (captions and the language menu), MainViews.cpp (the entry points of the
// record view and the graph view, the drag state), MainDatabase.cpp
// (database commands and record navigation), MainOptions.cpp (options window),
// MainStatistics.cpp (statistics window) and MainAuxWindows.cpp (about box
// and debug output). The record view (RecordView.cpp) and the graph view
// (GraphView.cpp) are widgets of their own, placed by the form.

#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "database/DatabaseLock.h"
#include "ErrorBoxSink.h"
#include "Image.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ui { class TfrmKAVMain; }

class QCheckBox;
class QFileSystemWatcher;
class QToolButton;
class TAnalysisPanel;
class TGraphView;
class TRecordView;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QTimer;
class TDebugTarget;
struct TFileDialogRequest;
enum class TFileDialogPurpose;
class TImportSummary;
class TImportFolderWatch;
class TfrmImportLog;

// The firing data set of the record on screen, for the whole run.
extern TKAV CurrentKAV;

// Mouse-drag state of the graph area: while a button pressed over one of the
// drag sources is held, the graph read-out stays as it is.
struct TDragData {
    bool DragActive = false;
    QPointer<QObject> ActiveControl;
    QPoint StartDrag;
};

class TfrmKAVMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmKAVMain(QWidget *parent = nullptr);
    ~TfrmKAVMain() override;

    // The two views of the window, children of its form.
    TRecordView &RecordView() const;
    TGraphView &GraphView() const;

    // Record view
    void ShowProcessData(const TLineList &list, TKAV &kav);
    // Shows the firing already read into kav (job data, program parameters).
    void ShowRecordFields(const TKAV &kav);
    void ShowProgramValues();
    void ShowVelkoraProgram();

    // Captions and language
    void InitAllStrings();
    void UpdateUnitLabels();
    void CheckLanguageMenu();
    void SelectLanguage(const QString &code);

    // Graph view
    void AdjustGraphArea();
    void UpdateGraph();
    // The scroll values handed to the graph for the current controls and
    // slider direction (in plot widths and plot heights).
    double GraphXScroll() const;
    double GraphYScroll() const;

    // Database commands and navigation (MainDatabase.cpp)
    void ReadDBRecord(int AItem);
    // False when the write-back failed ((2015) shown): the edits stay pending.
    bool SaveChangedDBRecord();
    void DoDBSelectAction();
    void HaveDBAction(bool HaveDB);
    void PrepareFileDialog(TFileDialogRequest &ADialog, TFileDialogPurpose APurpose);

    // Another process held the database's lock when it was opened: nothing
    // may be written (MainDatabaseLock.cpp).
    bool ReadOnly() const { return FReadOnly; }

    const QString &Version() const { return FVersion; }
    const TDragData &DragData() const { return FDragData; }
    TLineList &ProcessDataList() { return FProcessDataList; }
    TKAVDataBase &Database() { return FKAVDatabase; }

    // The watched import folder (MainImportFolder.cpp): running while the
    // database is open with its lock and a folder is set; null otherwise.
    TImportFolderWatch *ImportFolderWatch() const;
    // Starts, restarts or stops the watch for the current state.
    void UpdateImportFolderWatch();
    // Test seam: the wait for a file to stop growing and the regular look,
    // in ms (2 s and 30 s unless set); restarts the watch.
    void SetImportFolderTiming(int stableMs, int rescanMs);

public slots:
    // Database commands and navigation (MainDatabase.cpp), options (MainOptions.cpp)
    void RecordDataChange();
    void mnSMenuDBNewClick();
    void mnSMenuDBOpenClick();
    void mnSMenuDBCloseClick();
    void mnSMenuImportProcessDataClick();
    // Rebuilds a damaged index or adds record files it misses (MainRepair.cpp).
    void mnSMenuDBRepairClick();
    // Shows the import log of the watched import folder.
    void mnSMenuImportLogClick();
    void mnSMenuHandleDeleteClick();
    void mnSMenuDBPrinterSetupClick();
    void mnSMenuDBPrintClick();
    void sbtnLeftAllClick();
    void sbtnLeftOneClick();
    void sbtnRightOneClick();
    void sbtnRightAllClick();
    void mnSMenuSetupOptionsClick();
    // Search (MainSearch.cpp)
    void mnSMenuHandleSeekClick();
    void RunSearch();
    void ShowFoundRecord(uint8_t ACode);
    void SearchWindowClosed();
    // Statistics (MainStatistics.cpp): opens the statistics window; shows the
    // record stored in the file, false when the database no longer has it.
    void mnSMenuEvalStatisticsClick();
    bool ShowStatisticsRecord(const QString &recordFile);

    void mnSMenuDBExitClick();
    void mnSSMenuSetupLangGERClick();
    void mnSSMenuSetupLangENUClick();
    void mnSSMenuSetupLangFRAClick();
    void mnSMenuInfoInfoClick();
    // Help and licence documents (MainDocuments.cpp)
    void mnSMenuInfoHelpClick();
    void mnSMenuInfoEulaClick();
    void ShowDocument(const QString &fileName);
    void mnSMenuSetupDebugOnClick();
    void rszSMenuSetupPrintClick();

    void ScaleChange();
    void tbScaleXChange();
    void tbScaleYChange();
    void imgGraphMouseMove(QObject *sender, int x, int y);
    void DragMouseDown(QObject *sender, const QPoint &position);
    void DragMouseUp(QObject *sender);
    void DragMouseMove(QObject *sender);
    // Comparison with another firing (MainCompare.cpp): asks for a record
    // number (1-based) or a furnace file; false when nothing was compared.
    void CompareClick();
    bool CompareWithRecord(int oneBased);
    bool CompareWithFile(const QString &fileName);
    void CompareOff();

    // Documents of the records (MainReports.cpp).
    void ReportPdfClick();
    void ReportPrintClick();
    void ReportsPdfClick();
    void ExportCsvClick();
    void GraphImageClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Files and folders dropped from a file manager (MainDrop.cpp).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormResize();
    void FormMouseWheel();
    void pnlApplicationTitleResize();
    void ConnectEvents();
    void PlaceWindow(int left, int top, int width, int height);
    void LearnFrameExtents();
    void RestoreLanguageCheck();

    // Database command helpers (MainDatabase.cpp)
    void ConnectDatabaseEvents();
    void OpenDatabase(TFileDialogPurpose APurpose);
    bool OpenDatabaseFile(const QString &fileName, TKAVDataBase::TOpenMode mode);
    void CloseSearchWindow();
    void ShowDataBaseFile();
    void ImportFiles(const QStringList &files, TImportSummary &summary);
    bool AcceptsDroppedFiles(const QMimeData *data) const;
    void ShowImportSummary(const TImportSummary &summary);
    void SetEditMenuEnabled(bool enabled);

    // A database whose index does not open but whose record files are there
    // (MainRepair.cpp): offers to rebuild the index; Reopened when the
    // database is open now, Declined when the user said no or the repair
    // failed (the messages have been shown).
    enum class TUnopenedRepair { NotOffered, Declined, Reopened };
    TUnopenedRepair RepairUnopenedDatabase(const QString &fileName, const QString &openError);

    // Database lock and read-only mode (MainDatabaseLock.cpp)
    void LeaveOpenDatabase();
    // The open database's index no longer opens (OpenError says why): the
    // window goes back to the state without a database and shows the reason.
    void LeaveDatabaseThatNoLongerOpens();
    bool TakeDatabaseLock(const QString &fileName);
    void ReleaseDatabaseLock();
    void ApplyWriteAccess();
    void WatchIndex(bool watch);
    void IndexChangedOnDisk();
    void ReloadChangedIndex();

    // The recently opened databases (MainRecentDatabases.cpp)
    void CreateRecentMenu();
    void UpdateRecentMenu();
    void OpenRecentDatabase(const QString &path);
    void OpenLastDatabaseAtStart();

    // Search helpers (MainSearch.cpp)
    void ConnectSearchEvents();
    void SearchRecordDeleted(int AIndex);

    // Statistics helpers (MainStatistics.cpp)
    void ConnectStatisticsEvents();
    void StatisticsSettingsChanged();

    // Drag state of the graph area (MainViews.cpp)
    bool IsDragSource(const QObject *object) const;

    // Firing analysis: set-point curve, analysis panel, ruler (MainAnalysis.cpp)
    void SetUpAnalysis();
    void AnalyseShownRecord(const TKAV &kav);
    void ApplySetPointCurve();
    // Starts the ruler at the point under (x, y); false when there is none.
    bool RulerPress(int x, int y);
    void RulerMove(int x, int y);
    void RulerRelease(int x, int y);
    bool RulerActive() const { return FRulerFrom >= 0; }

    // Comparison with another firing (MainCompare.cpp)
    void SetUpComparison();
    void ShowGraphMenu(const QPoint &globalPosition);
    void CompareWith(const TKAV &compared, const QString &name);
    void MapComparison(const TKAV &shown);

    void SetUpReports();
    void SetUpImportFolder();
    void StopImportFolderWatch();
    // The record on screen with the edits not yet written back.
    TKAV RecordForDocuments() const;
    QString ShownSourceFile() const;
    // The save dialog for a document; remembers the folder.
    QString AskSaveFile(int filter, const QString &proposed, const QString &optionText = {}, bool *option = nullptr);

    Ui::TfrmKAVMain *ui;
    QMenu *FRecentMenu = nullptr;
    TDragData FDragData;
    QCheckBox *FSetPointBox = nullptr;
    QToolButton *FAnalysisButton = nullptr;
    TAnalysisPanel *FAnalysisPanel = nullptr;
    std::vector<double> FSetPoints; // of the record shown
    int32_t FRulerFrom = -1;        // point where the ruler started; -1: no ruler
    QAction *FCompareAction = nullptr;
    QAction *FCompareOffAction = nullptr;
    QMenu *FGraphMenu = nullptr;
    std::unique_ptr<TKAV> FCompared; // the firing compared with, kept while navigating
    QString FComparedName;
    TDebugTarget *FDbg = nullptr;
    TLineList FProcessDataList;
    TKAVDataBase FKAVDatabase;
    bool FDataRecordChanged = false;
    QString FVersion;
    std::vector<int32_t> FSearchIndexList;
    int32_t FSearchIndexMax = 0;
    bool FSearchInProgress = false;

    TErrorBoxSink FErrorSink{this};

    // Held while a database is open for writing.
    std::unique_ptr<TDatabaseLock> FDatabaseLock;
    bool FReadOnly = false;
    // Read-only: the index as last read, and the watch for its changes.
    QByteArray FIndexSeen;
    QFileSystemWatcher *FIndexWatcher = nullptr;
    QTimer *FIndexReloadTimer = nullptr;

    // The watch refers to FKAVDatabase, so it is declared after it and goes first.
    std::unique_ptr<TImportFolderWatch> FImportWatch;
    QString FImportWatchIndex; // the index the watch was started for
    std::pair<int, int> FImportWatchTiming{2000, 30000};
    TfrmImportLog *FImportLog = nullptr;
    QTimer *FImportSummaryClear = nullptr;
    QString FImportSummaryShown;

    QAction *FCheckedLanguage = nullptr;
    bool FShownOnce = false;
    bool FClosed = false;
    QSize FFrameExtra{0, 0}; // outer frame minus client size, once known
    bool FFrameLearned = false;
};

// A memo's lines as a list: an empty memo has none, a final line break
// does not start another line.
QStringList MemoLines(const QString &text);

// The one main window of the program; null before it is created.
extern TfrmKAVMain *frmKAVMain;
