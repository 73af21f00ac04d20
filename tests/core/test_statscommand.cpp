// kavisto-cli stats: the group table and the summary rows as JSON and CSV,
// the date range, usage errors and failures, and where the cache goes.
#include "StatsDatabase.h"
#include "TestSupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::TStatsFiring;

namespace {

// Sorting makes the comparison independent of the order the object yields its keys, so the
// expected lists below are written alphabetically.
QStringList sortedKeys(const QJsonObject &AObject)
{
    QStringList keys = AObject.keys();
    keys.sort();
    return keys;
}

// On a parse error or a non-array document it only warns with the raw text, and array() then gives
// an empty array, so the size checks that follow fail with the output in the log.
QJsonArray jsonArray(const QByteArray &AText)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(AText, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        qWarning("no JSON array: %s", AText.constData());
    return document.array();
}

// Starts from the test's own environment and overrides only XDG_CACHE_HOME, so the child keeps
// everything else and puts its cache under the given folder.
QProcessEnvironment environmentWithCache(const QString &ACacheHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), ACacheHome);
    return environment;
}

// The records as JSON from a run with the cache under ACacheHome; empty when it failed.
QByteArray runWithCache(const QString &AIndex, const QString &ACacheHome)
{
    // A timeout after 120000 ms, a crash or any nonzero exit gives empty bytes, which the callers
    // treat as failure.
    QProcess process;
    process.setProcessEnvironment(environmentWithCache(ACacheHome));
    process.start(QStringLiteral(KAVISTO_CLI_PATH), {"stats", AIndex, "--records"});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

// Every test except the last two reads the database built once in initTestCase; FDir owns its
// folder and removes it with the test object.
class TestStatsCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    QString FIndex;

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FDir.isValid());
        // Twelve firings in January and February 2026 on "EP 3000 A1" with the
        // program "Glanz", one without a date on "EP 5000 B2" with "Dentin, hell".
        FIndex = FDir.filePath(QStringLiteral("lab/firings.dat"));
        // The folder is made here because, as missingDatabaseIsNotCreated shows, the command
        // itself never creates a missing folder.
        QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("lab"))));
        TKAVDataBase db;
        QVERIFY(db.OpenDB(FIndex, TKAVDataBase::TOpenMode::Create));
        // Firings are five days apart: i=0 is 1 January, i=6 is 31 January and i=11 is 25
        // February, so records 0 to 11 are dated and the undated one added after them becomes
        // record 12.
        for (int i = 0; i < 12; ++i) {
            TStatsFiring firing;
            firing.DateTime = TestSupport::StatsDateTime(QDate(2026, 1, 1).addDays(5 * i));
            TestSupport::AddStatsFiring(db, firing);
        }
        TStatsFiring undated;
        undated.DeviceType = QStringLiteral("EP 5000");
        undated.Serial = QStringLiteral("B2");
        undated.Program = QStringLiteral("Dentin, hell");
        // This firing is the only one that differs beyond device and program, and the tests expect
        // it to carry the one slow-ramp warning, a group median under 0.51 and a value of about
        // 0.5 in the CSV text.
        undated.RampRatio = 0.5;
        TestSupport::AddStatsFiring(db, undated);
    }

    void groupsAsJson()
    {
        const auto result = TestSupport::RunCli({"stats", FIndex});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.err.isEmpty());
        const QJsonArray groups = jsonArray(result.out);
        QCOMPARE(groups.size(), 2);
        // Each of these four figures must be an object with the same four statistics; keys are
        // compared sorted, so their order in the output is not checked.
        const QStringList figures{"hold_deviation", "ramp_ratio", "rms_deviation", "vacuum_ratio"};
        for (const QJsonValue &value : groups) {
            const QJsonObject group = value.toObject();
            const QStringList keys{"count", "group", "hold_deviation", "ramp_ratio", "rms_deviation",
                                   "trend_flag", "vacuum_ratio", "with_warnings"};
            QCOMPARE(sortedKeys(group), keys);
            for (const QString &figure : figures)
                QCOMPARE(sortedKeys(group.value(figure).toObject()),
                         QStringList({"median", "p10", "p90", "slope_per_30_days"}));
            QVERIFY(group.value("trend_flag").isBool());
        }
        // The groups are expected in a fixed order, the dated "EP 3000 A1" first and the undated
        // "EP 5000 B2" second.
        const QJsonObject worn = groups[0].toObject();
        QCOMPARE(worn.value("group").toString(), QStringLiteral("EP 3000 A1"));
        QCOMPARE(worn.value("count").toInt(), 12);
        QCOMPARE(worn.value("with_warnings").toInt(), 0);
        // Twelve dated firings spread over two months give a numeric slope, unlike the undated
        // group below.
        QVERIFY(worn.value("ramp_ratio").toObject().value("slope_per_30_days").isDouble());
        const QJsonObject undated = groups[1].toObject();
        QCOMPARE(undated.value("group").toString(), QStringLiteral("EP 5000 B2"));
        QCOMPARE(undated.value("with_warnings").toInt(), 1);
        // No dated firing, no trend.
        QVERIFY(undated.value("ramp_ratio").toObject().value("slope_per_30_days").isNull());
        QVERIFY(undated.value("ramp_ratio").toObject().value("median").toDouble() < 0.51);
    }

    void groupedByProgram()
    {
        // With --by program the two groups are named after the programs and "Dentin, hell" is
        // expected before "Glanz".
        const auto result = TestSupport::RunCli({"stats", FIndex, "--by", "program"});
        QCOMPARE(result.exitCode, 0);
        const QJsonArray groups = jsonArray(result.out);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].toObject().value("group").toString(), QStringLiteral("Dentin, hell"));
        QCOMPARE(groups[1].toObject().value("group").toString(), QStringLiteral("Glanz"));
    }

    void recordsAsJson()
    {
        const auto result = TestSupport::RunCli({"stats", FIndex, "--records"});
        QCOMPARE(result.exitCode, 0);
        const QJsonArray records = jsonArray(result.out);
        // One object per firing, 12 dated and 1 undated; record numbers follow the order of
        // adding, from 0 to 12.
        QCOMPARE(records.size(), 13);
        const QJsonObject first = records[0].toObject();
        QCOMPARE(sortedKeys(first),
                 QStringList({"date", "furnace", "hold_deviation", "material", "operator", "program", "ramp_ratio",
                              "record", "rms_deviation", "time", "vacuum_ratio", "warnings"}));
        QCOMPARE(first.value("record").toInt(), 0);
        QCOMPARE(first.value("date").toString(), QStringLiteral("2026-01-01"));
        QCOMPARE(first.value("time").toString(), QStringLiteral("12:00:00"));
        QCOMPARE(first.value("vacuum_ratio").toDouble(), 1.0);
        QCOMPARE(first.value("warnings").toArray(), QJsonArray());
        const QJsonObject last = records[12].toObject();
        QCOMPARE(last.value("record").toInt(), 12);
        // The undated firing gets null for both date and time rather than empty strings.
        QVERIFY(last.value("date").isNull());
        QVERIFY(last.value("time").isNull());
        QCOMPARE(last.value("warnings").toArray(), QJsonArray({"slow-ramp"}));
    }

    // Each row gives the options, the exact header line and the number of data rows: the group
    // table has 20 columns, 4 plain ones and 4 statistics for each of the 4 figures, and the
    // records have 12.
    void csv_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("rows");
        QTest::newRow("groups") << QStringList{"--csv"}
                                << QByteArray("group,count,with_warnings,trend_flag,hold_deviation_median,"
                                              "hold_deviation_p10,hold_deviation_p90,hold_deviation_slope_per_30_days,"
                                              "ramp_ratio_median,ramp_ratio_p10,ramp_ratio_p90,"
                                              "ramp_ratio_slope_per_30_days,vacuum_ratio_median,vacuum_ratio_p10,"
                                              "vacuum_ratio_p90,vacuum_ratio_slope_per_30_days,rms_deviation_median,"
                                              "rms_deviation_p10,rms_deviation_p90,rms_deviation_slope_per_30_days")
                                << 2;
        QTest::newRow("records") << QStringList{"--records", "--csv"}
                                 << QByteArray("record,date,time,furnace,program,material,operator,hold_deviation,"
                                               "ramp_ratio,vacuum_ratio,rms_deviation,warnings")
                                 << 13;
    }
    void csv()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, header);
        QFETCH(int, rows);
        const auto result = TestSupport::RunCli(QStringList{"stats", FIndex} + options);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.endsWith('\n'));
        // Chopping the final newline before splitting keeps an empty last element out of the list,
        // so it holds exactly the header and the rows.
        const QList<QByteArray> lines = result.out.chopped(1).split('\n');
        QCOMPARE(lines.size(), rows + 1);
        QCOMPARE(lines[0], header);
        // The comma count is one less than the column count, for example 19 for the group table,
        // and every data row must have exactly as many separators.
        const qsizetype fields = header.count(',');
        for (const QByteArray &line : lines.mid(1)) {
            // "Dentin, hell" is quoted; its comma is no separator.
            QByteArray unquoted = line;
            // Replacing the quoted field with a comma-free word removes the only comma that sits
            // inside quotes, so the count below sees separators alone.
            unquoted.replace("\"Dentin, hell\"", "Dentin");
            QCOMPARE(unquoted.count(','), fields);
        }
        // Checks only that a figure near the undated firing's ramp ratio of 0.5 appears somewhere
        // in the text; 0.4 is accepted as well.
        QVERIFY(result.out.contains("0.5") || result.out.contains("0.4"));
        // The separator must be the comma; a semicolon anywhere fails the test.
        QVERIFY(!result.out.contains(';'));
    }

    void dateRange()
    {
        // 16 January to 31 January: the firings of the 16th, 21st, 26th and
        // 31st, and the one without a date.
        const auto result = TestSupport::RunCli({"stats", FIndex, "--records", "--from", "16.01.2026", "--to", "31.01.2026"});
        QCOMPARE(result.exitCode, 0);
        QList<int> numbers;
        for (const QJsonValue &value : jsonArray(result.out))
            numbers.append(value.toObject().value("record").toInt());
        // Records 3 to 6 are 1 January plus 15, 20, 25 and 30 days, so both bounds are inclusive,
        // and the undated record 12 passes any range.
        QCOMPARE(numbers, QList<int>({3, 4, 5, 6, 12}));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no database") << QStringList{};
        QTest::newRow("two databases") << QStringList{"a.dat", "b.dat"};
        // "%1" stands for the database path and is replaced in usageErrors.
        QTest::newRow("unknown grouping") << QStringList{"%1", "--by", "colour"};
        QTest::newRow("grouping and records") << QStringList{"%1", "--by", "program", "--records"};
        QTest::newRow("date in another format") << QStringList{"%1", "--from", "2026-01-01"};
        QTest::newRow("unknown option") << QStringList{"%1", "--median"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        args.replaceInStrings(QStringLiteral("%1"), FIndex);
        const auto result = TestSupport::RunCli(QStringList{"stats"} + args);
        // Exit code 2 with empty stdout and the usage line on stderr marks a usage error, distinct
        // from exit 1 for the failures tested below.
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.contains("usage: kavisto-cli stats DB"));
    }

    void missingDatabaseIsNotCreated()
    {
        const QString missing = FDir.filePath(QStringLiteral("none/firings.dat"));
        const auto result = TestSupport::RunCli({"stats", missing});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("firings.dat"));
        // The run must fail with exit 1 and name the file, and the missing folder must still not
        // exist, so stats never creates a database.
        QVERIFY(!QFileInfo::exists(FDir.filePath(QStringLiteral("none"))));
    }

    void cacheLivesInTheUserCacheFolder()
    {
        QCOMPARE(TestSupport::RunCli({"stats", FIndex}).exitCode, 0);
        // Beside the database only the index and its record folder.
        QCOMPARE(QDir(FDir.filePath(QStringLiteral("lab"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({"firings", "firings.dat"}));
        QStringList caches;
        // The runs so far used the test's own environment, so their cache lands under this same
        // XDG_CACHE_HOME; all of them together must have left exactly one .sqlite file.
        QDirIterator it(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")), {QStringLiteral("*.sqlite")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            caches.append(it.next());
        QCOMPARE(caches.size(), 1);
    }

    // A run killed at any moment, its cache write included, leaves a cache
    // the next run can use or throws away; the rows are never wrong.
    void killedRunLeavesNoWrongRows_data()
    {
        QTest::addColumn<int>("killAfterMs");
        // Delays from 0 to 400 ms, multiplied by rounds 1 to 3 below, so the kill lands at many
        // different stages of a run.
        for (const int ms : {0, 30, 80, 150, 250, 400})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(ms))) << ms;
    }
    void killedRunLeavesNoWrongRows()
    {
        QFETCH(int, killAfterMs);
        // Static, so the 200-firing database and its reference output are built on the first data
        // row only and reused by the later rows.
        static QString index;
        static QByteArray reference;
        if (index.isEmpty()) {
            index = FDir.filePath(QStringLiteral("kill/many.dat"));
            QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("kill"))));
            TKAVDataBase db;
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            for (int i = 0; i < 200; ++i) {
                TStatsFiring firing;
                firing.DateTime = TestSupport::StatsDateTime(QDate(2025, 1, 1).addDays(i));
                // One firing a day from 1 January 2025, ramp ratio falling by 0.001 a day, spread
                // over three serials "0", "1" and "2".
                firing.RampRatio = 1 - i / 1000.0;
                firing.Serial = QString::number(i % 3);
                TestSupport::AddStatsFiring(db, firing);
            }
            QTemporaryDir freshCache;
            // The reference comes from a run against a fresh, empty cache, so nothing a killed run
            // leaves can affect it.
            reference = runWithCache(index, freshCache.path());
            QVERIFY(!reference.isEmpty());
        }
        QTemporaryDir cache;
        // Three killed runs share one cache folder, each waiting longer than the one before (30,
        // 60, 90 ms for the 30 ms row), so each run starts from whatever the previous one left.
        for (int round = 0; round < 3; ++round) {
            QProcess process;
            process.setProcessEnvironment(environmentWithCache(cache.path()));
            process.start(QStringLiteral(KAVISTO_CLI_PATH), {"stats", index, "--records"});
            QVERIFY(process.waitForStarted());
            QThread::msleep(static_cast<unsigned long>(killAfterMs * (round + 1)));
            process.kill();
            process.waitForFinished();
        }
        // The first full run meets what the killed runs left, the second what the first one wrote;
        // both must match the reference byte for byte.
        QCOMPARE(runWithCache(index, cache.path()), reference);
        QCOMPARE(runWithCache(index, cache.path()), reference);
    }

    void unreadableRecordFails()
    {
        QTemporaryDir dir;
        const QString index = dir.filePath(QStringLiteral("broken.dat"));
        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        TestSupport::AddStatsFiring(db, TStatsFiring{});
        TestSupport::AddStatsFiring(db, TStatsFiring{});
        // Removing record 0's file leaves the index naming a file that is gone.
        QVERIFY(QFile::remove(db.RecordFolder() + QLatin1Char('/') + db.RecordFile(0)));
        const auto result = TestSupport::RunCli({"stats", index, "--records"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains(db.RecordFile(0).toUtf8()));
        // The run fails with exit 1 and names the missing file, yet still prints the one record it
        // could read.
        QCOMPARE(jsonArray(result.out).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStatsCommand)
#include "test_statscommand.moc"
