// Derivation of the program parameters from the program steps: the four kinds
// of program (checked by hand from their steps), the single rules and the
// helpers FindStepOfType and FormatSeconds.
#include "core/LineList.h"
#include "processdata/DataSetJson.h"
#include "processdata/ProcessData.h"
#include "TestSupport.h"

#include <QJsonObject>
#include <QTest>

namespace {

// One expected parameter: its name and the value it must have in both its text and its number
// form.
struct TExpected {
    const char *name; // parameter name without prefix
    // Compared with the JSON field "str" plus the name.
    const char *text;
    // Compared with the JSON field "d" plus the name.
    int number;
};

// Checks all 46 parameters: the listed ones have the given text and number,
// every other one is still empty and 0 (never set).
void checkParameters(const TKAV &kav, std::initializer_list<TExpected> expected)
{
    // Reading through the JSON export lets each parameter be looked up by its name rather than by
    // its field.
    const QJsonObject json = DataSetToJson(kav);
    QStringList names;
// KAVISTO_PARAMETERS calls the given macro once per parameter, so this collects every name.
#define KAVISTO_PARAM_NAME(P) names.append(QStringLiteral(#P));
    KAVISTO_PARAMETERS(KAVISTO_PARAM_NAME)
#undef KAVISTO_PARAM_NAME
    QCOMPARE(names.size(), 46);
    for (const QString &name : names) {
        QString text;
        int number = 0;
        // The loop does not stop at the first match, so when a name is listed twice the later
        // entry counts.
        for (const TExpected &e : expected)
            if (name == QLatin1String(e.name)) {
                text = QString::fromUtf8(e.text);
                number = e.number;
            }
        // A missing JSON key reads as an empty string and 0, the same as a parameter that was
        // never set.
        const QString gotText = json.value(QStringLiteral("str") + name).toString();
        const int gotNumber = json.value(QStringLiteral("d") + name).toInt();
        // QFAIL with a built message names the parameter that differs and shows both values.
        if (gotText != text || gotNumber != number)
            QFAIL(qPrintable(QStringLiteral("%1: got \"%2\"/%3, expected \"%4\"/%5")
                                 .arg(name, gotText).arg(gotNumber).arg(text).arg(number)));
    }
}

TKAV readFixture(const QString &name)
{
    TKAV kav;
    ReadProcessData(TLineList::FromBytes(TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + name))), kav);
    return kav;
}

// A program of the given steps (type last), as the reader leaves it.
TKAV programOf(std::initializer_list<TBurnProgramStep> steps)
{
    TKAV kav;
    // The program flag and the leading NullStep are set as a read sets them, before deriving.
    kav.bBurnProgramExists = true;
    kav.BurnProgramSteps.Add(NullStep);
    for (const TBurnProgramStep &s : steps)
        kav.BurnProgramSteps.Add(s);
    DeriveProgramParameters(kav);
    return kav;
}

TBurnProgramStep step(int type, int start, int stop, int duration, int vacuum = 0, int lift = 0, int compression = 0)
{
    // The type comes first in the call but is stored last, matching the column order of a program
    // row.
    return TBurnProgramStep{start, stop, duration, vacuum, lift, compression, type};
}

} // namespace

class TestProgramParameters : public QObject {
    Q_OBJECT
private slots:
    void ceramicOneRise()
    {
        const TKAV kav = readFixture(QStringLiteral("ceramic_one_rise.dat"));
        // Every parameter missing from this list must be empty and 0, so this program may set no
        // second-rise, pressure or sintering field.
        checkParameters(kav, {
            {"PreDryTemperature", "450", 450}, // stop of the type-0 step
            {"PreDryTime", "5:00", 300},       // 120 + 180
            {"SlewRate", "55", 55},            // (930 - 450) / 524 s * 60 = 54.96
            {"RiseTime", "8:44", 524},         // 55 + 458 + 11
            {"BurnTemperature", "930", 930},
            {"BurnTime", "1:00", 60},
            {"CoolTemperature", "700", 700},
            {"CoolTime", "2:00", 120},
            {"PreVacuumTime", "2:00", 120},    // type 3 + type 8
            {"VacuumOnTemperature", "500", 500},
            {"VacuumTime", "458", 458},
            {"Vacuum", "100", 100},
        });
        QVERIFY(kav.bBurnProgramExists && kav.bVacuumExists);
        QVERIFY(!kav.bRise2Exists && !kav.bPressureExists && !kav.bVelkoraExists);
    }

    void ceramicTwoRises()
    {
        const TKAV kav = readFixture(QStringLiteral("ceramic_two_rises.dat"));
        checkParameters(kav, {
            {"PreDryTemperature", "500", 500},
            {"PreDryTime", "5:00", 300},        // 120 + 120 + 60
            {"SlewRate", "60", 60},             // 500 -> 700 over 200 s
            {"RiseTime", "3:20", 200},
            {"SlewRate2", "44", 44},            // 700 -> 900 over 270 s = 44.4
            {"RiseTime2", "4:30", 270},
            {"BurnTemperature2", "700", 700},   // first holding moves to "2"
            {"BurnTime2", "1:30", 90},          // type 8 + type 7
            {"BurnTemperature", "900", 900},    // type 11
            {"BurnTime", "1:20", 80},           // type 11 + type 12
            {"PreVacuumTime", "3:05", 185},     // 60 (first type 8) + 80 + 45 (second type 8)
            {"CoolTemperature", "650", 650},
            {"CoolTime", "3:00", 180},
            {"VacuumOnTemperature", "600", 600},
            {"VacuumTime", "100", 100},
            {"Vacuum", "100", 100},
            {"VacuumOnTemperature2", "750", 750},
            {"VacuumTime2", "180", 180},
            {"Vacuum2", "90", 90},
        });
        // The second ramp sets bRise2Exists, while no press step leaves the pressure flag clear.
        QVERIFY(kav.bRise2Exists && kav.bVacuumExists && !kav.bPressureExists);
    }

    void pressProgram()
    {
        const TKAV kav = readFixture(QStringLiteral("press.dat"));
        checkParameters(kav, {
            {"PreDryTemperature", "700", 700},  // no type 0: start of the first step
            {"PreDryTime", "3:00", 180},
            {"SlewRate", "60", 60},             // 700 -> 920 over 220 s
            {"RiseTime", "3:40", 220},
            {"BurnTemperature", "920", 920},
            {"BurnTime", "15:00", 900},
            {"CoolTemperature", "700", 700},
            {"CoolTime", "0:00", 0},
            {"PreVacuumTime", "16:00", 960},
            {"VacuumOnTemperature", "800", 800},
            {"VacuumTime", "100", 100},
            {"Vacuum", "100", 100},
            {"PressureTemperature", "920", 920},
            {"Pressure", "4500", 4500},         // from the "joint" column
            {"PressureTime", "600", 600},
            {"PressureTemperature2", "920", 920}, // post-pressing from the type-13 step
            {"Pressure2", "2000", 2000},
            {"PressureTime2", "120", 120},
        });
        QVERIFY(kav.bPressureExists && kav.bVacuumExists);
    }

    void sinteringProgram()
    {
        const TKAV kav = readFixture(QStringLiteral("sintering.dat"));
        // The vacuum parameters are listed because they are still set, to "0" and "0:00".
        // CoolTemperature is listed twice with the same value, which the matching loop allows.
        checkParameters(kav, {
            {"PreDryTemperature", "20", 20},
            {"PreDryTime", "0:00", 0},
            {"SlewRate", "25", 25},             // 20 -> 900 over 2112 s
            {"RiseTime", "35:12", 2112},
            {"BurnTemperature", "900", 900},
            {"BurnTime", "30:00", 1800},
            {"RiseLiftPos", "100", 100},
            {"SlewRate2", "10", 10},
            {"RiseTime2", "55:00", 3300},
            {"BurnTemperature2", "1450", 1450},
            {"BurnTime2", "30:00", 1800},
            {"RiseLiftPos2", "100", 100},
            {"SlewRate3", "5", 5},
            {"RiseTime3", "16:00", 960},
            {"BurnTemperature3", "1530", 1530},
            {"BurnTime3", "120:00", 7200},
            {"RiseLiftPos3", "100", 100},
            {"CoolTemperature", "1200", 1200},
            {"CoolTime", "30:00", 1800},
            {"CoolHoldTemperature", "1200", 1200},
            {"CoolHoldTime", "10:00", 600},
            {"CoolLiftPos", "100", 100},
            {"CoolTemperature2", "900", 900},
            {"CoolTime2", "15:00", 900},
            {"CoolHoldTemperature2", "900", 900},
            {"CoolHoldTime2", "5:00", 300},
            {"CoolLiftPos2", "80", 80},
            {"CoolTemperature3", "400", 400},
            {"CoolTime3", "30:00", 1800},
            {"CoolHoldTemperature3", "400", 400},
            {"CoolHoldTime3", "5:00", 300},
            {"CoolLiftPos3", "0", 0},           // the cooling hold's lift overwrites the cooling's
            {"PreVacuumTime", "0:00", 0},
            {"VacuumOnTemperature", "0", 0},
            {"VacuumTime", "0", 0},
            {"Vacuum", "0", 0},
            {"CoolTemperature", "1200", 1200},
        });
        QVERIFY(kav.bVelkoraExists && kav.bVelkoraRise1Exists && kav.bVelkoraRise2Exists && kav.bVelkoraRise3Exists);
        QVERIFY(kav.bVelkoraCool1Exists && kav.bVelkoraCool2Exists && kav.bVelkoraCool3Exists);
        QVERIFY(kav.bVelkoraCoolHold1Exists && kav.bVelkoraCoolHold2Exists && kav.bVelkoraCoolHold3Exists);
        // The third sintering ramp does not set bRise3Exists, and the press and vacuum flags stay
        // false.
        QVERIFY(!kav.bVacuumExists && !kav.bPressureExists && !kav.bRise3Exists);

        // Nothing of the third ramp survives the next read's Clear.
        TKAV next = kav;
        next.Clear();
        QVERIFY(next.strSlewRate3.isEmpty() && next.dSlewRate3 == 0 && !next.bVelkoraRise3Exists);
    }

    // The rate is (to - from) / seconds * 60, rounded half to even. For example, 400 degrees over
    // 480 s gives 50; 5 degrees over 120 s gives 2.5, which rounds to 2; and 7 gives 3.5, which
    // rounds to 4. With no duration the text is "---" and the number 0.
    void slewRate_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("500 to 900 in 8 min") << 500 << 900 << 480 << "50" << 50;
        QTest::newRow("2.5 rounds down to even") << 0 << 5 << 120 << "2" << 2;
        QTest::newRow("3.5 rounds up to even") << 0 << 7 << 120 << "4" << 4;
        QTest::newRow("-2.5 rounds to -2") << 5 << 0 << 120 << "-2" << -2;
        QTest::newRow("no duration") << 500 << 900 << 0 << "---" << 0;
    }
    void slewRate()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(int, number);
        // The duration split over the three parts of the ramp.
        const int first = seconds / 3;
        const TKAV kav = programOf({step(4, from, 0, first), step(5, 0, 0, seconds - 2 * first),
                                    step(6, 0, to, first)});
        QCOMPARE(kav.strSlewRate, text);
        QCOMPARE(kav.dSlewRate, number);
        // The rise time is the sum of the three steps, whatever the split.
        QCOMPARE(kav.dRiseTime, seconds);
    }

    void absurdSlewRateIsNotComputed()
    {
        // The two temperatures lie 4,000,000,000 apart, more than an int holds; over 1 s the rate
        // is reported as "---" and 0.
        const TKAV kav = programOf({step(4, -2000000000, 0, 1), step(6, 0, 2000000000, 0)});
        QCOMPARE(kav.strSlewRate, QStringLiteral("---"));
        QCOMPARE(kav.dSlewRate, 0);
    }

    void holdingWithoutType8CountsType7Once()
    {
        // A lone type-7 step gives the burn temperature and time, its 60 s counted once.
        const TKAV kav = programOf({step(7, 930, 930, 60)});
        QCOMPARE(kav.dBurnTemperature, 930);
        QCOMPARE(kav.dBurnTime, 60);
        QCOMPARE(kav.strBurnTime, QStringLiteral("1:00"));
    }

    // Pressure2 comes from a second type-10 step when there is one, even if a type-13 step comes
    // before it; otherwise from the type-13 step. With neither it is 0, and its text is "0", not
    // empty.
    void postPressing_data()
    {
        QTest::addColumn<bool>("secondPress");
        QTest::addColumn<bool>("type13");
        QTest::addColumn<int>("pressure2");
        QTest::newRow("second type 10 wins over 13") << true << true << 3000;
        QTest::newRow("type 13") << false << true << 1500;
        QTest::newRow("neither") << false << false << 0;
    }
    void postPressing()
    {
        QFETCH(bool, secondPress);
        QFETCH(bool, type13);
        QFETCH(int, pressure2);
        // The program flag is not set here; the derivation works from the steps alone.
        TKAV kav;
        kav.BurnProgramSteps.Add(NullStep);
        kav.BurnProgramSteps.Add(step(10, 920, 920, 600, 100, 0, 4500));
        if (type13)
            kav.BurnProgramSteps.Add(step(13, 920, 920, 60, 100, 0, 1500));
        if (secondPress)
            kav.BurnProgramSteps.Add(step(10, 920, 920, 90, 100, 0, 3000));
        DeriveProgramParameters(kav);
        QVERIFY(kav.bPressureExists);
        QCOMPARE(kav.dPressure, 4500);
        QCOMPARE(kav.dPressure2, pressure2);
        QCOMPARE(kav.strPressure2, QString::number(pressure2));
    }

    void sinteringStages_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("101 and 102") << QList<int>{101, 102};
        QTest::newRow("only 108") << QList<int>{108};
    }
    void sinteringStages()
    {
        QFETCH(QList<int>, codes);
        TKAV kav;
        kav.BurnProgramSteps.Add(NullStep);
        kav.BurnProgramSteps.Add(step(10, 900, 900, 60, 0, 0, 4000)); // a press step, cleared below
        for (int code : codes)
            kav.BurnProgramSteps.Add(code == 101 ? step(101, 20, 1020, 2400) : step(code, 1450, 1450, 3600, 0, 75));
        DeriveProgramParameters(kav);
        QVERIFY(kav.bVelkoraExists);
        // With a sintering stage in the program, the press step no longer counts: the pressure and
        // vacuum flags stay false.
        QVERIFY(!kav.bPressureExists && !kav.bVacuumExists);
        if (codes.contains(101)) {
            QVERIFY(kav.bVelkoraRise1Exists);
            QCOMPARE(kav.strRiseTime, QStringLiteral("40:00"));
            QCOMPARE(kav.strSlewRate, QStringLiteral("25"));
            QCOMPARE(kav.dBurnTemperature, 1450);     // from the holding step
            QCOMPARE(kav.dRiseLiftPos, 75);
            QCOMPARE(kav.strBurnTime, QStringLiteral("60:00"));
        } else {
            // Without a ramp step, the third stage gets no slew rate or rise time, and these stay
            // empty rather than "---".
            QVERIFY(kav.bVelkoraRise3Exists && !kav.bVelkoraRise1Exists);
            QVERIFY(kav.strSlewRate3.isEmpty() && kav.strRiseTime3.isEmpty());
            QCOMPARE(kav.strBurnTemperature3, QStringLiteral("1450"));
            QCOMPARE(kav.strBurnTime3, QStringLiteral("60:00"));
        }
        // Nothing of a read survives the next Clear.
        kav.Clear();
        QVERIFY(kav.strBurnTime3.isEmpty() && kav.strSlewRate.isEmpty() && !kav.bVelkoraExists);
    }

    // Positions count the NullStep as 0, so the first real step is 1 and 0 means not found;
    // occurrence picks the n-th match. The NullStep's own type -1 is never reported.
    void findStepOfType_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("position");
        QTest::newRow("first") << QList<int>{4, 5, 4} << 4 << 1 << 1;
        QTest::newRow("second") << QList<int>{4, 5, 4} << 4 << 2 << 3;
        QTest::newRow("third missing") << QList<int>{4, 5, 4} << 4 << 3 << 0;
        QTest::newRow("last position") << QList<int>{4, 5, 9} << 9 << 1 << 3;
        QTest::newRow("NullStep never found") << QList<int>{4} << -1 << 1 << 0;
        QTest::newRow("empty program, type 0") << QList<int>{} << 0 << 1 << 1;
        QTest::newRow("empty program, type 4") << QList<int>{} << 4 << 1 << 0;
    }
    void findStepOfType()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, type);
        QFETCH(int, occurrence);
        QFETCH(int, position);
        TBPS_List list;
        list.Add(NullStep);
        for (int t : types)
            list.Add(step(t, 0, 0, 0));
        QCOMPARE(FindStepOfType(list, type, occurrence), position);
    }

    // With only the NullStep, the base parameters come out as zeros in text form and the slew rate
    // as "---", yet bVacuumExists is still set.
    void emptyProgram()
    {
        const TKAV kav = programOf({});
        checkParameters(kav, {
            {"PreDryTemperature", "0", 0}, {"PreDryTime", "0:00", 0}, {"SlewRate", "---", 0},
            {"RiseTime", "0:00", 0}, {"BurnTemperature", "0", 0}, {"BurnTime", "0:00", 0},
            {"CoolTemperature", "0", 0}, {"CoolTime", "0:00", 0}, {"PreVacuumTime", "0:00", 0},
            {"VacuumOnTemperature", "0", 0}, {"VacuumTime", "0", 0}, {"Vacuum", "0", 0},
        });
        QVERIFY(kav.bVacuumExists);
    }

    // Minutes and seconds behave like truncating division and its remainder, so a negative count
    // gives negative parts: -75 is -1 and -15, and -5 is 0 and -05. Seconds are padded to two
    // digits, and minutes are not capped at 60.
    void formatSeconds_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0:00";
        QTest::newRow("65") << 65 << "1:05";
        QTest::newRow("3600") << 3600 << "60:00";
        QTest::newRow("-75") << -75 << "-1:-15";
        QTest::newRow("-5") << -5 << "0:-05";
    }
    void formatSeconds()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatSeconds(seconds), text);
    }
};

QTEST_GUILESS_MAIN(TestProgramParameters)
#include "test_programparameters.moc"
