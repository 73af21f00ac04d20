// The shared helpers: path splitting, record-file names, unit texts and the
// display conversions.
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"
#include "core/Units.h"
#include "core/Utilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

namespace {

class TRecordingTarget : public TDebugTarget {
public:
    void AppendDebugLine(const QString &line) override { Lines.append(line); }
    QStringList Lines;
};

bool IsCapitalUpToT(QChar c)
{
    return c >= u'A' && c <= u'T';
}

} // namespace

class TestUtilities : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ResetStringTable();
    }

    void splitFileName_data()
    {
        QTest::addColumn<QString>("org");
        QTest::addColumn<QStringList>("parts"); // path, dir, nameExt, name, ext, subDir, complete
        QTest::newRow("no extension gets .dat")
            << "/data/records"
            << QStringList{"/data/", "/data", "records.dat", "records", ".dat", "/data/records", "/data/records.dat"};
        QTest::newRow("own extension")
            << "/data/index.db"
            << QStringList{"/data/", "/data", "index.db", "index", ".db", "/data/index", "/data/index.db"};
        QTest::newRow("last dot counts")
            << "/a/b.tar.gz" << QStringList{"/a/", "/a", "b.tar.gz", "b.tar", ".gz", "/a/b.tar", "/a/b.tar.gz"};
        QTest::newRow("dot only in the folder")
            << "/a.b/c" << QStringList{"/a.b/", "/a.b", "c.dat", "c", ".dat", "/a.b/c", "/a.b/c.dat"};
        QTest::newRow("root keeps its separator")
            << "/k.txt" << QStringList{"/", "/", "k.txt", "k", ".txt", "/k", "/k.txt"};
        QTest::newRow("no folder") << "k" << QStringList{"", "", "k.dat", "k", ".dat", "k", "k.dat"};
        QTest::newRow("dot file") << "/d/.k" << QStringList{"/d/", "/d", ".k", "", ".k", "/d/", "/d/.k"};
        QTest::newRow("trailing dot") << "/d/k." << QStringList{"/d/", "/d", "k.", "k", ".", "/d/k", "/d/k."};
        QTest::newRow("folder only") << "/d/" << QStringList{"/d/", "/d", ".dat", "", ".dat", "/d/", "/d/.dat"};
        QTest::newRow("double separator kept")
            << "/d//k.x" << QStringList{"/d//", "/d//", "k.x", "k", ".x", "/d//k", "/d//k.x"};
#ifdef Q_OS_WIN
        QTest::newRow("windows path")
            << "C:\\data\\records" << QStringList{"C:\\data\\", "C:\\data", "records.dat", "records", ".dat",
                                                  "C:\\data\\records", "C:\\data\\records.dat"};
        QTest::newRow("drive root")
            << "C:\\k.db" << QStringList{"C:\\", "C:\\", "k.db", "k", ".db", "C:\\k", "C:\\k.db"};
        QTest::newRow("drive only") << "C:k" << QStringList{"C:", "C:", "k.dat", "k", ".dat", "C:k", "C:k.dat"};
#else
        QTest::newRow("backslash and colon are name characters")
            << "/d/C:\\x\\k" << QStringList{"/d/", "/d", "C:\\x\\k.dat", "C:\\x\\k", ".dat", "/d/C:\\x\\k",
                                            "/d/C:\\x\\k.dat"};
#endif
    }
    void splitFileName()
    {
        QFETCH(QString, org);
        QFETCH(QStringList, parts);
        TFPI fpi;
        fpi.strOrgFN = org;
        fpi.strDrive = QStringLiteral("kept");
        QVERIFY(SplitFileName(fpi));
        QCOMPARE(QStringList({fpi.strPath, fpi.strDir, fpi.strNameExt, fpi.strName, fpi.strExt, fpi.strSubDir,
                              fpi.strCompleteFN}),
                 parts);
        QCOMPARE(fpi.strOrgFN, org);
        QCOMPARE(fpi.strDrive, QStringLiteral("kept"));
    }

    void splitEmptyName()
    {
        TFPI fpi{QString(), "a", "b", "c", "d", "e", "f", "g", "h"};
        QVERIFY(!SplitFileName(fpi));
        for (const QString *field : {&fpi.strOrgFN, &fpi.strCompleteFN, &fpi.strPath, &fpi.strDrive, &fpi.strDir,
                                     &fpi.strSubDir, &fpi.strNameExt, &fpi.strName, &fpi.strExt})
            QVERIFY(field->isEmpty());
    }

    void splitWritesDebugLines()
    {
        TRecordingTarget target;
        DebugChannel(TDebugModule::Utilities).Connect(&target);
        TFPI fpi;
        fpi.strOrgFN = QStringLiteral("/data/records");
        SplitFileName(fpi);
        DebugChannel(TDebugModule::Utilities).Connect(nullptr);
        QCOMPARE(target.Lines, QStringList({"UTIL: Greetings from KAVIRO_Utilities",
                                            "UTIL: strOrgFN: /data/records",
                                            "UTIL: strPath\t: /data/",
                                            "UTIL: strNameExt: records.dat",
                                            "UTIL: strExt\t: .dat",
                                            "UTIL: strName\t: records",
                                            "UTIL: strPath\t: /data/",
                                            "UTIL: strDir\t: /data",
                                            "UTIL: strSubDir: /data/records",
                                            "UTIL: strCompleteFN: /data/records.dat"}));
    }

    void uniqueNameEncodesDigits()
    {
        const QString text = QStringLiteral("15.03.2010 14:30:07");
        QSet<QString> seen;
        for (int draw = 0; draw < 50; ++draw) {
            const QString name = EncodeUniqueName(text);
            QCOMPARE(name.size(), text.size());
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i].isDigit())
                    QCOMPARE(name[i], QChar(u'A' + text[i].digitValue()));
                else
                    QVERIFY2(IsCapitalUpToT(name[i]), qPrintable(name));
            }
            seen.insert(name);
        }
        QVERIFY(seen.size() > 1); // the separators are random, not fixed
        // Letters and digits of other scripts: a digit keeps its value.
        const QString eastern = EncodeUniqueName(QStringLiteral("\u0661\u0669 PM"));
        QCOMPARE(eastern.left(2), QStringLiteral("BJ"));
        QVERIFY(IsCapitalUpToT(eastern[3]) && IsCapitalUpToT(eastern[4]));
    }

    // Many names within one second: every one must differ, or a record file
    // would be overwritten.
    void uniqueNamesDiffer()
    {
        const QString now = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        QSet<QString> names;
        for (int i = 0; i < 2000; ++i) {
            const QString name = MakeUniqueName();
            QVERIFY(name.size() > now.size());
            QVERIFY(std::all_of(name.begin(), name.end(), IsCapitalUpToT));
            names.insert(name);
        }
        QCOMPARE(names.size(), 2000);
    }

    void uniqueNameSkipsTakenNames()
    {
        QSet<QString> offered;
        int asked = 0;
        const QString name = MakeUniqueName([&](const QString &candidate) {
            offered.insert(candidate);
            return ++asked <= 5;
        });
        QCOMPARE(asked, 6);
        QVERIFY(offered.contains(name));
        // Even when every draw of the same length is taken, it ends.
        const QString longer = MakeUniqueName([&](const QString &candidate) {
            return candidate.size() <= name.size();
        });
        QVERIFY(longer.size() > name.size());
    }

    void unitTexts_data()
    {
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
        const TUnits units{1, 1};
        QCOMPARE(units.TemperatureText(), QStringLiteral("deg F"));
        QCOMPARE(units.LengthText(), QStringLiteral("inch"));
    }

    void displayTemperature_data()
    {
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

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        QTest::newRow("98.6") << 98.6 << 99.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

    void displayLength_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("shown");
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
        QCOMPARE(CelsiusToFahrenheit(37.0), 98.6);
        QCOMPARE(CelsiusToFahrenheit(-40.0), -40.0);
        QCOMPARE(MillimetreToInch(25.4), 1.0);
    }
};

int main(int argc, char *argv[])
{
    // A German locale for the record-file names: its date and time format is
    // the one the lab computers use.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TestUtilities test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_utilities.moc"
