// The firing analysis in the main window: the set-point curve and its check
// box, the set-point in the read-out in every language and unit, the ruler
// under Shift, the analysis panel, and a second firing compared across
// navigation.
#include "GuiTestSupport.h"

#include "Image.h"
#include "Main.h"
#include "core/Utilities.h"
#include "gauge/Gauge.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

namespace {

// A firing with a known program: 100 → 700 °C in 600 s (60 °C/min), then 300 s
// at 700 °C. A point every 30 s up to `lastSecond`; the furnace lags 4 °C
// behind the program the whole time and holds 700 - 4 after it.
QByteArray Firing(const QString &job, int lastSecond)
{
    // The job name is the only header field the caller chooses; comparisonKeptWhileNavigating
    // later tells the shown firing by it, and everything else is the same fixed program with its
    // two rows (100 → 700 over 600 s, then 700 held for 300 s).
    QByteArray text = "block;core\nserial_number;T-1\ndate_time;20260401_080000\ndevice_type;Testofen\nrecover;0\n"
                      "block;task_data\njob_comment;\njob_name;"
        + job.toUtf8()
        + "\njob_number;1\nmaterial_name;Probe\nprogram_name;Lineal\nuser_name;Test\n"
          "block;burn_program\nstart_temp;stop_temp;duration;vacuum;lift;joint;type;\n"
          "100;700;600;0;0;0;4\n700;700;300;0;0;0;8\n"
          "block;burn_progress\nprg_seconds;temperature;pressure;compression;press_way;\n";
    // Points run from 0 through lastSecond inclusive, so 900 s gives 31 points, 600 s gives 21 and
    // 450 s gives 16; min(100 + t, 700) − 4 gives 396 °C at t = 300 and 696 °C from t = 600 on.
    for (int t = 0; t <= lastSecond; t += 30)
        text += QByteArray::number(t) + ';' + QByteArray::number(std::min(100 + t, 700) - 4) + ";0;0;0\n";
    return text;
}

// Each fixture makes the global windows on construction and destroys them on destruction, so every
// scope gets a fresh main window that reads the private settings anew.
class TWindowFixture {
public:
    TWindowFixture()
    {
        CreateKavistoWindows();
        frmKAVMain->show();
        // Drawing and the mapping of mouse positions need real window geometry, so the fixture
        // waits until the offscreen window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
    }
    ~TWindowFixture() { DestroyKavistoWindows(); }
    TfrmKAVMain &Main() { return *frmKAVMain; }
    template <typename T>
    T *Get(const char *name) { return Find<T>(frmKAVMain, QString::fromLatin1(name)); }
    // The bytes are parsed into lines and shown into CurrentKAV, then the graph is redrawn, so
    // that Gauge().GraphState and the bitmap describe this firing before PointAt or a pixel check
    // reads them.
    void Show(const QByteArray &bytes)
    {
        TLineList lines;
        lines.LoadFromBytes(bytes);
        Main().ShowProcessData(lines, CurrentKAV);
        Main().UpdateGraph();
    }
    QWidget *Graph() { return Get<QWidget>("imgGraph"); }
    // QTest::mouseMove cannot say which buttons or modifiers are held, so the move event is built
    // here and sent straight to the graph; this is how a Shift drag with the left button is
    // simulated.
    void Move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, at, Graph()->mapToGlobal(at), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(Graph(), &move);
    }
};

// The read-out line as drawn.
QString Readout()
{
    // The tests compare expected texts against this joined string, usually as substrings.
    QString line;
    for (const TGraphText &segment : Gauge().ReadoutSegments)
        line += segment.Text;
    return line;
}

// The x of data point `index` on the last drawing.
QPoint PointAt(int index)
{
    const TGraphState &s = Gauge().GraphState;
    // Inverts the graph's own index-to-pixel mapping: with FirstIndex 0, XOffset 0 and XScale 2.5,
    // point 10 lies at PlotLeft + 25; y is simply the vertical middle of the plot.
    const int x = s.PlotLeft + int(std::lround((index - s.FirstIndex - s.XOffset) * s.XScale));
    return QPoint(x, s.PlotTop + s.PlotHeight / 2);
}

void UseLanguage(const QString &language)
{
    // TPrivateSettings already puts back the German string table, so only the other languages need
    // a module.
    if (language != QLatin1String("de-DE"))
        QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
}

void UseUnit(int unit)
{
    // 0 is °C and 1 is °F, as the data rows use them.
    Settings().UnitsTemperature = unit;
}

} // namespace

class TestAnalysisView : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void initTestCase() { InitKavistoResources(); }
    void init()
    {
        FailOnQtWarnings();
        // A fresh settings folder per test function keeps a stored check box or unit from one test
        // out of the next.
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup()
    {
        // The unit goes back to °C so that a °F row does not leave its unit behind for the
        // following test.
        UseUnit(0);
        FSettings.reset();
    }

    void readoutNamesSetPointAndDifference_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // Point 10 is at 300 s: program 400 °C, furnace 396 °C. Point 25 holds
        // at 696 °C against 700 °C: 1285 °F against 1292 °F.
        QTest::newRow("German ramp") << "de-DE" << 0 << 10 << QStringLiteral(" Soll 400 °C, Δ −4 °C,");
        QTest::newRow("English ramp") << "ENU" << 0 << 10 << QStringLiteral(" Set 400 °C, Δ −4 °C,");
        QTest::newRow("French hold") << "FRA" << 0 << 25 << QStringLiteral(" Consigne 700 °C, Δ −4 °C,");
        // A difference converts as an interval, not as a temperature: −4 °C × 9/5 = −7.2, drawn as
        // −7 °F, while the set-point converts fully, 700 °C → 1292 °F.
        QTest::newRow("German hold °F") << "de-DE" << 1 << 25 << QStringLiteral(" Soll 1292 °F, Δ −7 °F,");
        // On the ramp at 300 s the set-point is 400 °C, which is 400 × 9/5 + 32 = 752 °F.
        QTest::newRow("English ramp °F") << "ENU" << 1 << 10 << QStringLiteral(" Set 752 °F, Δ −7 °F,");
    }
    void readoutNamesSetPointAndDifference()
    {
        QFETCH(QString, language);
        QFETCH(int, unit);
        QFETCH(int, index);
        QFETCH(QString, expected);
        UseLanguage(language);
        TWindowFixture window;
        // The window reads the stored settings when it is made.
        UseUnit(unit);
        window.Show(Firing(QStringLiteral("A"), 900));
        window.Move(PointAt(index));
        // The index check proves the mouse landed on the intended point before the read-out text
        // is judged.
        QCOMPARE(Gauge().CurrentPointIndex, index);
        QVERIFY2(Readout().contains(expected), qPrintable(Readout()));
    }

    void setPointDrawnUnderFahrenheit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::newRow("°C") << 0;
        QTest::newRow("°F") << 1;
    }
    void setPointDrawnUnderFahrenheit()
    {
        QFETCH(int, unit);
        TWindowFixture window;
        // The window reads the stored settings when it is made.
        UseUnit(unit);
        window.Show(Firing(QStringLiteral("A"), 900));
        // Halfway between measured curve and set-point there is nothing but
        // background; 4 °C above the measured hold line the dashed set-point
        // is drawn in the temperature colour, whatever the labels' unit.
        const TGraphState &s = Gauge().GraphState;
        // The vertical axis starts at 0 °C at the bottom of the plot, so 700 °C lies 700 ×
        // TempScale pixels above PlotTop + PlotHeight.
        const int y = int(s.PlotTop + s.PlotHeight - std::lround(700 * s.TempScale));
        int red = 0;
        // Points 22 to 29 are 660 s to 870 s, all inside the hold, where the set-point stays at
        // 700; three rows per point absorb rounding and gaps in the dashes, so 3 red hits out of
        // 24 samples are enough.
        for (int index = 22; index <= 29; ++index)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor pixel = Gauge().GraphBitmap.pixelColor(PointAt(index).x(), y + dy);
                red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
            }
        QVERIFY2(red >= 3, qPrintable(QString::number(red)));

        // Unchecking alone must redraw: the bitmap is read again without calling Show.
        window.Get<QCheckBox>("cbSetPointCurve")->setChecked(false);
        red = 0;
        for (int index = 22; index <= 29; ++index) {
            // Only the row above the set-point line is sampled, the side away from the measured
            // hold line at 696 °C.
            const QColor pixel = Gauge().GraphBitmap.pixelColor(PointAt(index).x(), y - 1);
            red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
        }
        QCOMPARE(red, 0);
    }

    void checkBoxRemembered_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown again") << true;
    }
    void checkBoxRemembered()
    {
        QFETCH(bool, shown);
        {
            TWindowFixture window;
            auto *box = window.Get<QCheckBox>("cbSetPointCurve");
            QVERIFY2(box->isChecked(), "shown by default");
            // Turning the box off first makes even the "shown again" row change state twice, so
            // the stored value must be the last one set.
            box->setChecked(false);
            box->setChecked(shown);
            // Closing the window is what stores the check box; the second fixture then reads it
            // back.
            window.Main().close();
        }
        TWindowFixture window;
        QCOMPARE(window.Get<QCheckBox>("cbSetPointCurve")->isChecked(), shown);
        window.Show(Firing(QStringLiteral("A"), 900));
        // With the box off, the set-point curve is not even computed, not merely hidden.
        QCOMPARE(Gauge().SetPointCurve.empty(), !shown);
    }

    void rulerMeasuresBetweenTwoPoints_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("expected");
        // Points 2 and 12 are 60 s and 360 s at 156 °C and 456 °C: 5:00 min, 300 °C, 60 °C/min; in
        // °F the difference is 300 × 9/5 = 540 and the rate 108 °F/min.
        QTest::newRow("ramp °C") << 0 << 2 << 12 << QStringLiteral("Δt 5:00 min, ΔT 300 °C, 60 °C/min");
        QTest::newRow("ramp °F") << 1 << 2 << 12 << QStringLiteral("Δt 5:00 min, ΔT 540 °F, 108 °F/min");
        // Going backwards both differences turn negative (−60 s, −60 °C), and the rate stays
        // positive as their quotient.
        QTest::newRow("backwards") << 0 << 12 << 10 << QStringLiteral("Δt −1:00 min, ΔT −60 °C, 60 °C/min");
        // Points 15 and 25 are 450 s and 750 s at 546 °C and 696 °C, so the ramp and the hold
        // together give 150 °C in 5 min, 30 °C/min.
        QTest::newRow("into the hold") << 0 << 15 << 25 << QStringLiteral("Δt 5:00 min, ΔT 150 °C, 30 °C/min");
        // A zero time span gives no rate, drawn as dashes instead of a division by zero.
        QTest::newRow("one point") << 0 << 7 << 7 << QStringLiteral("Δt 0:00 min, ΔT 0 °C, --- °C/min");
    }
    void rulerMeasuresBetweenTwoPoints()
    {
        QFETCH(int, unit);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, expected);
        TWindowFixture window;
        // The window reads the stored settings when it is made.
        UseUnit(unit);
        window.Show(Firing(QStringLiteral("A"), 900));
        // Shift with the left button starts the ruler at `from`; the held move ends it at `to`.
        QTest::mousePress(window.Graph(), Qt::LeftButton, Qt::ShiftModifier, PointAt(from));
        window.Move(PointAt(to), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Readout(), expected);
        QVERIFY2(!window.Main().DragData().DragActive, "the ruler does not freeze the read-out");
        // The thin line between the two points is on the image, not in the bitmap.
        QPoint a, b;
        QVERIFY(Gauge().TemperaturePointAt(CurrentKAV, from, a));
        QVERIFY(Gauge().TemperaturePointAt(CurrentKAV, to, b));
        // The 5 × 5 patch at the midpoint is compared between the widget's picture and the graph
        // bitmap only when the two points are more than 20 px apart.
        if (std::abs(a.x() - b.x()) > 20) {
            // Black pixels near the middle of the line: on the image, not in the bitmap.
            const auto blackNear = [](const QImage &image, QPoint centre) {
                int black = 0;
                for (int dx = -2; dx <= 2; ++dx)
                    for (int dy = -2; dy <= 2; ++dy)
                        black += image.pixelColor(centre + QPoint(dx, dy)) == QColor(Qt::black);
                return black;
            };
            const QPoint middle = (a + b) / 2;
            // The picture holds the graph area lower by GraphArea.Top, so the bitmap's midpoint is
            // shifted into picture coordinates.
            QVERIFY(blackNear(window.Get<TImage>("imgGraph")->Picture(), middle + QPoint(0, Gauge().GraphArea.Top)) > 0);
            QCOMPARE(blackNear(Gauge().GraphBitmap, middle), 0);
        }

        QTest::mouseRelease(window.Graph(), Qt::LeftButton, Qt::ShiftModifier, PointAt(to));
        // Releasing the button removes the ruler text from the read-out.
        QVERIFY2(!Readout().contains(QStringLiteral("Δt")), qPrintable(Readout()));
        // Without Shift the held button freezes the read-out as before.
        QTest::mousePress(window.Graph(), Qt::LeftButton, Qt::NoModifier, PointAt(from));
        // A plain press starts the freezing drag; the release that follows leaves no drag state
        // behind for the fixture's teardown.
        QVERIFY(window.Main().DragData().DragActive);
        QTest::mouseRelease(window.Graph(), Qt::LeftButton, Qt::NoModifier, PointAt(from));
    }

    void analysisPanelWarnsAboutLaggingRamp_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("rampRate");
        QTest::newRow("°C") << 0 << QStringLiteral("60.0 °C/min");
        QTest::newRow("°F") << 1 << QStringLiteral("108.0 °F/min");
    }
    void analysisPanelWarnsAboutLaggingRamp()
    {
        QFETCH(int, unit);
        QFETCH(QString, rampRate);
        TWindowFixture window;
        // The window reads the stored settings when it is made.
        UseUnit(unit);
        // The analysis table is hidden until its button is clicked, and it is filled when a firing
        // is shown while it is visible.
        auto *button = window.Get<QToolButton>("btnAnalysis");
        auto *table = window.Get<QTableWidget>("tblAnalysis");
        QVERIFY(!table->isVisible());
        button->click();
        QVERIFY(table->isVisible());
        window.Show(Firing(QStringLiteral("A"), 900));
        // Two steps and the ramp; a steady lag of 4 °C warns about nothing.
        QCOMPARE(table->rowCount(), 3);
        // Column 3 holds the rate and column 9 the warning; 60 °C/min is 108 °F/min, both with one
        // decimal.
        QCOMPARE(table->item(0, 3)->text(), rampRate);
        QCOMPARE(table->item(2, 3)->text(), rampRate);
        for (int row = 0; row < table->rowCount(); ++row)
            QCOMPARE(table->item(row, 9)->text(), QString());

        // With a tolerance of 3 °C the hold's lag of 4 °C is a warning.
        Settings().AnalysisHoldDeviation = 3;
        // Showing the firing again rebuilds the table with the new tolerance: a lag of 4 °C
        // against a tolerance of 3 °C flags the hold row, row 1.
        window.Show(Firing(QStringLiteral("A"), 900));
        QCOMPARE(table->item(1, 9)->text(), QStringLiteral("Haltetemperatur weicht ab"));
        // A warned row also gets its own background colour, compared here against the unwarned row
        // 0.
        QVERIFY(table->item(1, 0)->background().color() != table->item(0, 0)->background().color());
    }

    void comparisonKeptWhileNavigating_data()
    {
        QTest::addColumn<int>("comparedLast");
        QTest::newRow("same length") << 900;
        QTest::newRow("longer firing") << 1500;
        QTest::newRow("shorter firing") << 450;
    }
    void comparisonKeptWhileNavigating()
    {
        QFETCH(int, comparedLast);
        // Each file dialog takes the next entry of FileAnswers, so every answer is queued before
        // the action that asks for it.
        TScriptedDialogs dialogs;
        QTemporaryDir folder;
        const QDir dir(folder.path());
        for (const char *job : {"R1", "R2"})
            TestSupport::WriteFile(dir.filePath(QLatin1String(job) + QStringLiteral(".txt")),
                                   Firing(QLatin1String(job), job == QByteArray("R1") ? 900 : 600));
        TestSupport::WriteFile(dir.filePath(QStringLiteral("good.txt")), Firing(QStringLiteral("G"), comparedLast));
        TWindowFixture window;
        dialogs.FileAnswers.push_back({dir.filePath(QStringLiteral("db/Lab.dat"))});
        window.Main().findChild<QAction *>(QStringLiteral("mnSMenuDBNew"))->trigger();
        dialogs.FileAnswers.push_back({dir.filePath(QStringLiteral("R1.txt")), dir.filePath(QStringLiteral("R2.txt"))});
        window.Main().findChild<QAction *>(QStringLiteral("mnSMenuImportProcessData"))->trigger();
        // R1 has 31 points (900 s) and R2 has 21 (600 s), so the two records can be told apart.
        QCOMPARE(window.Main().Database().Count(), 2);

        QVERIFY(window.Main().CompareWithFile(dir.filePath(QStringLiteral("good.txt"))));
        QVERIFY(window.Main().findChild<QAction *>(QStringLiteral("mnSMenuHandleCompareOff"))->isEnabled());
        // Going to the first record and then one to the right shows the second import, R2.
        window.Get<QToolButton>("sbtnLeftAll")->click();
        window.Get<QToolButton>("sbtnRightOne")->click();
        QCOMPARE(CurrentKAV.str60job_name, QStringLiteral("R2"));

        // The shown firing runs to 600 s (points 0 .. 20): the compared point
        // at t lies at t / 30; beyond 600 s nothing is drawn.
        const TGauge::TComparison &c = Gauge().Comparison;
        // There is one position per compared point: 900 s gives 31, 1500 s gives 51 and 450 s
        // gives 16.
        QCOMPARE(int(c.Positions.size()), comparedLast / 30 + 1);
        for (size_t k = 0; k < c.Positions.size(); ++k) {
            const int t = int(k) * 30;
            if (t > 600)
                QVERIFY2(std::isnan(c.Positions[k]), qPrintable(QString::number(t)));
            else
                QCOMPARE(c.Positions[k], t / 30.0);
        }
        // The read-out names both values: both firings lag alike.
        window.Move(PointAt(10));
        // Both firings lag 4 °C behind the same program, so at 300 s both read 396 °C.
        QVERIFY2(Readout().contains(QStringLiteral(" Temperatur: 396 °C,")), qPrintable(Readout()));
        QVERIFY2(Readout().contains(QStringLiteral(" Vergleich 396 °C,")), qPrintable(Readout()));

        // Switching the comparison off clears its positions, and the next move shows no compared
        // value.
        window.Main().CompareOff();
        QVERIFY(Gauge().Comparison.Positions.empty());
        window.Move(PointAt(10));
        QVERIFY(!Readout().contains(QStringLiteral("Vergleich")));
    }

    void comparisonWithRecordNumber_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("compared");
        QTest::newRow("first") << 1 << true;
        QTest::newRow("last") << 2 << true;
        QTest::newRow("zero is none") << 0 << false;
        QTest::newRow("past the end") << 3 << false;
    }
    // Record numbers count from 1 over the imports: 1 is a.txt and 2 is b.txt; 0 and any number
    // past the count return false and compare nothing.
    void comparisonWithRecordNumber()
    {
        QFETCH(int, record);
        QFETCH(bool, compared);
        TScriptedDialogs dialogs;
        QTemporaryDir folder;
        const QDir dir(folder.path());
        TestSupport::WriteFile(dir.filePath(QStringLiteral("a.txt")), Firing(QStringLiteral("R1"), 900));
        TestSupport::WriteFile(dir.filePath(QStringLiteral("b.txt")), Firing(QStringLiteral("R2"), 600));
        TWindowFixture window;
        dialogs.FileAnswers.push_back({dir.filePath(QStringLiteral("db/Lab.dat"))});
        window.Main().findChild<QAction *>(QStringLiteral("mnSMenuDBNew"))->trigger();
        dialogs.FileAnswers.push_back({dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt"))});
        window.Main().findChild<QAction *>(QStringLiteral("mnSMenuImportProcessData"))->trigger();
        QCOMPARE(window.Main().CompareWithRecord(record), compared);
        // The position count follows the compared record's points: 900 s gives 31 and 600 s gives
        // 21.
        QCOMPARE(Gauge().Comparison.Positions.empty(), !compared);
        if (compared)
            QCOMPARE(int(Gauge().Comparison.Positions.size()), record == 1 ? 31 : 21);
    }

    void rightButtonOpensGraphMenu()
    {
        TWindowFixture window;
        window.Show(Firing(QStringLiteral("A"), 900));
        // Pressing the right button must not start the freezing drag.
        QTest::mousePress(window.Graph(), Qt::RightButton, Qt::NoModifier, PointAt(5));
        QVERIFY2(!window.Main().DragData().DragActive, "the right button neither drags nor freezes");
        auto *menu = window.Get<QMenu>("mnuGraph");
        QVERIFY(!menu->isVisible());
        // An opening menu takes the keyboard, which offscreen windows cannot.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
        // The menu opens on release, not on press.
        QTest::mouseRelease(window.Graph(), Qt::RightButton, Qt::NoModifier, PointAt(5));
        QVERIFY(menu->isVisible());
        // The graph menu carries exactly two actions; hiding it afterwards keeps an open popup
        // from outliving the fixture.
        QCOMPARE(menu->actions().size(), 2);
        menu->hide();
    }
};

KAVISTO_GUI_TEST_MAIN(TestAnalysisView)
#include "test_analysisview.moc"
