// The documents of the Datei menu: the firing report of the record on screen
// as PDF (opened afterwards when asked) and on the printer, the reports of
// many records, the measured values as CSV and the curve as a picture, all
// with scripted dialogs; and the lab's head on the options window.
#include "GuiTestSupport.h"

#include "Main.h"
#include "PdfTools.h"
#include "ui/Setup.h"
#include "SystemOpener.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include "DBSearch.h"

namespace {

// Builds the text of a firing record with core, task, program and progress blocks. The progress
// has a row every 30 s from 0 to 900 inclusive, 31 rows in all, with temperature min(100 + t, 700)
// − 4. That gives 96 at t = 0 and 696 from t = 600 on.
QByteArray Firing(const QString &job, const QString &order, const QString &date)
{
    QByteArray text = "block;core\nserial_number;T-1\ndate_time;" + date.toUtf8()
                      + "\ndevice_type;Testofen\nrecover;0\nblock;task_data\njob_comment;\njob_name;" + job.toUtf8()
                      + "\njob_number;" + order.toUtf8()
                      + "\nmaterial_name;Probe\nprogram_name;Lineal\nuser_name;Test\n"
                        "block;burn_program\nstart_temp;stop_temp;duration;vacuum;lift;joint;type;\n"
                        "100;700;600;0;0;0;4\n700;700;300;0;0;0;8\n"
                        "block;burn_progress\nprg_seconds;temperature;pressure;compression;press_way;\n";
    for (int t = 0; t <= 900; t += 30)
        text += QByteArray::number(t) + ';' + QByteArray::number(std::min(100 + t, 700) - 4) + ";0;0;0\n";
    return text;
}

} // namespace

// Each slot builds the application windows anew with private settings, scripted dialogs and a
// system opener that only records the URLs it is asked to open.
class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TPrivateSettings> FSettings;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    // Collects the URLs passed to the replacement system opener; cleared in init.
    QList<QUrl> FOpened;

    QString Path(const QString &name) const { return FDir->filePath(name); }
    QAction *Action(const char *name) const { return frmKAVMain->findChild<QAction *>(QString::fromLatin1(name)); }

    // A database of three firings of January, February and March, opened in
    // the window on its first record.
    void OpenDatabase()
    {
        // The inner scope ends db's lifetime before the window opens the same index through the
        // menu.
        const QString index = Path(QStringLiteral("db/Lab.dat"));
        {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            const char *dates[] = {"20260110_080000", "20260210_080000", "20260310_080000"};
            for (int i = 0; i < 3; ++i) {
                TLineList lines;
                lines.LoadFromBytes(Firing(QStringLiteral("Job %1").arg(i), QStringLiteral("A-%1").arg(i),
                                           QString::fromLatin1(dates[i])));
                // The source names firing-0.txt to firing-2.txt show up on the reports and
                // identify which record a page came from.
                db.Add(lines, QStringLiteral("firing-%1.txt").arg(i));
            }
        }
        FDialogs->FileAnswers.push_back(QStringList{index});
        Action("mnSMenuDBOpen")->trigger();
        QCOMPARE(frmKAVMain->Database().Count(), 3);
    }

private slots:
    void initTestCase() { InitKavistoResources(); }
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FDir = std::make_unique<QTemporaryDir>();
        FDialogs = std::make_unique<TScriptedDialogs>();
        FOpened.clear();
        // The opener reports success without launching anything, so a test can check what would
        // have been opened.
        SetSystemOpener([this](const QUrl &url) {
            FOpened << url;
            return true;
        });
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
    }
    void cleanup()
    {
        // The windows go first, and the system opener is reset before the directory and settings
        // they used are removed.
        DestroyKavistoWindows();
        SetSystemOpener({});
        FDialogs.reset();
        FDir.reset();
        FSettings.reset();
    }

    void actionsInTheFileMenu()
    {
        const QList<QAction *> actions = frmKAVMain->findChild<QMenu *>(QStringLiteral("mnMMenuDataBase"))->actions();
        QStringList names;
        for (QAction *action : actions)
            names << action->objectName();
        // Each of the five document actions must be present in the database menu; a failure names
        // the missing one.
        for (const char *name : {"mnSMenuReportPdf", "mnSMenuReportPrint", "mnSMenuReportsPdf", "mnSMenuExportCsv",
                                 "mnSMenuGraphImage"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        QCOMPARE(Action("mnSMenuReportPdf")->text(), QStringLiteral("Brennbericht (PDF)…"));
    }

    void reportOfTheShownRecord_data()
    {
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("saved") << false;
        QTest::newRow("saved and opened") << true;
    }
    void reportOfTheShownRecord()
    {
        QFETCH(bool, openAfter);
        // A lab name with non-Latin letters checks that the PDF text keeps them.
        Settings().LabName = QStringLiteral("Dentallabor Łódź");
        OpenDatabase();
        // An edit not yet written back is on the report as it is on screen.
        Find<QLineEdit>(frmKAVMain, QStringLiteral("edDataName"))->setText(QStringLiteral("Ωμέγα"));
        const QString pdf = Path(QStringLiteral("report.pdf"));
        // The save answer carries the path and the state of the "open after saving" option.
        FDialogs->SaveAnswers.push_back({pdf, openAfter});
        Action("mnSMenuReportPdf")->trigger();
        QCOMPARE(FDialogs->SaveRequests.size(), qsizetype(1));
        // The suggested file name joins the first record's order number A-0 with its date written
        // as 2026.01.10.
        QCOMPARE(FDialogs->SaveRequests[0].FileName, QStringLiteral("A-0_2026.01.10.pdf"));
        QCOMPARE(FDialogs->SaveOptionTexts[0], QStringLiteral("Nach dem Speichern öffnen"));
        QVERIFY(FDialogs->Messages.empty());
        const QString text = PdfTools::Text(pdf);
        for (const char *expected : {"Dentallabor Łódź", "Brennprotokoll", "Ωμέγα", "firing-0.txt"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The opener is called with the PDF's file URL only when the option was ticked.
        QCOMPARE(FOpened, openAfter ? QList<QUrl>{QUrl::fromLocalFile(pdf)} : QList<QUrl>{});
    }

    void reportToAFolderThatCannotBeWritten()
    {
        OpenDatabase();
        // The save path lies in a subfolder that does not exist, so writing fails with one message
        // and no file is opened.
        const QString pdf = Path(QStringLiteral("missing/report.pdf"));
        FDialogs->SaveAnswers.push_back({pdf, true});
        Action("mnSMenuReportPdf")->trigger();
        QCOMPARE(FDialogs->Messages.size(), qsizetype(1));
        QVERIFY(FDialogs->Messages[0].Text.startsWith(QLatin1String("(2015)")));
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(FOpened.isEmpty());
    }

    void printedReport()
    {
        OpenDatabase();
        const QString pdf = Path(QStringLiteral("printed.pdf"));
        // Instead of showing a print dialog, the scripted answer points the printer at a PDF file,
        // so the printed page can be inspected.
        FDialogs->PrintAnswer = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        Action("mnSMenuReportPrint")->trigger();
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY(PdfTools::Info(pdf, QStringLiteral("Page size")).startsWith(QLatin1String("595")));
        QVERIFY(PdfTools::Text(pdf).contains(QLatin1String("Brennprotokoll")));
    }

    void reportsOfManyRecords_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("sources");
        // The date range starts on 01.02.2026, which leaves out the January firing.
        QTest::newRow("all") << "rbReportAll" << QStringList{"firing-0.txt", "firing-1.txt", "firing-2.txt"};
        QTest::newRow("date range") << "rbReportDates" << QStringList{"firing-1.txt", "firing-2.txt"};
    }
    void reportsOfManyRecords()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, sources);
        OpenDatabase();
        // The form callback ticks only the radio button named by the row and fills in the start
        // date; returning true accepts the form.
        FDialogs->FormAnswers.push_back([&](QList<TFormField> &fields) {
            for (TFormField &field : fields) {
                if (field.Kind == TFormField::TKind::Radio)
                    field.Checked = field.ObjectName == choice;
                if (field.ObjectName == QLatin1String("edReportFrom"))
                    field.Text = QStringLiteral("01.02.2026");
            }
            return true;
        });
        const QString pdf = Path(QStringLiteral("many.pdf"));
        FDialogs->SaveAnswers.push_back({pdf, false});
        Action("mnSMenuReportsPdf")->trigger();
        QVERIFY(FDialogs->Messages.empty());
        // Without a search result its choice is offered but not enabled.
        const QList<TFormField> &form = FDialogs->Forms.at(0);
        QVERIFY(!form.back().Enabled);
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QString::number(sources.size()));
        // Pages are split at form feeds; page i must name the source of the i-th expected record.
        const QStringList pages = PdfTools::Text(pdf).split(QLatin1Char('\f'));
        for (int i = 0; i < sources.size(); ++i)
            QVERIFY2(pages[i].contains(sources[i]), qPrintable(sources[i]));
        // The window still shows the record it showed.
        QCOMPARE(frmKAVMain->Database().ActualRecord(), 0);
    }

    void reportsOfTheSearchResult()
    {
        OpenDatabase();
        // Searching for order A-2 moves the window to record 2 and leaves a search result to
        // offer.
        Action("mnSMenuHandleSeek")->trigger();
        Find<QLineEdit>(frmDBSearch, QStringLiteral("edDBSearchOrderNo"))->setText(QStringLiteral("A-2"));
        QTest::mouseClick(Find<QPushButton>(frmDBSearch, QStringLiteral("btnDBSearchContinue")), Qt::LeftButton);
        QCOMPARE(frmKAVMain->Database().ActualRecord(), 2);
        // The search result is offered and chosen at first.
        FDialogs->FormAnswers.push_back([](QList<TFormField> &) { return true; });
        const QString pdf = Path(QStringLiteral("found.pdf"));
        FDialogs->SaveAnswers.push_back({pdf, false});
        Action("mnSMenuReportsPdf")->trigger();
        QVERIFY(FDialogs->Messages.empty());
        QVERIFY(FDialogs->Forms.at(0).back().Enabled && FDialogs->Forms.at(0).back().Checked);
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QVERIFY(PdfTools::Text(pdf).contains(QLatin1String("firing-2.txt")));
    }

    void cancelInTheProgressLeavesNoFile()
    {
        OpenDatabase();
        FDialogs->FormAnswers.push_back([](QList<TFormField> &) { return true; });
        const QString pdf = Path(QStringLiteral("cancelled.pdf"));
        FDialogs->SaveAnswers.push_back({pdf, false});
        // The user presses Cancel as soon as the progress shows.
        bool pressed = false;
        // The zero-delay timer runs once the progress dialog's event processing starts; pressed
        // proves the dialog was found and cancelled.
        QTimer::singleShot(0, frmKAVMain, [&] {
            if (auto *progress = frmKAVMain->findChild<QProgressDialog *>(QStringLiteral("dlgReportProgress"))) {
                progress->cancel();
                pressed = true;
            }
        });
        Action("mnSMenuReportsPdf")->trigger();
        QVERIFY(pressed);
        QVERIFY(FDialogs->Messages.empty());
        // Even hidden files are listed, so no partial or temporary file may remain.
        QCOMPARE(QDir(Path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void cancelledSaveDialogWritesNothing()
    {
        OpenDatabase();
        // No save answer is queued for either request; the test expects two save requests, no
        // message and no file.
        Action("mnSMenuReportPdf")->trigger();
        Action("mnSMenuExportCsv")->trigger();
        QCOMPARE(FDialogs->SaveRequests.size(), qsizetype(2));
        QVERIFY(FDialogs->Messages.empty());
        QCOMPARE(QDir(Path(QString())).entryList(QDir::Files), QStringList());
    }

    void csvFollowsTheUnitOfTheOptions()
    {
        OpenDatabase();
        // Unit 1 switches the export to Fahrenheit, as the header checked below shows. It is set
        // back to 0 right after the export.
        Settings().UnitsTemperature = 1;
        const QString csv = Path(QStringLiteral("points.csv"));
        FDialogs->SaveAnswers.push_back({csv, false});
        Action("mnSMenuExportCsv")->trigger();
        Settings().UnitsTemperature = 0;
        const QByteArray bytes = TestSupport::ReadFile(csv);
        // The file starts with a UTF-8 byte order mark, followed by the header.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFZeit [s];Temperatur [\xC2\xB0" "F];"));
        // 96 °C measured at 0 s is 205 °F; German decimals.
        QVERIFY(bytes.contains("\r\n0;205;0;0,000;0,0;212,0\r\n"));
    }

    void curveAsPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "curve.png";
        QTest::newRow("SVG") << "curve.svg";
    }
    void curveAsPicture()
    {
        QFETCH(QString, name);
        OpenDatabase();
        FDialogs->FormAnswers.push_back([](QList<TFormField> &fields) {
            // The first form field takes the picture size as text.
            fields[0].Text = QStringLiteral("640 x 300");
            return true;
        });
        const QString file = Path(name);
        FDialogs->SaveAnswers.push_back({file, false});
        Action("mnSMenuGraphImage")->trigger();
        QVERIFY(FDialogs->Messages.empty());
        // A PNG is checked by its pixel size, an SVG by its width attribute.
        if (name.endsWith(QLatin1String(".png"))) {
            QCOMPARE(QImage(file).size(), QSize(640, 300));
        } else {
            const QByteArray svg = TestSupport::ReadFile(file);
            QVERIFY(svg.contains("<svg") && svg.contains("width=\"640\""));
        }
    }

    void labHeadOnTheOptionsWindow()
    {
        // Edits in the options window must be in Settings by the time the window is hidden. They
        // must also survive a save, a cleared value and a reload.
        frmSetup->show();
        Find<QLineEdit>(frmSetup, QStringLiteral("edLabName"))->setText(QStringLiteral("Labor Süd"));
        Find<QPlainTextEdit>(frmSetup, QStringLiteral("memoLabAddress"))->setPlainText(QStringLiteral("Weg 1\n12345 Ort"));
        frmSetup->hide();
        QCOMPARE(Settings().LabName, QStringLiteral("Labor Süd"));
        QCOMPARE(Settings().LabAddress, QStringLiteral("Weg 1\n12345 Ort"));
        QVERIFY(SaveSettings());
        Settings().LabName.clear();
        LoadSettings(QRect(0, 0, 1920, 1080), QCoreApplication::applicationFilePath());
        QCOMPARE(Settings().LabName, QStringLiteral("Labor Süd"));
        QCOMPARE(Settings().LabAddress, QStringLiteral("Weg 1\n12345 Ort"));
    }
};

KAVISTO_GUI_TEST_MAIN(TestReports)
#include "test_reports.moc"
