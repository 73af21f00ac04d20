// Statistics across firings: the summary row of a firing, percentiles and
// dates, grouping with trend slope and flag on a generated database with a
// furnace that slows down month by month beside a healthy one, and the cache
// of summary rows: made stale by an edit and by a copied record file,
// damaged, foreign or forged, and cut short by a cancelled run.
#include "StatsDatabase.h"
#include "TestSupport.h"
#include "stats/StatsCache.h"
#include "stats/StatsGroups.h"
#include "stats/StatsRun.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using TestSupport::TStatsFiring;

namespace {

using TValues = std::vector<double>;

const TStatsFigure kHold = TStatsFigure::HoldDeviation;
const TStatsFigure kRamp = TStatsFigure::RampRatio;
const TStatsFigure kVacuum = TStatsFigure::VacuumRatio;

// The degrading furnace loses 0.02 of its ramp ratio every 30 days.
constexpr double kRampLossPer30Days = TestSupport::kDriftRampLossPer30Days;
// The fitted rates come from whole-degree temperatures; their ratios carry
// rounding of well under this.
constexpr double kRatioTolerance = 0.002;

const TStatsGroup *findGroup(const std::vector<TStatsGroup> &AGroups, const QString &AName)
{
    for (const TStatsGroup &group : AGroups)
        if (group.Name == AName)
            return &group;
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(TValues)

class TestStats : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FDir;
    int FDatabases = 0;

    // A new empty database and a cache folder of its own.
    QString newDatabase(TKAVDataBase &ADatabase)
    {
        const QString index = FDir.filePath(QStringLiteral("db%1.dat").arg(++FDatabases));
        if (!ADatabase.OpenDB(index, TKAVDataBase::TOpenMode::Create))
            qFatal("cannot create a test database");
        return index;
    }

    TStatsRunOptions options() const
    {
        TStatsRunOptions o;
        o.CacheFolder = FDir.filePath(QStringLiteral("cache"));
        return o;
    }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FDir.isValid());
    }

    void percentile_data()
    {
        QTest::addColumn<TValues>("values");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        QTest::newRow("median of odd count") << TValues{5, 1, 3, 2, 4} << 0.5 << 3.0;
        QTest::newRow("median of even count lies between") << TValues{4, 1, 3, 2} << 0.5 << 2.5;
        QTest::newRow("p10 interpolates above the lowest") << TValues{10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << 0.1 << 1.9;
        QTest::newRow("p90 interpolates below the highest") << TValues{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0.9 << 9.1;
        QTest::newRow("one value is every percentile") << TValues{7} << 0.1 << 7.0;
        QTest::newRow("p0 is the lowest") << TValues{3, -2, 8} << 0.0 << -2.0;
        QTest::newRow("p100 is the highest") << TValues{3, -2, 8} << 1.0 << 8.0;
    }
    void percentile()
    {
        QFETCH(TValues, values);
        QFETCH(double, p);
        QFETCH(double, expected);
        const auto result = StatsPercentile(values, p);
        QVERIFY(result);
        QCOMPARE(*result, expected);
    }
    void percentileWithoutValues()
    {
        TValues none;
        QVERIFY(!StatsPercentile(none, 0.5));
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("date and time") << "20260315_142501" << QDate(2026, 3, 15) << QTime(14, 25, 1);
        QTest::newRow("any character between") << "20260315T142501" << QDate(2026, 3, 15) << QTime(14, 25, 1);
        QTest::newRow("date only") << "20260315" << QDate(2026, 3, 15) << QTime();
        QTest::newRow("time no time of day") << "20260315_996000" << QDate(2026, 3, 15) << QTime();
        QTest::newRow("empty") << "" << QDate() << QTime();
        QTest::newRow("no calendar date") << "20260230_120000" << QDate() << QTime();
        QTest::newRow("another date format") << "2026-03-15 12:00" << QDate() << QTime();
    }
    void dateAndTime()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QCOMPARE(StatsDate(text).value_or(QDate()), date);
        QCOMPARE(StatsTime(text).value_or(QTime()), time);
    }

    void summaryRow_data()
    {
        QTest::addColumn<double>("rampRatio");
        QTest::addColumn<int>("holdSag");
        QTest::addColumn<int>("programmedVacuum");
        QTest::addColumn<int>("vacuum");
        QTest::addColumn<double>("expectedVacuumRatio"); // < 0: none
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("kept to the program") << 1.0 << 0 << 100 << 100 << 1.0 << QStringList();
        QTest::newRow("worn furnace") << 0.8 << 6 << 100 << 90 << 0.9
                                      << QStringList{"slow-ramp", "hold-deviation", "vacuum-not-reached"};
        QTest::newRow("no vacuum programmed") << 1.0 << 2 << 0 << 0 << -1.0 << QStringList();
    }
    void summaryRow()
    {
        QFETCH(double, rampRatio);
        QFETCH(int, holdSag);
        QFETCH(int, programmedVacuum);
        QFETCH(int, vacuum);
        QFETCH(double, expectedVacuumRatio);
        QFETCH(QStringList, warnings);
        TKAVDataBase db;
        newDatabase(db);
        TStatsFiring firing;
        firing.DateTime = QStringLiteral("20260401_083000");
        firing.RampRatio = rampRatio;
        firing.HoldSag = holdSag;
        firing.ProgrammedVacuum = programmedVacuum;
        firing.Vacuum = vacuum;
        TestSupport::AddStatsFiring(db, firing);
        const TStatsRunResult run = CollectStatsRecords(db, options());
        QCOMPARE(run.Records.size(), size_t(1));
        const TStatsRecord &row = run.Records[0];
        QCOMPARE(row.Record, 0);
        QCOMPARE(row.Furnace, QStringLiteral("EP 3000 A1"));
        QCOMPARE(row.Program, QStringLiteral("Glanz"));
        QCOMPARE(row.Material, QStringLiteral("Zirkon"));
        QCOMPARE(row.Operator, QStringLiteral("Huber"));
        QCOMPARE(row.DateTimeText, QStringLiteral("20260401_083000"));
        QVERIFY(row.Figure(kRamp));
        QVERIFY(std::abs(*row.Figure(kRamp) - rampRatio) < kRatioTolerance);
        QVERIFY(row.Figure(kHold));
        QVERIFY2(std::abs(*row.Figure(kHold) + holdSag) < 0.5, qPrintable(QString::number(*row.Figure(kHold))));
        if (expectedVacuumRatio < 0)
            QVERIFY(!row.Figure(kVacuum));
        else
            QCOMPARE(row.Figure(kVacuum).value_or(-1), expectedVacuumRatio);
        QVERIFY(row.Figure(TStatsFigure::RmsDeviation));
        QStringList sortedWarnings = row.Warnings;
        sortedWarnings.sort();
        warnings.sort();
        QCOMPARE(sortedWarnings, warnings);
    }

    void driftingFurnaceIsFlagged()
    {
        TKAVDataBase db;
        newDatabase(db);
        TestSupport::FillDriftDatabase(db);
        const TStatsRunResult run = CollectStatsRecords(db, options());
        QVERIFY(run.Errors.isEmpty());
        QCOMPARE(run.Records.size(), size_t(42));
        const std::vector<TStatsGroup> groups = GroupStatsRecords(run.Records, TStatsGrouping::Furnace);
        QCOMPARE(groups.size(), size_t(2));

        const TStatsGroup *worn = findGroup(groups, QStringLiteral("EP 3000 A1"));
        QVERIFY(worn);
        QCOMPARE(worn->Count, 20);
        QVERIFY(worn->TrendFlag);
        QVERIFY(worn->Figure(kRamp).TrendFlag);
        QVERIFY(!worn->Figure(kHold).TrendFlag);
        const auto slope = worn->Figure(kRamp).SlopePer30Days;
        QVERIFY(slope);
        QVERIFY2(std::abs(*slope + kRampLossPer30Days) < kRatioTolerance / 4, qPrintable(QString::number(*slope)));
        // Ratios 1, 0.99, ..., 0.81: the median lies between the 10th and 11th.
        QVERIFY(std::abs(*worn->Figure(kRamp).Median - 0.905) < kRatioTolerance);

        const TStatsGroup *healthy = findGroup(groups, QStringLiteral("EP 3000 B2"));
        QVERIFY(healthy);
        // The two firings without a date count, but take no part in the trend:
        // their ratio of 0.5 would otherwise drag the slope and the newest share.
        QCOMPARE(healthy->Count, 22);
        QCOMPARE(healthy->WithWarnings, 2);
        QVERIFY(!healthy->TrendFlag);
        QVERIFY(std::abs(*healthy->Figure(kRamp).SlopePer30Days) < kRatioTolerance);
        QCOMPARE(*healthy->Figure(kVacuum).Median, 0.95);
        QVERIFY(std::abs(*healthy->Figure(kHold).Median + 4) < 0.5);
        QVERIFY(std::abs(*healthy->Figure(kHold).SlopePer30Days) < 0.01);
    }

    void fewerThanTenDatedFiringsAreNeverFlagged()
    {
        TKAVDataBase db;
        newDatabase(db);
        for (int i = 0; i < 9; ++i) {
            TStatsFiring firing;
            firing.DateTime = TestSupport::StatsDateTime(QDate(2026, 1, 1).addDays(30 * i));
            firing.RampRatio = 1 - 0.1 * i;
            TestSupport::AddStatsFiring(db, firing);
        }
        const auto groups = GroupStatsRecords(CollectStatsRecords(db, options()).Records, TStatsGrouping::Program);
        QCOMPARE(groups.size(), size_t(1));
        QVERIFY(!groups[0].TrendFlag);
        QVERIFY(std::abs(*groups[0].Figure(kRamp).SlopePer30Days + 0.1) < kRatioTolerance);
    }

    void secondRunComesFromTheCache()
    {
        TKAVDataBase db;
        newDatabase(db);
        TestSupport::FillDriftDatabase(db);
        const TStatsRunResult first = CollectStatsRecords(db, options());
        QCOMPARE(first.Analysed, 42);
        const TStatsRunResult second = CollectStatsRecords(db, options());
        QCOMPARE(second.FromCache, 42);
        QCOMPARE(second.Analysed, 0);
        QVERIFY(second.Records == first.Records);
        // Never beside the database.
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("*.sqlite*")}, QDir::Files), QStringList());
    }

    void editedRecordIsAnalysedAgain()
    {
        TKAVDataBase db;
        newDatabase(db);
        for (int i = 0; i < 5; ++i)
            TestSupport::AddStatsFiring(db, TStatsFiring{});
        QCOMPARE(CollectStatsRecords(db, options()).Analysed, 5);
        TStatsFiring edited;
        edited.Program = QStringLiteral("Dentin 2");
        edited.RampRatio = 0.7;
        QVERIFY(db.SetRecord(3, TestSupport::StatsFiringLines(edited)));
        const TStatsRunResult run = CollectStatsRecords(db, options());
        QCOMPARE(run.Analysed, 1);
        QCOMPARE(run.FromCache, 4);
        QCOMPARE(run.Records[3].Program, QStringLiteral("Dentin 2"));
        QVERIFY(std::abs(*run.Records[3].Figure(kRamp) - 0.7) < kRatioTolerance);
    }

    void copiedRecordFileIsAnalysedAgain()
    {
        TKAVDataBase db;
        newDatabase(db);
        TStatsFiring first;
        first.Operator = QStringLiteral("Maier");
        TestSupport::AddStatsFiring(db, first);
        TestSupport::AddStatsFiring(db, TStatsFiring{});
        QCOMPARE(CollectStatsRecords(db, options()).Analysed, 2);
        // Another record's file copied over record 1's, as a hand repair might.
        const QString from = db.RecordFolder() + QLatin1Char('/') + db.RecordFile(0);
        const QString to = db.RecordFolder() + QLatin1Char('/') + db.RecordFile(1);
        QVERIFY(QFile::remove(to));
        QVERIFY(QFile::copy(from, to));
        const TStatsRunResult run = CollectStatsRecords(db, options());
        QCOMPARE(run.Analysed, 1);
        QCOMPARE(run.Records[1].Operator, QStringLiteral("Maier"));
        QCOMPARE(run.Records[1].Record, 1);
    }

    void unusableCacheIsRebuilt_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("cut off") << "cut";
        QTest::newRow("another database's cache") << "foreign";
        QTest::newRow("older row format") << "format";
        QTest::newRow("other warning thresholds") << "thresholds";
    }
    void unusableCacheIsRebuilt()
    {
        QFETCH(QString, damage);
        TKAVDataBase db;
        const QString index = newDatabase(db);
        TestSupport::FillDriftDatabase(db);
        TStatsRunOptions o = options();
        const TStatsRunResult first = CollectStatsRecords(db, o);
        const QString cachePath = TStatsCache::CachePath(index, o.CacheFolder);
        QVERIFY(QFileInfo::exists(cachePath));
        const QByteArray image = TestSupport::ReadFile(cachePath);
        if (damage == QLatin1String("garbage")) {
            TestSupport::WriteFile(cachePath, QByteArray(4096, '\x5a'));
        } else if (damage == QLatin1String("cut")) {
            TestSupport::WriteFile(cachePath, image.left(image.size() / 2));
        } else if (damage == QLatin1String("foreign")) {
            TKAVDataBase other;
            const QString otherIndex = newDatabase(other);
            TestSupport::AddStatsFiring(other, TStatsFiring{});
            CollectStatsRecords(other, o);
            QVERIFY(QFile::remove(cachePath));
            QVERIFY(QFile::copy(TStatsCache::CachePath(otherIndex, o.CacheFolder), cachePath));
        } else if (damage == QLatin1String("format")) {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
            sql.setDatabaseName(cachePath);
            QVERIFY(sql.open());
            QVERIFY(QSqlQuery(sql).exec(QStringLiteral("UPDATE meta SET value = 'kavisto-stats-cache 0' WHERE key = 'format'")));
            sql.close();
            sql = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        } else {
            o.Analysis.SlowRampPercent = 97;
        }
        const TStatsRunResult rebuilt = CollectStatsRecords(db, o);
        QVERIFY(rebuilt.CacheDiscarded);
        QCOMPARE(rebuilt.Analysed, 42);
        QVERIFY(rebuilt.Errors.isEmpty());
        if (damage != QLatin1String("thresholds"))
            QVERIFY(rebuilt.Records == first.Records);
        else // the healthy furnace's ramps at 0.96 now count as slow, besides the undated two
            QCOMPARE(GroupStatsRecords(rebuilt.Records, TStatsGrouping::Furnace).back().WithWarnings, 12);
        const TStatsRunResult third = CollectStatsRecords(db, o);
        QVERIFY(!third.CacheDiscarded);
        QCOMPARE(third.FromCache, 42);
    }

    void forgedRowIsNotTrusted()
    {
        TKAVDataBase db;
        const QString index = newDatabase(db);
        TestSupport::AddStatsFiring(db, TStatsFiring{});
        TestSupport::AddStatsFiring(db, TStatsFiring{});
        const TStatsRunOptions o = options();
        const TStatsRunResult first = CollectStatsRecords(db, o);
        {
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("forge"));
            sql.setDatabaseName(TStatsCache::CachePath(index, o.CacheFolder));
            QVERIFY(sql.open());
            QSqlQuery query(sql);
            QVERIFY(query.prepare(QStringLiteral("UPDATE rows SET ramp_ratio = 'fast' WHERE file = ?")));
            query.addBindValue(db.RecordFile(1));
            QVERIFY(query.exec());
            sql.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("forge"));
        const TStatsRunResult run = CollectStatsRecords(db, o);
        QCOMPARE(run.Analysed, 1);
        QVERIFY(run.Records == first.Records);
    }

    void unreadableRecordIsReported()
    {
        TKAVDataBase db;
        newDatabase(db);
        for (int i = 0; i < 3; ++i)
            TestSupport::AddStatsFiring(db, TStatsFiring{});
        QVERIFY(QFile::remove(db.RecordFolder() + QLatin1Char('/') + db.RecordFile(1)));
        const TStatsRunResult run = CollectStatsRecords(db, options());
        QCOMPARE(run.Errors.size(), 1);
        QVERIFY(run.Errors[0].contains(db.RecordFile(1)));
        QCOMPARE(run.Records.size(), size_t(2));
        QCOMPARE(run.Records[1].Record, 2);
    }

    void runWorksOnItsSnapshot()
    {
        TKAVDataBase db;
        newDatabase(db);
        for (int i = 0; i < 3; ++i)
            TestSupport::AddStatsFiring(db, TStatsFiring{});
        const TStatsSnapshot snapshot = TakeStatsSnapshot(db);
        TStatsFiring later;
        later.Program = QStringLiteral("später");
        TestSupport::AddStatsFiring(db, later);
        QVERIFY(db.Delete(0));
        // Record 0's file is gone: reported, the others as they were listed.
        const TStatsRunResult run = CollectStatsRecords(snapshot, options());
        QCOMPARE(run.Errors.size(), 1);
        QCOMPARE(run.Records.size(), size_t(2));
        QCOMPARE(run.Records[0].Record, 1);
        QCOMPARE(run.Records[1].Record, 2);
        QCOMPARE(run.Records[1].Program, QStringLiteral("Glanz"));
    }

    void cancelledRunLeavesAUsableCache()
    {
        TKAVDataBase db;
        newDatabase(db);
        TestSupport::FillDriftDatabase(db);
        TStatsRunOptions o = options();
        QList<int> progress;
        o.Progress = [&](int done, int total) {
            QCOMPARE(total, 42);
            progress.append(done);
        };
        o.Cancelled = [] { return true; };
        const TStatsRunResult cancelled = CollectStatsRecords(db, o);
        QVERIFY(cancelled.Cancelled || cancelled.Records.size() == 42);
        QVERIFY(!progress.isEmpty());
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        o.Cancelled = nullptr;
        progress.clear();
        const TStatsRunResult whole = CollectStatsRecords(db, o);
        QVERIFY(!whole.Cancelled);
        QCOMPARE(whole.Records.size(), size_t(42));
        QCOMPARE(whole.FromCache, int(cancelled.Records.size()));
        QCOMPARE(progress.last(), 42);
        o.UseCache = false;
        QVERIFY(CollectStatsRecords(db, o).Records == whole.Records);
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "test_stats.moc"
