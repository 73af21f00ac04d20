// kavisto-cli render: a process-data file or a database record drawn to PNG,
// with view options, units and the read-out under a given point.
#include "TestSupport.h"
#include "core/LineList.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A press firing of `count` points, one a second, as canonical text. The
// press steps make the reader set the press and vacuum flags.
TLineList pressFiring(int count, int temperature)
{
    TKAV kav;
    const int steps[][7] = {{700, 700, 180, 0, 0, 0, 1},       {700, 700, 60, 100, 0, 0, 3},
                            {700, 900, 200, 100, 0, 0, 5},     {900, 920, 20, 100, 0, 0, 6},
                            {920, 920, 600, 100, 0, 4500, 10}, {920, 700, 0, 0, 0, 0, 9}};
    for (const auto &s : steps)
        kav.BurnProgramSteps.Add(TBurnProgramStep{s[0], s[1], s[2], s[3], s[4], s[5], s[6]});
    for (int i = 0; i < count; ++i)
        kav.BurnDataPoints.Add(TBurnDataPoint{i, temperature, 98, 3500, 125});
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

// A hold at 900 °C for 60 s while the furnace measures 500 °C, one point a
// second for 120 s: the set-point ends with the program at point 60.
TLineList holdFiring()
{
    TKAV kav;
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add(TBurnProgramStep{900, 900, 60, 0, 0, 0, 8});
    for (int i = 0; i < 120; ++i)
        kav.BurnDataPoints.Add(TBurnDataPoint{i, 500, 0, 0, 0});
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

// Red pixels of row y from x0 to x1.
int redPixels(const QImage &image, int y, int x0, int x1)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        count += image.pixel(x, y) == qRgb(255, 0, 0);
    return count;
}

// A program-less firing at one temperature, one point a second.
TLineList flatFiring(int count, int temperature)
{
    TKAV kav;
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add(TBurnProgramStep{temperature, temperature, count, 0, 0, 0, 8});
    for (int i = 0; i < count; ++i)
        kav.BurnDataPoints.Add(TBurnDataPoint{i, temperature, 0, 0, 0});
    TLineList lines;
    WriteProcessData(lines, kav);
    return lines;
}

// Columns in [x0, x1] where one of the rows y - 1 .. y + 1 has the faded
// temperature colour of a compared firing.
int fadedColumns(const QImage &image, int y, int x0, int x1)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x) {
        bool faded = false;
        for (int row = y - 1; row <= y + 1; ++row)
            faded |= image.pixel(x, row) == qRgb(255, 170, 170);
        count += faded;
    }
    return count;
}

} // namespace

class TestRenderCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString FFiring;

    QString out(const QString &name) const { return FDir.filePath(name); }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FDir.isValid());
        FFiring = FDir.filePath(QStringLiteral("firing.dat"));
        TestSupport::WriteFile(FFiring, pressFiring(120, 760).ToBytes());
    }

    void drawsWithTheBackground()
    {
        const auto result = TestSupport::RunCli({"render", FFiring, out("plain.png")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        const QImage image(out("plain.png"));
        QCOMPARE(image.size(), QSize(800, 400));
        QCOMPARE(image.pixel(799, 0), qRgb(253, 253, 253));
        QCOMPARE(image.pixel(799, 399), qRgb(226, 226, 226));
        // Press data: the plot starts 118 pixels from the left, y axis black.
        QCOMPARE(image.pixel(118, 200), qRgb(0, 0, 0));
    }

    void readout_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("°C, mm") << QStringList{"--mouse", "600,200"}
                                << QByteArray("Vakuum: 98 %, Temperatur: 760 °C, Pressdruck: 3.5 Bar, Pressweg: 12.5 mm, Zeit: 1:31 min\n");
        QTest::newRow("°F, inch") << QStringList{"--mouse", "600,200", "--fahrenheit", "--inch"}
                                  << QByteArray("Vakuum: 98 %, Temperatur: 1400 °F, Pressdruck: 3.5 Bar, Pressweg: 0.5 in, Zeit: 1:31 min\n");
        QTest::newRow("zoomed to the second half") << QStringList{"--mouse", "119,200", "--xzoom", "2", "--xscroll", "1"}
                                                   << QByteArray("Vakuum: 98 %, Temperatur: 760 °C, Pressdruck: 3.5 Bar, Pressweg: 12.5 mm, Zeit: 1:00 min\n");
        QTest::newRow("outside the plot") << QStringList{"--mouse", "20,200"} << QByteArray();
    }
    void readout()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, line);
        const auto result = TestSupport::RunCli(QStringList{"render", FFiring, out("readout.png")} + options);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, line);
        QVERIFY(!QImage(out("readout.png")).isNull());
    }

    void sizeAndView()
    {
        const auto result = TestSupport::RunCli({"render", FFiring, out("sized.png"), "--size", "640x300", "--yzoom", "2", "--yscroll", "1"});
        QCOMPARE(result.exitCode, 0);
        const QImage image(out("sized.png"));
        QCOMPARE(image.size(), QSize(640, 300));
        // At y zoom 2 the upper half is shown: 3.5 bar lies inside it, while
        // 760 °C and 12.5 mm lie below it and run along the bottom edge (plot
        // bottom 300 - 65), the press distance drawn last.
        QCOMPARE(image.pixel(400, 25 + 2 * 210 - qRound(3500 * 210 / 5400.0 * 2)), qRgb(128, 128, 0));
        QCOMPARE(image.pixel(400, 235), qRgb(128, 0, 0));
    }

    void databaseRecord()
    {
        QTemporaryDir dir;
        const QString index = dir.filePath(QStringLiteral("records.dat"));
        {
            TKAVDataBase database;
            QVERIFY(database.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            QCOMPARE(database.Add(pressFiring(50, 500), QStringLiteral("a.dat")), 0);
            QCOMPARE(database.Add(pressFiring(50, 900), QStringLiteral("b.dat")), 1);
        }
        auto result = TestSupport::RunCli({"render", index, out("record.png"), "--record", "1", "--mouse", "500,200"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.contains("Temperatur: 900 °C"));
        result = TestSupport::RunCli({"render", index, out("record.png"), "--record", "2"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("no record 2"));
        // Drawing never creates a database, nor the record folder beside a file.
        const QString missing = dir.filePath(QStringLiteral("none.dat"));
        result = TestSupport::RunCli({"render", missing, out("record.png"), "--record", "0"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!QFile::exists(missing));
        result = TestSupport::RunCli({"render", FFiring, out("record.png"), "--record", "0"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("firing"))));
    }

    void setPoint_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("off") << QStringList{} << false;
        QTest::newRow("celsius") << QStringList{"--setpoint"} << true;
        // Only the labels change under °F; the line lies where it does under °C.
        QTest::newRow("fahrenheit") << QStringList{"--setpoint", "--fahrenheit"} << true;
        QTest::newRow("fahrenheit, off") << QStringList{"--fahrenheit"} << false;
    }
    void setPoint()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, drawn);
        const QString firing = out(QStringLiteral("hold.dat"));
        TestSupport::WriteFile(firing, holdFiring().ToBytes());
        const auto result = TestSupport::RunCli(QStringList{"render", firing, out("setpoint.png")} + options);
        QCOMPARE(result.exitCode, 0);
        const QImage image(out("setpoint.png"));
        // 800 x 400 without press data: plot from x 65 to 750, y 25 to 335;
        // 900 °C lies at y 335 - round(900 * 310 / 1620) = 163, the program
        // end (point 60 of 119 steps) at x 65 + round(60 * 685 / 119) = 410.
        const int inProgram = redPixels(image, 163, 66, 409);
        if (drawn) {
            // Dashed: red with gaps.
            QVERIFY2(inProgram > 100 && inProgram < 330, qPrintable(QString::number(inProgram)));
        } else {
            QCOMPARE(inProgram, 0);
        }
        // No set-point after the program: no line there.
        QCOMPARE(redPixels(image, 163, 413, 749), 0);
        // The measured curve at 500 °C is drawn as always, above the line.
        QCOMPARE(redPixels(image, 335 - qRound(500 * 310 / 1620.0), 66, 749), 749 - 66 + 1);
    }

    void compare_data()
    {
        QTest::addColumn<int>("comparedCount");
        QTest::addColumn<int>("lastX"); // where the compared curve ends
        // 120 points shown, 685 pixels for 119 steps: point k lies at 65 + k * 685 / 119.
        QTest::newRow("shorter") << 60 << 65 + qRound(59 * 685 / 119.0);
        QTest::newRow("same length") << 120 << 750;
        // Points beyond the shown firing's last time stamp are not drawn.
        QTest::newRow("longer") << 240 << 750;
    }
    void compare()
    {
        QFETCH(int, comparedCount);
        QFETCH(int, lastX);
        const QString firing = out(QStringLiteral("shown.dat"));
        const QString compared = out(QStringLiteral("compared.dat"));
        TestSupport::WriteFile(firing, flatFiring(120, 500).ToBytes());
        TestSupport::WriteFile(compared, flatFiring(comparedCount, 800).ToBytes());
        const auto result = TestSupport::RunCli({"render", firing, out("compare.png"), "--compare", compared,
                                                 "--mouse", "200,200"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(QString::fromUtf8(result.out).contains(QStringLiteral("Vergleich 800 °C")), result.out.constData());
        const QImage image(out("compare.png"));
        // 800 °C lies at y 335 - round(800 * 310 / 1620) = 182.
        const int y = 335 - qRound(800 * 310 / 1620.0);
        QCOMPARE(fadedColumns(image, y, 66, lastX - 2), lastX - 2 - 66 + 1);
        QCOMPARE(fadedColumns(image, y, lastX + 2, 749), 0);
    }

    void compareWithMissingFile()
    {
        const QString firing = out(QStringLiteral("shown.dat"));
        TestSupport::WriteFile(firing, flatFiring(120, 500).ToBytes());
        const auto result = TestSupport::RunCli({"render", firing, out("compare.png"), "--compare", out("absent.dat")});
        QCOMPARE(result.exitCode, 1);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no output") << QStringList{"render", "firing.dat"} << 2;
        QTest::newRow("bad size") << QStringList{"render", "firing.dat", "x.png", "--size", "0x300"} << 2;
        QTest::newRow("size without height") << QStringList{"render", "firing.dat", "x.png", "--size", "300"} << 2;
        QTest::newRow("zoom not a number") << QStringList{"render", "firing.dat", "x.png", "--xzoom", "big"} << 2;
        QTest::newRow("mouse without y") << QStringList{"render", "firing.dat", "x.png", "--mouse", "5"} << 2;
        QTest::newRow("unknown option") << QStringList{"render", "firing.dat", "x.png", "--colour"} << 2;
        QTest::newRow("missing file") << QStringList{"render", "absent.dat", "x.png"} << 1;
        QTest::newRow("too small to lay out") << QStringList{"render", "firing.dat", "x.png", "--size", "300x90"} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        for (QString &arg : args)
            if (arg.endsWith(QLatin1String(".dat")) || arg.endsWith(QLatin1String(".png")))
                arg = FDir.filePath(arg);
        const auto result = TestSupport::RunCli(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.isEmpty());
    }
};

QTEST_MAIN(TestRenderCommand)
#include "test_rendercommand.moc"
