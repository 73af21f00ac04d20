// The command-line companion's database and encryption commands, run as a
// separate process on databases made here.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/DataTypes.h"
#include "core/ResourceStrings.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::ReadFile;
using TestSupport::RunCli;
using TestSupport::WriteFile;

namespace {

// Each record differs only by n, so an exported or shifted record can be told apart by comparing
// it with record(i).
TLineList record(int n)
{
    return TLineList(QStringList{QStringLiteral("block;Record"), QStringLiteral("Nummer;%1").arg(n)});
}

QString fixture(const QString &name)
{
    return TestSupport::DataPath("processdata/" + name);
}

// Every entry below folder with the bytes of its files.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Keys are paths relative to folder, and each subfolder maps to a "<folder>" marker, so an
    // empty new folder also counts. The Hidden and System flags keep any entry from being missed.
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // mid(folder.size()) keeps the leading slash, which does no harm since both sides of a
        // comparison are built the same way.
        entries.insert(entry.mid(folder.size()), it.fileInfo().isDir() ? QByteArray("<folder>") : ReadFile(entry));
    }
    return entries;
}

} // namespace

class TestCliDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;
    // Joins the parts with '/' only. Subfolders in name need not exist yet, because OpenDB in
    // Create mode makes them, which openFailureIsReported relies on.
    QString path(const QString &name) const { return FTemp.path() + '/' + name; }

    // A database of three records, the second stored plain.
    void makeDatabase(const QString &index)
    {
        // The database object leaves scope when makeDatabase returns, before any CLI call in the
        // caller uses the files.
        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        db.Add(record(0), "null.txt");
        // Encryption is switched per call to Add, so only record 1 is written plain.
        db.SetUseEncryption(false);
        db.Add(record(1), "eins.txt");
        db.SetUseEncryption(true);
        // An empty filename shows up in list output as an empty last column.
        db.Add(record(2), QString());
    }

private slots:
    void initTestCase()
    {
        TestSupport::UsePrivateSettings();
        QVERIFY(FTemp.isValid());
    }

    void listShowsEveryRecord()
    {
        makeDatabase(path("list/Lab.dat"));
        TKAVDataBase db;
        // Create mode on an existing index opens it as it is; this test uses it to read the record
        // file names for the expected text.
        QVERIFY(db.OpenDB(path("list/Lab.dat"), TKAVDataBase::TOpenMode::Create));
        const auto result = RunCli({"list", path("list/Lab.dat")});
        QCOMPARE(result.exitCode, 0);
        // Each line holds the record number, the record file and the stored filename, separated by
        // tabs.
        const QString expected = QStringLiteral("0\t%1\tnull.txt\n1\t%2\teins.txt\n2\t%3\t\n")
                                     .arg(db.RecordFile(0), db.RecordFile(1), db.RecordFile(2));
        QCOMPARE(QString::fromUtf8(result.out), expected);
    }

    void relativePathIsMadeAbsolute()
    {
        makeDatabase(path("relative/Lab.dat"));
        const QString cwd = QDir::currentPath();
        // The working directory changes only around the call and is restored before the checks, so
        // later paths do not depend on it.
        QDir::setCurrent(FTemp.path());
        // Relative and without .dat: the CLI must add the extension and resolve the name against
        // the working directory.
        const auto result = RunCli({"list", "relative/Lab"});
        QDir::setCurrent(cwd);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out.count('\n'), 3);
        // Still the database's own place: nothing was moved or rewritten.
        TKAVDataBase db;
        QVERIFY(db.OpenDB(path("relative/Lab.dat"), TKAVDataBase::TOpenMode::Create));
        // The record folder is still the absolute path beside the index, so the relative argument
        // changed nothing that is stored.
        QCOMPARE(db.RecordFolder(), path("relative/Lab"));
    }

    void exportWritesDecryptedBytes()
    {
        makeDatabase(path("export/Lab.dat"));
        for (int i = 0; i < 3; ++i) {
            const QString out = path(QStringLiteral("export/record%1.txt").arg(i));
            const auto result = RunCli({"export", path("export/Lab.dat"), QString::number(i), out});
            QCOMPARE(result.exitCode, 0);
            // Each exported file equals the record's plain bytes, whether the record was stored
            // encrypted or plain.
            QCOMPARE(ReadFile(out), record(i).ToBytes());
        }
    }

    void badRecordNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("negative") << "-1";
        // "3" equals the record count, so it is one past the last valid number.
        QTest::newRow("count") << "3";
        QTest::newRow("not a number") << "zwei";
    }
    void badRecordNumbers()
    {
        QFETCH(QString, number);
        // Each row gets a folder named after its number, so rows never share a database.
        const QString index = path("bad" + number + "/Lab.dat");
        const QString out = path("bad" + number + "/out");
        makeDatabase(index);
        auto result = RunCli({"export", index, number, out});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("no record"));
        // A failed export leaves no output file.
        QVERIFY(!QFileInfo::exists(out));
        result = RunCli({"delete", index, number});
        QCOMPARE(result.exitCode, 1);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        // A delete with the same bad number fails and removes nothing.
        QCOMPARE(db.Count(), 3);
    }

    void exportOfMissingRecordFile()
    {
        makeDatabase(path("missing/Lab.dat"));
        TKAVDataBase db;
        QVERIFY(db.OpenDB(path("missing/Lab.dat"), TKAVDataBase::TOpenMode::Create));
        // Record 1's file is removed while the index still lists it.
        const QString file = path("missing/Lab/") + db.RecordFile(1);
        QVERIFY(QFile::remove(file));
        const auto result = RunCli({"export", path("missing/Lab.dat"), "1", path("missing/out")});
        QCOMPARE(result.exitCode, 1);
        QString expected = FormatResString(rszErrorReadFile, file);
        // The resource string breaks lines with "\n\r"; the test expects plain "\n" on stderr and
        // compares after trimming.
        expected.replace("\n\r", "\n");
        QCOMPARE(QString::fromUtf8(result.err).trimmed(), expected);
    }

    void deleteKeepsTheIndexForm_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("encrypted index") << true;
        QTest::newRow("plain index") << false;
    }
    void deleteKeepsTheIndexForm()
    {
        QFETCH(bool, encrypted);
        const QString index = path(QStringLiteral("delete%1/Lab.dat").arg(encrypted));
        makeDatabase(index);
        if (!encrypted) {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            db.SetUseEncryption(false);
            // Writing record 0 again with encryption off saves the index in plain form, which the
            // check below confirms.
            QVERIFY(db.SetRecord(0, record(0)));
        }
        QCOMPARE(IsEncrypted(ReadFile(index)), encrypted);
        TKAVDataBase before;
        QVERIFY(before.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        // Captured before the delete, because afterwards the index no longer names this file.
        const QString deletedFile = before.RecordFolder() + '/' + before.RecordFile(0);
        const auto result = RunCli({"delete", index, "0"});
        QCOMPARE(result.exitCode, 0);
        // Delete writes the index back in the form it had: encrypted stays encrypted and plain
        // stays plain.
        QCOMPARE(IsEncrypted(ReadFile(index)), encrypted);
        QVERIFY(!QFileInfo::exists(deletedFile));
        TKAVDataBase after;
        QVERIFY(after.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        QCOMPARE(after.Count(), 2);
        // The remaining records move down one place, so the former record 1 is now record 0.
        QCOMPARE(after.GetRecord(0), record(1));
        // After GetRecord(0), RecordFilename gives eins.txt, the name stored with that former
        // record 1.
        QCOMPARE(after.RecordFilename(), QStringLiteral("eins.txt"));
    }

    void openFailureIsReported()
    {
        // A regular file sits where the folder "regular" is needed, so regular/sub cannot be
        // created.
        WriteFile(path("regular"), "not a folder");
        const auto result = RunCli({"import", path("regular/sub/Lab.dat"), fixture("press.dat")});
        QCOMPARE(result.exitCode, 1);
        // The expected message is the error header followed by the create-folder error for
        // regular/sub.
        QString expected = LoadResString(rszErrorHeader) + FormatResString(rszErrorCreateFolder, path("regular/sub"));
        expected.replace("\n\r", "\n");
        QCOMPARE(QString::fromUtf8(result.err).trimmed(), expected);
    }

    // An empty index beside record files is damage; the command says so once.
    void damagedIndexIsReportedOnce()
    {
        const QString index = path("damaged/Lab.dat");
        QVERIFY(QDir().mkpath(path("damaged/Lab")));
        WriteFile(index, QByteArray());
        // An empty index beside one record file.
        WriteFile(path("damaged/Lab/ABCDEF"), record(1).ToBytes());
        const auto result = RunCli({"import", index, fixture("press.dat")});
        QCOMPARE(result.exitCode, 1);
        QString expected = FormatResString(rszErrorReadFile, index);
        expected.replace("\n\r", "\n");
        // The exact comparison after trimming proves that the read error appears only once.
        QCOMPARE(QString::fromUtf8(result.err).trimmed(), expected);
        // The index is still empty afterwards, so the failed import wrote nothing over it.
        QCOMPARE(ReadFile(index), QByteArray());
    }

    // Commands that only read, and delete, which needs a database to delete
    // from, never create one: a mistyped path fails and leaves nothing behind.
    void missingDatabaseIsNeverCreated_data()
    {
        QTest::addColumn<QStringList>("command"); // "@" is the database path
        QTest::addColumn<QString>("database");
        const QList<QPair<QString, QStringList>> commands = {
            {"list", {"list", "@"}},
            {"export", {"export", "@", "0", "out.txt"}},
            {"render", {"render", "@", "out.png", "--record", "0"}},
            {"delete", {"delete", "@", "0"}},
        };
        // Each command is tried with three forms of path: missing folders, a missing index in an
        // existing folder, and a name without .dat.
        for (const auto &[name, command] : commands) {
            QTest::addRow("%s, missing folder", qPrintable(name)) << command << "missing/deeper/Lab.dat";
            QTest::addRow("%s, missing index", qPrintable(name)) << command << "Lab.dat";
            QTest::addRow("%s, without extension", qPrintable(name)) << command << "Lab";
        }
    }
    void missingDatabaseIsNeverCreated()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, database);
        // A fresh folder for each row, so its snapshot starts empty.
        QTemporaryDir dir;
        for (QString &arg : command) {
            if (arg == "@")
                arg = dir.filePath(database);
            else if (arg.startsWith("out."))
                arg = dir.filePath(arg);
        }
        const auto result = RunCli(command);
        QCOMPARE(result.exitCode, 1);
        // For a name without .dat, stderr must name the path with .dat added.
        const QString index = dir.filePath(database.endsWith(".dat") ? database : database + ".dat");
        QVERIFY2(result.err.contains(index.toUtf8()), result.err.constData());
        // Nothing at all may be created, not even the out files.
        QCOMPARE(snapshot(dir.path()), (QMap<QString, QByteArray>()));
    }

    // An index whose lines 2 and 3 name places outside the database: export,
    // delete and import stay inside the database that was opened.
    void hostileIndexReachesNothingOutside_data()
    {
        QTest::addColumn<QStringList>("header"); // "@" is the test folder
        QTest::newRow("line 3 another folder") << QStringList{"KAV-DB-Version1", "@/Lab.dat", "@/outside"};
        QTest::newRow("line 2 another file") << QStringList{"KAV-DB-Version1", "@/other.dat", "@/Lab"};
        QTest::newRow("both") << QStringList{"KAV-DB-Version1", "@/other.dat", "@/outside"};
        QTest::newRow("legacy") << QStringList{"@/other.dat", "@/outside"};
    }
    void hostileIndexReachesNothingOutside()
    {
        QFETCH(QStringList, header);
        QTemporaryDir dir;
        for (QString &line : header)
            line.replace("@", dir.path());
        const QString index = dir.filePath("Lab.dat");
        QVERIFY(QDir().mkpath(dir.filePath("outside")));
        QVERIFY(QDir().mkpath(dir.filePath("Lab")));
        // Files outside the database at the places the header names; the test checks below that
        // they stay untouched.
        WriteFile(dir.filePath("outside/VICTIM"), "block;secret\r\n");
        WriteFile(dir.filePath("other.dat"), "another file\r\n");
        QStringList lines = header;
        lines << "VICTIM";
        // Only the versioned form follows each record entry with a filename line.
        if (header.first() == "KAV-DB-Version1")
            lines << "v.txt";
        WriteFile(index, TLineList(lines).ToBytes());
        const auto outside = snapshot(dir.filePath("outside"));
        const QByteArray other = ReadFile(dir.filePath("other.dat"));

        auto result = RunCli({"export", index, "0", dir.filePath("exported")});
        QCOMPARE(result.exitCode, 1);
        // Record 0 cannot be exported, and no output file appears.
        QVERIFY(!QFileInfo::exists(dir.filePath("exported")));
        result = RunCli({"import", index, fixture("press.dat")});
        QCOMPARE(result.exitCode, 0);
        // The import succeeds and becomes record 1, after the entry the test wrote.
        QCOMPARE(result.out, QByteArray("1\tpress.dat\n"));
        result = RunCli({"delete", index, "0"});
        QCOMPARE(result.exitCode, 0);
        result = RunCli({"export", index, "0", dir.filePath("exported")});
        QCOMPARE(result.exitCode, 0);
        // With record 0 deleted, the imported record is now 0 and exports as the canonical form of
        // the fixture.
        QCOMPARE(TLineList::FromBytes(ReadFile(dir.filePath("exported"))), TestSupport::CanonicalRecord(ReadFile(fixture("press.dat"))));

        QCOMPARE(snapshot(dir.filePath("outside")), outside);
        QCOMPARE(ReadFile(dir.filePath("other.dat")), other);
        TKAVDataBase db;
        // Opened read-only, so this check changes nothing.
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Read));
        QCOMPARE(db.Count(), 1);
        QByteArray plainIndex;
        CryptStream(ReadFile(index), plainIndex, kCryptDecrypt);
        QCOMPARE(TLineList::FromBytes(plainIndex).Lines.mid(1, 2), (QStringList{index, dir.filePath("Lab")}));
    }

    void importAddsCanonicalRecords_data()
    {
        QTest::addColumn<bool>("plain");
        // The "encrypted" row passes plain = false.
        QTest::newRow("encrypted") << false;
        QTest::newRow("plain") << true;
    }
    void importAddsCanonicalRecords()
    {
        QFETCH(bool, plain);
        const QString index = path(plain ? "import-plain/Lab.dat" : "import/Lab.dat");
        QStringList args{"import"};
        // --plain comes before the index in the argument list.
        if (plain)
            args << "--plain";
        args << index << fixture("press.dat") << fixture("sintering.dat");
        const auto result = RunCli(args);
        QCOMPARE(result.exitCode, 0);
        // Each new record is printed as its number, a tab and the source filename, in argument
        // order.
        QCOMPARE(result.out, QByteArray("0\tpress.dat\n1\tsintering.dat\n"));
        QCOMPARE(IsEncrypted(ReadFile(index)), !plain);

        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 2);
        // The record files follow the --plain choice, just as the index does.
        QCOMPARE(IsEncrypted(ReadFile(db.RecordFolder() + '/' + db.RecordFile(0))), !plain);
        QCOMPARE(db.GetRecord(0), TestSupport::CanonicalRecord(ReadFile(fixture("press.dat"))));
        QCOMPARE(db.GetRecord(1), TestSupport::CanonicalRecord(ReadFile(fixture("sintering.dat"))));
        // The stored record is the canonical form, which differs from the raw sintering lines, so
        // import converts the file rather than copying it.
        QVERIFY(db.GetRecord(1) != TLineList::FromBytes(ReadFile(fixture("sintering.dat"))));
    }

    void importKeepsTheFileEncoding()
    {
        // The same firing saved as UTF-8 with a byte-order mark.
        const TLineList source = TLineList::FromBytes(ReadFile(fixture("sintering.dat")));
        // The same lines saved again with UTF-8 encoding.
        TLineList utf8(source.Lines, TTextEncoding::Utf8);
        WriteFile(path("sintering-utf8.dat"), utf8.ToBytes());
        const QString index = path("import-utf8/Lab.dat");
        QCOMPARE(RunCli({"import", index, path("sintering-utf8.dat")}).exitCode, 0);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        const TLineList stored = db.GetRecord(0);
        // The encoding is kept, while the lines are made canonical as they are for the original
        // file.
        QCOMPARE(stored.Encoding, TTextEncoding::Utf8);
        QCOMPARE(stored.Lines, TestSupport::CanonicalRecord(ReadFile(fixture("sintering.dat"))).Lines);
    }

    void importSkipsWhatIsNoProcessData()
    {
        const QByteArray press = ReadFile(fixture("press.dat"));
        // Ten "block;core" lines, and a press file whose block line is capitalised. The import
        // skips both files.
        WriteFile(path("ten-lines.dat"), QByteArray("block;core\r\n").repeated(10));
        WriteFile(path("no-block.dat"), QByteArray(press).replace("block;core", "Block;core"));
        const QString index = path("import-skip/Lab.dat");
        const auto result = RunCli({"import", index, path("ten-lines.dat"), path("no-block.dat"), fixture("press.dat")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QByteArray("0\tpress.dat\n"));
        QVERIFY(result.err.contains("ten-lines.dat"));
        // A skipped file is named on stderr but does not fail the command, and the press file
        // still becomes record 0.
        QVERIFY(result.err.contains("no-block.dat"));
    }

    void importStopsAtAnUnreadableFile()
    {
        const QString index = path("import-stop/Lab.dat");
        const QString missing = path("not-there.dat");
        // The missing file stops the import: press.dat is added as record 0 and sintering.dat
        // after it is never reached.
        const auto result = RunCli({"import", index, fixture("press.dat"), missing, fixture("sintering.dat")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray("0\tpress.dat\n"));
        QString expected = FormatResString(rszErrorReadFile, missing);
        expected.replace("\n\r", "\n");
        QCOMPARE(QString::fromUtf8(result.err).trimmed(), expected);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        // The record added before the failure stays in the database.
        QCOMPARE(db.Count(), 1);
    }

    void encryptAndDecryptFiles_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("abc");
        // 23 bytes repeated 500 times give 11500 bytes, well past any short-input case.
        QTest::newRow("text") << QByteArray("block;Header\r\nZeile 2\r\n").repeated(500);
    }
    void encryptAndDecryptFiles()
    {
        QFETCH(QByteArray, plain);
        WriteFile(path("plain"), plain);
        QCOMPARE(RunCli({"encrypt", path("plain"), path("cipher")}).exitCode, 0);
        QByteArray expected;
        CryptStream(plain, expected, kCryptEncrypt);
        // The CLI's output must equal CryptStream's output for the same input, byte for byte.
        QCOMPARE(ReadFile(path("cipher")), expected);
        QCOMPARE(RunCli({"decrypt", path("cipher"), path("back")}).exitCode, 0);
        QCOMPARE(ReadFile(path("back")), plain);
        // Decrypting a plain file copies it; one under 10 bytes gives nothing.
        QCOMPARE(RunCli({"decrypt", path("plain"), path("copy")}).exitCode, 0);
        // With a limit of 10 bytes, the empty and "abc" inputs give an empty copy, while the
        // 11500-byte text comes back unchanged.
        QCOMPARE(ReadFile(path("copy")), plain.size() >= 10 ? plain : QByteArray());
    }

    void unreadableInput()
    {
        const auto result = RunCli({"decrypt", path("does-not-exist"), path("out")});
        QCOMPARE(result.exitCode, 1);
        // A missing input is a failure, exit code 1, and stderr names the file.
        QVERIFY(result.err.contains("does-not-exist"));
        // Encrypt with only one path is a usage error, exit code 2.
        QCOMPARE(RunCli({"encrypt", path("only-one-argument")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliDatabase)
#include "test_cli_database.moc"
