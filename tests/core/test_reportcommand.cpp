// kavisto-cli report, csv and render to SVG: the records chosen, the bytes
// written, the usage errors, and a write that fails in the middle.
#include "FurnaceFileGenerator.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "report/MeasurementCsv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A firing of three points under a program that holds 900 °C for 2 s, with
// the job fields a search can find.
TLineList smallFiring(const QString &name, const QString &date)
{
    TKAV kav;
    kav.str60job_name = name;
    kav.str60date_time = date;
    // The NullStep comes first; in csvBytes the setpoint column shows 900.0 at 0 s and 1 s and is
    // empty at 5 s, past the 2 s hold.
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 900, 2, 0, 0, 0, 8});
    // In the CSV these raw values come out as 1.250 bar and 12.5 mm: pressure in thousandths of a
    // bar, travel in tenths of a millimetre.
    kav.BurnDataPoints.Add(TBurnDataPoint{0, 899, 95, 1250, 125});
    kav.BurnDataPoints.Add(TBurnDataPoint{1, 901, 96, 0, 0});
    // 254 tenths is 25.4 mm, exactly 1.000 inch in the --inch row, and 20 °C becomes 68 °F.
    kav.BurnDataPoints.Add(TBurnDataPoint{5, 20, 0, 4500, 254});
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString FDatabase;
    QString FFurnaceFile;
    QString FSmall;
    QString path(const QString &name) const { return FDir.filePath(name); }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FDir.isValid());
        FFurnaceFile = path(QStringLiteral("press.txt"));
        TestSupport::WriteFile(FFurnaceFile, GenerateFurnaceFile(TFiringKind::Press));
        FSmall = path(QStringLiteral("small.txt"));
        // The date strings are read as year, month, day and time: the date-range row picks the
        // records of 20 February and 15 March and leaves out 10 January.
        TestSupport::WriteFile(FSmall, smallFiring(QStringLiteral("Klein"), QStringLiteral("20250301120000")).ToBytes());
        FDatabase = path(QStringLiteral("Lab.dat"));
        TKAVDataBase db;
        // Records go in as 0, 1 and 2 in Add order; the first and third share a job name written
        // with a capital, while the --name row searches in lower case, so matching must ignore
        // case.
        QVERIFY(db.OpenDB(FDatabase, TKAVDataBase::TOpenMode::Create));
        db.Add(smallFiring(QStringLiteral("Anna"), QStringLiteral("20250110080000")), QStringLiteral("anna.txt"));
        db.Add(smallFiring(QStringLiteral("Bernd"), QStringLiteral("20250220080000")), QStringLiteral("bernd.txt"));
        db.Add(smallFiring(QStringLiteral("Anna"), QStringLiteral("20250315080000")), QStringLiteral("anna-2.txt"));
    }

    void reportOfAFurnaceFile()
    {
        const QString pdf = path(QStringLiteral("press.pdf"));
        // The second --lab-address is an empty string, which must be dropped from the head.
        const auto run = TestSupport::RunCli({"report", "--lab-name", "Labor Nord", "--lab-address", "Kai 3",
                                              "--lab-address", "", FFurnaceFile, pdf});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = PdfTools::Text(pdf);
        QVERIFY(text.contains(QLatin1String("Brennprotokoll")));
        QVERIFY(text.contains(QLatin1String("press.txt")));
        // The empty address line is left out.
        QVERIFY(text.contains(QLatin1String("Labor Nord\nKai 3\n")));
    }

    void recordsChosen_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("sources"); // in page order
        // Asking for 2 before 0 still gives pages in database order, record 0 first.
        QTest::newRow("records in database order") << QStringList{"--record", "2", "--record", "0"}
                                                   << QStringList{"anna.txt", "anna-2.txt"};
        QTest::newRow("all") << QStringList{"--all"} << QStringList{"anna.txt", "bernd.txt", "anna-2.txt"};
        QTest::newRow("date range") << QStringList{"--from", "01.02.2025", "--to", "31.03.2025"}
                                    << QStringList{"bernd.txt", "anna-2.txt"};
        QTest::newRow("criterion") << QStringList{"--name", "anna"} << QStringList{"anna.txt", "anna-2.txt"};
        // --record and a criterion combine: of records 0 and 1, only the one meeting --name is
        // printed.
        QTest::newRow("records that meet the criterion") << QStringList{"--record", "0", "--record", "1", "--name", "Bernd"}
                                                         << QStringList{"bernd.txt"};
    }
    void recordsChosen()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, sources);
        const QString pdf = path(QStringLiteral("chosen.pdf"));
        // Removes the previous row's PDF, so the page check always reads a file written by this
        // row's run.
        QFile::remove(pdf);
        const auto run = TestSupport::RunCli(QStringList{"report"} + options + QStringList{FDatabase, pdf});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QString::number(sources.size()));
        const QStringList pages = PdfTools::Text(pdf).split(QLatin1Char('\f'));
        for (int i = 0; i < sources.size(); ++i)
            QVERIFY2(pages[i].contains(sources[i]), qPrintable(sources[i]));
    }

    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("de") << "de" << "Brennprotokoll";
        QTest::newRow("en") << "en" << "Firing report";
        QTest::newRow("fr") << "fr" << "Rapport de cuisson";
    }
    void languages()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        const QString pdf = path(QStringLiteral("language.pdf"));
        const auto run = TestSupport::RunCli({"report", "--language", language, FSmall, pdf});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(PdfTools::Text(pdf).contains(title));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Rows expecting 2 name files that do not exist, such as x.dat, so they must be refused on
        // the arguments alone; the rows expecting 1 use the real database and find no record to
        // print.
        QTest::newRow("no files") << QStringList{"report"} << 2;
        QTest::newRow("one file") << QStringList{"report", "x.dat"} << 2;
        QTest::newRow("negative record") << QStringList{"report", "--record", "-1", "x.dat", "y.pdf"} << 2;
        // it is not one of the accepted languages, and --from wants day.month.year, not the ISO
        // form.
        QTest::newRow("language") << QStringList{"report", "--language", "it", "x.dat", "y.pdf"} << 2;
        QTest::newRow("date") << QStringList{"report", "--from", "2025-01-01", "x.dat", "y.pdf"} << 2;
        // The database holds records 0 to 2, so 3 lies past its end.
        QTest::newRow("record beyond the database") << QStringList{"report", "--record", "3", "DB", "y.pdf"} << 1;
        QTest::newRow("nothing chosen") << QStringList{"report", "--name", "Zacharias", "DB", "y.pdf"} << 1;
        QTest::newRow("csv separator") << QStringList{"csv", "--separator", ";;", "x.dat", "y.csv"} << 2;
        // The separator may be only one character and may not be the default decimal point.
        QTest::newRow("csv separator is the decimal") << QStringList{"csv", "--separator", ".", "x.dat", "y.csv"} << 2;
        QTest::newRow("csv one file") << QStringList{"csv", "x.dat"} << 2;
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // The DB and y.pdf placeholders become real paths, so the final check looks at the exact
        // file a run would have created.
        arguments.replaceInStrings(QStringLiteral("DB"), FDatabase);
        arguments.replaceInStrings(QStringLiteral("y.pdf"), path(QStringLiteral("y.pdf")));
        const auto run = TestSupport::RunCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("y.pdf"))));
    }

    void failedWriteLeavesNoFile_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("disk full while writing") << "write";
        QTest::newRow("sync fails") << "sync";
    }
    void failedWriteLeavesNoFile()
    {
        QFETCH(QString, call);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        const QString marker = path(QStringLiteral("fault-hit"));
        QFile::remove(marker);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LD_PRELOAD puts the fault shim into the child; the variables name the call to fail,
        // which occurrence, and a marker file.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KAVISTO_FAULT_SHIM_PATH));
        env.insert(QStringLiteral("KAVISTO_FAULT_CALL"), call);
        env.insert(QStringLiteral("KAVISTO_FAULT_AT"), QStringLiteral("1"));
        env.insert(QStringLiteral("KAVISTO_FAULT_HIT"), marker);
        child.setProcessEnvironment(env);
        // Started with QProcess instead of RunCli because the child needs its own environment.
        child.start(QStringLiteral(KAVISTO_CLI_PATH), {"report", "--all", FDatabase, pdf});
        QVERIFY(child.waitForFinished(120000));
        // The marker must exist afterwards, so a run in which the fault never fired cannot pass.
        QVERIFY(QFileInfo::exists(marker));
        QCOMPARE(child.exitCode(), 1);
        QVERIFY(child.readAllStandardError().contains("(2015)"));
        // The folder was empty before, so neither the PDF nor a temporary file may be left.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void csvBytes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        // Defaults: UTF-8 BOM, comma separator, dot decimal, CRLF line ends; pressure has three
        // decimals, travel and setpoint one, and a missing setpoint leaves the last field empty.
        QTest::newRow("defaults") << QStringList{}
                                  << QByteArray("\xEF\xBB\xBFZeit [s],Temperatur [\xC2\xB0""C],Vakuum [%],Pressdruck [bar],"
                                                "Pressweg [mm],Solltemperatur [\xC2\xB0""C]\r\n"
                                                "0,899,95,1.250,12.5,900.0\r\n"
                                                "1,901,96,0.000,0.0,900.0\r\n"
                                                "5,20,0,4.500,25.4,\r\n");
        // 899 °C is 1650.2 °F and rounds to 1650; 900 °C is exactly 1652.0; 12.5 mm divided by
        // 25.4 is 0.492 inch.
        QTest::newRow("German spreadsheet, °F, inch")
            << QStringList{"--separator", ";", "--decimal", ",", "--fahrenheit", "--inch"}
            << QByteArray("\xEF\xBB\xBFZeit [s];Temperatur [\xC2\xB0""F];Vakuum [%];Pressdruck [bar];"
                          "Pressweg [in];Solltemperatur [\xC2\xB0""F]\r\n"
                          "0;1650;95;1,250;0,492;1652,0\r\n"
                          "1;1654;96;0,000;0,000;1652,0\r\n"
                          "5;68;0;4,500;1,000;\r\n");
    }
    void csvBytes()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        const QString csv = path(QStringLiteral("points.csv"));
        const auto run = TestSupport::RunCli(QStringList{"csv"} + options + QStringList{FSmall, csv});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(TestSupport::ReadFile(csv), expected);
    }

    void csvOfADatabaseRecord()
    {
        const QString csv = path(QStringLiteral("record.csv"));
        const auto run = TestSupport::RunCli({"csv", "--record", "1", FDatabase, csv});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // Four line ends: the header and the record's three points.
        QCOMPARE(TestSupport::ReadFile(csv).count("\r\n"), 4);
    }

    void csvFormatByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("German") << "de-DE" << ";" << ",";
        // Both the de-DE form and three-letter codes such as FRA and ENU are accepted.
        QTest::newRow("French") << "FRA" << ";" << ",";
        QTest::newRow("English") << "ENU" << "," << ".";
    }
    void csvFormatByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, separator);
        QFETCH(QString, decimal);
        const TCsvFormat format = CsvFormatForLanguage(language);
        QCOMPARE(QString(format.Separator), separator);
        QCOMPARE(QString(format.Decimal), decimal);
    }

    void renderSvg()
    {
        const QString svg = path(QStringLiteral("curve.svg"));
        const auto run = TestSupport::RunCli({"render", "--setpoint", "--size", "1200x500", FFurnaceFile, svg});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QByteArray bytes = TestSupport::ReadFile(svg);
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("width=\"1200\""));
        // Either element counts as vector drawing; an image element would mean the curve was drawn
        // as a picture.
        QVERIFY(bytes.contains("<polyline") || bytes.contains("<path"));
        QVERIFY(!bytes.contains("<image"));
    }
};

QTEST_MAIN(TestReportCommand)
#include "test_reportcommand.moc"
