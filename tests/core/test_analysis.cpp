// The firing analysis on small hand-made firings: the set-point curve, the
// figures per step and per ramp, and which firings earn which warnings.
#include "TestSupport.h"
#include "analysis/FiringAnalysis.h"
#include "analysis/ProgramTimeline.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"
#include "processdata/StepType.h"

#include <QDir>
#include <QTest>
#include <cmath>
#include <functional>

namespace {

using TProgram = QList<TBurnProgramStep>;
using TCurve = QList<TBurnDataPoint>;
using TWarnings = QList<TAnalysisWarning>;

TBurnProgramStep step(int type, int start, int stop, int duration, int vacuum = 0)
{
    return TBurnProgramStep{start, stop, duration, vacuum, 0, 0, type};
}

// Points every `every` seconds from 0 to `until`, temperature and vacuum
// given as functions of the time.
TCurve sampled(int until, int every, const std::function<int(int)> &temperature,
               const std::function<int(int)> &vacuum = [](int) { return 0; })
{
    TCurve curve;
    for (int t = 0; t <= until; t += every)
        curve.append(TBurnDataPoint{t, temperature(t), vacuum(t), 0, 0});
    return curve;
}

// Linear from a at time t0 to b at time t1, constant outside.
int line(int t, int t0, int a, int t1, int b)
{
    if (t <= t0)
        return a;
    if (t >= t1)
        return b;
    return int(std::lround(a + double(b - a) * (t - t0) / (t1 - t0)));
}

TKAV firing(const TProgram &program, const TCurve &curve)
{
    TKAV kav;
    kav.BurnProgramSteps.Add(NullStep);
    for (const TBurnProgramStep &s : program)
        kav.BurnProgramSteps.Add(s);
    for (const TBurnDataPoint &p : curve)
        kav.BurnDataPoints.Add(p);
    return kav;
}

// A ceramic firing: a ramp from 500 to 900 °C in 400 s (60 °C/min), a hold of
// 120 s under vacuum, then cooling to 600 °C in 300 s.
const TProgram kCeramic{step(StepType::RampFirst, 500, 900, 400, 100), step(StepType::HoldVacuum, 900, 900, 120, 100),
                        step(StepType::Cooling, 900, 600, 300)};
int ceramicFollowed(int t)
{
    return t < 400 ? line(t, 0, 500, 400, 900) : t < 520 ? 900 : line(t, 520, 900, 820, 600);
}

} // namespace

Q_DECLARE_METATYPE(TBurnProgramStep)
Q_DECLARE_METATYPE(TProgram)
Q_DECLARE_METATYPE(TCurve)
Q_DECLARE_METATYPE(TWarnings)

namespace QTest {
template <>
char *toString(const TAnalysisWarning &w)
{
    return qstrdup(qPrintable(QStringLiteral("%1 %2").arg(w.Step).arg(w.Code)));
}
} // namespace QTest

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void setPoint_data()
    {
        QTest::addColumn<TProgram>("program");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<double>("expected");
        const TProgram ramps{step(4, 500, 700, 100), step(5, 700, 700, 0), step(6, 800, 900, 50), step(9, 900, 500, 0)};
        QTest::newRow("before the program") << ramps << -1.0 << false << 0.0;
        QTest::newRow("program start") << ramps << 0.0 << true << 500.0;
        QTest::newRow("inside the first step") << ramps << 25.0 << true << 550.0;
        QTest::newRow("between seconds") << ramps << 0.5 << true << 501.0;
        // A step without duration contributes nothing: at 100 s the third step begins.
        QTest::newRow("step boundary") << ramps << 100.0 << true << 800.0;
        QTest::newRow("inside the last timed step") << ramps << 125.0 << true << 850.0;
        // The end belongs to the last step with a duration, not the empty cooling step after it.
        QTest::newRow("program end") << ramps << 150.0 << true << 900.0;
        QTest::newRow("after the program") << ramps << 150.5 << false << 0.0;
        QTest::newRow("no steps") << TProgram{} << 0.0 << false << 0.0;
        QTest::newRow("only empty steps") << TProgram{step(8, 900, 900, 0)} << 0.0 << false << 0.0;
        // A negative duration counts as none: the next step starts at 0.
        const TProgram negative{step(0, 400, 500, -60), step(4, 500, 600, 60)};
        QTest::newRow("negative duration skipped") << negative << 0.0 << true << 500.0;
        QTest::newRow("negative duration, end") << negative << 60.0 << true << 600.0;
    }
    void setPoint()
    {
        QFETCH(TProgram, program);
        QFETCH(double, time);
        QFETCH(bool, exists);
        QFETCH(double, expected);
        const TKAV kav = firing(program, {});
        const std::optional<double> sp = TProgramTimeline(kav.BurnProgramSteps).SetPoint(time);
        QCOMPARE(sp.has_value(), exists);
        if (exists)
            QCOMPARE(*sp, expected);
    }

    // What the graph draws: one value per data point, NaN outside the program,
    // whatever the order of the points.
    void setPointsAtPoints()
    {
        const TKAV kav = firing({step(4, 500, 700, 100), step(8, 700, 700, 50)},
                                {{50, 0, 0, 0, 0}, {-5, 0, 0, 0, 0}, {120, 0, 0, 0, 0}, {150, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {151, 0, 0, 0, 0}});
        const std::vector<double> values = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
        QCOMPARE(values.size(), size_t(6));
        QCOMPARE(values[0], 600.0);
        QVERIFY(std::isnan(values[1]));
        QCOMPARE(values[2], 700.0);
        QCOMPARE(values[3], 700.0);
        QCOMPARE(values[4], 500.0);
        QVERIFY(std::isnan(values[5]));
    }

    void warnings_data()
    {
        QTest::addColumn<TProgram>("program");
        QTest::addColumn<TCurve>("curve");
        QTest::addColumn<TWarnings>("expected");
        const auto fullVacuum = [](int) { return 100; };

        QTest::newRow("followed exactly") << kCeramic << sampled(820, 1, ceramicFollowed, fullVacuum) << TWarnings{};
        // Heats at 48 °C/min instead of 60, then catches up in the hold.
        QTest::newRow("ramp lags")
            << kCeramic
            << sampled(820, 1, [](int t) { return t < 400 ? line(t, 0, 500, 400, 820) : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{{1, "slow-ramp"}};
        // 89 % and 91 % of the programmed rate: only the first is too slow.
        QTest::newRow("ramp just too slow")
            << kCeramic << sampled(820, 1, [](int t) { return t < 400 ? line(t, 0, 500, 400, 856) : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{{1, "slow-ramp"}};
        QTest::newRow("ramp just fast enough")
            << kCeramic << sampled(820, 1, [](int t) { return t < 400 ? line(t, 0, 500, 400, 864) : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{};
        QTest::newRow("hold overshoots")
            << kCeramic << sampled(820, 1, [](int t) { return t >= 400 && t < 520 ? 910 : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{{2, "hold-deviation"}};
        QTest::newRow("hold undershoots")
            << kCeramic << sampled(820, 1, [](int t) { return t >= 400 && t < 520 ? 894 : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{{2, "hold-deviation"}};
        QTest::newRow("hold within 5 degrees")
            << kCeramic << sampled(820, 1, [](int t) { return t >= 400 && t < 520 ? 905 : ceramicFollowed(t); }, fullVacuum)
            << TWarnings{};
        // The vacuum pump reaches 90 % only: two firing steps fall short; 95 %
        // is just within reach.
        QTest::newRow("vacuum not reached")
            << kCeramic << sampled(820, 1, ceramicFollowed, [](int) { return 90; })
            << TWarnings{{1, "vacuum-not-reached"}, {2, "vacuum-not-reached"}};
        QTest::newRow("vacuum 5 points short") << kCeramic << sampled(820, 1, ceramicFollowed, [](int) { return 95; })
                                               << TWarnings{};
        // Both on one step: sorted by code.
        QTest::newRow("two warnings on one step")
            << kCeramic
            << sampled(820, 1, [](int t) { return t >= 400 && t < 520 ? 920 : ceramicFollowed(t); },
                       [](int t) { return t < 400 ? 100 : 50; })
            << TWarnings{{2, "hold-deviation"}, {2, "vacuum-not-reached"}};
        // A cooling hold far off, a pre-drying hold off and a pre-vacuum that
        // never came: none of them belongs to the firing itself.
        const TProgram withCoolHold{step(StepType::PreDryingHold, 400, 400, 60), step(StepType::PreVacuum, 400, 400, 60, 100),
                                    step(StepType::Hold, 400, 400, 60), step(StepType::VelkoraCoolHold1, 700, 700, 120)};
        QTest::newRow("cooling hold must not warn")
            << withCoolHold << sampled(300, 1, [](int t) { return t < 60 ? 420 : t >= 120 && t < 180 ? 410 : t >= 180 ? 760 : 400; })
            << TWarnings{{3, "hold-deviation"}};
        // 4/5/6 as one ramp: each part alone is fast enough at its end, the
        // ramp as a whole is slow; the warning names its first step.
        const TProgram split{step(4, 450, 500, 60), step(5, 500, 900, 400), step(6, 900, 930, 60), step(8, 930, 930, 60)};
        QTest::newRow("split ramp slow")
            << split << sampled(580, 1, [](int t) { return t < 520 ? line(t, 0, 450, 520, 800) : 930; }) << TWarnings{{1, "slow-ramp"}};
        QTest::newRow("split ramp followed")
            << split << sampled(580, 1, [](int t) { return t < 60 ? line(t, 0, 450, 60, 500) : t < 460 ? line(t, 60, 500, 460, 900) : line(t, 460, 900, 520, 930); })
            << TWarnings{};
        QTest::newRow("no steps") << TProgram{} << sampled(100, 1, [](int) { return 900; }) << TWarnings{};
        QTest::newRow("no points") << kCeramic << TCurve{} << TWarnings{};
    }
    void warnings()
    {
        QFETCH(TProgram, program);
        QFETCH(TCurve, curve);
        QFETCH(TWarnings, expected);
        const TFiringAnalysis analysis = AnalyseFiring(firing(program, curve));
        QCOMPARE(TWarnings(analysis.Warnings.begin(), analysis.Warnings.end()), expected);
    }

    void thresholdsAreSettings()
    {
        const TKAV kav = firing(kCeramic, sampled(820, 1, [](int t) { return t < 400 ? line(t, 0, 500, 400, 820) : t < 520 ? 910 : ceramicFollowed(t); },
                                                  [](int) { return 90; }));
        QCOMPARE(AnalyseFiring(kav).Warnings.size(), size_t(4));
        TAnalysisThresholds lenient;
        lenient.HoldDeviation = 10;
        lenient.SlowRampPercent = 75;
        lenient.VacuumShortfall = 10;
        QVERIFY(AnalyseFiring(kav, lenient).Warnings.empty());
    }

    // A 4/5/6 ramp with an empty step inside, and the steps around it.
    void rampsAndSteps()
    {
        const TProgram program{step(StepType::PreDrying, 400, 450, 60), step(4, 450, 500, 60), step(5, 500, 500, 0),
                               step(5, 500, 900, 400, 100), step(6, 900, 930, 60), step(8, 930, 930, 60),
                               step(9, 930, 700, 120)};
        const TKAV kav = firing(program, sampled(1000, 10, [](int t) {
            return t < 60 ? line(t, 0, 400, 60, 450) : t < 580 ? line(t, 60, 450, 580, 930) - 4 : t < 640 ? 930 : line(t, 640, 930, 760, 700);
        }));
        const TFiringAnalysis a = AnalyseFiring(kav);
        QCOMPARE(a.Ramps.size(), size_t(1));
        const TRampAnalysis &ramp = a.Ramps[0];
        QCOMPARE(ramp.FirstStep, 2);
        QCOMPARE(ramp.LastStep, 5);
        QCOMPARE(ramp.Start, 60.0);
        QCOMPARE(ramp.Duration, 520.0);
        QCOMPARE(ramp.StartTemperature, 450);
        QCOMPARE(ramp.StopTemperature, 930);
        QCOMPARE(ramp.ProgrammedRate, 480 * 60 / 520.0);
        QVERIFY(ramp.AchievedRate);
        QVERIFY(std::abs(*ramp.AchievedRate - ramp.ProgrammedRate) < 0.5);

        QCOMPARE(a.Steps.size(), size_t(7));
        const TStepAnalysis &empty = a.Steps[2];
        QCOMPARE(empty.Kind, TStepKind::Empty);
        QCOMPARE(empty.Start, 120.0);
        QCOMPARE(empty.Deviation.Points, 0);
        QVERIFY(!empty.Deviation.Mean && !empty.Deviation.Max && !empty.Deviation.Min);
        QVERIFY(!empty.ProgrammedRate && !empty.AchievedRate);
        // The pump is programmed on, but no point lies in the step.
        QVERIFY(!empty.ReachedVacuum);
        // Points every 10 s in 60 s: 60 ... 110; the middle 80 % holds 70 ... 110.
        const TStepAnalysis &first = a.Steps[1];
        QCOMPARE(first.Kind, TStepKind::Ramp);
        QCOMPARE(first.Deviation.Points, 6);
        QCOMPARE(*first.ProgrammedRate, 50.0);
        QCOMPARE(a.Steps[5].Kind, TStepKind::Hold);
        QCOMPARE(*a.Steps[5].Deviation.Mean, 0.0);
        QCOMPARE(*a.Steps[6].ProgrammedRate, -115.0);
        // Firing steps only: the ramp (52 points) and the hold (6); the
        // pre-drying and cooling points are not compared.
        QCOMPARE(a.PointsCompared, 58);
    }

    void deviationFigures()
    {
        // Hold at 900 for 40 s, points at 0, 10, 20, 30 and one at the end.
        const TKAV kav = firing({step(StepType::Hold, 900, 900, 40)},
                               {{0, 898, 0, 0, 0}, {10, 905, 0, 0, 0}, {20, 899, 0, 0, 0}, {30, 902, 0, 0, 0}, {40, 950, 0, 0, 0}});
        const TFiringAnalysis a = AnalyseFiring(kav);
        const TStepAnalysis &hold = a.Steps[0];
        QCOMPARE(hold.Deviation.Points, 4);
        QCOMPARE(*hold.Deviation.Mean, 1.0);
        QCOMPARE(*hold.Deviation.Max, 5.0);
        QCOMPARE(*hold.Deviation.Min, -2.0);
        QCOMPARE(a.PointsCompared, 4);
        QCOMPARE(*a.MaxAbsDeviation, 5.0);
        QCOMPARE(*a.RmsDeviation, std::sqrt((4 + 25 + 1 + 4) / 4.0));
    }

    void pointsOutsideTheProgram()
    {
        // Points before 0, at the end and after it belong to no step.
        const TKAV kav = firing({step(StepType::RampFirst, 500, 600, 60)},
                               {{-10, 480, 0, 0, 0}, {0, 500, 0, 0, 0}, {30, 550, 0, 0, 0}, {60, 600, 0, 0, 0}, {90, 400, 0, 0, 0}});
        const TFiringAnalysis a = AnalyseFiring(kav);
        QCOMPARE(a.Steps[0].Deviation.Points, 2);
        QCOMPARE(a.PointsCompared, 2);
        QCOMPARE(*a.MaxAbsDeviation, 0.0);
    }

    void achievedRate_data()
    {
        QTest::addColumn<TCurve>("curve");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<double>("expected");
        // Ramp 500 -> 600 over 100 s: its middle 80 % runs from 10 to 90 s.
        QTest::newRow("points outside the middle ignored")
            << TCurve{{5, 0, 0, 0, 0}, {10, 510, 0, 0, 0}, {50, 530, 0, 0, 0}, {90, 550, 0, 0, 0}, {95, 999, 0, 0, 0}} << true << 30.0;
        QTest::newRow("two points are too few") << TCurve{{10, 510, 0, 0, 0}, {50, 530, 0, 0, 0}, {91, 999, 0, 0, 0}} << false << 0.0;
        QTest::newRow("all at one time") << TCurve{{50, 510, 0, 0, 0}, {50, 530, 0, 0, 0}, {50, 550, 0, 0, 0}} << false << 0.0;
        QTest::newRow("out of order") << TCurve{{90, 550, 0, 0, 0}, {10, 510, 0, 0, 0}, {50, 530, 0, 0, 0}} << true << 30.0;
    }
    void achievedRate()
    {
        QFETCH(TCurve, curve);
        QFETCH(bool, exists);
        QFETCH(double, expected);
        const TFiringAnalysis a = AnalyseFiring(firing({step(StepType::RampFirst, 500, 600, 100)}, curve));
        QCOMPARE(a.Steps[0].AchievedRate.has_value(), exists);
        QCOMPARE(a.Ramps[0].AchievedRate.has_value(), exists);
        if (exists) {
            QCOMPARE(*a.Steps[0].AchievedRate, expected);
            QCOMPARE(*a.Ramps[0].AchievedRate, expected);
        }
    }

    void kinds_data()
    {
        QTest::addColumn<TBurnProgramStep>("programStep");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("inRamp");
        QTest::newRow("heating ramp") << step(4, 500, 600, 60) << int(TStepKind::Ramp) << 60.0 << true;
        QTest::newRow("Velkora ramp") << step(StepType::VelkoraRamp2Alt, 500, 600, 60) << int(TStepKind::Ramp) << 60.0 << true;
        QTest::newRow("ramp code falling") << step(6, 600, 500, 60) << int(TStepKind::Ramp) << 60.0 << false;
        QTest::newRow("ramp code level") << step(5, 600, 600, 60) << int(TStepKind::Hold) << 60.0 << false;
        QTest::newRow("pre-drying ramp") << step(0, 400, 500, 60) << int(TStepKind::Ramp) << 60.0 << false;
        QTest::newRow("duration 0") << step(4, 500, 600, 0) << int(TStepKind::Empty) << 0.0 << false;
        QTest::newRow("negative duration") << step(4, 500, 600, -30) << int(TStepKind::Empty) << 0.0 << false;
    }
    void kinds()
    {
        QFETCH(TBurnProgramStep, programStep);
        QFETCH(int, kind);
        QFETCH(double, duration);
        QFETCH(bool, inRamp);
        const TFiringAnalysis a = AnalyseFiring(firing({programStep}, {}));
        QCOMPARE(int(a.Steps[0].Kind), kind);
        QCOMPARE(a.Steps[0].Duration, duration);
        QCOMPARE(a.Ramps.size(), size_t(inRamp ? 1 : 0));
        QCOMPARE(a.Steps[0].ProgrammedRate.has_value(), kind == int(TStepKind::Ramp));
    }

    // A ramp ends at a step with a duration that does not heat; a second
    // type-4 run after a hold is a second ramp.
    void rampBoundaries()
    {
        const TKAV kav = firing({step(4, 500, 600, 60), step(5, 600, 700, 60), step(8, 700, 700, 60), step(6, 700, 800, 60),
                                 step(9, 800, 700, 60), step(4, 700, 750, 60), step(0, 750, 750, 0), step(6, 750, 800, 60)},
                                {});
        const TFiringAnalysis a = AnalyseFiring(kav);
        QCOMPARE(a.Ramps.size(), size_t(3));
        QCOMPARE(std::make_pair(a.Ramps[0].FirstStep, a.Ramps[0].LastStep), std::make_pair(1, 2));
        QCOMPARE(std::make_pair(a.Ramps[1].FirstStep, a.Ramps[1].LastStep), std::make_pair(4, 4));
        QCOMPARE(std::make_pair(a.Ramps[2].FirstStep, a.Ramps[2].LastStep), std::make_pair(6, 8));
        QCOMPARE(a.Ramps[2].Duration, 120.0);
        QCOMPARE(a.Ramps[2].ProgrammedRate, 50.0);
        QVERIFY(!a.Ramps[2].AchievedRate);
    }

    void emptyProgram()
    {
        const TFiringAnalysis a = AnalyseFiring(firing({}, sampled(60, 1, [](int) { return 500; })));
        QVERIFY(a.Steps.empty() && a.Ramps.empty() && a.Warnings.empty());
        QCOMPARE(a.PointsCompared, 0);
        QVERIFY(!a.MaxAbsDeviation && !a.RmsDeviation);
    }

    // The sample firings are realistic: they must pass without a warning.
    void samplesGiveNoWarning_data()
    {
        QTest::addColumn<QString>("path");
        const QDir examples(QStringLiteral(KAVISTO_SOURCE_DIR "/examples"));
        const QStringList files = examples.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << examples.filePath(name);
    }
    void samplesGiveNoWarning()
    {
        QFETCH(QString, path);
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(TestSupport::ReadFile(path)), kav);
        const TFiringAnalysis a = AnalyseFiring(kav);
        QVERIFY(a.PointsCompared > 0);
        QVERIFY(!a.Ramps.empty());
        for (const TAnalysisWarning &w : a.Warnings)
            qWarning("%s: step %d %s", qPrintable(path), w.Step, qPrintable(w.Code));
        QVERIFY(a.Warnings.empty());
    }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
