// Documents of the firings: the firing report of the record on screen as a
// PDF or on paper, the reports of many records in one PDF, the measured
// values as CSV and the curve as a picture. The documents themselves come
// from the report library; this file asks the user and hands records in.
#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "Language.h"
#include "SettingsThresholds.h"
#include "SystemOpener.h"
#include "core/ResourceStrings.h"
#include "core/LineList.h"
#include "core/FileStore.h"
#include "processdata/ProcessData.h"
#include "report/GraphPicture.h"
#include "report/MeasurementCsv.h"
#include "report/ReportPdfWriter.h"
#include "search/SearchRun.h"
#include "settings/SettingsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

namespace {

// Shows one error box whose only button, OK, is also its default; every failure of the document
// commands below ends here.
void ShowErrorBox(QWidget *parent, const QString &text)
{
    Dialogs().Message(parent, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
}

// Reads the stored settings at each call, so a document uses the units, lab name and thresholds in
// force when it is written. The lab address is one stored text split at line breaks into one entry
// per line; an empty address still gives one empty line.
TReportOptions OptionReport()
{
    const TSettings &settings = Settings();
    TReportOptions options;
    options.Units = DisplayUnits();
    options.LabName = settings.LabName;
    options.LabAddress = settings.LabAddress.split(QLatin1Char('\n'));
    options.Thresholds = AnalysisThresholdsOfSettings();
    return options;
}

// Drops the folder and only the last suffix: "a.b.pdf" gives "a.b".
QString FileStem(const QString &proposedPdf)
{
    return QFileInfo(proposedPdf).completeBaseName();
}

// Parses "W x H" (blanks allowed, "x" or "X") into a size from 1 to 20000.
bool ParseSize(const QString &text, QSize &size)
{
    // Lowercasing first lets "X" split like "x". "1200 x 500" gives "1200 " and " 500", trimmed to
    // 1200 and 500, while "12x5x3" gives three parts and fails.
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false;
    bool okH = false;
    const int width = parts[0].trimmed().toInt(&okW);
    const int height = parts[1].trimmed().toInt(&okH);
    // Both numbers must parse and lie in 1..20000; on any failure the size passed in is left as it
    // was.
    if (!okW || !okH || width < 1 || height < 1 || width > 20000 || height > 20000)
        return false;
    size = QSize(width, height);
    return true;
}

// Builds one entry of a form dialog; the name becomes the widget's object name, and callers read
// Checked or Text back from the same list position after the dialog.
TFormField Field(TFormField::TKind kind, const char *name, const QString &label, bool checked = false,
                 bool enabled = true, const QString &text = {})
{
    TFormField field;
    field.Kind = kind;
    field.ObjectName = QLatin1StringView(name);
    field.Label = label;
    field.Checked = checked;
    field.Enabled = enabled;
    field.Text = text;
    return field;
}

} // namespace

// Each entry pairs an object name, a resource caption and the member its trigger calls.
void TfrmKAVMain::SetUpReports()
{
    struct TEntry {
        const char *Name;
        int Caption;
        void (TfrmKAVMain::*Slot)();
    };
    const TEntry entries[] = {
        {"mnSMenuReportPdf", rszSMenuReportPdf, &TfrmKAVMain::ReportPdfClick},
        {"mnSMenuReportPrint", rszSMenuReportPrint, &TfrmKAVMain::ReportPrintClick},
        {"mnSMenuReportsPdf", rszSMenuReportsPdf, &TfrmKAVMain::ReportsPdfClick},
        {"mnSMenuExportCsv", rszSMenuExportCsv, &TfrmKAVMain::ExportCsvClick},
        {"mnSMenuGraphImage", rszSMenuGraphImage, &TfrmKAVMain::GraphImageClick},
    };
    // Beside the printing entries: these are the record's documents too.
    QAction *before = ui->mnSMenuDBPrinterSetup;
    ui->mnMMenuDataBase->insertSeparator(before);
    // Every action goes in before the same printer setup entry, so the menu reads: separator, the
    // actions in table order, separator, printer setup.
    for (const TEntry &entry : entries) {
        auto *action = new QAction(LoadResString(entry.Caption), this);
        action->setObjectName(QLatin1StringView(entry.Name));
        ui->mnMMenuDataBase->insertAction(before, action);
        connect(action, &QAction::triggered, this, entry.Slot);
    }
    ui->mnMMenuDataBase->insertSeparator(before);
}

TKAV TfrmKAVMain::RecordForDocuments() const
{
    // What the window shows, with edits not yet written back.
    TKAV kav = CurrentKAV;
    // Only the memo and the three job fields are taken from the widgets; every other value stays
    // as CurrentKAV holds it, so documents match the screen without saving the record first.
    kav.Comments = MemoLines(ui->memoNotiz->toPlainText());
    kav.str60job_number = ui->edDataOrderNo->text();
    kav.str60job_name = ui->edDataName->text();
    kav.str60job_comment = ui->edDataNotice->text();
    return kav;
}

QString TfrmKAVMain::ShownSourceFile() const
{
    // Below zero means no record is current, which gives an empty name.
    const int record = FKAVDatabase.ActualRecord();
    return record >= 0 ? FKAVDatabase.RecordOrgName(record) : QString();
}

// Starts in the folder of the last export file, or the home folder when none is stored, and stores
// the chosen file as the new last export; a cancelled dialog returns an empty text and leaves that
// setting alone.
QString TfrmKAVMain::AskSaveFile(int filter, const QString &proposed, const QString &optionText, bool *option)
{
    TFileDialogRequest request;
    request.Title = LoadResString(rszApplicationTitle);
    request.InitialDir = Settings().ExportFile.isEmpty() ? QDir::homePath() : QFileInfo(Settings().ExportFile).path();
    request.FileName = proposed;
    request.Filter = LoadResString(filter);
    // The default extension follows the proposed name, e.g. "report.pdf" gives "*.pdf".
    request.DefaultExt = QStringLiteral("*.") + QFileInfo(proposed).suffix();
    request.FileMustExist = false;
    const QString file = Dialogs().SaveFile(this, request, optionText, option);
    if (!file.isEmpty())
        Settings().ExportFile = file;
    return file;
}

void TfrmKAVMain::ReportPdfClick()
{
    const TKAV kav = RecordForDocuments();
    bool openAfter = false;
    const QString file =
        AskSaveFile(rszFilterPdf, ProposedReportFileName(kav), LoadResString(rszReportOpenAfterSave), &openAfter);
    if (file.isEmpty())
        return;
    TReportSource source;
    // A source of one record: whatever index is asked for, the reader hands back the screen's copy
    // and the shown record's original name.
    source.Count = 1;
    const QString sourceFile = ShownSourceFile();
    source.Read = [&](int, TKAV &record, QString &name, QString &) {
        record = kav;
        name = sourceFile;
        return true;
    };
    QString error;
    // No progress callback is given; any result but Written shows the error text and skips the
    // opening.
    if (WriteFiringReportPdf(file, source, OptionReport(), {}, error) != TReportResult::Written) {
        ShowErrorBox(this, error);
        return;
    }
    if (openAfter)
        OpenWithSystem(QUrl::fromLocalFile(file));
}

void TfrmKAVMain::ReportPrintClick()
{
    const TKAV kav = RecordForDocuments();
    QPrinter printer(QPrinter::HighResolution);
    // A4 portrait with no margins, and full-page mode, so the report places its content from the
    // paper edge itself.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    printer.setFullPage(true);
    if (!Dialogs().Print(this, printer))
        return;
    // The page is laid out at 96 dots per inch, where fonts and the graph's
    // pixel layout belong together.
    printer.setResolution(96);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowErrorBox(this, LoadResString(rszReportNotWritten));
        return;
    }
    // Printing makes a single page, numbered 1 of 1.
    PaintFiringReport(painter, printer, kav, OptionReport(), TReportPageInfo{ShownSourceFile(), 1, 1});
    painter.end();
}

void TfrmKAVMain::ReportsPdfClick()
{
    if (!FKAVDatabase.IsOpen() || FKAVDatabase.Count() == 0) {
        ShowErrorBox(this, LoadResString(rszReportNoRecords));
        return;
    }
    if (!SaveChangedDBRecord())
        return;
    // The search choice is enabled and ticked only when the last search found records; otherwise
    // "all" is ticked.
    const bool haveSearch = FSearchIndexMax > 0;
    using TKind = TFormField::TKind;
    // The order matters: the code below reads these entries back by position 1 to 4.
    QList<TFormField> fields{
        Field(TKind::Radio, "rbReportAll", LoadResString(rszReportRangeAll), !haveSearch),
        Field(TKind::Radio, "rbReportDates", LoadResString(rszReportRangeDates)),
        Field(TKind::Text, "edReportFrom", LoadResString(rszSearchFrom)),
        Field(TKind::Text, "edReportTo", LoadResString(rszSearchTo)),
        Field(TKind::Radio, "rbReportSearch", LoadResString(rszReportRangeSearch), haveSearch, haveSearch),
    };
    if (!Dialogs().Form(this, LoadResString(rszSMenuReportsPdf), fields))
        return;

    std::vector<int> numbers;
    // Only the first FSearchIndexMax hits count; sorting them makes the PDF follow record order
    // rather than the order they were found in.
    if (fields[4].Checked && haveSearch) {
        numbers.assign(FSearchIndexList.begin(), FSearchIndexList.begin() + FSearchIndexMax);
        std::sort(numbers.begin(), numbers.end());
    } else if (fields[1].Checked) {
        TSearchCriteria criteria;
        criteria.DateStart = fields[2].Text.trimmed();
        criteria.DateEnd = fields[3].Text.trimmed();
        // An empty date leaves that end of the range open; a non-empty one that IsSearchDateText
        // rejects stops here with an error naming it.
        for (const QString *date : {&criteria.DateStart, &criteria.DateEnd})
            if (!date->isEmpty() && !IsSearchDateText(*date)) {
                ShowErrorBox(this, LoadResString(rszSearchDate) + QStringLiteral(": ") + *date);
                return;
            }
        const TSearchResult found = SearchDatabase(FKAVDatabase, criteria);
        if (!found.Error.isEmpty()) {
            ShowErrorBox(this, found.Error);
            return;
        }
        numbers.assign(found.Found.begin(), found.Found.end());
    } else {
        // Neither range chosen: every record number from 0 to Count-1.
        for (int i = 0; i < FKAVDatabase.Count(); ++i)
            numbers.push_back(i);
    }
    if (numbers.empty()) {
        ShowErrorBox(this, LoadResString(rszReportNoRecords));
        return;
    }
    // The proposed name is the database file's stem with ".pdf".
    const QString file = AskSaveFile(rszFilterPdf, FileStem(FKAVDatabase.FileName()) + QStringLiteral(".pdf"));
    if (file.isEmpty())
        return;

    QProgressDialog progress(LoadResString(rszReportProgress), LoadResString(rszButtonCancel), 0, int(numbers.size()),
                             this);
    progress.setObjectName(QStringLiteral("dlgReportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once; its range is 0 to the number of records
    // chosen.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    TReportSource source;
    source.Count = int(numbers.size());
    source.Read = [&](int i, TKAV &kav, QString &name, QString &error) {
        // Read without moving the database's cursor: the window goes on
        // showing the record it showed.
        QByteArray bytes;
        // A record that cannot be read makes the reader return false with its error text set.
        if (!FKAVDatabase.RecordBytes(numbers[size_t(i)], bytes, &error))
            return false;
        ReadProcessData(TLineList::FromBytes(bytes), kav);
        name = FKAVDatabase.RecordOrgName(numbers[size_t(i)]);
        return true;
    };
    // Moves the bar to the number of records done and returns false once Cancel has been pressed.
    const auto step = [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    QString error;
    const TReportResult result = WriteFiringReportPdf(file, source, OptionReport(), step, error);
    progress.reset();
    // Only Failed shows a message; any other result ends silently.
    if (result == TReportResult::Failed)
        ShowErrorBox(this, error);
}

void TfrmKAVMain::ExportCsvClick()
{
    const TKAV kav = RecordForDocuments();
    const QString file = AskSaveFile(rszFilterCsv, FileStem(ProposedReportFileName(kav)) + QStringLiteral(".csv"));
    if (file.isEmpty())
        return;
    // The separators follow the interface language in use, the units what the window displays; a
    // failed write shows an error naming the file with native separators.
    TCsvFormat format = CsvFormatForLanguage(InterfaceLanguageInUse());
    format.Units = DisplayUnits();
    FileStore::TWriteReport report;
    if (!FileStore::WriteWholeFile(file, MeasurementCsv(kav, format), &report))
        ShowErrorBox(this, FormatResString(rszErrorWriteFile, QDir::toNativeSeparators(file)));
}

void TfrmKAVMain::GraphImageClick()
{
    const TKAV kav = RecordForDocuments();
    // One text entry holding the picture size, proposed as 1200 x 500.
    QList<TFormField> fields{Field(TFormField::TKind::Text, "edImageSize", LoadResString(rszImageSize), false, true,
                                   QStringLiteral("1200 x 500"))};
    if (!Dialogs().Form(this, LoadResString(rszSMenuGraphImage), fields))
        return;
    QSize size;
    if (!ParseSize(fields[0].Text, size)) {
        ShowErrorBox(this, LoadResString(rszImageSize) + QStringLiteral(": ") + fields[0].Text);
        return;
    }
    const QString file = AskSaveFile(rszFilterImage, FileStem(ProposedReportFileName(kav)) + QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    const bool setPoint = Settings().ShowSetPointCurve;
    QByteArray bytes;
    // A name ending in ".svg", in any case, gets the vector picture; every other name gets PNG
    // bytes, whatever its extension.
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        bytes = GraphSvg(kav, size, DisplayUnits(), setPoint);
    } else {
        const QImage picture = GraphBitmapPicture(kav, size, DisplayUnits(), setPoint);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A null picture or failed encoding leaves no bytes, so the single error path below covers
        // it as well as a failed write.
        if (picture.isNull() || !picture.save(&buffer, "PNG"))
            bytes.clear();
    }
    if (bytes.isEmpty() || !FileStore::WriteWholeFile(file, bytes))
        ShowErrorBox(this, FormatResString(rszErrorWriteFile, QDir::toNativeSeparators(file)));
}
