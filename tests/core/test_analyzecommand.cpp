// kavisto-cli analyze: the analysis of a process-data file or a database
// record as JSON, and its usage errors and failures.
#include "TestSupport.h"
#include "core/LineList.h"
#include "database/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A ramp 100 -> 190 °C in 60 s, a hold of 30 s at 190 °C under 50 % vacuum and
// a cooling step without duration. Worked out by hand: ramp deviations 0, -3,
// -3 (only two points in its middle 80 %, so no achieved rate); hold
// deviations 2 and 4, vacuum 42 of 50; the point at 90 s ends the program and
// belongs to no step; rms = sqrt(38 / 5).
QString shortFiring()
{
    // The JSON returned by shortFiringJson is the exact output expected for this data file, so a
    // change to one of the two fixtures needs the matching change in the other.
    return TestSupport::DataPath(QStringLiteral("analysis/short-firing.dat"));
}
QByteArray shortFiringJson()
{
    // Read as raw bytes so the comparison with the CLI's stdout is byte for byte, including
    // indentation and the final newline.
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("analysis/short-firing.json")));
}

} // namespace

// Each slot runs the command line through TestSupport::RunCli and checks its exit code, stdout and
// stderr.
class TestAnalyzeCommand : public QObject {
    Q_OBJECT

private:
    // Scratch folder for files that the tests write; every path made with FDir.filePath lies
    // inside it.
    QTemporaryDir FDir;

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        // A failed check in initTestCase stops the whole class, so no later slot runs with paths
        // that point nowhere.
        QVERIFY(FDir.isValid());
    }

    void printsTheAnalysis()
    {
        const auto result = TestSupport::RunCli({"analyze", shortFiring()});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.err.isEmpty());
        // The byte comparison fixes the whole format; the parsed checks below restate the key
        // rules, so a failure shows which rule broke.
        QCOMPARE(result.out, shortFiringJson());

        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(result.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray steps = root.value("steps").toArray();
        // Ramp, hold and cooling step, in program order.
        QCOMPARE(steps.size(), 3);
        // Rates only on ramps; "none" is null, never left out or 0.
        QVERIFY(steps[0].toObject().contains("programmed_rate"));
        // The ramp has only two points in its middle 80 %, too few for a rate, so achieved_rate is
        // present but null.
        QVERIFY(steps[0].toObject().value("achieved_rate").isNull());
        // The hold is not a ramp, so it has no programmed_rate key at all, not even a null one.
        QVERIFY(!steps[1].toObject().contains("programmed_rate"));
        // The cooling step has no duration and compares no points, so its mean deviation is null.
        QVERIFY(steps[2].toObject().value("mean_deviation").isNull());
        // The five deviations 0, -3, -3, 2 and 4 square to 0+9+9+4+16 = 38. Dividing by 5.0 keeps
        // the division in floating point, because the integer 38 / 5 would give 7.
        QCOMPARE(root.value("rms_deviation").toDouble(), std::sqrt(38 / 5.0));
        QCOMPARE(root.value("warnings").toArray().size(), 1);
    }

    void firingWithoutProgram()
    {
        const QString path = FDir.filePath(QStringLiteral("points-only.dat"));
        // Only point lines follow the header and there is no program section, so there are no
        // steps to compare the points against.
        TestSupport::WriteFile(path, "block;burn_progress\nprg_seconds;temperature;pressure;compression;press_way;\n0;500;0;0;0\n"
                                     "1;501;0;0;0\n");
        const auto result = TestSupport::RunCli({"analyze", path});
        QCOMPARE(result.exitCode, 0);
        // With nothing compared, the count is 0, the arrays are empty and both deviations are null
        // rather than 0.
        QCOMPARE(result.out, QByteArray("{\n  \"steps\": [],\n  \"ramps\": [],\n  \"points_compared\": 0,\n"
                                        "  \"max_abs_deviation\": null,\n  \"rms_deviation\": null,\n  \"warnings\": []\n}\n"));
    }

    void databaseRecord()
    {
        const QString index = FDir.filePath(QStringLiteral("records.dat"));
        {
            // The inner block ends the database object before the CLI opens the same index.
            TKAVDataBase database;
            QVERIFY(database.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            const QByteArray sample = TestSupport::ReadFile(QStringLiteral(KAVISTO_SOURCE_DIR "/examples/press.dat"));
            // Add returns the index of the new record, so the two records get 0 and 1.
            QCOMPARE(database.Add(TLineList::FromBytes(sample), QStringLiteral("press.dat")), 0);
            QCOMPARE(database.Add(TLineList::FromBytes(TestSupport::ReadFile(shortFiring())), QStringLiteral("short.dat")), 1);
        }
        // The record number here comes after the path; at the next call it comes before the path.
        // Both orders are accepted.
        auto result = TestSupport::RunCli({"analyze", index, "--record", "1"});
        QCOMPARE(result.exitCode, 0);
        // A record stored from the short firing analyses to the same JSON as the file itself.
        QCOMPARE(result.out, shortFiringJson());
        result = TestSupport::RunCli({"analyze", "--record", "0", index});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith("{\n  \"steps\": [\n"));
        // Record 0 holds a different firing, so only the start of its output is fixed.
        QVERIFY(result.out != shortFiringJson());

        // With two records, 2 is out of range: the command exits with 1, names the record and
        // writes nothing to stdout.
        result = TestSupport::RunCli({"analyze", index, "--record", "2"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("no record 2"));
        QVERIFY(result.out.isEmpty());
    }

    // Analysing only reads: a missing database is an error and is not made,
    // nor is a record folder beside a furnace file taken for an index.
    void neverCreatesADatabase()
    {
        const QString missing = FDir.filePath(QStringLiteral("none.dat"));
        auto result = TestSupport::RunCli({"analyze", missing, "--record", "0"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
        QVERIFY(!QFileInfo::exists(missing));
        // Beside the missing index, no folder with the same name minus .dat may appear either.
        QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("none"))));

        const QString firing = FDir.filePath(QStringLiteral("firing.dat"));
        QVERIFY(QFile::copy(shortFiring(), firing));
        result = TestSupport::RunCli({"analyze", firing, "--record", "0"});
        QCOMPARE(result.exitCode, 1);
        // A firing file given as an index fails without a record folder being made beside it, and
        // the file keeps its bytes.
        QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("firing"))));
        QCOMPARE(TestSupport::ReadFile(firing), TestSupport::ReadFile(shortFiring()));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Usage errors exit with 2. Failures that happen while running, such as a missing file or
        // a folder, exit with 1.
        QTest::newRow("no file") << QStringList{"analyze"} << 2;
        QTest::newRow("two files") << QStringList{"analyze", "short", "short"} << 2;
        QTest::newRow("record without number") << QStringList{"analyze", "short", "--record"} << 2;
        QTest::newRow("record not a number") << QStringList{"analyze", "short", "--record", "first"} << 2;
        QTest::newRow("negative record") << QStringList{"analyze", "short", "--record", "-1"} << 2;
        QTest::newRow("unknown option") << QStringList{"analyze", "short", "--fahrenheit"} << 2;
        QTest::newRow("missing file") << QStringList{"analyze", "absent.dat"} << 1;
        QTest::newRow("a folder") << QStringList{"analyze", "."} << 1;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // "short" becomes the fixture. Other .dat names and "." become paths in the scratch
        // folder, so absent.dat surely does not exist and "." is a folder.
        for (QString &arg : args) {
            if (arg == QLatin1String("short"))
                arg = shortFiring();
            else if (arg.endsWith(QLatin1String(".dat")) || arg == QLatin1String("."))
                arg = FDir.filePath(arg);
        }
        const auto result = TestSupport::RunCli(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.isEmpty());
        // Every failure writes a message and nothing on stdout.
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnalyzeCommand)
#include "test_analyzecommand.moc"
