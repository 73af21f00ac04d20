// The record database on disk: creating and opening, the index formats, the
// cursor, encryption on and off, and what happens to damaged, foreign,
// moved and cut-off databases.
#include "TestSupport.h"
#include "core/DebugChannel.h"
#include "core/ErrorSink.h"
#include "core/ResourceStrings.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TRecordingSink = TCollectingErrorSink;

// Collects every line sent to a debug channel, so a test can look for one particular message.
struct TRecordingTarget : TDebugTarget {
    QStringList lines;
    void AppendDebugLine(const QString &line) override { lines.append(line); }
};

// Builds the same text the database puts into OpenError, the sink or an error out-parameter for a
// resource number and a path.
QString message(int number, const QString &path)
{
    return FormatResString(number, path);
}

// A three-line record. The 900 + n value makes each record's content distinct, so a read can be
// matched to the record that was stored.
TLineList record(int n)
{
    return TLineList(QStringList{QStringLiteral("block;Header"), QStringLiteral("Record;%1").arg(n),
                                 QStringLiteral("Temperatur;%1").arg(900 + n)});
}

// Works on plain and encrypted files alike, because decrypting passes files without the marker
// through unchanged.
QByteArray plainBytes(const QString &path)
{
    QByteArray plain;
    CryptStream(TestSupport::ReadFile(path), plain, kCryptDecrypt);
    return plain;
}

QStringList indexLines(const QString &path)
{
    return TLineList::FromBytes(plainBytes(path)).Lines;
}

// Writes the index lines unencrypted, in the line format the database reads back.
void writeIndex(const QString &path, const QStringList &lines)
{
    TestSupport::WriteFile(path, TLineList(lines).ToBytes());
}

// Every entry below folder with the bytes of its files: equal listings mean
// nothing was created, changed or removed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are paths relative to folder. Folders get a fixed placeholder, so an empty folder
        // that appears or vanishes also changes the snapshot.
        entries.insert(path.mid(folder.size()), it.fileInfo().isDir() ? QByteArray("<folder>") : TestSupport::ReadFile(path));
    }
    return entries;
}

QByteArray encrypted(const QByteArray &plain)
{
    QByteArray bytes;
    CryptStream(plain, bytes, kCryptEncrypt);
    return bytes;
}

// "@" stands for a NUL byte.
QByteArray withNul(QByteArray bytes)
{
    return bytes.replace('@', '\0');
}

// Writes a byte order mark and then each UTF-16 code unit low byte first. For example, "/" becomes
// 2F 00.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The first lines of a furnace file as a furnace writes it.
QByteArray furnaceFile()
{
    QByteArray bytes = "block;core\r\nserial_number;4711\r\ndate_time;20260315_143000\r\ndevice_type;Presse\r\n"
                       "block;burn_progress\r\nprg_seconds;temperature;pressure;compression;press_way\r\n";
    // Twenty data rows follow the column line, enough for a file that is clearly not an index.
    for (int t = 0; t < 20; ++t)
        bytes += QByteArray::number(t) + ";" + QByteArray::number(400 + t) + ";0;0;0\r\n";
    return bytes;
}

} // namespace

// Each test gets its own temporary folder from init, and the write cutting of FileStore is
// cancelled both before and after every test, so one test cannot leave a cut armed for the next.
class TestDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir *FTemp = nullptr;
    QString dir() const { return FTemp->path(); }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FTemp = new QTemporaryDir;
        QVERIFY(FTemp->isValid());
        FileStore::CancelCutWrite();
    }
    void cleanup()
    {
        delete FTemp;
        FTemp = nullptr;
        FileStore::CancelCutWrite();
    }

    void newDatabase_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }
    // Create makes the missing parent folders and an empty record folder named after the index
    // without its extension. The index holds three lines: the magic line, the full index path and
    // the record folder path.
    void newDatabase()
    {
        QFETCH(bool, encrypted);
        const QString index = dir() + "/sub/folder/Lab.dat";
        TKAVDataBase db(nullptr, encrypted);
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 0);
        QCOMPARE(db.ActualRecord(), -1);
        QCOMPARE(db.FileName(), QStringLiteral("Lab.dat"));
        QCOMPARE(db.PathName(), dir() + "/sub/folder/");
        QVERIFY(QFileInfo(dir() + "/sub/folder/Lab").isDir());
        QVERIFY(QDir(dir() + "/sub/folder/Lab").isEmpty());
        const QByteArray expected = "KAV-DB-Version1\r\n" + index.toUtf8() + "\r\n"
            + (dir() + "/sub/folder/Lab").toUtf8() + "\r\n";
        const QByteArray onDisk = TestSupport::ReadFile(index);
        QCOMPARE(IsEncrypted(onDisk), encrypted);
        QCOMPARE(plainBytes(index), expected);
    }

    void nameWithoutExtensionGetsDat()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Data/Lab", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.FileName(), QStringLiteral("Lab.dat"));
        QVERIFY(QFileInfo(dir() + "/Data/Lab.dat").isFile());
        QVERIFY(QFileInfo(dir() + "/Data/Lab").isDir());
    }

    // A name with no folder is refused. The refused open also closes the database opened before:
    // nothing is counted, Add answers -1, and OpenError stays empty.
    void bareFileNameIsRefused()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QVERIFY(db.Add(record(1), "a.txt") == 0);
        QVERIFY(!db.OpenDB(QStringLiteral("Lab"), TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 0);
        QCOMPARE(db.FileName(), QString());
        QVERIFY(db.OpenError().isEmpty());
        QVERIFY(!db.IsOpen());
        QCOMPARE(db.Add(record(2), "b.txt"), -1);
    }

    // The index is three header lines followed by two lines per record, the record file name and
    // the source name. So two records give 7 lines, and an empty source name is stored as an empty
    // line.
    void addStoresAndReadsBack()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Add(record(1), "first.txt"), 0);
        QCOMPARE(db.Add(record(2), QString()), 1);
        QCOMPARE(db.ActualRecord(), 1);
        const QStringList lines = indexLines(dir() + "/Lab.dat");
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[3], db.RecordFile(0));
        QCOMPARE(lines[4], QStringLiteral("first.txt"));
        QCOMPARE(lines[6], QString());
        QVERIFY(db.RecordFile(0) != db.RecordFile(1));
        // Records are encrypted when the database is built with its default settings, as here.
        QVERIFY(IsEncrypted(TestSupport::ReadFile(dir() + "/Lab/" + db.RecordFile(0))));

        TRecordingTarget target;
        // The channel is connected only around the open and disconnected before target goes out of
        // scope.
        DebugChannel(TDebugModule::Database).Connect(&target);
        TKAVDataBase again;
        QVERIFY(again.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        DebugChannel(TDebugModule::Database).Connect(nullptr);
        QVERIFY(target.lines.contains(QStringLiteral("DB: OpenDB - List has 7 lines and 2 entries")));
        QCOMPARE(again.Count(), 2);
        bool ok = false;
        // GetRecord moves the cursor to the record it reads. NextRecord then steps from 0 to 1,
        // and FirstRecord and LastRecord return the ends.
        QCOMPARE(again.GetRecord(0, &ok), record(1));
        QVERIFY(ok);
        QCOMPARE(again.RecordFilename(), QStringLiteral("first.txt"));
        QCOMPARE(again.NextRecord(), record(2));
        QCOMPARE(again.ActualRecord(), 1);
        QCOMPARE(again.FirstRecord(), record(1));
        QCOMPARE(again.LastRecord(), record(2));
    }

    void recordKeepsItsEncoding()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        TLineList utf8(QStringList{QStringLiteral("block;Kühl"), QStringLiteral("Zr\u2082O")}, TTextEncoding::Utf8);
        QCOMPARE(db.Add(utf8, QStringLiteral("Kühl.txt")), 0);
        TKAVDataBase again;
        QVERIFY(again.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        const TLineList read = again.GetRecord(0);
        QCOMPARE(read, utf8);
        QCOMPARE(again.RecordOrgName(0), QStringLiteral("Kühl.txt"));
    }

    void getRecordOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("Count") << 2;
    }
    // An index outside 0..Count-1 gives an empty record with ok still true, and it clears the
    // cursor to -1. SetRecord refuses such an index without moving the cursor back.
    void getRecordOutOfRange()
    {
        QFETCH(int, index);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        db.Add(record(1), "a");
        db.Add(record(2), "b");
        QCOMPARE(db.ActualRecord(), 1);
        bool ok = false;
        QCOMPARE(db.GetRecord(index, &ok).Count(), 0);
        QVERIFY(ok);
        QCOMPARE(db.ActualRecord(), -1);
        QCOMPARE(db.RecordFilename(), QString());
        QVERIFY(!db.SetRecord(index, record(9)));
        QCOMPARE(db.ActualRecord(), -1);
    }

    void deleteMovesCursor_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("cursorRecord"); // which original record the cursor shows, -1 none
        // After a delete, the cursor stays on the same position if a record remains there, or
        // moves back one. For example, deleting the last of three leaves the cursor at 1, showing
        // src1; deleting the first leaves it at 0, now showing src1.
        QTest::newRow("only record") << 1 << 0 << -1 << -1;
        QTest::newRow("first of three") << 3 << 0 << 0 << 1;
        QTest::newRow("middle of three") << 3 << 1 << 1 << 2;
        QTest::newRow("last of three") << 3 << 2 << 1 << 1;
    }
    void deleteMovesCursor()
    {
        QFETCH(int, records);
        QFETCH(int, deleted);
        QFETCH(int, cursor);
        QFETCH(int, cursorRecord);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        for (int i = 0; i < records; ++i)
            db.Add(record(i), QStringLiteral("src%1").arg(i));
        const QString file = dir() + "/Lab/" + db.RecordFile(deleted);
        db.Delete(deleted);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(db.Count(), records - 1);
        QCOMPARE(db.ActualRecord(), cursor);
        if (cursorRecord >= 0)
            QCOMPARE(db.RecordFilename(), QStringLiteral("src%1").arg(cursorRecord));
        // The index shrinks by the deleted entry's two lines. For example, three records minus one
        // gives 3 + 2 * 2 = 7 lines.
        QCOMPARE(indexLines(dir() + "/Lab.dat").size(), 3 + 2 * (records - 1));

        const int before = db.ActualRecord();
        // records equals Count + 1 after the delete, so this index is out of range.
        db.Delete(records); // out of range: nothing happens
        QCOMPARE(db.Count(), records - 1);
        QCOMPARE(db.ActualRecord(), before);
    }

    void missingSourceNameLine()
    {
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/Lab/AAAA", record(1).ToBytes());
        TestSupport::WriteFile(dir() + "/Lab/BBBB", record(2).ToBytes());
        // The last entry lacks its source-name line, leaving six lines. It still counts as a
        // record, and the next write completes the index to 7 lines.
        writeIndex(dir() + "/Lab.dat", {"KAV-DB-Version1", dir() + "/Lab.dat", dir() + "/Lab", "AAAA", "a.txt", "BBBB"});
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 2);
        QCOMPARE(db.GetRecord(1), record(2));
        QCOMPARE(db.RecordFilename(), QString());
        QVERIFY(db.SetRecord(0, record(3)));
        QCOMPARE(indexLines(dir() + "/Lab.dat").size(), 7);
    }

    void legacyIndex()
    {
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/Lab/AAAA", record(1).ToBytes());
        TestSupport::WriteFile(dir() + "/Lab/BBBB", record(2).ToBytes());
        // A legacy index has no magic line and one line per record. Rewriting it turns it into the
        // current format, with an empty source name for each record.
        writeIndex(dir() + "/Lab.dat", {dir() + "/Lab.dat", dir() + "/Lab", "AAAA", "BBBB"});
        TKAVDataBase db(nullptr, false);
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 2);
        QCOMPARE(db.GetRecord(0), record(1));
        QCOMPARE(db.RecordFilename(), QString());
        QCOMPARE(db.GetRecord(1), record(2));
        QVERIFY(db.SetRecord(1, record(2)));
        QCOMPARE(indexLines(dir() + "/Lab.dat"),
                 (QStringList{"KAV-DB-Version1", dir() + "/Lab.dat", dir() + "/Lab", "AAAA", "", "BBBB", ""}));
    }

    void legacyIndexWithHeaderOnly()
    {
        writeIndex(dir() + "/Lab.dat", {dir() + "/Lab.dat", dir() + "/Lab"});
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 0);
    }

    void headerLinesKeptAsRead()
    {
        // The first line is not exactly the magic text, yet the file opens, and a later write puts
        // that line back unchanged.
        writeIndex(dir() + "/Lab.dat", {"xx KAV-DB-Version1 yy", dir() + "/Lab.dat", dir() + "/Lab"});
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        db.Add(record(1), "a");
        QCOMPARE(indexLines(dir() + "/Lab.dat").first(), QStringLiteral("xx KAV-DB-Version1 yy"));
    }

    void encryptionMix()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        db.Add(record(1), "a");
        const QString first = dir() + "/Lab/" + db.RecordFile(0);
        QVERIFY(IsEncrypted(TestSupport::ReadFile(dir() + "/Lab.dat")));
        QVERIFY(IsEncrypted(TestSupport::ReadFile(first)));

        // Switching encryption off affects only files written from now on. The first record stays
        // encrypted until it is written again, while the index is rewritten plain at once.
        db.SetUseEncryption(false);
        db.Add(record(2), "b");
        const QString second = dir() + "/Lab/" + db.RecordFile(1);
        QVERIFY(!IsEncrypted(TestSupport::ReadFile(dir() + "/Lab.dat")));
        QVERIFY(IsEncrypted(TestSupport::ReadFile(first)));
        QCOMPARE(TestSupport::ReadFile(second), record(2).ToBytes());

        TKAVDataBase again(nullptr, false);
        QVERIFY(again.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(again.GetRecord(0), record(1));
        QCOMPARE(again.GetRecord(1), record(2));
        // A database without encryption rewrites record 0 as plain bytes. Reading already handled
        // both kinds side by side.
        QVERIFY(again.SetRecord(0, record(1)));
        QCOMPARE(TestSupport::ReadFile(first), record(1).ToBytes());

        again.SetUseEncryption(true);
        QVERIFY(again.SetRecord(1, record(2)));
        QVERIFY(IsEncrypted(TestSupport::ReadFile(second)));
        // The index bytes changed with the encryption, so it was rewritten.
        QVERIFY(IsEncrypted(TestSupport::ReadFile(dir() + "/Lab.dat")));
    }

    void setRecordLeavesIdenticalIndexAlone()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        db.Add(record(1), "a");
        // A second write (the index) would be cut; it must not be attempted.
        FileStore::CutWrite(1, 0);
        // The record file is written, but the index does not change, so no second write takes
        // place and the cut never fires.
        QVERIFY(db.SetRecord(0, record(5)));
        QVERIFY(!FileStore::CutWriteHappened());
        // Also when the index was only read, not written, in this session.
        TKAVDataBase again;
        QVERIFY(again.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        FileStore::CutWrite(2, 0); // the two record writes pass, a third write is cut
        QVERIFY(again.SetRecord(0, record(6)));
        QVERIFY(again.SetRecord(0, record(5)));
        QVERIFY(!FileStore::CutWriteHappened());
        FileStore::CancelCutWrite();
        // Record 0 was last written through the second database, and db reads it from disk.
        QCOMPARE(db.GetRecord(0), record(5));
    }

    void folderCannotBeCreated_data()
    {
        QTest::addColumn<QString>("index"); // relative to the test folder
        QTest::addColumn<QString>("folder");
        // The regular file "file" stands where a folder is needed, so the index's parent folder
        // cannot be made. In the second row the file "Lab" blocks the record folder the same way.
        QTest::newRow("index folder") << "file/sub/Lab.dat" << "file/sub";
        QTest::newRow("record folder") << "Lab.dat" << "Lab";
    }
    void folderCannotBeCreated()
    {
        QFETCH(QString, index);
        QFETCH(QString, folder);
        TestSupport::WriteFile(dir() + "/file", "regular file");
        if (folder == "Lab") {
            // The record folder's name is taken by a regular file.
            TestSupport::WriteFile(dir() + "/Lab", "regular file");
        }
        TKAVDataBase db;
        QVERIFY(!db.OpenDB(dir() + "/" + index, TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.OpenError(), LoadResString(rszErrorHeader) + message(rszErrorCreateFolder, dir() + "/" + folder));
        // Pins the literal start of the message: the header text, then the resource number and
        // text, with the folder path following.
        QVERIFY(db.OpenError().startsWith(QStringLiteral("Fehler:\n\r(2012) Verzeichnis\n\r<")));
        QVERIFY(!db.IsOpen());
        QCOMPARE(db.Count(), 0);
        QCOMPARE(db.Add(record(1), "a"), -1);
    }

    void indexThatCannotBeRead()
    {
        // The index path is taken by a folder, so the index cannot be read, and the open fails
        // with a read error rather than creating anything.
        QDir().mkpath(dir() + "/Lab.dat"); // a folder where the index belongs
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(!db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QVERIFY(sink.Texts.isEmpty());
        QCOMPARE(db.OpenError(), message(rszErrorReadFile, dir() + "/Lab.dat"));
        QVERIFY(!db.IsOpen());
    }

    void newIndexThatCannotBeWritten()
    {
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        // The first write, the new index, is cut at zero bytes. Afterwards no partial index may be
        // left on disk.
        FileStore::CutWrite(0, 0);
        QVERIFY(!db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QVERIFY(FileStore::CutWriteHappened());
        FileStore::CancelCutWrite();
        // Said once, by the result; the sink stays silent.
        QVERIFY(sink.Texts.isEmpty());
        QCOMPARE(db.OpenError(), message(rszErrorWriteFile, dir() + "/Lab.dat"));
        QVERIFY(!db.IsOpen());
        QVERIFY(!QFileInfo::exists(dir() + "/Lab.dat"));
    }

    void recordFileMissing()
    {
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        db.Add(record(1), "a");
        db.Add(record(2), "b");
        const QString path = dir() + "/Lab/" + db.RecordFile(0);
        QVERIFY(QFile::remove(path));
        bool ok = true;
        QString error;
        // The missing file is reported through ok and error. The cursor still moves to 0, the
        // other record reads normally, and the broken entry can still be deleted.
        QCOMPARE(db.GetRecord(0, &ok, &error).Count(), 0);
        QVERIFY(!ok);
        QCOMPARE(error, message(rszErrorReadFile, path));
        QCOMPARE(db.ActualRecord(), 0);
        QVERIFY(sink.Texts.isEmpty()); // showing it is the caller's business
        QCOMPARE(db.GetRecord(1, &ok), record(2));
        QVERIFY(ok);
        db.Delete(0);
        QCOMPARE(db.Count(), 1);
        QCOMPARE(db.GetRecord(0), record(2));
    }

    void emptyOrShortIndex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("one line") << QByteArray("KAV-DB-Version1\r\n");
        // Four bytes are shorter than the marker, so this row behaves like a short plain file.
        QTest::newRow("short encrypted file") << QByteArray("\x01\x23\x45\x56", 4);
    }
    void emptyOrShortIndex()
    {
        QFETCH(QByteArray, bytes);
        TestSupport::WriteFile(dir() + "/Lab.dat", bytes);
        // With an empty record folder it is a new database, not rewritten yet.
        {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
            QCOMPARE(db.Count(), 0);
            QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat"), bytes);
        }
        // Beside records it is damage: refuse it rather than drop the records.
        TestSupport::WriteFile(dir() + "/Lab/ABCDEF", record(1).ToBytes());
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(!db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        // Said once, by the result; the sink stays silent.
        QVERIFY(sink.Texts.isEmpty());
        QCOMPARE(db.OpenError(), message(rszErrorReadFile, dir() + "/Lab.dat"));
        QVERIFY(!db.IsOpen());
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat"), bytes);
    }

    void unsafeRecordNames_data()
    {
        QTest::addColumn<QString>("name");
        // Each row names a record file that would leave the record folder or names no file. The
        // entry is counted, but reading and replacing it fail, and only the failed replace reports
        // to the sink.
        QTest::newRow("parent") << "../x";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("sub folder") << "sub/x";
        QTest::newRow("backslash") << "..\\x";
        QTest::newRow("absolute") << "ABSOLUTE";
    }
    void unsafeRecordNames()
    {
        QFETCH(QString, name);
        if (name == "ABSOLUTE")
            name = dir() + "/x"; // the test folder exists only while the test runs
        QDir().mkpath(dir() + "/Lab/sub");
        // Bait files outside the record folder and in a sub folder, whose bytes are checked
        // unchanged at the end.
        TestSupport::WriteFile(dir() + "/x", "outside\r\n");
        TestSupport::WriteFile(dir() + "/Lab/sub/x", "inside a sub folder\r\n");
        TestSupport::WriteFile(dir() + "/Lab/AAAA", record(1).ToBytes());
        writeIndex(dir() + "/Lab.dat", {"KAV-DB-Version1", dir() + "/Lab.dat", dir() + "/Lab", name, "evil", "AAAA", "good"});
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Count(), 2);
        bool ok = true;
        QCOMPARE(db.GetRecord(0, &ok).Count(), 0);
        QVERIFY(!ok);
        QVERIFY(!db.SetRecord(0, record(9)));
        QCOMPARE(sink.Texts.size(), 1);
        QVERIFY(sink.Texts[0].startsWith("(2015)"));
        // Deleting the bad entry removes it from the index without touching any file it named.
        db.Delete(0);
        QCOMPARE(db.Count(), 1);
        QCOMPARE(db.GetRecord(0), record(1));
        QCOMPARE(TestSupport::ReadFile(dir() + "/x"), QByteArray("outside\r\n"));
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab/sub/x"), QByteArray("inside a sub folder\r\n"));
        QVERIFY(QFileInfo(dir() + "/Lab").isDir());
    }

    void copiedDatabaseUsesItsOwnRecords()
    {
        {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(dir() + "/A/Lab.dat", TKAVDataBase::TOpenMode::Create));
            db.Add(record(1), "a");
            db.Add(record(2), "b");
        }
        QDir().mkpath(dir() + "/B/Lab");
        QFile::copy(dir() + "/A/Lab.dat", dir() + "/B/Lab.dat");
        for (const QString &name : QDir(dir() + "/A/Lab").entryList(QDir::Files))
            QFile::copy(dir() + "/A/Lab/" + name, dir() + "/B/Lab/" + name);

        TKAVDataBase copy;
        QVERIFY(copy.OpenDB(dir() + "/B/Lab.dat", TKAVDataBase::TOpenMode::Create));
        // The copy's header still names folder A. The opened database uses the folder beside its
        // own index instead, and the first write rewrites the header to B's places.
        QCOMPARE(copy.RecordFolder(), dir() + "/B/Lab");
        QVERIFY(copy.SetRecord(0, record(7)));
        copy.Add(record(3), "c");
        QCOMPARE(copy.GetRecord(0), record(7));
        const QStringList lines = indexLines(dir() + "/B/Lab.dat");
        QCOMPARE(lines.mid(1, 2), (QStringList{dir() + "/B/Lab.dat", dir() + "/B/Lab"}));
        // Three header lines plus two lines for each of the three records give 9.
        QCOMPARE(lines.size(), 9);

        // The original is untouched.
        TKAVDataBase original;
        QVERIFY(original.OpenDB(dir() + "/A/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(original.Count(), 2);
        QCOMPARE(original.GetRecord(0), record(1));
        QCOMPARE(QDir(dir() + "/A/Lab").entryList(QDir::Files).size(), 2);
    }

    void indexCopiedWithoutRecordsOpensAtItsOwnPlace()
    {
        {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(dir() + "/A/Lab.dat", TKAVDataBase::TOpenMode::Create));
            db.Add(record(1), "a");
        }
        QDir().mkpath(dir() + "/B");
        QFile::copy(dir() + "/A/Lab.dat", dir() + "/B/Lab.dat");
        const auto original = snapshot(dir() + "/A");
        TKAVDataBase copy;
        // The index was copied without its records, so the copy has an entry but no record file,
        // and nothing under A may be read, written or deleted through it.
        QVERIFY(copy.OpenDB(dir() + "/B/Lab.dat", TKAVDataBase::TOpenMode::Write));
        QCOMPARE(copy.RecordFolder(), dir() + "/B/Lab");
        QCOMPARE(copy.IndexPath(), dir() + "/B/Lab.dat");
        QCOMPARE(copy.PathName(), dir() + "/B/");
        QVERIFY(QDir(dir() + "/B/Lab").isEmpty());
        QCOMPARE(copy.Count(), 1);
        bool ok = true;
        QString error;
        QCOMPARE(copy.GetRecord(0, &ok, &error), TLineList());
        QVERIFY(!ok);
        // The failed read names the path under B, which shows the record is looked up beside the
        // copy and not in A's folder.
        QCOMPARE(error, message(rszErrorReadFile, dir() + "/B/Lab/" + copy.RecordFile(0)));
        copy.Delete(0);
        QCOMPARE(copy.Count(), 0);
        QCOMPARE(snapshot(dir() + "/A"), original);
    }

    // A file-manager copy beside the original: the copy's index still names
    // the original's places, which lie in the same folder.
    void sameFolderCopyLeavesTheOriginalAlone()
    {
        const QString original = dir() + "/Labor.dat";
        {
            TKAVDataBase db;
            QVERIFY(db.OpenDB(original, TKAVDataBase::TOpenMode::Create));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(db.Add(record(i), QStringLiteral("src%1").arg(i)), i);
        }
        QDir().mkpath(dir() + "/Labor - Kopie");
        QVERIFY(QFile::copy(original, dir() + "/Labor - Kopie.dat"));
        for (const QString &name : QDir(dir() + "/Labor").entryList(QDir::Files))
            QVERIFY(QFile::copy(dir() + "/Labor/" + name, dir() + "/Labor - Kopie/" + name));
        const auto before = snapshot(dir() + "/Labor");
        const QByteArray indexBefore = TestSupport::ReadFile(original);

        TKAVDataBase copy;
        QVERIFY(copy.OpenDB(dir() + "/Labor - Kopie.dat", TKAVDataBase::TOpenMode::Write));
        // Three entries were copied, so the new record gets index 3. After two deletes and a
        // replace, the copy's folder holds two files.
        QCOMPARE(copy.Add(record(7), "neu"), 3);
        QCOMPARE(TestSupport::ReadFile(original), indexBefore);
        copy.Delete(0);
        copy.Delete(0);
        QVERIFY(copy.SetRecord(0, record(8)));
        QCOMPARE(TestSupport::ReadFile(original), indexBefore);
        QCOMPARE(snapshot(dir() + "/Labor"), before);
        QCOMPARE(indexLines(dir() + "/Labor - Kopie.dat").mid(1, 2),
                 (QStringList{dir() + "/Labor - Kopie.dat", dir() + "/Labor - Kopie"}));
        QCOMPARE(QDir(dir() + "/Labor - Kopie").entryList(QDir::Files).size(), 2);

        TKAVDataBase reopened;
        // The original still opens with its three records intact, read-only.
        QVERIFY(reopened.OpenDB(original, TKAVDataBase::TOpenMode::Read));
        QCOMPARE(reopened.Count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(reopened.GetRecord(i), record(i));
    }

    // Lines 2 and 3 naming places outside the database: reading, deleting,
    // replacing and adding stay inside the opened database.
    void hostileHeaderReachesNothingOutside_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::newRow("line 3 another folder") << QStringList{"KAV-DB-Version1", "@/Lab.dat", "@/outside"};
        QTest::newRow("line 2 another file") << QStringList{"KAV-DB-Version1", "@/other.dat", "@/Lab"};
        QTest::newRow("both") << QStringList{"KAV-DB-Version1", "@/other.dat", "@/outside"};
        QTest::newRow("through the record folder") << QStringList{"KAV-DB-Version1", "@/Lab/../other.dat", "@/Lab/../outside"};
        QTest::newRow("legacy") << QStringList{"@/other.dat", "@/outside"};
    }
    void hostileHeaderReachesNothingOutside()
    {
        QFETCH(QStringList, header);
        // "@" in a header line is replaced by the test folder, so the hostile lines name real
        // places beside the database.
        for (QString &line : header)
            line.replace("@", dir());
        QDir().mkpath(dir() + "/outside");
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/outside/VICTIM", "secret\r\n");
        TestSupport::WriteFile(dir() + "/outside/OTHER", "secret too\r\n");
        TestSupport::WriteFile(dir() + "/other.dat", "another file\r\n");
        TestSupport::WriteFile(dir() + "/Lab/OWN", record(1).ToBytes());
        QStringList lines = header;
        // A current-format index needs a source-name line after each record name; a legacy index
        // has one line per record.
        if (header.first() == "KAV-DB-Version1")
            lines << "VICTIM" << "v.txt" << "OWN" << "own.txt" << "OTHER" << "o.txt";
        else
            lines << "VICTIM" << "OWN" << "OTHER";
        writeIndex(dir() + "/Lab.dat", lines);
        const auto outside = snapshot(dir() + "/outside");
        const QByteArray other = TestSupport::ReadFile(dir() + "/other.dat");

        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
        QCOMPARE(db.Count(), 3);
        QByteArray bytes;
        // VICTIM exists only in the outside folder. The name is looked up in the opened database's
        // own record folder, so the read fails and the buffer stays empty.
        QVERIFY(!db.RecordBytes(0, bytes));
        QVERIFY(bytes.isEmpty());
        QCOMPARE(db.GetRecord(1), record(1));
        QVERIFY(db.SetRecord(2, record(5)));
        db.Delete(0);
        // After entry 0 is deleted, OWN and OTHER remain at 0 and 1, so the new record lands at 2.
        // The record folder then holds OWN, OTHER and the new file.
        QCOMPARE(db.Add(record(6), "new"), 2);
        QVERIFY(sink.Texts.isEmpty());

        QCOMPARE(snapshot(dir() + "/outside"), outside);
        QCOMPARE(TestSupport::ReadFile(dir() + "/other.dat"), other);
        QCOMPARE(indexLines(dir() + "/Lab.dat").mid(1, 2), (QStringList{dir() + "/Lab.dat", dir() + "/Lab"}));
        QCOMPARE(QDir(dir() + "/Lab").entryList(QDir::Files).size(), 3);
        QCOMPARE(db.GetRecord(1), record(5));
    }

    // Only a file that looks like an index opens; anything else is refused
    // before a folder is made or a byte written.
    void filesThatAreNoIndexAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray magic = "KAV-DB-Version1\r\n";
        QTest::newRow("furnace file") << furnaceFile();
        QTest::newRow("encrypted furnace file") << encrypted(furnaceFile());
        QTest::newRow("short furnace file") << QByteArray("block;core\r\nserial_number;4711\r\n");
        QTest::newRow("program") << QByteArray("PROGRAM");
        QTest::newRow("one line of text") << QByteArray("Einkaufsliste\r\n");
        // Each row is close to an index in some way and still refused: relative paths, a single
        // absolute path, a digit or a dot in a legacy record name, an empty line between records,
        // or a NUL byte.
        QTest::newRow("relative paths") << QByteArray("Lab.dat\r\nLab\r\nAAAA\r\n");
        QTest::newRow("only one path") << QByteArray("/data/Lab.dat\r\nLab\r\nAAAA\r\n");
        QTest::newRow("digit in a record name") << QByteArray("/data/Lab.dat\r\n/data/Lab\r\nAAAA1\r\n");
        QTest::newRow("record name with a dot") << QByteArray("C:\\Lab.dat\r\nC:\\Lab\r\nAAAA.txt\r\n");
        QTest::newRow("empty line between records") << QByteArray("/data/Lab.dat\r\n/data/Lab\r\nAAAA\r\n\r\nBBBB\r\n");
        QTest::newRow("NUL in a legacy index") << withNul("/data/Lab.dat\r\n/data/Lab\r\nAA@AA\r\n");
        QTest::newRow("NUL in a current index") << magic + withNul("/data/Lab.dat\r\n/data/Lab\r\nAA@A\r\nx\r\n");
        QTest::newRow("NUL after the magic") << withNul("KAV-DB-Version1@\r\n");
    }
    void filesThatAreNoIndexAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // This row is replaced at run time by the bytes of an executable file.
        if (bytes == "PROGRAM")
            bytes = TestSupport::ReadFile(QStringLiteral("/bin/ls"));
        QVERIFY(!bytes.isEmpty());
        const QString path = dir() + "/press.dat";
        TestSupport::WriteFile(path, bytes);
        const auto before = snapshot(dir());
        // All three modes must refuse with the same read error and leave the folder listing
        // exactly as it was.
        for (const auto mode : {TKAVDataBase::TOpenMode::Read, TKAVDataBase::TOpenMode::Write, TKAVDataBase::TOpenMode::Create}) {
            TKAVDataBase db;
            QVERIFY(!db.OpenDB(path, mode));
            QCOMPARE(db.OpenError(), message(rszErrorReadFile, path));
            QVERIFY(!db.IsOpen());
            QCOMPARE(db.Add(record(1), "a"), -1);
            QCOMPARE(snapshot(dir()), before);
        }
    }

    // What an index written here or by an older version looks like: every
    // such file keeps opening.
    void indexShapesThatOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("records");
        QTest::newRow("new") << QByteArray("KAV-DB-Version1\r\n/a/Lab.dat\r\n/a/Lab\r\n") << 0;
        QTest::newRow("current, relative paths") << QByteArray("KAV-DB-Version1\r\nLab.dat\r\nLab\r\nAB\r\nx.txt\r\n") << 1;
        // In the current format "1.txt" is accepted as a record name, while the legacy rows above
        // refuse names with digits or dots.
        QTest::newRow("current, odd record name") << QByteArray("KAV-DB-Version1\r\n/a\r\n/b\r\n1.txt\r\n\r\n") << 1;
        QTest::newRow("legacy, this platform") << QByteArray("/a/Lab.dat\r\n/a/Lab\r\nABCD\r\nEFGH\r\n") << 2;
        QTest::newRow("legacy, drive letters") << QByteArray("C:\\Labor\\Lab.dat\r\nC:\\Labor\\Lab\r\nBDAJCAEB\r\n") << 1;
        QTest::newRow("legacy, network share") << QByteArray("\\\\server\\share\\Lab.dat\r\n\\\\server\\share\\Lab\r\nQRST\r\n") << 1;
        // Empty lines after the last legacy record are accepted, unlike an empty line between
        // records.
        QTest::newRow("legacy, trailing empty lines") << QByteArray("D:/Lab.dat\r\nD:/Lab\r\nAAAA\r\nBBBB\r\n\r\n\r\n") << 2;
        QTest::newRow("legacy, header only") << QByteArray("/a/Lab.dat\r\n/a/Lab\r\n") << 0;
        QTest::newRow("legacy, encrypted") << encrypted("/a/Lab.dat\r\n/a/Lab\r\nABCD\r\n") << 1;
        QTest::newRow("legacy, UTF-16") << utf16le("/a\r\n/b\r\nXY\r\n") << 1;
    }
    void indexShapesThatOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        TestSupport::WriteFile(dir() + "/Lab.dat", bytes);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Read));
        QCOMPARE(db.Count(), records);
        // Read mode leaves the index bytes as they are and creates no record folder.
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat"), bytes);
        QVERIFY(!QFileInfo::exists(dir() + "/Lab"));
    }

    // The first write in the current format keeps the legacy file beside the
    // index, byte for byte, before replacing it.
    void legacyConversionKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("encryptedBefore");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }
    void legacyConversionKeepsTheOldFile()
    {
        QFETCH(bool, encryptedBefore);
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/Lab/AAAA", record(1).ToBytes());
        const QByteArray plain = TLineList(QStringList{"C:\\Labor\\Lab.dat", "C:\\Labor\\Lab", "AAAA"}).ToBytes();
        const QByteArray legacy = encryptedBefore ? encrypted(plain) : plain;
        TestSupport::WriteFile(dir() + "/Lab.dat", legacy);
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
        // Opening alone copies nothing; the copy is made by the first write.
        QVERIFY(!QFileInfo::exists(dir() + "/Lab.dat.legacy"));
        QCOMPARE(db.Add(record(2), "b"), 1);
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat.legacy"), legacy);
        QCOMPARE(indexLines(dir() + "/Lab.dat").first(), QStringLiteral("KAV-DB-Version1"));
        // Later writes leave the kept file alone and make no other.
        db.Delete(0);
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat.legacy"), legacy);
        // Only the index and its one kept copy exist; the delete made no second copy.
        QCOMPARE(QDir(dir()).entryList(QDir::Files), (QStringList{"Lab.dat", "Lab.dat.legacy"}));
        // Reopened, the index is current: no copy of it is taken.
        TKAVDataBase again;
        QVERIFY(again.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
        QCOMPARE(again.Add(record(3), "c"), 1);
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat.legacy"), legacy);
    }

    // An existing "<name>.dat.legacy" is never replaced: it may be the only
    // image of an older index. Another image goes to the next free name.
    void existingLegacyCopyIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("existing"); // what lies at Lab.dat.legacy
        QTest::addColumn<QStringList>("expectedFiles");
        // With the same bytes already kept, no new copy is made. With other bytes, the new copy
        // goes to the "-2" name.
        QTest::newRow("the same bytes") << "same" << QStringList{"Lab.dat", "Lab.dat.legacy"};
        QTest::newRow("other bytes") << "other" << QStringList{"Lab.dat", "Lab.dat.legacy", "Lab.dat.legacy-2"};
        // A folder or a dangling link at the kept name is left alone, and the copy goes to "-2".
        // QDir lists neither of them under QDir::Files, so they are missing from the expected
        // names.
        QTest::newRow("a folder") << "folder" << QStringList{"Lab.dat", "Lab.dat.legacy-2"};
        QTest::newRow("a dangling link") << "link" << QStringList{"Lab.dat", "Lab.dat.legacy-2"};
    }
    void existingLegacyCopyIsNeverReplaced()
    {
        QFETCH(QString, existing);
        QFETCH(QStringList, expectedFiles);
        const QByteArray legacy = TLineList(QStringList{"/a/Lab.dat", "/a/Lab"}).ToBytes();
        TestSupport::WriteFile(dir() + "/Lab.dat", legacy);
        const QString kept = dir() + "/Lab.dat.legacy";
        if (existing == "same")
            TestSupport::WriteFile(kept, legacy);
        else if (existing == "other")
            TestSupport::WriteFile(kept, "an older index\r\n");
        else if (existing == "folder")
            QVERIFY(QDir().mkpath(kept));
        else
            QVERIFY(QFile::link(dir() + "/nowhere", kept));
        const auto before = snapshot(kept);
        const QByteArray keptBefore = QFileInfo(kept).isFile() ? TestSupport::ReadFile(kept) : QByteArray();

        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
        QCOMPARE(db.Add(record(1), "a"), 0);
        QCOMPARE(QDir(dir()).entryList(QDir::Files), expectedFiles);
        if (QFileInfo(kept).isFile())
            QCOMPARE(TestSupport::ReadFile(kept), keptBefore);
        // The snapshot covers what a folder at the kept name contains, so its contents must be
        // unchanged too.
        QCOMPARE(snapshot(kept), before);
        QCOMPARE(QFileInfo(kept).isSymLink(), existing == "link");
        if (expectedFiles.contains("Lab.dat.legacy-2"))
            QCOMPARE(TestSupport::ReadFile(dir() + "/Lab.dat.legacy-2"), legacy);
    }

    // A copy cut off at any byte: the change fails with (2015), and the
    // legacy index, the record folder and the lists in memory stay as they were.
    void failedLegacyCopyChangesNothing()
    {
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/Lab/AAAA", record(1).ToBytes());
        const QByteArray legacy = TLineList(QStringList{"/a/Lab.dat", "/a/Lab", "AAAA"}).ToBytes();
        TestSupport::WriteFile(dir() + "/Lab.dat", legacy);
        const auto before = snapshot(dir());
        // Every cut length from zero bytes to the full copy is tried, each on a fresh open of the
        // unchanged legacy database.
        for (int k = 0; k <= legacy.size(); ++k) {
            TRecordingSink sink;
            TKAVDataBase db(&sink);
            QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
            FileStore::CutWrite(1, k); // the record is written, the copy is cut
            QCOMPARE(db.Add(record(2), "b"), -1);
            QVERIFY(FileStore::CutWriteHappened());
            // Exactly one message is given, and it names the copy, not the index or the record.
            QCOMPARE(sink.Texts, QStringList{message(rszErrorWriteFile, dir() + "/Lab.dat.legacy")});
            QCOMPARE(db.Count(), 1);
            QCOMPARE(snapshot(dir()), before);
            FileStore::CutWrite(0, k); // now the copy is the first write
            db.Delete(0);
            QCOMPARE(db.Count(), 1);
            QCOMPARE(snapshot(dir()), before);
        }
    }

    // Opening without creating: a missing index is (2014), and nothing is
    // made, neither folder nor index nor record folder.
    void missingDatabaseIsNotCreated_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("index");
        QTest::newRow("read, missing folder") << int(TKAVDataBase::TOpenMode::Read) << "/no/such/Lab.dat";
        QTest::newRow("write, missing folder") << int(TKAVDataBase::TOpenMode::Write) << "/no/such/Lab.dat";
        QTest::newRow("read, missing index") << int(TKAVDataBase::TOpenMode::Read) << "/Lab.dat";
        QTest::newRow("write, missing index") << int(TKAVDataBase::TOpenMode::Write) << "/Lab.dat";
        QTest::newRow("read, without extension") << int(TKAVDataBase::TOpenMode::Read) << "/Lab";
    }
    void missingDatabaseIsNotCreated()
    {
        QFETCH(int, mode);
        QFETCH(QString, index);
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(!db.OpenDB(dir() + index, TKAVDataBase::TOpenMode(mode)));
        QString expected = dir() + index;
        // An index named without an extension is looked for with ".dat" added, and the message
        // names that path.
        if (!expected.endsWith(".dat"))
            expected += ".dat";
        QCOMPARE(db.OpenError(), message(rszErrorReadFile, expected));
        QVERIFY(!db.IsOpen());
        // The test folder must still be completely empty.
        QCOMPARE(snapshot(dir()), (QMap<QString, QByteArray>()));
    }

    // Reading never creates the record folder of an index that lacks it.
    void readModeCreatesNoRecordFolder()
    {
        writeIndex(dir() + "/Lab.dat", {"KAV-DB-Version1", dir() + "/Lab.dat", dir() + "/Lab", "AAAA", "a.txt"});
        const auto before = snapshot(dir());
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Read));
        QCOMPARE(db.Count(), 1);
        bool ok = true;
        db.GetRecord(0, &ok);
        // The record folder is absent, so the read fails, and it must not create the folder.
        QVERIFY(!ok);
        QCOMPARE(snapshot(dir()), before);
    }

    void foreignPaths_data()
    {
        QTest::addColumn<QString>("indexLine");
        QTest::addColumn<QString>("folderLine");
        QTest::newRow("windows") << "C:\\Labor\\Lab.dat" << "C:\\Labor\\Lab";
        QTest::newRow("network") << "\\\\server\\share\\Lab.dat" << "\\\\server\\share\\Lab";
        QTest::newRow("relative") << "Lab.dat" << "Lab";
        // The index path is plausible here, but the folder path uses a drive letter, so only the
        // record folder must be placed beside the index.
        QTest::newRow("only folder foreign") << "/" << "D:\\Lab";
    }
    void foreignPaths()
    {
        QFETCH(QString, indexLine);
        QFETCH(QString, folderLine);
        writeIndex(dir() + "/Lab.dat", {"KAV-DB-Version1", indexLine, folderLine, "AAAA", "a.txt"});
        // The record folder is missing too: it is created beside the index.
        const QString cwd = QDir::currentPath();
        // With the current folder set to the test folder, anything made from a header line taken
        // as a relative path would land here and show in the listing below. The old folder is
        // restored before any check can return early.
        QDir::setCurrent(dir());
        TKAVDataBase db;
        const bool opened = db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create);
        QDir::setCurrent(cwd);
        QVERIFY(opened);
        QCOMPARE(db.RecordFolder(), dir() + "/Lab");
        QVERIFY(QFileInfo(dir() + "/Lab").isDir());
        QCOMPARE(QDir(dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"Lab", "Lab.dat"}));
        bool ok = true;
        db.GetRecord(0, &ok);
        QVERIFY(!ok);
        QCOMPARE(db.Add(record(1), "b.txt"), 1);
        // The first add rewrites both header lines to the real places of the opened index.
        QCOMPARE(indexLines(dir() + "/Lab.dat").mid(1, 2), (QStringList{dir() + "/Lab.dat", dir() + "/Lab"}));
        QCOMPARE(db.GetRecord(1), record(1));
    }

    void nameCollisionsDrawAgain()
    {
        QDir().mkpath(dir() + "/Lab");
        TestSupport::WriteFile(dir() + "/Lab/TAKEN", "a stray file\r\n");
        QStringList names{"TAKEN", "FIRST", "FIRST", "TAKEN", "SECOND"};
        TKAVDataBase db;
        // Hands out the names in turn, skipping those reported taken.
        db.SetNameSource([&names](const std::function<bool(const QString &)> &isTaken) {
            QString name = names.takeFirst();
            while (isTaken(name))
                name = names.takeFirst();
            return name;
        });
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        QCOMPARE(db.Add(record(1), "a"), 0);
        QCOMPARE(db.Add(record(2), "b"), 1);
        QCOMPARE(db.RecordFile(0), QStringLiteral("FIRST"));
        QCOMPARE(db.RecordFile(1), QStringLiteral("SECOND"));
        QCOMPARE(TestSupport::ReadFile(dir() + "/Lab/TAKEN"), QByteArray("a stray file\r\n"));
        QCOMPARE(db.GetRecord(0), record(1));
    }

    // A name the index holds is taken even when its file is gone: by a
    // missing file, or still named by a second entry after one was deleted.
    void namesInTheIndexStayTaken_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("deleteFirst"); // entry deleted before the add, -1: none
        QTest::newRow("file missing") << QStringList{"GONE"} << -1;
        QTest::newRow("named twice, one deleted") << QStringList{"GONE", "GONE"} << 0;
    }
    void namesInTheIndexStayTaken()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, deleteFirst);
        QDir().mkpath(dir() + "/Lab");
        QStringList lines{"KAV-DB-Version1", dir() + "/Lab.dat", dir() + "/Lab"};
        for (const QString &entry : entries)
            lines << entry << "source";
        TestSupport::WriteFile(dir() + "/Lab.dat", TLineList(lines).ToBytes());
        TKAVDataBase db(nullptr, false);
        // GONE is offered first and must be reported taken, so the new record gets FRESH.
        QStringList names{"GONE", "FRESH"};
        db.SetNameSource([&names](const std::function<bool(const QString &)> &isTaken) {
            QString name = names.takeFirst();
            while (isTaken(name))
                name = names.takeFirst();
            return name;
        });
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Write));
        if (deleteFirst >= 0)
            QVERIFY(db.Delete(deleteFirst));
        const int added = db.Add(record(1), "new");
        QVERIFY(added >= 0);
        QCOMPARE(db.RecordFile(added), QStringLiteral("FRESH"));
    }

    void manyQuickAddsGetDistinctNames()
    {
        TKAVDataBase db;
        QVERIFY(db.OpenDB(dir() + "/Lab.dat", TKAVDataBase::TOpenMode::Create));
        // Two hundred adds in quick succession must each get a file of their own. Every 37th
        // record (0, 37, ... 185) is then read back.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(db.Add(record(i), QString::number(i)), i);
        QCOMPARE(QDir(dir() + "/Lab").entryList(QDir::Files).size(), 200);
        for (int i = 0; i < 200; i += 37)
            QCOMPARE(db.GetRecord(i), record(i));
    }

    // Cut-off writes: whatever byte a write stops at, the database opens with
    // every record stored before intact; only the record being written may be
    // missing, and the failure was reported.
    void cutWrites_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("skip"); // which write of the operation is cut
        QTest::newRow("add: record write") << "add" << 0;
        QTest::newRow("add: index write") << "add" << 1;
        QTest::newRow("set: record write") << "set" << 0;
        QTest::newRow("set: index write") << "set" << 1;
        QTest::newRow("delete: index write") << "delete" << 0;
    }
    void cutWrites()
    {
        QFETCH(QString, operation);
        QFETCH(int, skip);
        const QString index = dir() + "/Lab.dat";
        TKAVDataBase setup;
        QVERIFY(setup.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        for (int i = 0; i < 4; ++i)
            setup.Add(record(i), QStringLiteral("src%1").arg(i));
        const QByteArray indexBefore = TestSupport::ReadFile(index);
        const int indexSize = static_cast<int>(indexBefore.size());

        // Every cut point is tried up to 40 bytes, then every seventh. The run goes to ten bytes
        // past the index length, so cuts beyond the old file size are covered too.
        for (int k = 0; k <= indexSize + 10; k += (k < 40 ? 1 : 7)) {
            TRecordingSink sink;
            TKAVDataBase db(&sink);
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            // Replacing a record writes only its file when the index is unchanged. Flipping
            // encryption changes the index bytes, so the index becomes the second write to cut.
            if (operation == "set" && skip == 1) // a changed index, so it is written too
                db.SetUseEncryption(!db.UseEncryption());
            FileStore::CutWrite(skip, k);
            if (operation == "add")
                QCOMPARE(db.Add(record(99), "new"), -1);
            else if (operation == "set")
                QVERIFY(!db.SetRecord(2, record(98)));
            else
                db.Delete(1);
            QVERIFY2(FileStore::CutWriteHappened(), qPrintable(QString::number(k)));
            QCOMPARE(sink.Texts.size(), 1);
            QVERIFY(sink.Texts[0].startsWith("(2015)"));
            QCOMPARE(TestSupport::ReadFile(index), indexBefore);
            QCOMPARE(db.Count(), 4); // memory agrees with the disk

            TKAVDataBase check;
            QVERIFY(check.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            QCOMPARE(check.Count(), 4);
            for (int i = 0; i < 4; ++i) {
                const TLineList read = check.GetRecord(i);
                // When the index write is cut, the record write before it has completed, so record
                // 2 may hold either the old or the new content.
                if (operation == "set" && i == 2 && skip == 1)
                    QVERIFY(read == record(2) || read == record(98));
                else
                    QCOMPARE(read, record(i));
            }
            // No stray record files either: a cut add leaves none behind.
            QCOMPARE(QDir(dir() + "/Lab").entryList(QDir::Files).size(), 4);
            // Restore the one record a completed record write may have changed.
            QVERIFY(check.SetRecord(2, record(2)));
            // Restoring record 2 through a database with default settings may rewrite the index.
            // Putting back the original bytes makes every pass of the loop start from the same
            // disk state.
            if (operation == "set" && TestSupport::ReadFile(index) != indexBefore)
                TestSupport::WriteFile(index, indexBefore);
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
