// kavisto-cli show and canonical: exit codes, the JSON keys and the exact
// bytes of the canonical text in the input's encoding.
#include "TestSupport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A short furnace file; "%1" stands for "für" in the wanted encoding.
const char *const kFurnaceText =
    "block;core\r\n"
    "serial_number;KC7-20451\r\n"
    "date_time;20260312_143005\r\n"
    "device_type;KF-Ceram 300\r\n"
    "block;task_data\r\n"
    "job_name;Krone\r\n"
    "user_name;Meier\r\n"
    "block;comment\r\n"
    "comment;Brand %1 Krone\r\n"
    "block;burn_program\r\n"
    "start_temp;stop_temp;duration;vacuum;lift;joint;type;\r\n"
    "403;450;120;0;0;0;0\r\n"
    "450;930;524;100;100;2500;4\r\n"
    "block;burn_progress\r\n"
    "prg_seconds;temperature;pressure;compression;press_way;\r\n"
    "0;403;0;0;0\r\n"
    "1;404;-3;0;7\r\n";

// What the import stores for it.
const char *const kCanonicalText =
    "block;core\r\n"
    "serial_number;KC7-20451\r\n"
    "date_time;20260312_143005\r\n"
    "device_type;KF-Ceram 300\r\n"
    "recover;\r\n"
    "block;task_data\r\n"
    "job_comment;\r\n"
    "job_name;Krone\r\n"
    "job_number;\r\n"
    "material_name;\r\n"
    "program_name;\r\n"
    "user_name;Meier\r\n"
    "block;comment\r\n"
    "comment;Brand %1 Krone\r\n"
    "block;burn_program\r\n"
    "start_temp;stop_temp;duration;vacuum;lift;compression;type\r\n"
    "403;450;120;0;0;0;0\r\n"
    "450;930;524;100;100;2500;4\r\n"
    "block;burn_progress\r\n"
    "prg_seconds;temperature;pressure;compression;press_way\r\n"
    "0;403;0;0;0\r\n"
    "1;404;-3;0;7\r\n";

// Returns a template's bytes in one of three encodings, with "für" put in place of its single %1.
// The utf-8 form gets a byte order mark in front. Any other encoding name, in practice "utf-16le",
// gets the UTF-16LE mark followed by two bytes per character.
QByteArray encoded(const char *text, const QByteArray &encoding)
{
    // Both templates are plain ASCII, so fromLatin1 reads them exactly; the only non-ASCII
    // character in the result is the ü of "für".
    const QString unicode = QString::fromLatin1(text).arg(QStringLiteral("für"));
    if (encoding == "windows-1252")
        return unicode.toLatin1(); // the text holds no character where the two differ
    if (encoding == "utf-8")
        return QByteArray("\xEF\xBB\xBF") + unicode.toUtf8();
    QByteArray bytes("\xFF\xFE", 2);
    // Low byte first, then high byte. For example, ü (U+00FC) becomes FC 00 and the CR of each
    // "\r\n" becomes 0D 00.
    for (QChar c : unicode) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Every key that show must print, sorted. That is 30 fixed keys plus, for each timing and
// temperature parameter, a "str" text key and a "d" number key. The same list is also required
// from show --header-only.
QStringList expectedKeys()
{
    QStringList keys{"strSaveDate", "strSaveTime", "strDeviceType", "str60serial_number", "str60date_time",
                     "str60recover", "str60job_comment", "str60job_name", "str60job_number",
                     "str60material_name", "str60program_name", "str60user_name", "Comments",
                     "BurnProgramSteps", "BurnDataPoints", "bBurnProgramExists", "bRise2Exists",
                     "bRise3Exists", "bPressureExists", "bVacuumExists", "bVelkoraExists",
                     "bVelkoraRise1Exists", "bVelkoraRise2Exists", "bVelkoraRise3Exists",
                     "bVelkoraCool1Exists", "bVelkoraCool2Exists", "bVelkoraCool3Exists",
                     "bVelkoraCoolHold1Exists", "bVelkoraCoolHold2Exists", "bVelkoraCoolHold3Exists"};
    const QStringList parameters{
        "PreDryTemperature", "PreDryStartTemperature", "PreDryTime", "PreVacuumTime", "SlewRate", "SlewRate2",
        "SlewRate3", "RiseTime", "RiseTime2", "RiseTime3", "RiseLiftPos", "RiseLiftPos2", "RiseLiftPos3",
        "VacuumOnTemperature", "VacuumOnTemperature2", "BurnTemperature", "BurnTemperature2", "BurnTemperature3",
        "PressureTemperature", "PressureTemperature2", "BurnTime", "BurnTime2", "BurnTime3", "PressureTime",
        "PressureTime2", "Pressure", "Pressure2", "VacuumTime", "VacuumTime2", "Vacuum", "Vacuum2",
        "CoolTemperature", "CoolTemperature2", "CoolTemperature3", "CoolTime", "CoolTime2", "CoolTime3",
        "CoolHoldTemperature", "CoolHoldTemperature2", "CoolHoldTemperature3", "CoolHoldTime", "CoolHoldTime2",
        "CoolHoldTime3", "CoolLiftPos", "CoolLiftPos2", "CoolLiftPos3"};
    for (const QString &p : parameters)
        keys << QStringLiteral("str") + p << QStringLiteral("d") + p;
    // The caller sorts json.keys() as well, so the comparison does not depend on the order in
    // which either side lists its keys.
    keys.sort();
    return keys;
}

} // namespace

// A single QTemporaryDir member serves every slot. Files written by one slot stay in place for the
// later ones, and the furnace file written in initTestCase is the input for show, for the database
// import and for the failure rows.
class TestCliProcessData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        furnaceFile = dir.filePath(QStringLiteral("firing.dat"));
        // The shared furnace file is windows-1252. As a result, every output that derives from it,
        // including the record read back from a database, is compared against windows-1252 bytes.
        TestSupport::WriteFile(furnaceFile, encoded(kFurnaceText, "windows-1252"));
    }

    void show()
    {
        const TestSupport::CliResult result = TestSupport::RunCli({QStringLiteral("show"), furnaceFile});
        QCOMPARE(result.exitCode, 0);
        QJsonParseError error;
        const QJsonObject json = QJsonDocument::fromJson(result.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QStringList keys = json.keys();
        keys.sort();
        QCOMPARE(keys, expectedKeys());
        QCOMPARE(json["str60job_name"].toString(), QStringLiteral("Krone"));
        // The date part of date_time, 20260312, is expected back as "2026.03.12".
        QCOMPARE(json["strSaveDate"].toString(), QStringLiteral("2026.03.12"));
        QCOMPARE(json["Comments"].toArray(), QJsonArray{QStringLiteral("Brand für Krone")});
        const QJsonArray steps = json["BurnProgramSteps"].toArray();
        // The input has two program rows, but three steps are expected. The extra first step is
        // all zero with -1 as its last field, and the second input row ends up at index 2.
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps[0].toArray(), (QJsonArray{0, 0, 0, 0, 0, 0, -1}));
        QCOMPARE(steps[2].toArray(), (QJsonArray{450, 930, 524, 100, 100, 2500, 4}));
        QCOMPARE(json["BurnDataPoints"].toArray()[1].toArray(), (QJsonArray{1, 404, -3, 0, 7}));
        QCOMPARE(json["bBurnProgramExists"].toBool(), true);
        // The expected 450 equals the stop_temp of the first program row, "403;450;...".
        QCOMPARE(json["strPreDryTemperature"].toString(), QStringLiteral("450"));
        QCOMPARE(json["dRiseTime"].toInt(), 524);
        // The same 524 seconds as dRiseTime, written as minutes:seconds: 8 × 60 + 44 = 524.
        QCOMPARE(json["strRiseTime"].toString(), QStringLiteral("8:44"));
    }

    // Header only: the key set stays the full list, but the arrays are empty, the derived text
    // such as strRiseTime is blank and the exists flags are false.
    void showHeaderOnly()
    {
        const TestSupport::CliResult result = TestSupport::RunCli({QStringLiteral("show"), QStringLiteral("--header-only"), furnaceFile});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(result.out).object();
        QStringList keys = json.keys();
        keys.sort();
        QCOMPARE(keys, expectedKeys());
        QCOMPARE(json["str60user_name"].toString(), QStringLiteral("Meier"));
        QCOMPARE(json["BurnProgramSteps"].toArray().size(), 0);
        QCOMPARE(json["BurnDataPoints"].toArray().size(), 0);
        QCOMPARE(json["strRiseTime"].toString(), QString());
        QCOMPARE(json["bBurnProgramExists"].toBool(), false);
    }

    void canonical_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("windows-1252") << QByteArray("windows-1252");
        QTest::newRow("utf-8 with mark") << QByteArray("utf-8");
        QTest::newRow("utf-16le with mark") << QByteArray("utf-16le");
    }
    // Each row writes the furnace text in its encoding and expects the canonical text back byte
    // for byte, in the same encoding and with the same mark.
    void canonical()
    {
        QFETCH(QByteArray, encoding);
        const QString input = dir.filePath(QStringLiteral("in-") + QString::fromLatin1(encoding));
        const QString output = dir.filePath(QStringLiteral("out-") + QString::fromLatin1(encoding));
        TestSupport::WriteFile(input, encoded(kFurnaceText, encoding));
        const TestSupport::CliResult result = TestSupport::RunCli({QStringLiteral("canonical"), input, output});
        QCOMPARE(result.exitCode, 0);
        // Compared with the input, the canonical text adds the missing header keys with empty
        // values, renames the "joint" column to "compression" and drops the trailing ';' from the
        // column header lines.
        QCOMPARE(TestSupport::ReadFile(output), encoded(kCanonicalText, encoding));
    }

    // --record N reads record N of a database instead of a furnace file: the
    // same firing and the same canonical bytes as from the file it came from.
    void recordOfADatabase()
    {
        // The records folder does not exist before this call, and the import is still expected to
        // exit 0.
        const QString database = dir.filePath(QStringLiteral("records/Lab.dat"));
        QCOMPARE(TestSupport::RunCli({QStringLiteral("import"), QStringLiteral("--plain"), database, furnaceFile}).exitCode, 0);
        const TestSupport::CliResult fromFile = TestSupport::RunCli({QStringLiteral("show"), furnaceFile});
        const TestSupport::CliResult fromRecord =
            TestSupport::RunCli({QStringLiteral("show"), QStringLiteral("--record"), QStringLiteral("0"), database});
        QCOMPARE(fromRecord.exitCode, 0);
        // Whole stdout is compared, so the record read from the database must give byte-identical
        // JSON to the furnace file it was imported from.
        QCOMPARE(fromRecord.out, fromFile.out);
        const QString output = dir.filePath(QStringLiteral("record-out"));
        const TestSupport::CliResult canonical = TestSupport::RunCli(
            {QStringLiteral("canonical"), QStringLiteral("--record"), QStringLiteral("0"), database, output});
        QCOMPARE(canonical.exitCode, 0);
        // The record came from the windows-1252 furnace file, so its canonical bytes are the
        // windows-1252 form.
        QCOMPARE(TestSupport::ReadFile(output), encoded(kCanonicalText, "windows-1252"));
    }

    // The argument strings use @dir and @furnace as placeholders, which failures replaces with
    // this run's temporary paths. Exit code 2 rows must mention "usage:", and exit code 1 rows
    // must name the missing path. A record number that is negative or not a number counts as a
    // usage error, not a missing file.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("named"); // what stderr must mention
        QTest::newRow("show without file") << QStringList{"show"} << 2 << "usage:";
        QTest::newRow("show with two files") << QStringList{"show", "a", "b"} << 2 << "usage:";
        QTest::newRow("show with unknown option") << QStringList{"show", "--all", "a"} << 2 << "usage:";
        QTest::newRow("canonical with one file") << QStringList{"canonical", "a"} << 2 << "usage:";
        QTest::newRow("show of a missing file") << QStringList{"show", "@dir/missing.dat"} << 1 << "@dir/missing.dat";
        QTest::newRow("canonical of a missing file") << QStringList{"canonical", "@dir/missing.dat", "@dir/out"} << 1
                                                     << "@dir/missing.dat";
        QTest::newRow("canonical into a missing folder") << QStringList{"canonical", "@furnace", "@dir/no/out"} << 1
                                                         << "@dir/no/out";
        QTest::newRow("show of a negative record") << QStringList{"show", "--record", "-1", "@furnace"} << 2 << "usage:";
        QTest::newRow("show of a record that is no number") << QStringList{"show", "--record", "x", "@furnace"} << 2
                                                            << "usage:";
        QTest::newRow("show of a record of a missing database")
            << QStringList{"show", "--record", "0", "@dir/nodb/Lab.dat"} << 1 << "@dir/nodb/Lab.dat";
        QTest::newRow("canonical of a record of a missing database")
            << QStringList{"canonical", "--record", "0", "@dir/nodb/Lab.dat", "@dir/out"} << 1 << "@dir/nodb/Lab.dat";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, named);
        // The expected stderr text goes through the same replacement, so the check looks for the
        // full temporary path that the command was given.
        auto resolve = [this](QString text) {
            return text.replace(QStringLiteral("@furnace"), furnaceFile).replace(QStringLiteral("@dir"), dir.path());
        };
        for (QString &arg : args)
            arg = resolve(arg);
        const TestSupport::CliResult result = TestSupport::RunCli(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(result.err).contains(resolve(named)), result.err.constData());
        // A failing command prints nothing to stdout.
        QVERIFY(result.out.isEmpty());
        // Because dir is shared by all rows, an "out" file left by any row would fail every later
        // row. So this also checks that no failing canonical created its output.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out"))));
        // Reading a record never creates a database.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nodb"))));
    }

private:
    // Lives as long as the test object, so its path is stable for the placeholders and for
    // initTestCase's file.
    QTemporaryDir dir;
    QString furnaceFile;
};

QTEST_GUILESS_MAIN(TestCliProcessData)
#include "test_cli_processdata.moc"
