// The record view: job data, editable fields and comment, and the program
// panels in their five layouts with the values formatted for the display
// units and the user's decimal separator.
#include "GuiTestSupport.h"

#include "Main.h"
#include "core/Utilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace {

// Builds a record of core, task_data and comment blocks with fixed values, then a burn_program
// block with a header and the given steps, each
// "start_temp;stop_temp;duration;vacuum;lift;compression;type", and a burn_progress block with its
// header but no samples.
QStringList Record(const QStringList &steps)
{
    QStringList lines = {
        "block;core", "serial_number;SN-4711", "date_time;20260315_143007", "device_type;Ofen 600",
        "recover;0", "block;task_data", "job_comment;Farbe A2", "job_name;Krone 21", "job_number;A-2026-17",
        "material_name;Leuzit", "program_name;Glanz 930", "user_name;Meier", "block;comment",
        "comment;erste Zeile", "comment;zweite Zeile", "block;burn_program",
        "start_temp;stop_temp;duration;vacuum;lift;compression;type"};
    lines += steps;
    lines << "block;burn_progress" << "prg_seconds;temperature;pressure;compression;press_way";
    return lines;
}

// Pre-drying 400 °C for 90 s, one rise from 400 to 930 °C in 530 s (60 °C/min)
// with vacuum from 600 °C, holding 60 s, cooling to 600 °C in 300 s.
const QStringList kOneRise = {
    "400;400;90;0;0;0;0", "400;400;5;0;0;0;3", "400;600;200;0;0;0;4", "600;700;130;90;0;0;5",
    "700;930;200;90;0;0;6", "930;930;60;90;0;0;8", "930;600;300;0;0;0;9"};

// A second rise from 930 to 1050 °C in 100 s (72 °C/min), holding 75 s.
const QStringList kTwoRises = kOneRise + QStringList{
    "930;950;20;0;0;0;4", "950;1000;50;80;0;0;5", "1000;1050;30;80;0;0;6", "1050;1050;45;80;0;0;11",
    "1050;1050;30;0;0;0;12"};

// Pressing at 920 °C with 2.5 bar for 10 minutes, post-pressing 1.8 bar for 2 minutes.
const QStringList kPress = {
    "700;700;0;0;0;0;0", "700;920;660;0;0;0;4", "920;920;120;95;0;0;5", "920;920;600;0;0;2500;10",
    "920;920;120;0;0;1800;13", "920;700;240;0;0;0;9"};

// Sintering: section 1 with ramp and hold, no section 2 rise, section 3 ramp
// and hold; cooling 1 with a cooling hold, cooling 2 without.
const QStringList kSintering = {
    "20;900;2112;0;0;0;101", "900;900;1800;0;100;0;102", "900;1530;2520;0;100;0;106",
    "1530;1530;7200;0;100;0;108", "1530;1200;1800;0;100;0;109", "1180;1180;600;0;90;0;110",
    "1180;900;900;0;80;0;111"};

// A panel's expected left edge and width in pixels.
struct TPanelPlace {
    const char *Name;
    int Left;
    int Width;
};

// Creates and shows the windows on construction and destroys them in the destructor, so a QVERIFY
// or QCOMPARE that returns early still leaves no windows behind for the next test.
class TViewFixture {
public:
    TViewFixture()
    {
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
    }
    // As after the options window: the setting, then the labels.
    void SetTemperatureUnits(int units)
    {
        Settings().UnitsTemperature = units;
        Main().UpdateUnitLabels();
    }
    ~TViewFixture() { DestroyKavistoWindows(); }
    TfrmKAVMain &Main() { return *frmKAVMain; }
    // ShowProcessData parses the lines into CurrentKAV, which tests read back afterwards.
    void Show(const QStringList &lines)
    {
        Main().ShowProcessData(TLineList(lines), CurrentKAV);
        Main().UpdateGraph();
    }
    QString Text(const char *name) const { return Find<QLabel>(frmKAVMain, name)->text(); }
    // Checks visibility relative to the main window, so the answer does not depend on whether the
    // window itself is on screen.
    bool Shown(const char *name) const { return Find<QWidget>(frmKAVMain, name)->isVisibleTo(frmKAVMain); }
};

// Every program panel; any not expected in a layout must be hidden.
const char *const kProgramPanels[] = {"pnlProgParameter", "pnlProgValuesSlew1", "pnlProgValuesSlew2", "pnlProgUnits",
                                      "pnlProgPressure", "pnlProgValuePressure", "pnlProgPressureUnits", "pnlVelkora"};

// The first-rise values, which show "---" when no record is shown.
const char *const kFirstRise[] = {"lblValPreDryTemperature", "lblValPreDryTime", "lblValPreVacuumTime",
                                  "lblValSlewRate", "lblValRiseTime", "lblValVacuumOnTemperature",
                                  "lblValBurnTemperature", "lblValBurnTime", "lblValVacuumTime", "lblValVacuum",
                                  "lblValCoolTemperature", "lblValCoolTime"};

} // namespace

// Needed so QList<QStringList> can be a QTest data column.
Q_DECLARE_METATYPE(QList<QStringList>)

class TestRecordView : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        // The C locale makes the decimal separator "." whatever the machine's setting; cleanup
        // restores the system locale.
        QLocale::setDefault(QLocale::c());
    }
    void cleanup()
    {
        FSettings.reset();
        QLocale::setDefault(QLocale::system());
    }

    void layouts_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QStringList>>("placed"); // name, left, width
        QTest::addColumn<QStringList>("hiddenParts");
        // Turns the panel places into string triples, the form the "placed" column holds.
        const auto places = [](std::initializer_list<TPanelPlace> list) {
            QList<QStringList> result;
            for (const TPanelPlace &place : list)
                result << QStringList{place.Name, QString::number(place.Left), QString::number(place.Width)};
            return result;
        };
        // Without a program, the layout is the one-rise layout.
        QTest::newRow("no program") << QStringList()
            << places({{"pnlProgParameter", 2, 186}, {"pnlProgValuesSlew1", 190, 50}, {"pnlProgUnits", 241, 38}})
            << QStringList{"lblProgParameter", "lblProgRise1", "lblProgUnits", "Image1"};
        QTest::newRow("one rise") << Record(kOneRise)
            << places({{"pnlProgParameter", 2, 186}, {"pnlProgValuesSlew1", 190, 50}, {"pnlProgUnits", 241, 38}})
            << QStringList{"lblProgParameter", "lblProgRise1", "lblProgUnits", "Image1"};
        QTest::newRow("two rises") << Record(kTwoRises)
            << places({{"pnlProgParameter", 2, 156}, {"pnlProgValuesSlew1", 159, 40}, {"pnlProgValuesSlew2", 200, 40},
                       {"pnlProgUnits", 241, 38}})
            << QStringList{"lblProgParameter", "lblProgRise1", "lblProgRise2", "lblProgUnits"};
        QTest::newRow("press") << Record(kPress)
            << places({{"pnlProgPressure", 2, 186}, {"pnlProgValuePressure", 190, 50}, {"pnlProgPressureUnits", 241, 38}})
            << QStringList{"lblProgPressureParameter", "lblProgPressureValues", "lblProgPressureUnits"};
        QTest::newRow("sintering") << Record(kSintering) << places({{"pnlVelkora", 4, 286}})
            << QStringList{"lblProgVkrLiftPos", "lblVkrValLiftPos1", "lblVkrValLiftPos2", "lblVkrValLiftPos3",
                           "shpVkrValLiftPos1", "shpVkrValLiftPos2", "shpVkrValLiftPos3", "lblUnitVkrLiftPos"};
    }
    void layouts()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<QStringList>, placed);
        QFETCH(QStringList, hiddenParts);
        TViewFixture view;
        // Start from the layout with the most panels so every switch is seen.
        view.Show(Record(kTwoRises));
        view.Show(lines);
        QStringList shown;
        for (const QStringList &place : placed) {
            const QWidget *panel = Find<QWidget>(&view.Main(), place[0]);
            QVERIFY2(panel->isVisibleTo(&view.Main()), qPrintable(place[0]));
            QCOMPARE(panel->x(), place[1].toInt());
            // Every panel sits at y 2.
            QCOMPARE(panel->y(), 2);
            // The sintering panel fills the area; unit columns grow when the
            // interface font needs more room than the design gave them.
            if (place[0] == QLatin1String("pnlVelkora") || place[0].endsWith(QLatin1String("Units")))
                QVERIFY(panel->width() >= place[2].toInt());
            else
                QCOMPARE(panel->width(), place[2].toInt());
            shown << place[0];
        }
        for (const char *panel : kProgramPanels)
            if (!shown.contains(QLatin1String(panel)))
                QVERIFY2(!view.Shown(panel), panel);
        for (const QString &part : hiddenParts)
            QVERIFY2(!Find<QWidget>(&view.Main(), part)->isVisibleTo(&view.Main()), qPrintable(part));
    }

    void emptyRecord()
    {
        TViewFixture view;
        view.Show(Record(kOneRise));
        // Showing an empty record after a full one must clear every field, not keep the earlier
        // values.
        view.Show(QStringList());
        for (const char *field : {"lblValOperator", "lblValMaterial", "lblValProgram", "lblValSaveDate",
                                  "lblValSaveTime", "lblValDeviceType", "lblValDeviceNo"})
            QVERIFY2(view.Text(field).isEmpty(), field);
        for (const char *edit : {"edDataOrderNo", "edDataName", "edDataNotice"})
            QVERIFY2(Find<QLineEdit>(&view.Main(), edit)->text().isEmpty(), edit);
        QVERIFY(Find<QPlainTextEdit>(&view.Main(), "memoNotiz")->toPlainText().isEmpty());
        for (const char *value : kFirstRise)
            QCOMPARE(view.Text(value), QStringLiteral("---"));
    }

    void jobData()
    {
        TViewFixture view;
        view.Show(Record(kOneRise));
        QCOMPARE(view.Text("lblValDeviceNo"), QStringLiteral("SN-4711"));
        QCOMPARE(view.Text("lblValDeviceType"), QStringLiteral("Ofen 600"));
        QCOMPARE(view.Text("lblValMaterial"), QStringLiteral("Leuzit"));
        QCOMPARE(view.Text("lblValProgram"), QStringLiteral("Glanz 930"));
        QCOMPARE(view.Text("lblValOperator"), QStringLiteral("Meier"));
        // Compared with what the parse stored rather than a fixed text; the check below makes sure
        // that was not empty.
        QCOMPARE(view.Text("lblValSaveDate"), CurrentKAV.strSaveDate);
        QCOMPARE(view.Text("lblValSaveTime"), CurrentKAV.strSaveTime);
        QVERIFY(!CurrentKAV.strSaveDate.isEmpty());
        QCOMPARE(Find<QLineEdit>(&view.Main(), "edDataOrderNo")->text(), QStringLiteral("A-2026-17"));
        QCOMPARE(Find<QLineEdit>(&view.Main(), "edDataName")->text(), QStringLiteral("Krone 21"));
        QCOMPARE(Find<QLineEdit>(&view.Main(), "edDataNotice")->text(), QStringLiteral("Farbe A2"));
        // The two comment lines of the record are joined with a newline.
        QCOMPARE(Find<QPlainTextEdit>(&view.Main(), "memoNotiz")->toPlainText(),
                 QStringLiteral("erste Zeile\nzweite Zeile"));
    }

    void ceramicValues_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected"); // control, text pairs
        // The rise runs 400→600→700→930 °C over 200+130+200 = 530 s, so 530 °C in 8:50 gives 60
        // °C/min; the hold of 60 s shows as 1:00 and cooling over 300 s as 5:00.
        QTest::newRow("one rise, °C") << 0 << Record(kOneRise) << QStringList{
            "lblValPreDryTemperature", "400", "lblValPreDryTime", "1:30", "lblValPreVacuumTime", "1:05",
            "lblValSlewRate", "60", "lblValRiseTime", "8:50", "lblValVacuumOnTemperature", "600",
            "lblValBurnTemperature", "930", "lblValBurnTime", "1:00", "lblValVacuumTime", "2:10",
            "lblValVacuum", "90", "lblValCoolTemperature", "600", "lblValCoolTime", "5:00",
            "lblUnitBurnTemperature", "°C", "lblUnitSlewRate", "°C/min"};
        // A rate has no zero point: 60 °C/min are 108 °F/min, not 140.
        QTest::newRow("one rise, °F") << 1 << Record(kOneRise) << QStringList{
            "lblValPreDryTemperature", "752", "lblValBurnTemperature", "1706", "lblValSlewRate", "108",
            "lblValVacuumOnTemperature", "1112", "lblValCoolTemperature", "1112", "lblValPreDryTime", "1:30",
            "lblValVacuum", "90", "lblUnitBurnTemperature", "°F", "lblUnitSlewRate", "°F/min",
            "lblUnitVkrSlewRate", "°F/min", "lblUnitPressureTemperature", "°F"};
        // The second rise runs 930→1050 °C over 20+50+30 = 100 s: 120 °C in 1:40 gives 72 °C/min;
        // the holds of 45 and 30 s give 1:15.
        QTest::newRow("two rises, °C") << 0 << Record(kTwoRises) << QStringList{
            "lblValSlewRate", "60", "lblValSlewRate2", "72", "lblValRiseTime2", "1:40",
            "lblValVacuumOnTemperature2", "950", "lblValBurnTemperature2", "930", "lblValBurnTime2", "1:00",
            "lblValVacuumTime2", "0:50", "lblValVacuum2", "80", "lblValBurnTemperature", "1050",
            "lblValBurnTime", "1:15", "lblValPreVacuumTime", "2:20"};
        // 72 °C/min × 1.8 = 129.6 °F/min, shown rounded as 130; 930 °C → 930 × 9/5 + 32 = 1706 °F.
        QTest::newRow("two rises, °F") << 1 << Record(kTwoRises) << QStringList{
            "lblValSlewRate2", "130", "lblValBurnTemperature2", "1706", "lblValVacuumOnTemperature2", "1742"};
        // The stored 2500 and 1800 show as 2.5 and 1.8 Bar; the 600 s pressing time shows as
        // 10:00.
        QTest::newRow("press, °C") << 0 << Record(kPress) << QStringList{
            "lblValPressureStartTemperature", "700", "lblValPressureTemperature", "920", "lblValPressure", "2.5",
            "lblvalPressureTime", "10:00", "lblValPressureTemperature2", "920", "lblValPressure2", "1.8",
            "lblValPressureTime2", "2:00", "lblValPressureVacuumTime", "2:00", "lblValPressureVacuum", "95",
            "lblValPressureCoolTemperature", "700", "lblValPressureCoolTime", "4:00", "lblUnitPressure", "Bar"};
        QTest::newRow("press, °F") << 1 << Record(kPress) << QStringList{
            "lblValPressureStartTemperature", "1292", "lblValPressureTemperature", "1688", "lblValPressure", "2.5"};
    }
    void ceramicValues()
    {
        QFETCH(int, units);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        TViewFixture view;
        view.SetTemperatureUnits(units);
        view.Show(lines);
        // Appending the field name to both sides makes a failed comparison name the field.
        for (int i = 0; i + 1 < expected.size(); i += 2)
            QCOMPARE(view.Text(qPrintable(expected[i])) + " " + expected[i], expected[i + 1] + " " + expected[i]);
    }

    // A ramp of no duration has no rate: the field says "---", in either
    // unit, and never shows the 0 that stands behind it as a number.
    void slewRateWithoutDuration_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QString>("field");
        // Each program has a ramp of duration 0 where the tested rate comes from.
        const QStringList firstRise = {"400;400;90;0;0;0;0", "400;930;0;0;0;0;4", "930;930;60;0;0;0;8"};
        const QStringList secondRise = kOneRise + QStringList{"930;950;0;0;0;0;4", "950;1000;0;80;0;0;5",
                                                              "1000;1050;0;80;0;0;6", "1050;1050;45;80;0;0;11",
                                                              "1050;1050;30;0;0;0;12"};
        const QStringList sintering = {"20;900;0;0;0;0;101", "900;900;1800;0;100;0;102"};
        for (int units : {0, 1}) {
            const char *unit = units ? "°F" : "°C";
            QTest::addRow("first rise, %s", unit) << units << firstRise << "lblValSlewRate";
            QTest::addRow("second rise, %s", unit) << units << secondRise << "lblValSlewRate2";
            QTest::addRow("sintering, %s", unit) << units << sintering << "lblVkrValSlewRate1";
        }
    }
    void slewRateWithoutDuration()
    {
        QFETCH(int, units);
        QFETCH(QStringList, program);
        QFETCH(QString, field);
        TViewFixture view;
        view.SetTemperatureUnits(units);
        view.Show(Record(program));
        QCOMPARE(view.Text(qPrintable(field)), QStringLiteral("---"));
    }

    void pressureUsesTheDecimalSeparator()
    {
        // Set before the windows are made, so the German comma is used for the pressures.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TViewFixture view;
        view.Show(Record(kPress));
        QCOMPARE(view.Text("lblValPressure"), QStringLiteral("2,5"));
        QCOMPARE(view.Text("lblValPressure2"), QStringLiteral("1,8"));
    }

    void secondColumnGoesAgain()
    {
        TViewFixture view;
        view.Show(Record(kTwoRises));
        QVERIFY(view.Shown("pnlProgValuesSlew2"));
        QVERIFY(view.Shown("Image1"));
        view.Show(Record(kOneRise));
        QVERIFY(!view.Shown("pnlProgValuesSlew2"));
        QVERIFY(!view.Shown("Image1"));
        // With one rise the value column is 50 wide again, as in layouts; the label inside is 4
        // narrower.
        QCOMPARE(Find<QWidget>(&view.Main(), "lblValBurnTemperature")->width(), 50 - 4);
    }

    void sinteringValues_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("expected");
        // Section 1: 20→900 °C in 2112 s is 880 °C in 35:12, i.e. 25 °C/min; section 3: 900→1530
        // °C in 2520 s is 15 °C/min; the 7200 s hold shows as 120:00.
        QTest::newRow("°C, as stored") << 0 << QStringList{
            "lblVkrValSlewRate1", "25", "lblVkrValRiseTime1", "35:12", "lblVkrValBurnTemp1", "900",
            "lblVkrValBurnTime1", "30:00", "lblVkrValLiftPos1", "100",
            "lblVkrValSlewRate2", "---", "lblVkrValRiseTime2", "---", "lblVkrValBurnTemp2", "---",
            "lblVkrValBurnTime2", "---", "lblVkrValLiftPos2", "---",
            "lblVkrValSlewRate3", "15", "lblVkrValBurnTemp3", "1530", "lblVkrValBurnTime3", "120:00",
            // cooling with a cooling hold: the hold temperature, both times
            "lblVkrValCoolLiftPos1", "90", "lblVkrValCoolTemp1", "1180", "lblVkrValCoolTime1", "30:00",
            "lblVkrValCoolHoldTime1", "10:00",
            // cooling alone
            "lblVkrValCoolLiftPos2", "80", "lblVkrValCoolTemp2", "900", "lblVkrValCoolTime2", "15:00",
            "lblVkrValCoolHoldTime2", "---",
            "lblVkrValCoolLiftPos3", "---", "lblVkrValCoolTemp3", "---", "lblVkrValCoolTime3", "---",
            "lblVkrValCoolHoldTime3", "---", "lblUnitVkrBurnTemp", "°C", "lblUnitVkrSlewRate", "°C/min"};
        // Under °F the numbers are converted like the other panels; "---"
        // and the times stay.
        QTest::newRow("°F, converted") << 1 << QStringList{
            "lblVkrValSlewRate1", "45", "lblVkrValBurnTemp1", "1652", "lblVkrValRiseTime1", "35:12",
            "lblVkrValSlewRate2", "---", "lblVkrValSlewRate3", "27", "lblVkrValBurnTemp3", "2786",
            "lblVkrValCoolTemp1", "2156", "lblVkrValCoolTemp2", "1652", "lblVkrValCoolLiftPos1", "90",
            "lblVkrValCoolTemp3", "---", "lblUnitVkrBurnTemp", "°F", "lblUnitVkrCoolTemp", "°F",
            "lblUnitVkrSlewRate", "°F/min"};
    }
    void sinteringValues()
    {
        QFETCH(int, units);
        QFETCH(QStringList, expected);
        TViewFixture view;
        view.SetTemperatureUnits(units);
        view.Show(Record(kSintering));
        for (int i = 0; i + 1 < expected.size(); i += 2)
            QCOMPARE(view.Text(qPrintable(expected[i])) + " " + expected[i], expected[i + 1] + " " + expected[i]);
    }

    void sinteringTextNotANumberStaysUnderFahrenheit()
    {
        TViewFixture view;
        view.SetTemperatureUnits(1);
        view.Show(Record(kSintering));
        // A text that is not the plain form of its number is shown as stored.
        CurrentKAV.strBurnTemperature = QStringLiteral("900 ");
        // Redraws only the sintering panel from CurrentKAV, without parsing the record again.
        view.Main().ShowVelkoraProgram();
        QCOMPARE(view.Text("lblVkrValBurnTemp1"), QStringLiteral("900 "));
    }

    // Every text of the record view fits its field, for every layout, at the
    // first-start size and at the minimum size, in every language. With
    // KAVISTO_GRAB_DIR set the window images are saved there for a look.
    void everyTextFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de-DE";
        QTest::newRow("English") << "ENU";
        QTest::newRow("French") << "FRA";
    }
    void everyTextFits()
    {
        QFETCH(QString, language);
        if (language != QLatin1String("de-DE"))
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        const QString grabs = qEnvironmentVariable("KAVISTO_GRAB_DIR");
        const std::pair<const char *, QString> samples[] = {
            {"none", QString()}, {"one_rise", "ceramic-one-rise.dat"}, {"two_rises", "ceramic-two-rises.dat"},
            {"press", "press.dat"}, {"sintering", "sintering.dat"}};
        for (int units = 0; units < 2; ++units) {
            TViewFixture view;
            view.SetTemperatureUnits(units);
            // The first-start and the minimum window size.
            for (const QSize &size : {QSize(954, 762), QSize(600, 470)}) {
                // Subtracts the window frame (frame geometry minus client size), so the outer
                // window gets the listed size.
                view.Main().resize(size - (view.Main().frameGeometry().size() - view.Main().size()));
                for (const auto &[name, file] : samples) {
                    TLineList lines;
                    // The "none" sample has no file, so an empty record is shown and the
                    // no-program layout is used.
                    if (!file.isEmpty())
                        lines.LoadFromBytes(TestSupport::ReadFile(QStringLiteral(KAVISTO_SOURCE_DIR "/examples/") + file));
                    view.Main().ShowProcessData(lines, CurrentKAV);
                    view.Main().UpdateGraph();
                    // Lets the layouts settle before the labels are measured.
                    QCoreApplication::processEvents();
                    for (const QLabel *label : view.Main().findChildren<QLabel *>()) {
                        if (!label->isVisibleTo(&view.Main()) || label->text().isEmpty())
                            continue;
                        // The text's width in the label's own font must fit the label's contents
                        // rectangle, which excludes its margins.
                        const int needed = label->fontMetrics().horizontalAdvance(label->text());
                        QVERIFY2(needed <= label->contentsRect().width(),
                                 qPrintable(QStringLiteral("%1 %2: \"%3\" needs %4, has %5").arg(name, label->objectName(),
                                     label->text()).arg(needed).arg(label->contentsRect().width())));
                    }
                    // Images are saved only for °C, one per language, size and sample, named
                    // language_sample_WxH.png.
                    if (!grabs.isEmpty() && units == 0)
                        view.Main().grab().save(QStringLiteral("%1/%2_%3_%4x%5.png").arg(grabs, language, QLatin1String(name))
                                                    .arg(size.width()).arg(size.height()));
                }
            }
        }
    }
};

KAVISTO_GUI_TEST_MAIN(TestRecordView)
#include "test_recordview.moc"
