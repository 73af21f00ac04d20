// Firing reports as PDF, read back by poppler's tools as any viewer would:
// A4 portrait, one page per record, real embedded text, vector curves, and
// no file at all after a cancel or a failure.
#include "FurnaceFileGenerator.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "core/LineList.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"
#include "processdata/ProcessData.h"
#include "report/FiringReportPage.h"
#include "report/ReportPdfWriter.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Registers TKAV with Qt's meta-type system so that data-driven rows can carry whole records
// through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(TKAV)

namespace {

// Builds a record by running a generated furnace file through the same reader real files go
// through; points keeps its default of -1 unless a row asks for a count, as the sintering row does
// with 36000.
TKAV generated(TFiringKind kind, int points = -1)
{
    TKAV kav;
    ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(kind, points)), kav);
    return kav;
}

// Points only: a furnace that wrote no program table.
TKAV withoutProgram()
{
    // Only the points of a generated one-rise ceramic firing and a job name are copied over, so
    // the program table of that firing is left behind.
    TKAV kav = generated(TFiringKind::CeramicOneRise);
    TKAV bare;
    bare.str60job_name = QStringLiteral("Ohne Programm");
    bare.BurnDataPoints = kav.BurnDataPoints;
    // Writing the bare record out and reading it back gives the record as the reader builds it
    // from a file without program steps, not a hand-filled struct.
    TLineList lines;
    WriteProcessData(lines, bare);
    TKAV read;
    ReadProcessData(lines, read);
    return read;
}

// Wraps a fixed list as a report source: Count is the list size, and Read hands back record i with
// the source file name firing-i.dat, which the page tests look for in the printed text.
TReportSource sourceOf(const QList<TKAV> &records)
{
    TReportSource source;
    source.Count = int(records.size());
    // The list is captured by value, so the source stays usable after the caller's list is gone;
    // this reader never fails and leaves the error text untouched.
    source.Read = [records](int i, TKAV &kav, QString &sourceFile, QString &) {
        kav = records[i];
        sourceFile = QStringLiteral("firing-%1.dat").arg(i);
        return true;
    };
    return source;
}

// The fonts pdffonts lists as not embedded.
QStringList notEmbedded(const QString &pdf)
{
    QStringList missing;
    for (const QString &row : PdfTools::FontRows(pdf)) {
        // Counting the emb column from the right keeps the check working when the font name or
        // type itself holds blanks; a row with fewer than six columns counts as not embedded.
        const QStringList columns = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // ... emb sub uni object-number generation
        if (columns.size() < 6 || columns[columns.size() - 5] != QLatin1String("yes"))
            missing << row;
    }
    return missing;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private:
    // Scratch folder shared by the whole test case; every onePage row writes one.pdf into it, over
    // the previous row's file.
    QTemporaryDir FDir;
    QString path(const QString &name) const { return FDir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Switches to private settings before any test touches Settings(), as
        // unitsOfTheOptionsStayAsTheyWere does.
        TestSupport::UsePrivateSettings();
        QVERIFY(FDir.isValid());
        // Starts from the built-in German texts; the expected page texts such as Brennprotokoll
        // and Seite 1 / 3 are the German ones.
        ResetStringTable();
    }

    void onePage_data()
    {
        QTest::addColumn<TKAV>("kav");
        QTest::addColumn<QStringList>("texts");
        // A default-constructed record must still give a complete page: title, the no-program
        // notice and the signature line.
        QTest::newRow("every field empty") << TKAV() << QStringList{"Brennprotokoll", "Kein Programm", "Geprüft / checked"};
        QTest::newRow("without a program") << withoutProgram() << QStringList{"Ohne Programm", "Kein Programm"};
        TKAV ceramic = generated(TFiringKind::CeramicOneRise);
        ceramic.str60job_number = QStringLiteral("A-4711");
        ceramic.Comments = QStringList{QStringLiteral("Zahn 21, Farbe A2")};
        QTest::newRow("ceramic") << ceramic
                                 << QStringList{"A-4711", "Zahn 21, Farbe A2", "Brenntemperatur", "930", "Keine Warnungen"};
        TKAV sintering = generated(TFiringKind::Sintering, 36000);
        // Checked before the row is added, because a shorter generated file would leave the
        // large-curve row testing far fewer points.
        QCOMPARE(sintering.BurnDataPoints.Count(), 36000);
        QTest::newRow("36,000-point sintering") << sintering << QStringList{"Liftposition", "1530"};
        TKAV names = generated(TFiringKind::Press);
        names.str60job_name = QStringLiteral("Łukasz Ωμέγα");
        names.str60user_name = QStringLiteral("Zoë");
        // Letters outside Latin-1 show whether the embedded fonts cover them and whether text
        // extraction returns them unchanged.
        QTest::newRow("Ł and Greek") << names << QStringList{"Łukasz Ωμέγα", "Zoë", "Presstemperatur"};
    }
    void onePage()
    {
        QFETCH(TKAV, kav);
        QFETCH(QStringList, texts);
        const QString pdf = path(QStringLiteral("one.pdf"));
        QString error;
        // No progress callback is passed, and the writer is still expected to finish with Written
        // and an empty error.
        QCOMPARE(WriteFiringReportPdf(pdf, sourceOf({kav}), TReportOptions{}, {}, error), TReportResult::Written);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // These are pdfinfo's fields: 595 x 842 points is A4 at 72 points per inch, and a rotation
        // of 0 means the portrait page is drawn upright, not a landscape page turned.
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Page rot")), QStringLiteral("0"));
        const QString text = PdfTools::Text(pdf);
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // Without this, a PDF with no fonts at all would pass the embedding check below trivially.
        QVERIFY(!PdfTools::FontRows(pdf).isEmpty());
        QCOMPARE(notEmbedded(pdf), QStringList());
        // The curve is drawn as lines, never as a picture.
        QCOMPARE(PdfTools::ImageRows(pdf), QStringList());
    }

    void labHeadLeavesOutEmptyLines()
    {
        TReportOptions options;
        options.LabName = QStringLiteral("Dentallabor Muster");
        // An empty line and one of two blanks sit between two real lines; the expected text has
        // the two real lines directly after the lab name, so both must be dropped.
        options.LabAddress = QStringList{QStringLiteral("Hauptstraße 1"), QString(), QStringLiteral("  "),
                                         QStringLiteral("12345 Musterstadt")};
        const QString pdf = path(QStringLiteral("head.pdf"));
        QString error;
        QCOMPARE(WriteFiringReportPdf(pdf, sourceOf({TKAV()}), options, {}, error), TReportResult::Written);
        const QString text = PdfTools::Text(pdf);
        QVERIFY(text.contains(QStringLiteral("Dentallabor Muster\nHauptstraße 1\n12345 Musterstadt")));
    }

    void pagePerRecordWithProgress()
    {
        const QList<TKAV> records{generated(TFiringKind::CeramicOneRise), generated(TFiringKind::Press), TKAV()};
        QList<int> calls;
        const QString pdf = path(QStringLiteral("three.pdf"));
        QString error;
        // Records each done value and returns true only while total is 3, so a wrong total cancels
        // the report and the Written check fails.
        const auto progress = [&](int done, int total) {
            calls << done;
            return total == 3;
        };
        QCOMPARE(WriteFiringReportPdf(pdf, sourceOf(records), TReportOptions{}, progress, error),
                 TReportResult::Written);
        // One call per finished page, counting 1, 2, 3: not from 0 and no extra call at the end.
        QCOMPARE(calls, (QList<int>{1, 2, 3}));
        QCOMPARE(PdfTools::Info(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
        // pdftotext separates pages with form feeds, so index i holds page i+1; the third record
        // is empty and still gets its own page and footer.
        const QStringList pages = PdfTools::Text(pdf).split(QLatin1Char('\f'));
        QVERIFY2(pages[0].contains(QLatin1String("Seite 1 / 3")) && pages[0].contains(QLatin1String("firing-0.dat")),
                 qPrintable(pages[0]));
        QVERIFY(pages[2].contains(QLatin1String("Seite 3 / 3")) && pages[2].contains(QLatin1String("firing-2.dat")));
    }

    void cancelOrFailureLeavesNoFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel at page 2") << true;
        QTest::newRow("record 2 cannot be read") << false;
    }
    void cancelOrFailureLeavesNoFile()
    {
        QFETCH(bool, cancel);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        // An existing report at the target shows that an aborted run leaves it byte for byte in
        // place.
        TestSupport::WriteFile(pdf, "the report of yesterday");
        TReportSource source = sourceOf({TKAV(), TKAV(), TKAV()});
        if (!cancel) {
            // In the failure row the reader fails on index 1, the second record, with a message,
            // and passes every other index on to the list reader.
            const auto read = source.Read;
            source.Read = [read](int i, TKAV &kav, QString &file, QString &error) {
                if (i == 1) {
                    error = QStringLiteral("(2014) record 2 unreadable");
                    return false;
                }
                return read(i, kav, file, error);
            };
        }
        QString error;
        const TReportResult result = WriteFiringReportPdf(
            pdf, source, TReportOptions{}, [&](int done, int) { return !(cancel && done == 2); }, error);
        QCOMPARE(result, cancel ? TReportResult::Cancelled : TReportResult::Failed);
        // A cancel leaves the error text empty; a failure must fill it.
        QCOMPARE(error.isEmpty(), cancel);
        // The old file is as it was, and nothing else is left in the folder.
        QCOMPARE(TestSupport::ReadFile(pdf), QByteArray("the report of yesterday"));
        // Hidden files are listed too, so a temporary file left beside the target would show up
        // here.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    void folderThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("missing/report.pdf");
        QTest::newRow("folder is a file") << QStringLiteral("plain-file/report.pdf");
    }
    void folderThatCannotBeWritten()
    {
        QFETCH(QString, target);
        // Created for both rows; in the second row the target's folder is this plain file.
        TestSupport::WriteFile(path(QStringLiteral("plain-file")), "x");
        QString error;
        QCOMPARE(WriteFiringReportPdf(path(target), sourceOf({TKAV()}), TReportOptions{}, {}, error),
                 TReportResult::Failed);
        // The message starts with the code 2015 and names the target with native separators, as
        // the user sees it.
        QVERIFY2(error.startsWith(QLatin1String("(2015)")), qPrintable(error));
        QVERIFY(error.contains(QDir::toNativeSeparators(path(target))));
        QVERIFY(!QFileInfo::exists(path(target)));
    }

    void proposedFileName_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("proposed");
        // The order number wins over the name, and the date follows after an underscore.
        QTest::newRow("order number") << "A-17" << "Meier" << "03.02.2025" << "A-17_03.02.2025.pdf";
        QTest::newRow("name without order") << "" << "Meier" << "03.02.2025" << "Meier_03.02.2025.pdf";
        // Slash and colon each become an underscore: 12/3:4 turns into 12_3_4.
        QTest::newRow("refused characters") << "12/3:4" << "" << "03.02.2025" << "12_3_4_03.02.2025.pdf";
        // With no order, name or date, the fallback name stands alone without an underscore.
        QTest::newRow("nothing") << "" << "" << "" << "Brennprotokoll.pdf";
    }
    void proposedFileName()
    {
        QFETCH(QString, order);
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, proposed);
        TKAV kav;
        kav.str60job_number = order;
        kav.str60job_name = name;
        kav.strSaveDate = date;
        QCOMPARE(ProposedReportFileName(kav), proposed);
    }

    void unitsOfTheOptionsStayAsTheyWere_data()
    {
        QTest::addColumn<int>("optionUnit");
        QTest::addColumn<bool>("reportFahrenheit");
        QTest::addColumn<QString>("expected");
        // 930 °C is 1706 °F.
        QTest::newRow("options °C, report °F") << 0 << true << "1706";
        QTest::newRow("options °F, report °C") << 1 << false << "930";
    }
    void unitsOfTheOptionsStayAsTheyWere()
    {
        QFETCH(int, optionUnit);
        QFETCH(bool, reportFahrenheit);
        QFETCH(QString, expected);
        // The options are set to the opposite of what the report asks for, so a report that read
        // its units from the options, or wrote them back, would be caught.
        Settings().UnitsTemperature = optionUnit;
        Settings().UnitsLenght = optionUnit;
        // Taken before the report so it can be compared afterwards.
        const QString unitText = DisplayUnits().TemperatureText();
        TReportOptions options;
        options.Units = TUnits::Of(reportFahrenheit, reportFahrenheit);
        const QString pdf = path(QStringLiteral("units.pdf"));
        QString error;
        QCOMPARE(WriteFiringReportPdf(pdf, sourceOf({generated(TFiringKind::CeramicOneRise)}), options, {}, error),
                 TReportResult::Written);
        const QString text = PdfTools::Text(pdf);
        QVERIFY(text.contains(expected));
        QVERIFY(text.contains(reportFahrenheit ? QStringLiteral("°F") : QStringLiteral("°C")));
        QCOMPARE(Settings().UnitsTemperature, optionUnit);
        QCOMPARE(Settings().UnitsLenght, optionUnit);
        QCOMPARE(DisplayUnits().TemperatureText(), unitText);
        // Puts both units back to 0 for the tests that follow.
        Settings().UnitsTemperature = Settings().UnitsLenght = 0;
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
