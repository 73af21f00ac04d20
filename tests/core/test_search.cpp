// Matching a record's header against the search criteria, the date fields,
// and the command line's search run on a database made here.
#include "TestSupport.h"
#include "core/DataTypes.h"
#include "core/DebugChannel.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"
#include "search/SearchCriteria.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::RunCli;

namespace {

// Fills every header field the criteria look at. The serial number is "SN-" plus the length of the
// user name: "MÜLLER", "Müller" and "Muller" all give SN-6, "Schmidt" gives SN-7 and "A B" gives
// SN-3.
TKAV makeRecord(const QString &user, const QString &date, const QStringList &comments = {},
                const QString &notice = {})
{
    TKAV kav;
    kav.str60user_name = user;
    kav.str60material_name = QStringLiteral("Zirkon");
    kav.str60program_name = QStringLiteral("Glanz");
    kav.str60date_time = date;
    kav.strDeviceType = QStringLiteral("EP 5000");
    kav.str60serial_number = QStringLiteral("SN-%1").arg(user.size());
    kav.str60job_number = QStringLiteral("A-17");
    kav.str60job_name = QStringLiteral("Krone");
    kav.str60job_comment = notice;
    kav.Comments = comments;
    return kav;
}

// The records every matching case searches, by number.
const QList<TKAV> &records()
{
    // Built once. A record's index here is its number in every expected list and, through
    // initTestCase, its number in the database.
    static const QList<TKAV> all = {
        makeRecord("MÜLLER", "20100315_143000", {"erste Zeile", "Glanzbrand ok"}, "eilig"),
        makeRecord("Müller", "20100314_120000", {"nur eine"}),
        makeRecord("Muller", "20091231_235959"),
        makeRecord("Schmidt", ""),
        makeRecord("A B", "2011"),
    };
    return all;
}

QList<int> matching(const TSearchCriteria &criteria)
{
    // Indices come out in ascending order, which is how the expected lists are written.
    QList<int> found;
    for (int i = 0; i < records().size(); ++i)
        if (RecordMatchesSearch(records()[i], criteria))
            found.append(i);
    return found;
}

// Collects each line a debug channel sends to it, so a test can compare the lines afterwards.
class TRecordingTarget : public TDebugTarget {
public:
    QStringList Lines;
    void AppendDebugLine(const QString &line) override { Lines.append(line); }
};

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;
    // Path of the database index that the command line tests search.
    QString FIndex;

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FTemp.isValid());
        // The same records as a database, every second one encrypted.
        FIndex = FTemp.path() + "/Labor.dat";
        TKAVDataBase db;
        QVERIFY(db.OpenDB(FIndex, TKAVDataBase::TOpenMode::Create));
        for (int i = 0; i < records().size(); ++i) {
            // The odd records, 1 and 3, are stored encrypted, so the search has to read both kinds
            // of record.
            db.SetUseEncryption(i % 2 == 1);
            TLineList lines;
            WriteProcessData(lines, records()[i]);
            // Add must hand out the numbers 0 to 4 in order, matching the indices in records()
            // that the command line's output is checked against.
            QCOMPARE(db.Add(lines, "f.txt"), i);
        }
    }

    void criteria_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> all{0, 1, 2, 3, 4};
        QTest::newRow("all empty") << "" << "" << false << all;
        // A text that starts with an asterisk turns its criterion off, whatever follows and with
        // or without case.
        QTest::newRow("asterisk alone ignored") << "user" << "*" << false << all;
        QTest::newRow("asterisk and letters ignored") << "user" << "*Schmidt" << true << all;
        // Only a leading asterisk is special; anywhere else it must appear literally, and no user
        // name contains one.
        QTest::newRow("asterisk later is a character") << "user" << "M*" << false << QList<int>{};
        // Without case, only a to z are folded: "mül" finds "Müller", while "MÜLLER" stays apart
        // because Ü and ü are not folded, and "Muller" lacks the ü.
        QTest::newRow("mül folds a-z only") << "user" << "mül" << false << QList<int>{1};
        QTest::newRow("MUL finds Muller") << "user" << "MUL" << false << QList<int>{2};
        QTest::newRow("MÜL finds MÜLLER, not Müller") << "user" << "MÜL" << false << QList<int>{0};
        QTest::newRow("mül with case") << "user" << "mül" << true << QList<int>{};
        QTest::newRow("Mül with case") << "user" << "Mül" << true << QList<int>{1};
        // A single blank is searched as it is and is found only in "A B".
        QTest::newRow("single blank not trimmed") << "user" << " " << false << QList<int>{4};
        // The serial numbers of the three Müller spellings all end in "-6"; Schmidt's is SN-7.
        QTest::newRow("substring of serial") << "serial" << "N-6" << false << QList<int>{0, 1, 2};
        QTest::newRow("material") << "material" << "zirk" << false << all;
        QTest::newRow("program mismatch") << "program" << "Sinter" << false << QList<int>{};
        QTest::newRow("device type") << "device" << "ep 5" << false << all;
        QTest::newRow("order") << "order" << "a-1" << false << all;
        QTest::newRow("name") << "name" << "KRONE" << false << all;
        QTest::newRow("notice") << "notice" << "EILIG" << false << QList<int>{0};
        QTest::newRow("comment any line, no case") << "comment" << "glanz" << false << QList<int>{0};
        QTest::newRow("comment any line, with case") << "comment" << "Glanz" << true << QList<int>{0};
        QTest::newRow("comment lacking the case") << "comment" << "glanz" << true << QList<int>{};
        QTest::newRow("comment first line") << "comment" << "Zeile" << true << QList<int>{0};
        // The comment criterion looks through the comment lines. Records 2 to 4 have none, so they
        // never match, even for a single letter.
        QTest::newRow("comment needs a remark line") << "comment" << "e" << false << QList<int>{0, 1};
    }

    void criteria()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(QList<int>, expected);
        TSearchCriteria criteria;
        criteria.CaseSensitive = caseSensitive;
        // Maps each field name in the data to its member, so one row sets one criterion; at()
        // throws on a name that is not in the map.
        const std::map<QString, QString TSearchCriteria::*> fields = {
            {"user", &TSearchCriteria::User}, {"material", &TSearchCriteria::Material},
            {"program", &TSearchCriteria::Program}, {"device", &TSearchCriteria::DeviceType},
            {"serial", &TSearchCriteria::SerialNo}, {"order", &TSearchCriteria::OrderNo},
            {"name", &TSearchCriteria::Name}, {"notice", &TSearchCriteria::Notice},
            {"comment", &TSearchCriteria::Comment}};
        // An empty field name leaves all criteria empty, as in the "all empty" row.
        if (!field.isEmpty())
            criteria.*fields.at(field) = text;
        QCOMPARE(matching(criteria), expected);
    }

    void dateRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QList<int>>("expected");
        // Record 3 has no date and passes every range; record 4's date is
        // "2011" (month and day 0).
        QTest::newRow("both blank") << "__.__.____" << "__.__.____" << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("start only, day included") << "15.03.2010" << "__.__.____" << QList<int>{0, 3, 4};
        QTest::newRow("start only as typed with blanks") << "15.03.2010" << "" << QList<int>{0, 3, 4};
        // The end day is included, but "2011" lies after it, so record 4 drops out.
        QTest::newRow("end only") << "" << "31.12.2009" << QList<int>{2, 3};
        QTest::newRow("both ends included") << "14.03.2010" << "15.03.2010" << QList<int>{0, 1, 3};
        // A blank start day becomes 0, so 14.03.2010 (record 1) falls inside and record 2 from
        // 2009 falls outside.
        QTest::newRow("blank day is 0 at the start") << "__.03.2010" << "" << QList<int>{0, 1, 3, 4};
        // A blank end day becomes 31, which takes in both March records and leaves out record 4.
        QTest::newRow("blank day is 31 at the end") << "" << "__.03.2010" << QList<int>{0, 1, 2, 3};
        // Letters are read like blanks, so the start day again becomes 0.
        QTest::newRow("letters are no number") << "xx.03.2010" << "" << QList<int>{0, 1, 3, 4};
        QTest::newRow("end of zeros, start blank: all") << "" << "00.00.0000" << QList<int>{0, 1, 2, 3, 4};
        // An all-zero end is passed over while the start is blank, but once a start is set, only
        // the dateless record remains.
        QTest::newRow("end of zeros, start set") << "01.01.2010" << "00.00.0000" << QList<int>{3};
        QTest::newRow("year only") << "__.__.2011" << "__.__.2011" << QList<int>{3, 4};
        // The matching reads other separators the same way, even though IsSearchDateText refuses
        // slashes.
        QTest::newRow("other separators read the same") << "15/03/2010" << "" << QList<int>{0, 3, 4};
    }

    void dateRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QList<int>, expected);
        TSearchCriteria criteria;
        criteria.DateStart = start;
        criteria.DateEnd = end;
        QCOMPARE(matching(criteria), expected);
    }

    void datePart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "2010" << 2010;
        QTest::newRow("blanks at both ends") << "_ 7 _" << 7;
        QTest::newRow("leading zero") << "03" << 3;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blanks only") << "_ " << -1;
        QTest::newRow("plus sign") << "+5" << -1;
        QTest::newRow("minus sign") << "-5" << -1;
        QTest::newRow("blank inside") << "1 2" << -1;
        QTest::newRow("other digit system") << QString::fromUtf8("\u0663") << -1;
    }

    void datePart()
    {
        QFETCH(QString, part);
        QFETCH(int, value);
        // The second argument comes back for anything that is not a plain number. Underscores and
        // blanks are stripped only at the ends, and only the digits 0 to 9 count.
        QCOMPARE(SearchDatePart(part, -1), value);
    }

    // A record date whose parts are no numbers is no date: it passes any range.
    void recordDateWithoutNumbers()
    {
        TSearchCriteria criteria;
        criteria.DateStart = "01.01.2000";
        // "+201xx-1" holds no numbers, so the record has no date and passes. "19990101" lacks the
        // time part but still reads as a date before the start, so it fails.
        QVERIFY(RecordMatchesSearch(makeRecord("X", "+201xx-1"), criteria));
        QVERIFY(!RecordMatchesSearch(makeRecord("X", "19990101"), criteria));
    }

    void dateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Accepted text is ten characters in three dot-separated parts of two, two and four. Each
        // part is all digits or all blanks, where a blank may be an underscore or a space.
        QTest::newRow("full date") << "15.03.2010" << true;
        QTest::newRow("blank day") << "__.03.2010" << true;
        QTest::newRow("mixed blanks") << " _.03.____" << true;
        QTest::newRow("all blank") << "__.__.____" << true;
        QTest::newRow("iso date") << "2024-03-15" << false;
        QTest::newRow("nine characters") << "1.03.2010" << false;
        QTest::newRow("eleven characters") << "15.03.20100" << false;
        QTest::newRow("slashes") << "15/03/2010" << false;
        QTest::newRow("digit and blank in one part") << "1_.03.2010" << false;
        QTest::newRow("letter") << "15.03.201a" << false;
        QTest::newRow("sign") << "+5.03.2010" << false;
    }

    void dateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(IsSearchDateText(text), accepted);
    }

    // The criteria are tested in order and the first failing one ends the
    // test: a user that fails never reaches the date range and its lines.
    void criteriaOrderAndDebugLines()
    {
        TRecordingTarget target;
        DebugChannel(TDebugModule::Main).Connect(&target);
        // Cleared after connecting, so only the lines from the two searches below are compared.
        target.Lines.clear();
        TSearchCriteria criteria;
        criteria.User = "Nobody";
        // The user test fails first, so no date lines are written for this search.
        QVERIFY(!RecordMatchesSearch(records()[0], criteria));
        QVERIFY(target.Lines.isEmpty());
        criteria.User.clear();
        criteria.DateStart = "15.03.2010";
        // With an empty end, the logged end is day 31, month 12, year 10000. The lines come in
        // this order: start, end, the record's date as parsed, then its raw date text.
        QVERIFY(RecordMatchesSearch(records()[0], criteria));
        // Disconnected before the local target goes out of scope, so the channel is not left
        // holding it.
        DebugChannel(TDebugModule::Main).Connect(nullptr);
        QCOMPARE(target.Lines, (QStringList{"Main: Tag=15, Mon.=3, Jahr=2010", "Main: Tag=31, Mon.=12, Jahr=10000",
                                            "Main: Tag=15, Mon.=3, Jahr=2010", "Main: 20100315_143000"}));
    }

    void cli_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("no criteria") << QStringList{} << 0 << QByteArray("0\n1\n2\n3\n4\n");
        QTest::newRow("user folded") << QStringList{"--user", "mül"} << 0 << QByteArray("1\n");
        QTest::newRow("user with case") << QStringList{"--user", "mül", "--case-sensitive"} << 0 << QByteArray();
        QTest::newRow("from") << QStringList{"--from", "15.03.2010"} << 0 << QByteArray("0\n3\n4\n");
        // The blank end day becomes 31, which keeps record 2 from 2009 and the dateless record 3.
        QTest::newRow("to with blank day") << QStringList{"--to", "__.12.2009"} << 0 << QByteArray("2\n3\n");
        QTest::newRow("comment") << QStringList{"--comment", "glanz"} << 0 << QByteArray("0\n");
        QTest::newRow("several") << QStringList{"--notice", "eilig", "--serial", "SN-6", "--name", "Kro",
                                               "--order", "A-", "--device-type", "EP", "--material", "Zir",
                                               "--program", "Gla"}
                                 << 0 << QByteArray("0\n");
        QTest::newRow("nothing found") << QStringList{"--user", "Niemand"} << 0 << QByteArray();
        // Dates on the command line must have the accepted form, so "2024-03-15" and "1.1.2010"
        // are refused as usage errors rather than searched.
        QTest::newRow("iso date refused") << QStringList{"--from", "2024-03-15"} << 2 << QByteArray();
        QTest::newRow("short date refused") << QStringList{"--to", "1.1.2010"} << 2 << QByteArray();
        QTest::newRow("unknown option") << QStringList{"--colour", "x"} << 2 << QByteArray();
        QTest::newRow("value missing") << QStringList{"--user"} << 2 << QByteArray();
    }

    // The command line finds what the matching finds, by record number.
    void cli()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        // Runs the command line as "search", the index path, then the options; the matching record
        // numbers appear on standard output, one per line.
        const TestSupport::CliResult result = RunCli(QStringList{"search", FIndex} + options);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, out);
        // Exit code 2 marks a usage error, and the usage text goes to standard error.
        if (exitCode == 2)
            QVERIFY(result.err.contains("usage"));
    }

    // Searching never creates a database; a missing one is a failure.
    void cliMissingDatabase()
    {
        // Neither the folder nor the file exists beforehand, and afterwards neither has been
        // created.
        const QString missing = FTemp.path() + "/fehlt/Keine.dat";
        const TestSupport::CliResult result = RunCli({"search", missing});
        // Exit code 1 marks a failure other than a usage error.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("Keine.dat"));
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(!QFileInfo::exists(FTemp.path() + "/fehlt"));
    }

    // A record file that cannot be read ends the search there: the records
    // found before it are printed, the message names the file.
    void cliUnreadableRecord()
    {
        const QString copy = FTemp.path() + "/Kopie";
        QVERIFY(QDir().mkpath(copy));
        TKAVDataBase db(nullptr, false);
        QVERIFY(db.OpenDB(copy + "/Kopie.dat", TKAVDataBase::TOpenMode::Create));
        for (int i = 0; i < 3; ++i) {
            TLineList lines;
            WriteProcessData(lines, makeRecord("Huber", "20100101"));
            db.Add(lines, "f.txt");
        }
        // Removes the file of record 1. All three records match "Huber", so the search prints 0,
        // stops at 1 and never reaches 2.
        const QString lost = db.RecordFolder() + '/' + db.RecordFile(1);
        QVERIFY(QFile::remove(lost));
        const TestSupport::CliResult result = RunCli({"search", copy + "/Kopie.dat", "--user", "Huber"});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray("0\n"));
        // The error text is passed on as the failure message.
        QVERIFY2(result.err.contains(db.RecordFile(1).toUtf8()), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
