// The database menu and the record navigation of the main window: new, open,
// close, import, delete, the four navigation buttons, the write-back of the
// user's edits, the file dialog set-up and printing.
//
// Pending edits reach only the record they were made in: while
// FDataRecordChanged is set, the database cursor names the record on screen,
// and every command that leaves that record writes the edits back first.

#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "PrintWindow.h"
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"
#include "import/FileImport.h"
#include "import/ImportSummary.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"
#include "settings/IniFileRecentDatabases.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <optional>

namespace {

// The printer chosen in the printer set-up serves every later print.
QPrinter &SharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void ShowErrorBox(QWidget *parent, const QString &text)
{
    Dialogs().Message(parent, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}

} // namespace

// A memo's lines as a list: an empty memo has none, a final line break
// does not start another line.
QStringList MemoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TfrmKAVMain::ConnectDatabaseEvents()
{
    CreateRecentMenu();
    FKAVDatabase.SetErrorSink(&FErrorSink);
    connect(ui->mnSMenuDBNew, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBNewClick);
    connect(ui->mnSMenuDBOpen, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBOpenClick);
    connect(ui->mnSMenuDBClose, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBCloseClick);
    connect(ui->mnSMenuImportProcessData, &QAction::triggered, this, &TfrmKAVMain::mnSMenuImportProcessDataClick);
    connect(ui->mnSMenuHandleDelete, &QAction::triggered, this, &TfrmKAVMain::mnSMenuHandleDeleteClick);
    connect(ui->mnSMenuDBPrinterSetup, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBPrinterSetupClick);
    connect(ui->mnSMenuDBPrint, &QAction::triggered, this, &TfrmKAVMain::mnSMenuDBPrintClick);
    connect(ui->mnSMenuSetupOptions, &QAction::triggered, this, &TfrmKAVMain::mnSMenuSetupOptionsClick);
    connect(ui->sbtnLeftAll, &QAbstractButton::clicked, this, &TfrmKAVMain::sbtnLeftAllClick);
    connect(ui->sbtnLeftOne, &QAbstractButton::clicked, this, &TfrmKAVMain::sbtnLeftOneClick);
    connect(ui->sbtnRightOne, &QAbstractButton::clicked, this, &TfrmKAVMain::sbtnRightOneClick);
    connect(ui->sbtnRightAll, &QAbstractButton::clicked, this, &TfrmKAVMain::sbtnRightAllClick);
    // Filling the view changes the fields too; the callers reset the flag after it.
    connect(ui->edDataOrderNo, &QLineEdit::textChanged, this, &TfrmKAVMain::RecordDataChange);
    connect(ui->edDataName, &QLineEdit::textChanged, this, &TfrmKAVMain::RecordDataChange);
    connect(ui->edDataNotice, &QLineEdit::textChanged, this, &TfrmKAVMain::RecordDataChange);
    connect(ui->memoNotiz, &QPlainTextEdit::textChanged, this, &TfrmKAVMain::RecordDataChange);
}

void TfrmKAVMain::RecordDataChange()
{
    // A read-only database takes no edits (the fields are read-only too).
    if (!FReadOnly)
        FDataRecordChanged = true;
}

bool TfrmKAVMain::SaveChangedDBRecord()
{
    if (!FDataRecordChanged || FKAVDatabase.ActualRecord() < 0)
        return true;
    CurrentKAV.Comments = MemoLines(ui->memoNotiz->toPlainText());
    CurrentKAV.str60job_number = ui->edDataOrderNo->text();
    CurrentKAV.str60job_name = ui->edDataName->text();
    CurrentKAV.str60job_comment = ui->edDataNotice->text();
    // The whole record is rewritten in canonical form, not only the edited fields.
    FProcessDataList.Clear();
    WriteProcessData(FProcessDataList, CurrentKAV);
    // A failed write has shown (2015); the edits stay on screen and marked
    // as changed, and the caller does not leave the record.
    if (!FKAVDatabase.SetRecord(FKAVDatabase.ActualRecord(), FProcessDataList))
        return false;
    FDataRecordChanged = false;
    return true;
}

void TfrmKAVMain::ReadDBRecord(int AItem)
{
    if (!SaveChangedDBRecord())
        return;
    bool ok = true;
    QString error;
    FProcessDataList = FKAVDatabase.GetRecord(AItem, &ok, &error);
    ShowProcessData(FProcessDataList, CurrentKAV);
    FDataRecordChanged = false;
    ShowDataBaseFile();
    UpdateGraph();
    DoDBSelectAction();
    // A record file that cannot be read shows as the empty record; say why.
    if (!ok)
        ShowErrorBox(this, error);
}

void TfrmKAVMain::ShowDataBaseFile()
{
    ui->lblDataBaseFile->setText(FKAVDatabase.FileName() + QStringLiteral(" - ") + FKAVDatabase.RecordFilename());
}

void TfrmKAVMain::DoDBSelectAction()
{
    const int count = FKAVDatabase.Count();
    const int actual = FKAVDatabase.ActualRecord();
    QWidget *left[] = {ui->sbtnLeftAll, ui->sbtnLeftOne};
    QWidget *right[] = {ui->sbtnRightOne, ui->sbtnRightAll};
    auto enable = [&](bool leftOn, bool rightOn) {
        for (QWidget *button : left)
            button->setEnabled(leftOn);
        for (QWidget *button : right)
            button->setEnabled(rightOn);
    };
    if (count < 1) {
        enable(false, false);
        ui->lblValDataSet->setText(QStringLiteral("0 / 0"));
        SetEditMenuEnabled(false);
        return;
    }
    ui->lblValDataSet->setText(QStringLiteral("%1 / %2").arg(actual + 1).arg(count));
    if (actual == 0 && count == 1)
        enable(false, false);
    else if (actual <= 0)
        enable(false, true);
    else if (actual < count - 1)
        enable(true, true);
    else
        enable(true, false);
    SetEditMenuEnabled(true);
}

void TfrmKAVMain::SetEditMenuEnabled(bool enabled)
{
    ui->mnMMenuHandle->setEnabled(enabled);
    ui->mnMMenuHandle->menuAction()->setEnabled(enabled);
}

void TfrmKAVMain::HaveDBAction(bool HaveDB)
{
    ui->mnSMenuDBNew->setEnabled(!HaveDB);
    ui->mnSMenuDBOpen->setEnabled(!HaveDB);
    ui->mnSMenuDBClose->setEnabled(HaveDB);
    ui->mnSMenuImportProcessData->setEnabled(HaveDB && !FReadOnly);
    ui->mnSMenuHandleDelete->setEnabled(!FReadOnly);
    UpdateRecentMenu();
    DoDBSelectAction();
}

void TfrmKAVMain::PrepareFileDialog(TFileDialogRequest &ADialog, TFileDialogPurpose APurpose)
{
    TSettings &settings = Settings();
    if (!QDir(settings.DatabasePath).exists() && !QDir().mkpath(settings.DatabasePath))
        ShowErrorBox(this, FormatResString(rszErrorCreateFolder, settings.DatabasePath));

    const QString allFiles = LoadResString(rszFilterAllFiles);
    auto joined = [&](int first) { return LoadResString(first) + QLatin1Char('|') + allFiles; };

    ADialog = TFileDialogRequest{};
    switch (APurpose) {
    case TFileDialogPurpose::OpenDatabase:
    case TFileDialogPurpose::NewDatabase:
        ADialog.Title = LoadResString(APurpose == TFileDialogPurpose::OpenDatabase ? rszDialogTitleOpenDatabase
                                                                                   : rszDialogTitleNewDatabase);
        ADialog.InitialDir = settings.DatabasePath;
        if (settings.DatabaseFile.isEmpty())
            settings.DatabaseFile = QStringLiteral("*.dat");
        ADialog.FileName = settings.DatabaseFile;
        ADialog.DefaultExt = QStringLiteral("*.dat");
        ADialog.Filter = joined(rszFilterDatabase);
        ADialog.FileMustExist = APurpose == TFileDialogPurpose::OpenDatabase;
        if (APurpose == TFileDialogPurpose::NewDatabase)
            ADialog.AcceptLabel = LoadResString(rszButtonCreate);
        break;
    case TFileDialogPurpose::ImportFiles:
        ADialog.Title = LoadResString(rszDialogTitleImport);
        ADialog.InitialDir = settings.DatabasePath;
        ADialog.FileName = settings.ImportFile;
        ADialog.DefaultExt = QStringLiteral("*.dat");
        ADialog.Filter = allFiles;
        ADialog.MultiSelect = true;
        break;
    case TFileDialogPurpose::HelpDocument:
        ADialog.Title = LoadResString(rszDialogTitleHelp);
        ADialog.InitialDir = settings.ProgramFolder;
        if (settings.ViewerHelpFile.isEmpty())
            settings.ViewerHelpFile = QStringLiteral("*.pdf");
        ADialog.FileName = settings.ViewerHelpFile;
        ADialog.DefaultExt = QStringLiteral("*.pdf");
        ADialog.Filter = joined(rszFilterHelp);
        break;
    case TFileDialogPurpose::LicenceDocument:
        ADialog.Title = LoadResString(rszDialogTitleEula);
        ADialog.InitialDir = settings.ProgramFolder;
        if (settings.ViewerEULAFile.isEmpty())
            settings.ViewerEULAFile = QStringLiteral("*.rtf");
        ADialog.FileName = settings.ViewerEULAFile;
        ADialog.DefaultExt = QStringLiteral("*.rtf");
        ADialog.Filter = joined(rszFilterEula);
        break;
    default:
        break;
    }
}

void TfrmKAVMain::CloseSearchWindow()
{
    // The search and statistics windows work on the open database; they must
    // not outlive it.
    for (QWidget *window : QApplication::topLevelWidgets())
        if ((window->objectName() == QLatin1String("frmDBSearch")
             || window->objectName() == QLatin1String("frmStatistics"))
            && window->isVisible())
            window->close();
}

void TfrmKAVMain::OpenDatabase(TFileDialogPurpose APurpose)
{
    CloseSearchWindow();
    TFileDialogRequest request;
    PrepareFileDialog(request, APurpose);
    const QStringList files = Dialogs().OpenFiles(this, request);
    if (files.isEmpty())
        return;
    // Only the new-database command creates; a file that disappeared after
    // the dialog is an error, not a new database.
    OpenDatabaseFile(files.first(),
                     APurpose == TFileDialogPurpose::NewDatabase ? TKAVDataBase::TOpenMode::Create
                                                                 : TKAVDataBase::TOpenMode::Write);
}

bool TfrmKAVMain::OpenDatabaseFile(const QString &fileName, TKAVDataBase::TOpenMode mode)
{
    CloseSearchWindow();
    // Writing needs the database's lock; without it the user may still read.
    LeaveOpenDatabase();
    if (!TakeDatabaseLock(fileName)) {
        ApplyWriteAccess();
        HaveDBAction(false);
        return false;
    }
    // Read-only creates nothing.
    if (FReadOnly)
        mode = TKAVDataBase::TOpenMode::Read;
    FKAVDatabase.SetUseEncryption(Settings().UseEncryption);
    if (!FKAVDatabase.OpenDB(fileName, mode)) {
        // Say why ((2012), (2014) or (2015)); the program stays without a
        // database, unless its record files are still there and the user
        // has the index rebuilt from them.
        const QString error = FKAVDatabase.OpenError();
        const TUnopenedRepair repair = mode == TKAVDataBase::TOpenMode::Read || !FDatabaseLock
                                           ? TUnopenedRepair::NotOffered
                                           : RepairUnopenedDatabase(fileName, error);
        if (repair != TUnopenedRepair::Reopened) {
            if (repair == TUnopenedRepair::NotOffered && !error.isEmpty())
                ShowErrorBox(this, error);
            ReleaseDatabaseLock();
            ApplyWriteAccess();
            HaveDBAction(false);
            return false;
        }
    }
    // A database made just now in a new folder is locked once it exists.
    if (!FDatabaseLock && !FReadOnly && !TakeDatabaseLock(fileName)) {
        FKAVDatabase.Clear();
        ApplyWriteAccess();
        HaveDBAction(false);
        return false;
    }
    Settings().DatabasePath = FKAVDatabase.PathName();
    Settings().DatabaseFile = FKAVDatabase.FileName();
    ApplyWriteAccess();
    RememberRecentDatabase(Settings().RecentDatabases,
                           QDir(FKAVDatabase.PathName()).filePath(FKAVDatabase.FileName()));
    ui->lblImportSummary->clear();
    HaveDBAction(true);
    ReadDBRecord(0);
    return true;
}

void TfrmKAVMain::mnSMenuDBNewClick()
{
    OpenDatabase(TFileDialogPurpose::NewDatabase);
}

void TfrmKAVMain::mnSMenuDBOpenClick()
{
    OpenDatabase(TFileDialogPurpose::OpenDatabase);
}

void TfrmKAVMain::mnSMenuDBCloseClick()
{
    if (!SaveChangedDBRecord())
        return;
    CloseSearchWindow();
    FKAVDatabase.Clear();
    ReleaseDatabaseLock();
    ApplyWriteAccess();
    CurrentKAV.Clear();
    ui->lblImportSummary->clear();
    HaveDBAction(false);
    ReadDBRecord(0);
}

void TfrmKAVMain::mnSMenuImportProcessDataClick()
{
    if (!FKAVDatabase.IsOpen() || FReadOnly)
        return;
    if (!SaveChangedDBRecord())
        return;
    TFileDialogRequest request;
    PrepareFileDialog(request, TFileDialogPurpose::ImportFiles);
    const QStringList files = Dialogs().OpenFiles(this, request);
    if (files.isEmpty())
        return;
    // However the run ends, the user learns what became of the files so far.
    TImportSummary summary;
    ImportFiles(files, summary);
    ShowImportSummary(summary);
}

void TfrmKAVMain::ImportFiles(const QStringList &files, TImportSummary &summary)
{
    // Made from the records once per run, and only when asked for: it reads
    // every record file.
    std::optional<TFingerprintCache> duplicates;
    if (Settings().SkipImportedFiles)
        duplicates.emplace(FKAVDatabase);
    for (const QString &fileName : files) {
        if (!SaveChangedDBRecord())
            return;
        // The firing is shown while it is being stored; later write-backs
        // keep the file's encoding (FProcessDataList.Encoding).
        const TImportResult result =
            ImportProcessDataFile(FKAVDatabase, fileName, &CurrentKAV, [&](const TKAV &firing, TTextEncoding encoding) {
                FProcessDataList.Clear();
                FProcessDataList.Encoding = encoding;
                ShowRecordFields(firing);
                FDataRecordChanged = false;
                Settings().ImportFile = fileName;
                UpdateGraph();
            },
            duplicates ? &*duplicates : nullptr);
        switch (result.Outcome) {
        case TImportOutcome::Unreadable:
            // The record on screen stays; the files after this one are not imported.
            ShowErrorBox(this, result.Error);
            return;
        case TImportOutcome::Skipped:
            FProcessDataList.Clear();
            FProcessDataList.Encoding = result.Encoding;
            summary.AddSkipped(result.SourceName, *result.SkipReason);
            continue;
        case TImportOutcome::Duplicate:
            summary.AddDuplicate(result.SourceName);
            continue;
        case TImportOutcome::NotStored:
            // The database said (2015) and stored nothing; show the record the
            // cursor names again, so later edits cannot land in another record.
            ReadDBRecord(FKAVDatabase.ActualRecord());
            return;
        case TImportOutcome::Added:
            break;
        }
        summary.AddImported(result.SourceName, result.HasMeasuredData);
        ShowDataBaseFile();
        DoDBSelectAction();
    }
}

void TfrmKAVMain::ShowImportSummary(const TImportSummary &summary)
{
    ui->lblImportSummary->setText(summary.StatusText());
    for (const QString &line : summary.DetailLines())
        DebugChannel(TDebugModule::Main).Write(line);
}

void TfrmKAVMain::mnSMenuHandleDeleteClick()
{
    if (FKAVDatabase.ActualRecord() < 0 || FReadOnly)
        return;
    if (!SaveChangedDBRecord())
        return;
    const QString question = FormatResString(rszMsgDeleteRecord, FKAVDatabase.ActualRecord() + 1);
    const TMessageButton answer = Dialogs().Message(this, TMessageKind::Confirmation, question,
                                                    TMessageButton::Ok | TMessageButton::Cancel,
                                                    TMessageButton::Cancel);
    if (answer != TMessageButton::Ok)
        return;
    // A failed delete has shown (2015) and left the record where it was.
    const int deleted = FKAVDatabase.ActualRecord();
    if (!FKAVDatabase.Delete(deleted))
        return;
    SearchRecordDeleted(deleted);
    ReadDBRecord(FKAVDatabase.ActualRecord());
}

void TfrmKAVMain::sbtnLeftAllClick()
{
    ReadDBRecord(0);
}

void TfrmKAVMain::sbtnLeftOneClick()
{
    ReadDBRecord(FKAVDatabase.ActualRecord() - 1);
}

void TfrmKAVMain::sbtnRightOneClick()
{
    ReadDBRecord(FKAVDatabase.ActualRecord() + 1);
}

void TfrmKAVMain::sbtnRightAllClick()
{
    ReadDBRecord(FKAVDatabase.Count() - 1);
}

void TfrmKAVMain::mnSMenuDBPrinterSetupClick()
{
    // The printer, paper and orientation chosen here stay in the shared
    // printer and serve every later print; nothing is printed now.
    Dialogs().PrinterSetup(this, SharedPrinter());
}

void TfrmKAVMain::mnSMenuDBPrintClick()
{
    QPrinter &printer = SharedPrinter();
    if (!Dialogs().Print(this, printer))
        return;
    PrintWindowImage(*this, printer);
}
