// kavisto-cli import --skip-duplicates leaves out the files whose firing is
// already a record, also after the record's editable fields were changed,
// and says so; without the option every file becomes a record as before.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/DataTypes.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(KAVISTO_TEST_DATA "/processdata/") + QLatin1String(name);
}

int RecordCount(const QString &index)
{
    TKAVDataBase db;
    return db.OpenDB(index, TKAVDataBase::TOpenMode::Read) ? db.Count() : -1;
}

// Changes the fields a user may edit in record `record`.
bool EditRecord(const QString &index, int record)
{
    TKAVDataBase db;
    return db.OpenDB(index, TKAVDataBase::TOpenMode::Write) && TestSupport::EditJobFields(db, record);
}

} // namespace

class TestDuplicates : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;

    QString Index() const { return QDir(FDir->path()).filePath(QStringLiteral("lab.dat")); }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }
    void cleanup() { FDir.reset(); }

    void secondImport_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("added");
        QTest::newRow("without the option every file is a record") << false << false << 2;
        QTest::newRow("the same files are left out") << true << false << 1;
        QTest::newRow("also after the records were edited") << true << true << 1;
    }
    void secondImport()
    {
        QFETCH(bool, skip);
        QFETCH(bool, edited);
        QFETCH(int, added);
        const TestSupport::CliResult first =
            TestSupport::RunCli({QStringLiteral("import"), Index(), Fixture("press.dat"), Fixture("sintering.dat")});
        QCOMPARE(first.exitCode, 0);
        if (edited) {
            QVERIFY(EditRecord(Index(), 0));
            QVERIFY(EditRecord(Index(), 1));
        }
        QStringList args{QStringLiteral("import")};
        if (skip)
            args << QStringLiteral("--skip-duplicates");
        // One known firing and one new one.
        args << Index() << Fixture("press.dat") << Fixture("ceramic_one_rise.dat");
        const TestSupport::CliResult second = TestSupport::RunCli(args);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(RecordCount(Index()), 2 + added);
        // The new firing is always added and reported on stdout.
        QVERIFY(second.out.contains("ceramic_one_rise.dat"));
        QCOMPARE(second.out.contains("press.dat"), !skip);
        QCOMPARE(second.err.contains("already in the database"), skip);
        if (skip)
            QVERIFY(second.err.contains("1 already in the database"));
    }

    // Within one run, the second copy of a file is a duplicate of the first.
    void duplicateWithinOneRun()
    {
        QTemporaryDir other;
        const QString copy = QDir(other.path()).filePath(QStringLiteral("copy.dat"));
        QVERIFY(QFile::copy(Fixture("press.dat"), copy));
        const TestSupport::CliResult run = TestSupport::RunCli(
            {QStringLiteral("import"), QStringLiteral("--skip-duplicates"), Index(), Fixture("press.dat"), copy});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(RecordCount(Index()), 1);
        QVERIFY(run.err.contains("skipped " + copy.toUtf8() + ": already in the database"));
    }
};

QTEST_GUILESS_MAIN(TestDuplicates)
#include "test_duplicates.moc"
