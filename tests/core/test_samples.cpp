// The sample firings: furnace files that read back to their program, a curve
// that follows the program, and the examples folder in step with the generator.
#include "FurnaceFileGenerator.h"
#include "TestSupport.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QTest>

// Registers TFiringKind as a metatype, so it can serve as a test data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(TFiringKind)

namespace {

// Generates the furnace file for a kind, splits its bytes into lines and parses them into a fresh
// TKAV. The points value is passed on as given, -1 by default. The parse result is not checked, so
// a failed read shows up as failed comparisons in the callers.
TKAV readGenerated(TFiringKind kind, int points = -1)
{
    TKAV kav;
    ReadProcessData(TLineList::FromBytes(GenerateFurnaceFile(kind, points)), kav);
    return kav;
}

// Seconds at which each step of the program begins, and the end.
QList<int> stepStarts(const QList<TBurnProgramStep> &program)
{
    // Starts at 0 and adds each duration: durations 60 and 120 give {0, 60, 180}. The list has one
    // entry more than the program, so starts[i + 1] is where step i ends.
    QList<int> starts{0};
    for (const TBurnProgramStep &s : program)
        starts.append(starts.last() + s.iBPS_DurationSeconds);
    return starts;
}

} // namespace

class TestSamples : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<TFiringKind>("kind");
        // One row per firing kind, named after it; the other _data slots reuse these rows.
        for (TFiringKind kind : AllFiringKinds())
            QTest::newRow(qPrintable(FiringKindName(kind))) << kind;
    }

    void readsBackAsItsProgram_data() { kinds_data(); }
    void readsBackAsItsProgram()
    {
        QFETCH(TFiringKind, kind);
        const TKAV kav = readGenerated(kind);
        // The parsed step list holds a NullStep before the program's own steps.
        QList<TBurnProgramStep> expected{NullStep};
        expected += FiringProgram(kind);
        QCOMPARE(QList<TBurnProgramStep>(kav.BurnProgramSteps.Items().begin(), kav.BurnProgramSteps.Items().end()), expected);
        // One point per second with both ends counted: a program of N seconds gives N + 1 points,
        // stamped 0 to N.
        QCOMPARE(kav.BurnDataPoints.Count(), FiringProgramSeconds(kind) + 1);
        for (int i = 0; i < kav.BurnDataPoints.Count(); ++i)
            QCOMPARE(kav.BurnDataPoints.GetItem(i).iBDP_TimeStamp, i);
        QVERIFY(!kav.str60serial_number.isEmpty() && !kav.strDeviceType.isEmpty() && !kav.str60job_name.isEmpty());
        QCOMPARE(kav.strSaveDate.size(), 10);
        QVERIFY(!kav.Comments.isEmpty());
        QCOMPARE(kav.bVelkoraExists, kind == TFiringKind::Sintering);
        QCOMPARE(kav.bPressureExists, kind == TFiringKind::Press);
        QCOMPARE(kav.bRise2Exists, kind == TFiringKind::CeramicTwoRises);
    }

    void curveFollowsProgram_data() { kinds_data(); }
    void curveFollowsProgram()
    {
        QFETCH(TFiringKind, kind);
        const QList<TBurnProgramStep> program = FiringProgram(kind);
        const QList<TBurnDataPoint> curve = FiringCurve(kind);
        const QList<int> starts = stepStarts(program);
        int highest = 0;
        // The highest temperature the program asks for, over the start and stop of every step; the
        // curve's peak must come within 3 degrees of it.
        for (const TBurnProgramStep &s : program)
            highest = std::max({highest, s.iBPS_StartTemperature, s.iBPS_StopTemperature});
        int measuredHighest = 0;
        for (const TBurnDataPoint &p : curve)
            measuredHighest = std::max(measuredHighest, p.iBDP_Temperature);
        QVERIFY2(std::abs(measuredHighest - highest) <= 3, qPrintable(QString::number(measuredHighest)));

        int previousTravel = 0;
        for (qsizetype i = 0; i < program.size(); ++i) {
            const TBurnProgramStep &s = program[i];
            // Steps under 30 seconds are left out of every check below, including the travel
            // check.
            if (s.iBPS_DurationSeconds < 30)
                continue;
            // Near the end of a long step the furnace has caught up with it.
            const TBurnDataPoint late = curve[starts[i + 1] - 1];
            // (A hold after cooling may still be above its temperature: the
            // furnace cools no faster than it can.)
            const bool cooledBefore = i > 0 && program[i - 1].iBPS_StopTemperature < program[i - 1].iBPS_StartTemperature;
            // Only holds, where the start and stop temperatures agree, are checked for
            // temperature.
            if (s.iBPS_StartTemperature == s.iBPS_StopTemperature && !cooledBefore)
                QVERIFY2(std::abs(late.iBDP_Temperature - s.iBPS_StopTemperature) <= 3, qPrintable(QString::number(i)));
            QVERIFY2(std::abs(late.iBDP_Vacuum - s.iBPS_Vacuum) <= 2, qPrintable(QString::number(i)));
            if (s.iBPS_Compression > 0)
                QVERIFY(std::abs(late.iBDP_Compression - s.iBPS_Compression) <= 20);
            // Press travel never goes back, and previousTravel carries over from one checked step
            // to the next.
            for (int t = starts[i]; t < starts[i + 1]; ++t) {
                QVERIFY(curve[t].iBDP_PressDistance >= previousTravel);
                previousTravel = curve[t].iBDP_PressDistance;
            }
        }
        // Only the press firing ends with more than 50 of travel.
        QCOMPARE(previousTravel > 50, kind == TFiringKind::Press);
    }

    void pointCount()
    {
        // Asking for a count of points gives exactly that many, whether fewer or more than the
        // program's own length.
        QCOMPARE(readGenerated(TFiringKind::CeramicOneRise, 3600).BurnDataPoints.Count(), 3600);
        QCOMPARE(readGenerated(TFiringKind::Sintering, 10).BurnDataPoints.Count(), 10);
        const QList<TBurnDataPoint> idle = FiringCurve(TFiringKind::CeramicOneRise, 3600);
        // Past the program's end the extra seconds cool down, so the last of 3600 points lies
        // below the point at the end of the program.
        QVERIFY(idle.last().iBDP_Temperature < idle[FiringProgramSeconds(TFiringKind::CeramicOneRise)].iBDP_Temperature);
    }

    void seedOnlyChangesTheNoise()
    {
        QCOMPARE(GenerateFurnaceFile(TFiringKind::Press), GenerateFurnaceFile(TFiringKind::Press));
        // A different third argument changes the bytes, while the default gives the same bytes on
        // every call.
        QVERIFY(GenerateFurnaceFile(TFiringKind::Press, -1, 1) != GenerateFurnaceFile(TFiringKind::Press, -1, 2));
        QCOMPARE(FiringProgram(TFiringKind::Press).size(), 9);
    }

    void furnaceFileLooksLikeOne()
    {
        const QByteArray bytes = GenerateFurnaceFile(TFiringKind::CeramicOneRise);
        QVERIFY(bytes.startsWith("block;core\r\n"));
        QVERIFY(bytes.contains("start_temp;stop_temp;duration;vacuum;lift;joint;type;\r\n"));
        // Besides the encoding, the lines end in CRLF, and ü is the single byte 0xFC.
        QVERIFY(bytes.contains("comment;Brand 1 f\xFCr Krone 21\r\n")); // Windows-1252
    }

    void examplesAreGenerated_data() { kinds_data(); }
    void examplesAreGenerated()
    {
        QFETCH(TFiringKind, kind);
        // Each example file must equal the generator's default output byte for byte, so a change
        // to the generator means writing the examples anew.
        const QString path = QStringLiteral(KAVISTO_SOURCE_DIR "/examples/") + FiringKindName(kind) + QStringLiteral(".dat");
        QCOMPARE(TestSupport::ReadFile(path), GenerateFurnaceFile(kind));
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "test_samples.moc"
