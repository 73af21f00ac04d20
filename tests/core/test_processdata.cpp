// Reading process-data texts (furnace files and canonical texts) and writing
// the canonical text: key lookup, remarks, the two tables, the round trip and
// the texts that end early.
#include "core/LineList.h"
#include "processdata/ProcessData.h"
#include "TestSupport.h"

#include <QTest>

// Registers the step type with the meta-type system, which QTest::addColumn and QFETCH need for a
// column of this type.
Q_DECLARE_METATYPE(TBurnProgramStep)

namespace {

// Holds the filter that was installed before enableFieldOutput, so the new filter can hand other
// categories on to it and the test can put it back.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// Switches the field output on, leaving every other category as it was.
void enableFieldOutput(QLoggingCategory *category)
{
    // Only the field category is switched on. Any other category goes to the earlier filter, or
    // keeps its setting when there was none.
    if (qstrcmp(category->categoryName(), "kavisto.processdata.fields") == 0)
        category->setEnabled(QtDebugMsg, true);
    else if (previousFilter)
        previousFilter(category);
}

QStringList linesOf(const char *text)
{
    return TextCodec::SplitLines(QString::fromUtf8(text));
}

TKAV read(const QStringList &lines)
{
    // A fresh data set for each read, so nothing from an earlier read can leak into the result.
    TKAV kav;
    ReadProcessData(lines, kav);
    return kav;
}

TKAV readFixture(const QString &name)
{
    TKAV kav;
    // Goes through the byte image, so encoding detection and line splitting are part of every
    // fixture read.
    ReadProcessData(TLineList::FromBytes(TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + name))), kav);
    return kav;
}

// A data set with every part filled, as an edit could leave it.
TKAV sampleDataSet()
{
    TKAV kav;
    kav.str60serial_number = QStringLiteral("KC7-20451");
    kav.str60date_time = QStringLiteral("20260312_143005");
    kav.strDeviceType = QStringLiteral("KF-Ceram 300");
    kav.str60recover = QStringLiteral("0");
    kav.str60job_comment = QStringLiteral("Rand 100% dicht; nachbrennen");
    kav.str60job_name = QStringLiteral("Brücke 14–16");
    kav.str60job_number = QStringLiteral("A-2026-0412");
    kav.str60material_name = QStringLiteral("Zirkon ΔT");
    kav.str60program_name = QStringLiteral("Dentin 1");
    kav.str60user_name = QStringLiteral("Meier");
    // The empty last remark checks that an empty comment line is written and read back.
    kav.Comments = QStringList{QStringLiteral("Brand 1 für Krone"), QStringLiteral("100% Glanz"), QString()};
    // The NullStep leads the list, as a read leaves it; the writer skips it.
    kav.BurnProgramSteps.Add(NullStep);
    kav.BurnProgramSteps.Add({-20, 450, 120, 0, 0, 0, 0});
    kav.BurnProgramSteps.Add({450, 930, 524, 100, 100, 0, 4});
    kav.BurnProgramSteps.Add({930, 930, 60, 100, 100, 4500, 10});
    kav.BurnDataPoints.Add({0, 403, 0, 0, 0});
    kav.BurnDataPoints.Add({1, 405, 12, 4480, 3});
    kav.BurnDataPoints.Add({2, -7, 100, 0, -1});
    return kav;
}

} // namespace

class TestProcessData : public QObject {
    Q_OBJECT
private slots:
    // Even an empty data set gives every block and key: 5 core lines, 7 task lines, the comment
    // block, and two lines for each table, 17 in all.
    void emptyDataSetGivesSeventeenLines()
    {
        QStringList lines;
        WriteProcessData(lines, TKAV{});
        const QStringList expected = {
            "block;core", "serial_number;", "date_time;", "device_type;", "recover;",
            "block;task_data", "job_comment;", "job_name;", "job_number;", "material_name;",
            "program_name;", "user_name;", "block;comment", "block;burn_program",
            "start_temp;stop_temp;duration;vacuum;lift;compression;type", "block;burn_progress",
            "prg_seconds;temperature;pressure;compression;press_way",
        };
        QCOMPARE(lines, expected);
    }

    void writerAppendsLines()
    {
        const TKAV kav = sampleDataSet();
        QStringList lines{QStringLiteral("kept")};
        WriteProcessData(lines, kav);
        QCOMPARE(lines.first(), QStringLiteral("kept"));
        // The kept line, the 17 fixed lines, three remarks, three steps (four minus the NullStep)
        // and three points.
        QCOMPARE(lines.size(), 1 + 17 + 3 + 3 + 3);
        QVERIFY(lines.contains(QStringLiteral("comment;100% Glanz")));
        QVERIFY(lines.contains(QStringLiteral("-20;450;120;0;0;0;0"))); // the NullStep is not written
        QVERIFY(lines.contains(QStringLiteral("2;-7;100;0;-1")));
        // This is how the NullStep would read as a row, with its type -1 last.
        QVERIFY(!lines.contains(QStringLiteral("0;0;0;0;0;0;-1")));
    }

    void canonicalTextReadsBack()
    {
        TKAV original = sampleDataSet();
        QStringList lines;
        WriteProcessData(lines, original);
        const TKAV back = read(lines);

        // Reading does more than undo writing: it sets the program flag, cuts date_time into a
        // save date and time, and derives the parameters. So the expectation is built the same
        // way.
        TKAV expected = original;
        expected.bBurnProgramExists = true;
        // "yyyymmdd_hhmmss" becomes "yyyy.mm.dd" and "hh:mm:ss".
        expected.strSaveDate = QStringLiteral("2026.03.12");
        expected.strSaveTime = QStringLiteral("14:30:05");
        DeriveProgramParameters(expected);
        QCOMPARE(back.Comments, original.Comments);
        QCOMPARE(back.BurnProgramSteps.Items(), original.BurnProgramSteps.Items());
        QCOMPARE(back.BurnDataPoints.Items(), original.BurnDataPoints.Items());
        // The three compares above narrow a failure down; this one also covers the flags and the
        // derived parameters.
        QVERIFY(back == expected);
        // The last sample step has type 10 and 4500 in its compression column.
        QCOMPARE(back.dPressure, 4500); // press pressure back from the "compression" column
    }

    // A furnace file that is read, written as canonical text and read again must give an equal
    // data set.
    void furnaceFileReadsAndRoundTrips()
    {
        const TKAV furnace = readFixture(QStringLiteral("ceramic_one_rise.dat"));
        QCOMPARE(furnace.str60serial_number, QStringLiteral("KC7-20451"));
        QCOMPARE(furnace.strDeviceType, QStringLiteral("KF-Ceram 300"));
        QCOMPARE(furnace.strSaveDate, QStringLiteral("2026.03.12"));
        QCOMPARE(furnace.strSaveTime, QStringLiteral("14:30:05"));
        QCOMPARE(furnace.Comments, (QStringList{QStringLiteral("Brand 1 für Krone 21"), QStringLiteral("Farbe A3")}));
        QCOMPARE(furnace.BurnProgramSteps.Count(), 9);
        QCOMPARE(furnace.BurnProgramSteps.GetItem(0), NullStep);
        QCOMPARE(furnace.BurnProgramSteps.GetItem(1), (TBurnProgramStep{403, 450, 120, 0, 0, 0, 0}));
        QCOMPARE(furnace.BurnDataPoints.Count(), 4);
        QCOMPARE(furnace.BurnDataPoints.GetItem(3), (TBurnDataPoint{3, 407, 0, 0, 0}));

        QStringList canonical;
        WriteProcessData(canonical, furnace);
        QVERIFY(read(canonical) == furnace);
    }

    // Columns may come in any order. When a "joint" column is present, its value, not the
    // "compression" column's 99, becomes the step's compression.
    void jointColumnIsThePressPressure()
    {
        const TKAV kav = read(linesOf("block;burn_program\n"
                                      "type;joint;compression;duration\n"
                                      "10;4500;99;600\n"
                                      "13;2000;99;60\n"));
        QCOMPARE(kav.BurnProgramSteps.GetItem(1), (TBurnProgramStep{0, 0, 600, 0, 0, 4500, 10}));
        QCOMPARE(kav.BurnProgramSteps.GetItem(2).iBPS_Compression, 2000);
    }

    // Header names are trimmed of blanks and tabs and compared with ASCII letters lowered. A
    // column missing from the header stays 0, and an unknown one is skipped along with its values.
    void columnHeaders_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row");
        QTest::addColumn<TBurnProgramStep>("step");
        QTest::newRow("canonical") << "start_temp;stop_temp;duration;vacuum;lift;compression;type"
                                   << "1;2;3;4;5;6;7" << TBurnProgramStep{1, 2, 3, 4, 5, 6, 7};
        // The trailing separator adds no column, so the six values fill six named fields and
        // compression stays 0.
        QTest::newRow("other order, capitals, blanks") << " TYPE ;Lift;\tVacuum;Duration ; Stop_Temp;Start_Temp;"
                                                       << "7;5;4;3;2;1" << TBurnProgramStep{1, 2, 3, 4, 5, 0, 7};
        QTest::newRow("unknown column ignored, no type") << "start_temp;extra;stop_temp"
                                                         << "1;99;2" << TBurnProgramStep{1, 2, 0, 0, 0, 0, 0};
        // TYPE still maps after lowering; the column with Ö is unknown, so its value 2 lands
        // nowhere.
        QTest::newRow("non-ASCII capital does not fold") << "start_temp;STÖP;TYPE" << "1;2;3"
                                                         << TBurnProgramStep{1, 0, 0, 0, 0, 0, 3};
    }
    void columnHeaders()
    {
        QFETCH(QString, header);
        QFETCH(QString, row);
        QFETCH(TBurnProgramStep, step);
        TBPS_List list;
        ReadBurnProgram(QStringList{header, row}, list, 0);
        // The NullStep plus one step for the single row.
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.GetItem(1), step);
    }

    void tableEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");  // including the NullStep
        QTest::addColumn<int>("points");
        // The empty duration in the second row ends the program table, so only the first row is
        // kept (NullStep plus one). The progress table is still read and gives two points.
        QTest::newRow("row with an empty field ends the table")
            << "block;burn_program\nstart_temp;stop_temp;duration;vacuum;lift;joint;type\n"
               "1;2;3;4;5;6;7\n100;200;;60;0;0;1\n1;2;3;4;5;6;7\n"
               "block;burn_progress\nprg_seconds;temperature\n0;400\n1;401\n" << 2 << 2;
        // A program header with no rows still gives the NullStep; the progress table has no
        // leading entry, so it stays empty.
        QTest::newRow("no data lines") << "block;burn_program\nstart_temp;type\nblock;burn_progress\nprg_seconds\n"
                                       << 1 << 0;
        // Under a blank header, "abc" and "1;2" become two steps, the empty line ends the table,
        // and "5;5" is never read.
        QTest::newRow("blank header: rows until an empty line")
            << "block;burn_program\n   \nabc\n1;2\n\n5;5\n" << 3 << 0;
        // A block line with nothing after it still counts as a program, and the NullStep is added.
        QTest::newRow("program block is the last line") << "job_name;x\nblock;burn_program" << 1 << 0;
        QTest::newRow("progress block is the last line")
            << "block;burn_program\nstart_temp\n5\nblock;burn_progress" << 2 << 0;
        // Without a program block there is no NullStep, and the program flag stays false.
        QTest::newRow("no blocks") << "job_name;x\n" << 0 << 0;
    }
    void tableEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, steps);
        QFETCH(int, points);
        const TKAV kav = read(TextCodec::SplitLines(text));
        QCOMPARE(kav.BurnProgramSteps.Count(), steps);
        QCOMPARE(kav.BurnDataPoints.Count(), points);
        QCOMPARE(kav.bBurnProgramExists, steps > 0);
        if (steps > 0)
            QCOMPARE(kav.BurnProgramSteps.GetItem(0), NullStep);
        // Rows of a header without columns are all-zero steps (type 0 too).
        if (QByteArray(QTest::currentDataTag()).startsWith("blank header"))
            QCOMPARE(kav.BurnProgramSteps.GetItem(2), TBurnProgramStep{});
    }

    // A line that begins with the key, after leading blanks and in any ASCII case, wins over one
    // that merely contains it. The value is the text after the first separator with separators
    // trimmed from both ends, or the whole line when it has none; next is the index after the
    // matched line.
    void keyValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("next");
        QTest::newRow("plain") << "block;core\nserial_number;K-1" << "serial_number" << true << "K-1" << 2;
        QTest::newRow("outer separators removed") << "job_name;;abc;" << "job_name" << true << "abc" << 1;
        QTest::newRow("inner separator kept") << "job_name;a;b" << "job_name" << true << "a;b" << 1;
        QTest::newRow("line without separator") << "x\nuser_name Meier" << "user_name" << true << "user_name Meier" << 2;
        QTest::newRow("case of ASCII letters ignored") << "User_Name;Meier" << "user_name" << true << "Meier" << 1;
        QTest::newRow("leading blanks") << "  \tjob_name;x" << "job_name" << true << "x" << 1;
        QTest::newRow("only separators") << "recover;;;" << "recover" << true << "" << 1;
        // On a miss the value is set to "---" and next is left as it was.
        QTest::newRow("missing") << "job_name;x" << "user_name" << false << "---" << -1;
        // Unicode case folding would equate U+017F with s and the Kelvin sign with k. Only ASCII
        // letters fold here, so neither line matches.
        QTest::newRow("long s is no s") << "\u017Ferial_number;x" << "serial_number" << false << "---" << -1;
        QTest::newRow("Kelvin sign is no k") << "bloc\u212A;comment" << "block;comment" << false << "---" << -1;
        QTest::newRow("line beginning with the key wins")
            << "job_comment;see job_number 12\njob_number;A-7" << "job_number" << true << "A-7" << 2;
        // No line begins with user_name, so the first line containing it is taken, with the value
        // after its first separator.
        QTest::newRow("else the key inside a line")
            << "job_name;user_name test\nx;user_name;Meier" << "user_name" << true << "user_name test" << 1;
        QTest::newRow("inside a line, any case") << "job_name;x\nnotice: User_NAME;Meier" << "user_name" << true
                                                 << "Meier" << 2;
    }
    void keyValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        QFETCH(int, next);
        QString gotValue;
        int gotNext = -1;
        QCOMPARE(GetKeyValue(TextCodec::SplitLines(text), key, gotValue, gotNext), found);
        QCOMPARE(gotValue, value);
        QCOMPARE(gotNext, next);
    }

    // An order-number edit must survive a notice that mentions the key.
    void noticeMentioningAKeyDoesNotShadowIt()
    {
        TKAV kav = sampleDataSet();
        // The writer puts job_comment before job_number and user_name, so a lookup that took the
        // first line merely containing a key would read the comment line instead.
        kav.str60job_comment = QStringLiteral("see job_number 12, user_name Meier");
        // serial_number is written before material_name, so this value sits ahead of the real key.
        kav.str60serial_number = QStringLiteral("material_name?");
        QStringList lines;
        WriteProcessData(lines, kav);
        const TKAV back = read(lines);
        QCOMPARE(back.str60job_comment, kav.str60job_comment);
        QCOMPARE(back.str60job_number, kav.str60job_number);
        QCOMPARE(back.str60user_name, kav.str60user_name);
        QCOMPARE(back.str60material_name, kav.str60material_name);
    }

    // device_type wins even when a device line comes first. device is read only when device_type
    // is missing, and with neither the type stays empty.
    void deviceKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("device");
        QTest::newRow("device_type") << "device;old\ndevice_type;KF-Press 200" << "KF-Press 200";
        QTest::newRow("only device") << "block;core\ndevice;KF-Ceram 300" << "KF-Ceram 300";
        QTest::newRow("neither") << "block;core" << "";
    }
    void deviceKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, device);
        TKAV kav;
        ReadProcessHeader(TextCodec::SplitLines(text), kav);
        QCOMPARE(kav.strDeviceType, device);
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("full") << "20100315_143000" << "2010.03.15" << "14:30:00";
        QTest::newRow("other separator") << "20100315T143000" << "2010.03.15" << "14:30:00";
        // The value is cut at fixed positions, so a short value leaves empty parts between the
        // separators.
        QTest::newRow("year only") << "2010" << "2010.." << "::";
        QTest::newRow("empty value") << "" << ".." << "::";
    }
    void dateAndTime()
    {
        QFETCH(QString, value);
        QFETCH(QString, date);
        QFETCH(QString, time);
        TKAV kav;
        ReadProcessHeader(QStringList{QStringLiteral("date_time;") + value}, kav);
        QCOMPARE(kav.str60date_time, value);
        QCOMPARE(kav.strSaveDate, date);
        QCOMPARE(kav.strSaveTime, time);
    }

    void missingDateLeavesDateEmpty()
    {
        TKAV kav;
        ReadProcessHeader(QStringList{QStringLiteral("block;core")}, kav);
        // Without a date_time line all three stay empty, whereas an empty value still gives ".."
        // and "::".
        QVERIFY(kav.strSaveDate.isEmpty() && kav.strSaveTime.isEmpty() && kav.str60date_time.isEmpty());
    }

    // Remarks are the lines right after block;comment that start with exactly "comment;". The
    // first other line ends them, later remark lines are ignored, and inner separators stay in the
    // value.
    void remarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("comments");
        QTest::newRow("until a line without comment;")
            << "block;comment\ncomment;eins\ncomment;\ncomment;zwei;drei\nblock;burn_program\ncomment;nie"
            << QStringList{"eins", "", "zwei;drei"};
        QTest::newRow("followed by the program") << "block;comment\nblock;burn_program" << QStringList{};
        QTest::newRow("remarks run to the end") << "block;comment\ncomment;a\ncomment;b" << QStringList{"a", "b"};
        QTest::newRow("block line is the last line") << "job_name;x\nblock;comment" << QStringList{};
        // Unlike a key lookup, the remark prefix is matched with its case.
        QTest::newRow("case matters for comment;") << "block;comment\nComment;a" << QStringList{};
    }
    void remarks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, comments);
        TKAV kav;
        ReadProcessHeader(TextCodec::SplitLines(text), kav);
        QCOMPARE(kav.Comments, comments);
    }

    // Reading only the header into a filled data set clears it first. Tables, flags and derived
    // texts go, and only the header fields are read again.
    void headerReadClearsAndReadsNoTables()
    {
        TKAV kav = readFixture(QStringLiteral("press.dat"));
        QVERIFY(kav.bPressureExists && kav.BurnDataPoints.Count() > 0);
        ReadProcessHeader(TLineList::FromBytes(TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/press.dat")))), kav);
        QCOMPARE(kav.str60job_name, QStringLiteral("Inlay 36"));
        QCOMPARE(kav.BurnProgramSteps.Count(), 0);
        QCOMPARE(kav.BurnDataPoints.Count(), 0);
        QVERIFY(!kav.bBurnProgramExists && !kav.bPressureExists && kav.strPressure.isEmpty());
    }

    // The writer always writes the program block, so a file without a program reads back with an
    // empty one: the NullStep alone, its flags set and its derived texts filled.
    void fileWithoutProgramComesBackWithAnEmptyOne()
    {
        const TKAV kav = read(linesOf("block;core\njob_name;x\n"));
        QVERIFY(!kav.bBurnProgramExists && !kav.bVacuumExists && kav.strSlewRate.isEmpty());
        QStringList lines;
        WriteProcessData(lines, kav);
        const TKAV back = read(lines);
        QVERIFY(back.bBurnProgramExists && back.bVacuumExists);
        QCOMPARE(back.BurnProgramSteps.Count(), 1);
        QCOMPARE(back.strSlewRate, QStringLiteral("---"));
        QCOMPARE(back.strRiseTime, QStringLiteral("0:00"));
    }

    // Only ';' is stripped, and from both ends; blanks stay wherever they are.
    void trimSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("both ends") << ";;a;b;;" << "a;b";
        QTest::newRow("blanks kept") << "; a ;" << " a ";
        QTest::newRow("only separators") << ";;;" << "";
        QTest::newRow("empty") << "" << "";
    }
    void trimSeparators()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimSeparators(text), trimmed);
    }

    // Fields are appended to the target, trimmed of blanks and control characters, with ASCII
    // letters lowered. Text after the last separator becomes a field only when something is left
    // after trimming, so ";;" gives two empty fields but a trailing separator adds none.
    void splitFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("trailing separator") << "Start_Temp; Stop_Temp;duration;" << QStringList{"start_temp", "stop_temp", "duration"};
        QTest::newRow("two separators") << ";;" << QStringList{"", ""};
        QTest::newRow("last field kept") << "a; B " << QStringList{"a", "b"};
        QTest::newRow("controls trimmed") << "\tA\x01;" << QStringList{"a"};
        QTest::newRow("blank line") << "  " << QStringList{};
        // Ä and İ stay as they are; only B and X are lowered.
        QTest::newRow("only ASCII lowered") << "ÄB;İX" << QStringList{"Äb", "İx"};
    }
    void splitFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QStringList target{QStringLiteral("kept")};
        SplitFields(target, line);
        QCOMPARE(target, QStringList{QStringLiteral("kept")} + fields);
    }

    void splitFieldsLogsEachField()
    {
        // Static because the handler must be a capture-less lambda to convert to QtMessageHandler,
        // so it can reach only static data.
        static QStringList messages;
        messages.clear();
        QVERIFY(!lcProcessDataFields().isDebugEnabled()); // off by default
        previousFilter = QLoggingCategory::installFilter(enableFieldOutput);
        QVERIFY(lcProcessDataFields().isDebugEnabled());
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (qstrcmp(context.category, "kavisto.processdata.fields") == 0)
                messages.append(text);
        });
        QStringList target;
        SplitFields(target, u"A;b;");
        // Handler and filter are restored before the compare, so a failing QCOMPARE, which returns
        // at once, cannot leave them installed.
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(previousFilter);
        QVERIFY(!lcProcessDataFields().isDebugEnabled());
        // Each field is logged once with a trailing "\r"; the trailing separator adds no third
        // message.
        QCOMPARE(messages, (QStringList{"a\r", "b\r"}));
    }
};

QTEST_GUILESS_MAIN(TestProcessData)
#include "test_processdata.moc"
