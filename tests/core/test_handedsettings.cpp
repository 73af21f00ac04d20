// The libraries below the windows do what they are told, whatever the
// module-wide settings say: a graph drawn in the units handed to it, a
// database writing files in the encryption form handed to it. Each case sets
// the settings store to the opposite choice first.
#include "TestSupport.h"
#include "core/LineList.h"
#include "core/Units.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "gauge/Gauge.h"
#include "settings/SettingsStore.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A firing with vacuum and press data, so that all four scales are drawn.
TKAV pressFiring()
{
    TKAV kav;
    kav.bVacuumExists = true;
    kav.bPressureExists = true;
    // All 50 points share the same values apart from the first field, so the readout is the same
    // wherever the graph is probed horizontally.
    for (int i = 0; i < 50; ++i)
        kav.BurnDataPoints.Add(TBurnDataPoint{i, 500, 50, 500, 127});
    return kav;
}

// Joins the readout segments in order into one string, so a test can match text that spans several
// segments.
QString readoutText(const TGauge &gauge)
{
    QString line;
    for (const TGraphText &segment : gauge.ReadoutSegments)
        line += segment.Text;
    return line;
}

} // namespace

class TestHandedSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        // Fixes the default locale to C, so expected strings such as "0.5", "12.7" and "2948" do
        // not depend on the machine's decimal point or digit grouping.
        QLocale::setDefault(QLocale::c());
    }
    // Resets the settings store after each test function, so the opposite choice set by one row
    // does not carry into the next row or test.
    void cleanup() { Settings() = TSettings{}; }

    void graphShowsTheHandedUnits_data()
    {
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("temperatureUnit");
        QTest::addColumn<QString>("topTemperature");
        QTest::addColumn<QString>("lengthUnit");
        QTest::addColumn<QString>("readout");
        // The rows describe one temperature in two units: 1620 °C equals 2948 °F, 500 °C equals
        // 932 °F, and 12.7 mm equals 0.5 in.
        QTest::newRow("°F and inch, the settings say °C and mm")
            << true << "[°F]" << "2948" << "[in]" << "932 °F, Pressdruck: 0.5 Bar, Pressweg: 0.5 in,";
        QTest::newRow("°C and mm, the settings say °F and inch")
            << false << "[°C]" << "1620" << "[mm]" << "500 °C, Pressdruck: 0.5 Bar, Pressweg: 12.7 mm,";
    }
    void graphShowsTheHandedUnits()
    {
        QFETCH(bool, fahrenheit);
        QFETCH(QString, temperatureUnit);
        QFETCH(QString, topTemperature);
        QFETCH(QString, lengthUnit);
        QFETCH(QString, readout);
        // Per the row names, sets the store to the opposite of the handed choice, so a passing row
        // shows that the gauge followed only the units handed to it.
        Settings().UnitsTemperature = fahrenheit ? 0 : 1;
        Settings().UnitsLenght = fahrenheit ? 0 : 1;

        const TKAV kav = pressFiring();
        TGauge gauge;
        // One flag picks both the temperature and the length unit.
        gauge.GraphState.Units = TUnits::Of(fahrenheit, fahrenheit);
        gauge.ResizeGraphBitmap(1200, 500);
        gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, 1200, 500}, kav, false);
        QVERIFY(gauge.GraphValid);
        const TGraphScaleColumn *temperature = gauge.GraphLabels.Column(TGraphQuantity::Temperature);
        const TGraphScaleColumn *distance = gauge.GraphLabels.Column(TGraphQuantity::Distance);
        QVERIFY(temperature && distance);
        QCOMPARE(temperature->Unit.Text, temperatureUnit);
        // The last label of the temperature column is compared after trimming, which drops any
        // padding around the number.
        QCOMPARE(temperature->Labels.back().Text.trimmed(), topTemperature);
        QCOMPARE(distance->Unit.Text, lengthUnit);

        const TGraphState &s = gauge.GraphState;
        // Probes halfway across the plot and 10 pixels below its top, a point inside the drawn
        // data range.
        const TGraphPointValues values = gauge.LookupGraphPoint(s.PlotLeft + s.PlotWidth / 2, s.PlotTop + 10,
                                                                kav.BurnDataPoints);
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        const QString line = readoutText(gauge);
        // A containment check lets the readout carry further segments; on failure, the full line
        // is printed.
        QVERIFY2(line.contains(readout), qPrintable(line));
    }

    void databaseWritesTheHandedForm_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("encrypted, the settings say plain") << true;
        QTest::newRow("plain, the settings say encrypted") << false;
    }
    void databaseWritesTheHandedForm()
    {
        QFETCH(bool, encrypted);
        // The store is set against the form handed to the constructor below.
        Settings().UseEncryption = !encrypted;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString index = folder.filePath(QStringLiteral("Lab.dat"));
        const TLineList record(QStringList{QStringLiteral("block;header"), QStringLiteral("user_name;Huber")});

        TKAVDataBase db(nullptr, encrypted);
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        // The expected 0 matches the record index passed to RecordFile, SetRecord and GetRecord
        // below.
        QCOMPARE(db.Add(record, QStringLiteral("source.txt")), 0);
        const QString recordFile = db.RecordFolder() + QLatin1Char('/') + db.RecordFile(0);
        QCOMPARE(IsEncrypted(TestSupport::ReadFile(index)), encrypted);
        QCOMPARE(IsEncrypted(TestSupport::ReadFile(recordFile)), encrypted);

        // The choice changes with the next file written, not before.
        db.SetUseEncryption(!encrypted);
        // A file already on disk keeps its old form until it is written again.
        QCOMPARE(IsEncrypted(TestSupport::ReadFile(recordFile)), encrypted);
        QVERIFY(db.SetRecord(0, record));
        // SetRecord rewrites both the record file and the index in the newly chosen form.
        QCOMPARE(IsEncrypted(TestSupport::ReadFile(recordFile)), !encrypted);
        QCOMPARE(IsEncrypted(TestSupport::ReadFile(index)), !encrypted);
        // The record reads back unchanged after the switch.
        QCOMPARE(db.GetRecord(0), record);
    }
};

QTEST_MAIN(TestHandedSettings)
#include "test_handedsettings.moc"
