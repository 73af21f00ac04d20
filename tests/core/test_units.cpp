// The display units: their conversions and texts, as handed to whoever shows
// a value.
#include "core/ResourceStrings.h"
#include "core/Units.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    // Resets the string table after every test so that the language module loaded in
    // unitTextsFollowTheLanguage cannot change the texts the other tests expect.
    void cleanup() { ResetStringTable(); }

    void unitTexts_data()
    {
        // Setting 1 selects Fahrenheit and inches; 0, 2 and -1 are all expected to give Celsius
        // and millimetres.
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("length");
        QTest::newRow("0") << 0 << QStringLiteral("\u00b0C") << QStringLiteral("mm");
        QTest::newRow("1") << 1 << QStringLiteral("\u00b0F") << QStringLiteral("in");
        QTest::newRow("2") << 2 << QStringLiteral("\u00b0C") << QStringLiteral("mm");
        QTest::newRow("-1") << -1 << QStringLiteral("\u00b0C") << QStringLiteral("mm");
    }
    void unitTexts()
    {
        QFETCH(int, setting);
        QFETCH(QString, temperature);
        QFETCH(QString, length);
        const TUnits units{setting, setting};
        QCOMPARE(units.TemperatureText(), temperature);
        QCOMPARE(units.LengthText(), length);
    }

    void unitTextsFollowTheLanguage()
    {
        QTemporaryDir folder;
        QFile module(folder.filePath(LanguageModuleFileName(QStringLiteral("ENU"))));
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.write("65096=deg F\n65099=inch\n");
        module.close();
        QVERIFY(LoadLanguageModule(folder.path(), QStringLiteral("ENU")));
        // With setting 1 both texts must now come from the loaded module, not from the built-in
        // texts.
        const TUnits units{1, 1};
        QCOMPARE(units.TemperatureText(), QStringLiteral("deg F"));
        QCOMPARE(units.LengthText(), QStringLiteral("inch"));
    }

    void displayTemperature_data()
    {
        // Fahrenheit is C times 9/5 plus 32, rounded: 37 gives 98.6 and so 99, -18 gives -0.4 and
        // so 0, 930 gives 1706; a result outside the int range clamps to INT_MAX or INT_MIN.
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("celsius");
        QTest::addColumn<int>("shown");
        QTest::newRow("freezing") << 1 << 0 << 32;
        QTest::newRow("boiling") << 1 << 100 << 212;
        QTest::newRow("98.6 rounds up") << 1 << 37 << 99;
        QTest::newRow("same in both") << 1 << -40 << -40;
        QTest::newRow("-0.4 rounds to 0") << 1 << -18 << 0;
        QTest::newRow("-27.4") << 1 << -33 << -27;
        QTest::newRow("firing") << 1 << 930 << 1706;
        QTest::newRow("largest clamps") << 1 << INT_MAX << INT_MAX;
        QTest::newRow("smallest clamps") << 1 << INT_MIN << INT_MIN;
        QTest::newRow("celsius unchanged") << 0 << 37 << 37;
        QTest::newRow("any other setting is celsius") << 2 << 37 << 37;
    }
    void displayTemperature()
    {
        QFETCH(int, units);
        QFETCH(int, celsius);
        QFETCH(int, shown);
        const TUnits chosen{units, 0};
        QCOMPARE(chosen.DisplayTemperature(celsius), shown);
    }

    void displayLength_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("shown");
        // Inches are the value divided by 25.4 without rounding: 254 gives 10.0, 1 gives 1/25.4.
        QTest::newRow("inch") << 1 << 254 << 10.0;
        QTest::newRow("inch not rounded") << 1 << 1 << 1 / 25.4;
        QTest::newRow("negative inch") << 1 << -127 << -5.0;
        QTest::newRow("mm") << 0 << 254 << 254.0;
        QTest::newRow("other setting is mm") << 7 << 13 << 13.0;
    }
    void displayLength()
    {
        QFETCH(int, units);
        QFETCH(int, value);
        QFETCH(double, shown);
        const TUnits chosen{0, units};
        QCOMPARE(chosen.DisplayLength(value), shown);
    }

    void slewRate_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        // A rate has no zero point: only the size of a degree changes.
        QTest::newRow("60 °C/min") << 1 << 60 << 108 << QStringLiteral("\u00b0F/min");
        QTest::newRow("1.8 rounds up") << 1 << 1 << 2 << QStringLiteral("\u00b0F/min");
        QTest::newRow("cooling") << 1 << -25 << -45 << QStringLiteral("\u00b0F/min");
        QTest::newRow("-5.4 rounds to -5") << 1 << -3 << -5 << QStringLiteral("\u00b0F/min");
        QTest::newRow("celsius unchanged") << 0 << 55 << 55 << QStringLiteral("\u00b0C/min");
        QTest::newRow("any other setting is celsius") << 2 << 55 << 55 << QStringLiteral("\u00b0C/min");
    }
    void slewRate()
    {
        QFETCH(int, units);
        QFETCH(int, rate);
        QFETCH(int, shown);
        QFETCH(QString, text);
        const TUnits chosen{units, 0};
        QCOMPARE(chosen.DisplaySlewRate(rate), shown);
        QCOMPARE(chosen.SlewRateText(), text);
    }

    void conversions()
    {
        // QCOMPARE on doubles is a fuzzy comparison, so 37 times 9/5 plus 32 need only come very
        // close to 98.6.
        QCOMPARE(CelsiusToFahrenheit(37.0), 98.6);
        QCOMPARE(CelsiusToFahrenheit(-40.0), -40.0);
        QCOMPARE(MillimetreToInch(25.4), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"
