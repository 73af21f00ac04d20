// A process that dies in the middle of an import must not cost a stored
// record: kavisto-cli imports in a loop and is killed at random moments; after
// every kill the database opens and every record stored so far reads back
// unchanged.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/DataTypes.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

TLineList canonical(const QString &file)
{
    return TestSupport::CanonicalRecord(TestSupport::ReadFile(file));
}

} // namespace

class TestDatabaseKill : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }

    void killedImportsLoseNothingStored()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString index = temp.path() + "/Lab.dat";
        const QStringList fixtures = QDir(TestSupport::DataPath("processdata")).entryList({"*.dat"}, QDir::Files);
        QVERIFY(!fixtures.isEmpty());
        QHash<QString, TLineList> expected;
        QStringList files;
        for (const QString &name : fixtures) {
            expected.insert(name, canonical(TestSupport::DataPath("processdata/" + name)));
            files << TestSupport::DataPath("processdata/" + name);
        }
        QStringList args{"import", index};
        for (int i = 0; i < 100; ++i)
            args << files;

        // Records stored so far: source name per record, in order.
        QStringList stored;
        QRandomGenerator random(20260314);
        constexpr int kKills = 60;
        int killedWithOutput = 0;
        for (int round = 0; round < kKills; ++round) {
            QProcess child;
            child.start(QStringLiteral(KAVISTO_CLI_PATH), args);
            QVERIFY(child.waitForStarted());
            // Mostly kill it while it adds records (after its first one),
            // sometimes while it may still be starting or opening.
            QByteArray output;
            if (round % 5 != 0) {
                while (!output.contains('\n') && child.waitForReadyRead(10000))
                    output += child.readAllStandardOutput();
            }
            QTest::qSleep(static_cast<int>(random.bounded(0, 40)));
            child.kill();
            QVERIFY(child.waitForFinished());
            output += child.readAllStandardOutput();
            const QList<QByteArray> reported = output.split('\n');
            // Every record the child reported was stored before it died.
            int reportedCount = 0;
            for (const QByteArray &line : reported)
                if (!line.isEmpty())
                    ++reportedCount;
            if (reportedCount > 0)
                ++killedWithOutput;

            TKAVDataBase db;
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            QVERIFY2(db.Count() >= stored.size() + reportedCount,
                     qPrintable(QStringLiteral("round %1: %2 records, %3 + %4 expected")
                                    .arg(round).arg(db.Count()).arg(stored.size()).arg(reportedCount)));
            for (int i = 0; i < db.Count(); ++i) {
                if (i < stored.size())
                    QCOMPARE(db.RecordOrgName(i), stored[i]);
                bool ok = false;
                const TLineList record = db.GetRecord(i, &ok);
                QVERIFY2(ok, qPrintable(QStringLiteral("round %1, record %2").arg(round).arg(i)));
                QCOMPARE(record, expected.value(db.RecordOrgName(i)));
            }
            // What the child reported names the records it added, in order.
            for (const QByteArray &line : reported) {
                if (line.isEmpty())
                    continue;
                const QList<QByteArray> fields = line.split('\t');
                QCOMPARE(fields.size(), 2);
                QCOMPARE(db.RecordOrgName(fields[0].toInt()), QString::fromUtf8(fields[1]));
            }
            stored.clear();
            for (int i = 0; i < db.Count(); ++i)
                stored << db.RecordOrgName(i);
        }
        // The kills hit a database at work, not a process still starting up.
        QVERIFY(killedWithOutput >= kKills * 3 / 4);
        qInfo("%d kills, %d records stored", kKills, static_cast<int>(stored.size()));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseKill)
#include "test_database_kill.moc"
