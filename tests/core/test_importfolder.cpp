// The watched import folder without a window: which files the scan offers
// and when, one file imported in the background (cursor kept, messages
// collected, duplicates left out, files moved), and the watch itself with
// real files appearing, growing, failing and vanishing while it runs.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/ErrorSink.h"
#include "core/ResourceStrings.h"
#include "database/Database.h"
#include "database/FingerprintCache.h"
#include "import/ImportFolderScan.h"
#include "import/ImportFolderWatch.h"
#include "import/WatchedFileImport.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/stat.h>

namespace {

using TRecordingSink = TCollectingErrorSink;

// Reads a furnace fixture by name from the processdata test data folder. The tests call it again
// wherever they need the same bytes for a comparison, so expected contents always come from the
// fixture and never from the file under test.
QByteArray Firing(const char *name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/") + QLatin1String(name)));
}

// Ten lines: the skip rule refuses it.
QByteArray TooShort()
{
    // split drops the newline characters and join puts them back only between the ten kept lines,
    // so the result has no final newline.
    return Firing("press.dat").split('\n').mid(0, 10).join('\n');
}

// A failed open or a short write calls qFatal, which ends the whole test program rather than
// failing one test. The rest of a test would otherwise run on a file that does not hold what it
// expects.
void Append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size())
        qFatal("cannot append to %s", qPrintable(path));
}

// Appends bytes to a file in steps of stepBytes every 40 ms from the event
// loop, as a furnace writes a firing over time.
class TSlowWriter {
public:
    // The timer starts at once, but each chunk is written only when the event loop runs, which the
    // QTRY and qWait macros do while they wait. With 830 bytes in steps of 56, the fifteenth tick
    // writes the last 46 bytes, after roughly 600 ms.
    TSlowWriter(QString path, QByteArray bytes, qsizetype stepBytes)
        : FPath(std::move(path)), FBytes(std::move(bytes)), FStep(stepBytes)
    {
        FTimer.setInterval(40);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            // mid returns fewer than FStep bytes at the end of the buffer, so the last step writes
            // only what is left.
            const QByteArray step = FBytes.mid(FWritten, FStep);
            FWritten += step.size();
            Append(FPath, step);
            // Stops after the step that reaches the end, so IsWriting turns false exactly when the
            // file holds every byte.
            if (FWritten >= FBytes.size())
                FTimer.stop();
        });
        FTimer.start();
    }
    // True until the last chunk has been appended.
    bool IsWriting() const { return FTimer.isActive(); }

private:
    QString FPath;
    QByteArray FBytes;
    qsizetype FStep;
    // Bytes appended so far, which is also the offset where the next step starts reading.
    qsizetype FWritten = 0;
    // Declared last, so it is destroyed first and stops before the buffers that its lambda reads
    // are gone.
    QTimer FTimer;
};

// A database in a temporary folder, an import folder beside it and a
// private folder for the fingerprint cache.
struct TLab {
    // Declared first, so it is destroyed last, after the database whose files lie inside it.
    QTemporaryDir Dir;
    TRecordingSink WindowSink;
    // Constructed with the window sink. The sink is declared before it, so it outlives the
    // database. Tests check that background imports leave this sink empty.
    TKAVDataBase Db{&WindowSink};

    QString Path(const QString &name) const { return QDir(Dir.path()).filePath(name); }
    QString Inbox() const { return Path(QStringLiteral("in")); }
    QString InInbox(const QString &name) const { return Inbox() + QLatin1Char('/') + name; }
    // The subfolder that moved files go to, inside the import folder.
    QString Imported(const QString &name) const { return Inbox() + QStringLiteral("/importiert/") + name; }
    QString CacheFolder() const { return Path(QStringLiteral("cache")); }

    // Short-circuits, so no folder is made when the temporary folder failed. The database file
    // lies at db/lab.dat, and watchRefusesTheDatabasesFolders treats db as the index folder and
    // db/lab as the record folder.
    bool Open()
    {
        return Dir.isValid() && QDir().mkpath(Inbox())
            && Db.OpenDB(Path(QStringLiteral("db/lab.dat")), TKAVDataBase::TOpenMode::Create);
    }
    // Returns the full path so the caller can later check whether the file stayed or was moved.
    QString Drop(const QString &name, const QByteArray &bytes) const
    {
        TestSupport::WriteFile(InInbox(name), bytes);
        return InInbox(name);
    }
    // A record made from a file outside the import folder.
    void AddRecord(const char *fixture)
    {
        // Written at the top of the temporary folder, outside the import folder, so no watch or
        // scan ever offers it.
        const QString file = Path(QLatin1String(fixture));
        TestSupport::WriteFile(file, Firing(fixture));
        // A failing QCOMPARE inside this helper returns only from the helper. The test is still
        // marked failed but carries on.
        QCOMPARE(ImportProcessDataFile(Db, file).Outcome, TImportOutcome::Added);
    }
    // Changes the fields a user may edit.
    void EditRecord(int record) { QVERIFY(TestSupport::EditJobFields(Db, record)); }
    // Fields in the order the options struct declares them. Passing false leaves imported files in
    // the import folder, which lets tests see whether a file would be taken twice.
    TImportFolderWatch::TOptions Options(bool moveImported = true) const
    {
        return {Inbox(), moveImported, 200, 500, CacheFolder()};
    }
};

// What a watch told, in order.
struct TWatchLog {
    // Texts from Logged with isError false, in order.
    QStringList Lines;
    QStringList Errors;
    // Record numbers from RecordAdded, in the order they were signalled.
    QList<int> Added;
    // Each of these is a running total over every BatchDone seen so far. Tests wait for a total to
    // reach a value rather than for one batch.
    int Batches = 0;
    int BatchErrors = 0;
    int Imported = 0;
    int Skipped = 0;
    int Duplicates = 0;

    // The connections have no context object, so they last as long as the watch does.
    explicit TWatchLog(TImportFolderWatch &watch)
    {
        QObject::connect(&watch, &TImportFolderWatch::Logged, [this](const QString &text, bool isError) {
            (isError ? Errors : Lines).append(text);
        });
        QObject::connect(&watch, &TImportFolderWatch::RecordAdded, [this](int record) { Added.append(record); });
        QObject::connect(&watch, &TImportFolderWatch::BatchDone, [this](const TImportSummary &summary, int errors) {
            ++Batches;
            BatchErrors += errors;
            Imported += summary.ImportedCount();
            Skipped += summary.SkippedCount();
            Duplicates += summary.DuplicateCount();
        });
    }
    // Counts error texts with the given beginning. It is used to check that one kind of error was
    // logged only once across many batches.
    int ErrorsStartingWith(const QString &start) const
    {
        int n = 0;
        for (const QString &text : Errors)
            n += text.startsWith(start) ? 1 : 0;
        return n;
    }
};

// Upper bound for each QTRY wait. The macros return as soon as their condition holds, so only a
// failure takes the full time.
constexpr int kWaitMs = 15000;

} // namespace

// QTest runs each private slot as a test, in declaration order. A slot ending in _data supplies
// the rows for the slot of the same name.
class TestImportFolder : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test, so no test reads or writes the user's real settings.
    void initTestCase() { TestSupport::UsePrivateSettings(); }

    // ---- the scan -------------------------------------------------------

    // A file is offered once two looks StableMs apart found it unchanged.
    void scanWaitsForAStableFile_data()
    {
        // none, grow or touch.
        QTest::addColumn<QString>("change"); // between the first and the second look
        // The time of the second look, on the same clock as the first look at 0. StableMs is 1000.
        QTest::addColumn<qint64>("secondLookMs");
        QTest::addColumn<bool>("readyAtSecond");
        // The wait bound is inclusive: a file first seen at 0 is offered at 1000 but not at 999.
        QTest::newRow("unchanged, at the end of the wait") << "none" << qint64(1000) << true;
        QTest::newRow("unchanged, just before") << "none" << qint64(999) << false;
        QTest::newRow("grown") << "grow" << qint64(1000) << false;
        QTest::newRow("rewritten with the same size") << "touch" << qint64(1000) << false;
    }
    // The scan is given times instead of reading a clock, so each boundary can be hit to the
    // millisecond.
    void scanWaitsForAStableFile()
    {
        QFETCH(QString, change);
        QFETCH(qint64, secondLookMs);
        QFETCH(bool, readyAtSecond);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        TestSupport::WriteFile(file, "block;core\n");
        TImportFolderScan scan(dir.path(), 1000);

        TImportFolderScan::TResult first = scan.Look(0);
        QVERIFY(first.Reachable);
        QVERIFY(first.Ready.isEmpty());
        // Nothing is ready yet, so the next useful look is at 0 plus StableMs, which is 1000.
        QCOMPARE(first.NextLookMs, qint64(1000));

        if (change == "grow") {
            // Grows the file between the looks, so the second look restarts its wait.
            Append(file, "serial_number;1\n");
        } else if (change == "touch") {
            QFile touched(file);
            // setFileTime works only on an open file, so it is opened for reading and writing.
            QVERIFY(touched.open(QIODevice::ReadWrite));
            // Moves the modification time five seconds ahead and keeps the size. This row expects
            // the scan to notice the time alone.
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        }
        const TImportFolderScan::TResult second = scan.Look(secondLookMs);
        QCOMPARE(second.Ready, readyAtSecond ? QStringList{file} : QStringList{});
        // Not handled: offered on and on, a changed one once its new wait is over.
        const qint64 later = secondLookMs + 1000;
        // A file grown or touched is first seen changed at 1000, so it is stable at 2000, which is
        // later. The 999 row reaches 1999, well past its first wait.
        QCOMPARE(scan.Look(later).Ready, QStringList{file});
    }

    // Expects only a.dat and b.dat. The dot-file, the file inside importiert and the folder named
    // like a data file are all left out.
    void scanOffersOnlyFilesDirectlyInTheFolder()
    {
        QTemporaryDir dir;
        TestSupport::WriteFile(dir.filePath(QStringLiteral("b.dat")), "b");
        TestSupport::WriteFile(dir.filePath(QStringLiteral("a.dat")), "a");
        TestSupport::WriteFile(dir.filePath(QStringLiteral(".partial.dat")), "hidden");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("importiert")));
        TestSupport::WriteFile(dir.filePath(QStringLiteral("importiert/c.dat")), "c");
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.dat")));
        TImportFolderScan scan(dir.path(), 100);
        // The first look starts the wait; the second, StableMs later, offers.
        scan.Look(0);
        // b.dat was written first, yet a.dat comes first, so the list is sorted by name and not by
        // creation order.
        QCOMPARE(scan.Look(100).Ready,
                 (QStringList{dir.filePath(QStringLiteral("a.dat")), dir.filePath(QStringLiteral("b.dat"))}));
    }

    void scanLeavesHandledFilesUntilTheyChange()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        TestSupport::WriteFile(file, "a");
        TImportFolderScan scan(dir.path(), 100);
        scan.Look(0);
        QCOMPARE(scan.Look(100).Ready, QStringList{file});
        // Marking the file handled stops further offers until the file changes.
        scan.MarkHandled(file);
        TImportFolderScan::TResult handled = scan.Look(200);
        QVERIFY(handled.Ready.isEmpty());
        // -1 means no look is due: no file is waiting.
        QCOMPARE(handled.NextLookMs, qint64(-1));
        QVERIFY(scan.Look(10000).Ready.isEmpty());

        Append(file, "b");
        // The look at 10001 is the first to see the appended byte, so the new wait ends at 10101.
        QVERIFY(scan.Look(10001).Ready.isEmpty());
        QCOMPARE(scan.Look(10101).Ready, QStringList{file});

        // Gone and back: a new file.
        scan.MarkHandled(file);
        QVERIFY(QFile::remove(file));
        QVERIFY(scan.Look(20000).Ready.isEmpty());
        // The file now holds the same two bytes it held when it was marked handled. It is offered
        // again because the look at 20000 saw it missing, and the following look counts it as new.
        TestSupport::WriteFile(file, "ab");
        QVERIFY(scan.Look(20001).Ready.isEmpty());
        QCOMPARE(scan.Look(20101).Ready, QStringList{file});
    }

    void scanRetriesAtTheGivenTime()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        TestSupport::WriteFile(file, "a");
        TImportFolderScan scan(dir.path(), 100);
        scan.Look(0);
        QCOMPARE(scan.Look(100).Ready, QStringList{file});
        // The retry time is on the same clock as Look and is not added to the current time.
        // Otherwise the next look would be due at 5100 and not at 5000.
        scan.Retry(file, 5000);
        const TImportFolderScan::TResult waiting = scan.Look(4999);
        QVERIFY(waiting.Ready.isEmpty());
        QCOMPARE(waiting.NextLookMs, qint64(5000));
        QCOMPARE(scan.Look(5000).Ready, QStringList{file});
    }

    // A file offered once and written again before it was taken is no
    // longer ready, also when a look has seen the change meanwhile.
    void scanSaysWhetherAnOfferedFileIsStillReady_data()
    {
        QTest::addColumn<bool>("lookAfterChange");
        QTest::newRow("change not yet looked at") << false;
        QTest::newRow("change seen by a look") << true;
    }
    // IsReady answers for the file as it is now, without a new look.
    void scanSaysWhetherAnOfferedFileIsStillReady()
    {
        QFETCH(bool, lookAfterChange);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        TestSupport::WriteFile(file, "a");
        TImportFolderScan scan(dir.path(), 100);
        // Never looked at, so it is not ready.
        QVERIFY(!scan.IsReady(file, 0));
        scan.Look(0);
        QVERIFY(!scan.IsReady(file, 99));
        QCOMPARE(scan.Look(100).Ready, QStringList{file});
        QVERIFY(scan.IsReady(file, 100));
        QVERIFY(QFile::remove(file));
        // Removal makes it not ready at once, before any look.
        QVERIFY(!scan.IsReady(file, 100));
        TestSupport::WriteFile(file, "a");
        Append(file, "b");
        if (lookAfterChange)
            scan.Look(150);
        // Both rows must say no. With no look since the change, IsReady itself sees that the file
        // differs from what was offered.
        QVERIFY(!scan.IsReady(file, 150));
        // Offered again once its new wait is over.
        scan.Look(300);
        // With the change seen at 150, the file is stable from 250 and offered at 300. Without it,
        // the look at 300 first sees the change and it is stable from 400. Either way it is
        // offered at 450.
        QCOMPARE(scan.Look(450).Ready, QStringList{file});
        QVERIFY(scan.IsReady(file, 450));
        scan.MarkHandled(file);
        // Handled files are no longer ready, even though they have not changed.
        QVERIFY(!scan.IsReady(file, 450));
    }

    // A path that does not exist, a null path, and a path that names a regular file.
    void scanOfAMissingFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing";
        QTest::newRow("no folder setting") << "";
        QTest::newRow("a file") << "file";
    }
    void scanOfAMissingFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        TestSupport::WriteFile(dir.filePath(QStringLiteral("file")), "x");
        // The empty row passes a null QString, not a path inside the temporary folder.
        TImportFolderScan scan(name.isEmpty() ? QString() : dir.filePath(name), 100);
        const TImportFolderScan::TResult result = scan.Look(0);
        QVERIFY(!result.Reachable);
        QVERIFY(result.Ready.isEmpty());
        // Not reachable, so no look is scheduled; -1 as in the handled case.
        QCOMPARE(result.NextLookMs, qint64(-1));
    }

    // ---- one file in the background --------------------------------------

    // The record is added; the window's record and sink are left alone.
    void importKeepsTheCursor_data()
    {
        // Records already in the database before the import.
        QTest::addColumn<int>("records");
        // The window's record, restored before the import; -1 means none.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("move");
        QTest::newRow("empty database, moved") << 0 << -1 << true;
        QTest::newRow("on the first of two, moved") << 2 << 0 << true;
        QTest::newRow("on the last of two, left in place") << 2 << 1 << false;
    }
    void importKeepsTheCursor()
    {
        QFETCH(int, records);
        QFETCH(int, cursor);
        QFETCH(bool, move);
        TLab lab;
        QVERIFY(lab.Open());
        const char *known[] = {"press.dat", "sintering.dat"};
        for (int i = 0; i < records; ++i)
            lab.AddRecord(known[i]);
        // Sets the window's record, which the background import must not move.
        lab.Db.RestoreCursor(cursor);
        // Uses its own cache folder, so fingerprints from other tests cannot leak in.
        TFingerprintCache cache(lab.Db, lab.CacheFolder());
        const QString file = lab.Drop(QStringLiteral("firing.dat"), Firing("ceramic_one_rise.dat"));

        const TWatchedImport watched = ImportWatchedFile(lab.Db, file, cache, move);
        QCOMPARE(watched.Import.Outcome, TImportOutcome::Added);
        // The new record goes after the existing ones, so its number equals the count before the
        // import.
        QCOMPARE(watched.Import.Record, records);
        QCOMPARE(lab.Db.Count(), records + 1);
        // The cursor stays where the window put it, whether that is -1, 0 or 1.
        QCOMPARE(lab.Db.ActualRecord(), cursor);
        QVERIFY(watched.StoreErrors.isEmpty());
        QVERIFY(lab.WindowSink.Texts.isEmpty());
        QVERIFY(watched.MoveError.isEmpty());
        // Empty when the file is left in place.
        QCOMPARE(watched.MovedTo, move ? lab.Imported(QStringLiteral("firing.dat")) : QString());
        QCOMPARE(QFileInfo::exists(file), !move);
        QCOMPARE(QFileInfo::exists(lab.Imported(QStringLiteral("firing.dat"))), move);
        // The cache learns the firing, so the same bytes arriving again count as a duplicate.
        QVERIFY(cache.ContainsFurnaceFile(Firing("ceramic_one_rise.dat")));
    }

    // A firing that is already a record, also after its record was edited,
    // is not stored again; it is moved like an imported one, beside the
    // first copy.
    void duplicateIsNotStored_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("the same file again") << false;
        QTest::newRow("its record edited since") << true;
    }
    // The first import moves press.dat into importiert, so its path in the import folder is free
    // again.
    void duplicateIsNotStored()
    {
        QFETCH(bool, edited);
        TLab lab;
        QVERIFY(lab.Open());
        TFingerprintCache cache(lab.Db, lab.CacheFolder());
        const QString file = lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));
        QCOMPARE(ImportWatchedFile(lab.Db, file, cache, true).Import.Outcome, TImportOutcome::Added);
        if (edited)
            lab.EditRecord(0);
        // Moves the cursor away so the check below shows that the duplicate did not change it.
        lab.Db.RestoreCursor(-1);

        lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));
        // Same path, same bytes, a second time.
        const TWatchedImport again = ImportWatchedFile(lab.Db, file, cache, true);
        QCOMPARE(again.Import.Outcome, TImportOutcome::Duplicate);
        QCOMPARE(lab.Db.Count(), 1);
        QCOMPARE(lab.Db.ActualRecord(), -1);
        // press.dat in importiert is taken by the first copy, so the duplicate gets the next free
        // name.
        QCOMPARE(again.MovedTo, lab.Imported(QStringLiteral("press (2).dat")));
        QVERIFY(!QFileInfo::exists(file));
        // The first copy is unchanged, so the move did not overwrite it.
        QCOMPARE(TestSupport::ReadFile(lab.Imported(QStringLiteral("press.dat"))), Firing("press.dat"));
        QVERIFY(lab.WindowSink.Texts.isEmpty());
    }

    // What is not imported stays where the furnace put it.
    void refusedFileStaysInPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("outcome");
        // Outcomes are compared as ints, because the data table stores a plain int column.
        QTest::newRow("skipped by the rule") << "short" << int(TImportOutcome::Skipped);
        QTest::newRow("a FIFO") << "fifo" << int(TImportOutcome::Unreadable);
    }
    void refusedFileStaysInPlace()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        TLab lab;
        QVERIFY(lab.Open());
        TFingerprintCache cache(lab.Db, lab.CacheFolder());
        const QString file = lab.InInbox(QStringLiteral("x.dat"));
        if (kind == "short")
            lab.Drop(QStringLiteral("x.dat"), TooShort());
        else
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        const TWatchedImport watched = ImportWatchedFile(lab.Db, file, cache, true);
        QCOMPARE(int(watched.Import.Outcome), outcome);
        QCOMPARE(lab.Db.Count(), 0);
        QVERIFY(watched.MovedTo.isEmpty());
        QVERIFY(QFileInfo(file).exists());
        // Nothing was moved, and the importiert folder was not made either.
        QVERIFY(!QFileInfo::exists(lab.Inbox() + QStringLiteral("/importiert")));
        QVERIFY(lab.WindowSink.Texts.isEmpty());
    }

    // The record file cannot be written (its name is taken by a folder): the
    // database's text is collected, not shown, and the file stays.
    void storeFailureIsCollected()
    {
        TLab lab;
        QVERIFY(lab.Open());
        lab.AddRecord("sintering.dat");
        lab.Db.RestoreCursor(0);
        // A folder with the name every new record file will get, so writing the record fails.
        QVERIFY(QDir(lab.Db.RecordFolder()).mkpath(QStringLiteral("blocked")));
        // The name source ignores its taken-name test and always answers the blocked name.
        lab.Db.SetNameSource([](const std::function<bool(const QString &)> &) { return QStringLiteral("blocked"); });
        TFingerprintCache cache(lab.Db, lab.CacheFolder());
        const QString file = lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));

        const TWatchedImport watched = ImportWatchedFile(lab.Db, file, cache, true);
        QCOMPARE(watched.Import.Outcome, TImportOutcome::NotStored);
        QCOMPARE(watched.StoreErrors.size(), 1);
        // VERIFY2 prints the collected text if it does not start with the expected code.
        QVERIFY2(watched.StoreErrors.first().startsWith(QStringLiteral("(2015)")), qPrintable(watched.StoreErrors.first()));
        QVERIFY(lab.WindowSink.Texts.isEmpty());
        // During the import the database's messages went to a collection; afterwards its sink is
        // the window's again.
        QCOMPARE(lab.Db.ErrorSink(), &lab.WindowSink);
        QCOMPARE(lab.Db.Count(), 1);
        // The failed store leaves the one existing record and the window's cursor as they were.
        QCOMPARE(lab.Db.ActualRecord(), 0);
        QVERIFY(watched.MovedTo.isEmpty());
        QVERIFY(QFileInfo::exists(file));
        // A firing that was not stored must not enter the cache, or a later try would count as a
        // duplicate.
        QVERIFY(!cache.ContainsFurnaceFile(Firing("press.dat")));
    }

    // A name in "importiert" is never reused.
    void moveFindsAFreeName_data()
    {
        QTest::addColumn<QString>("name");
        // Names already in importiert; a trailing slash makes a folder instead of a file.
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "a.dat" << QStringList{} << "a.dat";
        QTest::newRow("taken once") << "a.dat" << QStringList{"a.dat"} << "a (2).dat";
        QTest::newRow("taken twice") << "a.dat" << QStringList{"a.dat", "a (2).dat"} << "a (3).dat";
        // Only the last dot starts the extension, so a.b.dat becomes "a.b (2).dat".
        QTest::newRow("two dots") << "a.b.dat" << QStringList{"a.b.dat"} << "a.b (2).dat";
        QTest::newRow("no extension") << "a" << QStringList{"a"} << "a (2)";
        // A folder takes a name just as a file does.
        QTest::newRow("taken by a folder") << "a.dat" << QStringList{"a.dat/"} << "a (2).dat";
    }
    void moveFindsAFreeName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("importiert")));
        for (const QString &other : taken) {
            if (other.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(dir.filePath(QStringLiteral("importiert"))).mkpath(other));
            else
                TestSupport::WriteFile(dir.filePath(QStringLiteral("importiert/") + other), "old");
        }
        const QString file = dir.filePath(name);
        TestSupport::WriteFile(file, "new");
        QString error;
        // Returns the new path, or empty with a text in error.
        const QString moved = MoveToImportedFolder(file, &error);
        QCOMPARE(moved, dir.filePath(QStringLiteral("importiert/") + expected));
        QVERIFY(error.isEmpty());
        QCOMPARE(TestSupport::ReadFile(moved), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(file));
        // Files that already held a name keep their old contents.
        for (const QString &other : taken)
            if (!other.endsWith(QLatin1Char('/')))
                QCOMPARE(TestSupport::ReadFile(dir.filePath(QStringLiteral("importiert/") + other)), QByteArray("old"));
    }

    // "importiert" cannot be made: the file stays and the text says so.
    void moveFailsWhenTheSubfolderCannotBeMade()
    {
        QTemporaryDir dir;
        // A regular file named importiert, so the folder cannot be made.
        TestSupport::WriteFile(dir.filePath(QStringLiteral("importiert")), "a file in the way");
        const QString file = dir.filePath(QStringLiteral("a.dat"));
        TestSupport::WriteFile(file, "new");
        QString error;
        QVERIFY(MoveToImportedFolder(file, &error).isEmpty());
        // The text shows the path with the platform's separators.
        QCOMPARE(error, FormatResString(rszImportFolderMoveFailed, QDir::toNativeSeparators(file)));
        QVERIFY(QFileInfo::exists(file));
    }

    // ---- the watch --------------------------------------------------------

    void watchImportsFilesAppearingWhileRunning()
    {
        TLab lab;
        QVERIFY(lab.Open());
        lab.AddRecord("sintering.dat");
        // The window sits on the existing record; the watch must not move it.
        lab.Db.RestoreCursor(0);
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        lab.Drop(QStringLiteral("one.dat"), Firing("press.dat"));
        lab.Drop(QStringLiteral("two.dat"), Firing("ceramic_one_rise.dat"));
        // QTRY spins the event loop, which lets the watch's timers and signals run.
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 2, kWaitMs);
        QCOMPARE(lab.Db.Count(), 3);
        QCOMPARE(lab.Db.ActualRecord(), 0);
        // The two new records follow record 0, in the order of the file names.
        QCOMPARE(log.Added, (QList<int>{1, 2}));
        QCOMPARE(log.BatchErrors, 0);
        QVERIFY(log.Errors.isEmpty());
        QVERIFY(log.Lines.contains(FormatResString(rszImportFolderImported, QStringLiteral("one.dat"))));
        QVERIFY(log.Lines.contains(FormatResString(rszImportFolderImported, QStringLiteral("two.dat"))));
        QVERIFY(QFileInfo::exists(lab.Imported(QStringLiteral("one.dat"))));
        QVERIFY(QFileInfo::exists(lab.Imported(QStringLiteral("two.dat"))));
        QVERIFY(lab.WindowSink.Texts.isEmpty());
    }

    // A furnace still writing: the file is imported once, complete.
    void watchWaitsForAFileStillBeingWritten()
    {
        TLab lab;
        QVERIFY(lab.Open());
        // Left in place, so a part imported early would be imported again.
        TImportFolderWatch watch(lab.Db, lab.Options(false));
        TWatchLog log(watch);
        QVERIFY(watch.Start());

        // The first 26 lines of the fixture and a final newline, written first, so that the file
        // exists before any data point does.
        const QByteArray head = Firing("press.dat").split('\n').mid(0, 26).join('\n') + '\n';
        QByteArray points;
        for (int second = 0; second < 60; ++second)
            points += QByteArray::number(second) + ';' + QByteArray::number(700 + second) + ";0;0;0\r\n";
        const QByteArray whole = head + points;
        const QString file = lab.Drop(QStringLiteral("growing.dat"), head);
        // Steps well inside the wait, each complete in lines, as a furnace writes.
        const TSlowWriter writer(file, points, 4 * 14);

        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);
        // The writer has finished by the time of the import.
        QVERIFY(!writer.IsWriting());
        QCOMPARE(TestSupport::ReadFile(file), whole);
        // Another file passes through: the grown one was not taken again.
        lab.Drop(QStringLiteral("next.dat"), Firing("sintering.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 2, kWaitMs);
        // One record for the grown file and one for next.dat, so the grown file was stored once.
        QCOMPARE(lab.Db.Count(), 2);
        TKAV record;
        ReadProcessData(lab.Db.GetRecord(0), record);
        TKAV expected;
        ReadProcessData(TLineList::FromBytes(whole), expected);
        // All 60 points made it into the record, so it was read only after the last step.
        QCOMPARE(record.BurnDataPoints.Count(), 60);
        QCOMPARE(record.BurnDataPoints.Count(), expected.BurnDataPoints.Count());
        QCOMPARE(lab.Db.RecordFilename(), QStringLiteral("growing.dat"));
    }

    // Already a record, and no furnace file: logged, not stored, left alone.
    void watchLogsDuplicatesAndSkippedFiles()
    {
        TLab lab;
        QVERIFY(lab.Open());
        // The same firing is a record, and editing it must not hide the duplicate.
        lab.AddRecord("press.dat");
        lab.EditRecord(0);
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        lab.Drop(QStringLiteral("again.dat"), Firing("press.dat"));
        const QString shortFile = lab.Drop(QStringLiteral("short.dat"), TooShort());
        // Two copies of a new firing at once: the second is the first's duplicate.
        lab.Drop(QStringLiteral("copy1.dat"), Firing("sintering.dat"));
        lab.Drop(QStringLiteral("copy2.dat"), Firing("sintering.dat"));
        // One duplicate is again.dat and the other is whichever copy came second. The short file
        // is the one skip, and the first copy the one import.
        QTRY_VERIFY_WITH_TIMEOUT(log.Duplicates == 2 && log.Skipped == 1 && log.Imported == 1, kWaitMs);
        QCOMPARE(lab.Db.Count(), 2);
        QCOMPARE(log.Added, QList<int>{1});
        QVERIFY(log.Errors.isEmpty());
        QVERIFY(log.Lines.contains(FormatResString(rszImportDuplicateFile, QStringLiteral("again.dat"))));
        // The short file stays and is offered by later looks, yet its skip is logged only once.
        QVERIFY(log.Lines.filter(FormatResString(rszImportSkippedFile, QStringLiteral("short.dat"))).size() == 1);
        QVERIFY(QFileInfo::exists(lab.Imported(QStringLiteral("again.dat"))));
        QVERIFY(QFileInfo::exists(shortFile));
        // Skipped files are not moved.
        QVERIFY(!QFileInfo::exists(lab.Imported(QStringLiteral("short.dat"))));
    }

    // The record is stored but "importiert" cannot be made: said once, and
    // the file left in place is not taken again.
    void watchMoveFailureIsLoggedOnce()
    {
        TLab lab;
        QVERIFY(lab.Open());
        // A file in the way (the skip rule leaves it alone).
        TestSupport::WriteFile(lab.InInbox(QStringLiteral("importiert")), "");
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        const QString file = lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));
        // The record is stored, so it counts as imported even though the move fails.
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);
        QCOMPARE(log.Errors,
                 QStringList{FormatResString(rszImportFolderMoveFailed, QDir::toNativeSeparators(file))});
        QVERIFY(QFileInfo::exists(file));
        // Another file passes through; the first is neither stored nor logged again.
        lab.Drop(QStringLiteral("next.dat"), Firing("sintering.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 2, kWaitMs);
        // Two rescans give a repeated attempt time to show up in the log or in the database.
        QTest::qWait(2 * lab.Options().RescanMs);
        QCOMPARE(lab.Db.Count(), 2);
        // One move error for each file and none repeated.
        QCOMPARE(log.Errors,
                 (QStringList{FormatResString(rszImportFolderMoveFailed, QDir::toNativeSeparators(file)),
                              FormatResString(rszImportFolderMoveFailed,
                                              QDir::toNativeSeparators(lab.InInbox(QStringLiteral("next.dat"))))}));
    }

    // A store that fails is logged once and tried again until it works.
    void watchRetriesAFailedStore()
    {
        TLab lab;
        QVERIFY(lab.Open());
        QVERIFY(QDir(lab.Db.RecordFolder()).mkpath(QStringLiteral("blocked")));
        // Shared with the name source's copy of the lambda, so the test can lift the block later.
        auto blocked = std::make_shared<bool>(true);
        lab.Db.SetNameSource([blocked](const std::function<bool(const QString &)> &isTaken) {
            // Once unblocked, it falls back to MakeUniqueName with the database's taken-name test.
            return *blocked ? QStringLiteral("blocked") : MakeUniqueName(isTaken);
        });
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        const QString file = lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));
        // The first try and at least one more.
        QTRY_VERIFY_WITH_TIMEOUT(log.Batches >= 2, kWaitMs);
        QCOMPARE(lab.Db.Count(), 0);
        QVERIFY(QFileInfo::exists(file));
        // The store error and the retry notice, even after several batches.
        QCOMPARE(log.Errors.size(), 2);
        // The store error itself is logged only once.
        QCOMPARE(log.ErrorsStartingWith(QStringLiteral("(2015)")), 1);
        QCOMPARE(log.Errors.last(), FormatResString(rszImportFolderRetry, QDir::toNativeSeparators(file)));
        // One file that failed counts once in each batch.
        QCOMPARE(log.BatchErrors, log.Batches);
        QVERIFY(lab.WindowSink.Texts.isEmpty());

        *blocked = false;
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);
        QCOMPARE(lab.Db.Count(), 1);
        // The successful store adds no error line.
        QCOMPARE(log.Errors.size(), 2);
        QVERIFY(QFileInfo::exists(lab.Imported(QStringLiteral("press.dat"))));
        QVERIFY(lab.WindowSink.Texts.isEmpty());
    }

    // The folder on a share that goes away and comes back.
    void watchSurvivesTheFolderGoingAway()
    {
        TLab lab;
        QVERIFY(lab.Open());
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        lab.Drop(QStringLiteral("first.dat"), Firing("press.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);

        // Removes the import folder and everything in it while the watch runs.
        QVERIFY(QDir(lab.Inbox()).removeRecursively());
        const QString unreachable = FormatResString(rszImportFolderUnreachable, QDir::toNativeSeparators(lab.Inbox()));
        // Waits until the watch reports the folder unreachable.
        QTRY_COMPARE_WITH_TIMEOUT(log.Errors, QStringList{unreachable}, kWaitMs);
        // Several regular looks while it is away: still one line.
        QTest::qWait(3 * lab.Options().RescanMs);
        QCOMPARE(log.Errors, QStringList{unreachable});

        // The same path comes back empty.
        QVERIFY(QDir().mkpath(lab.Inbox()));
        lab.Drop(QStringLiteral("second.dat"), Firing("sintering.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 2, kWaitMs);
        // Its return is reported as a normal line, not as an error.
        QVERIFY(log.Lines.contains(FormatResString(rszImportFolderReachable, QDir::toNativeSeparators(lab.Inbox()))));
        QCOMPARE(log.Errors, QStringList{unreachable});
        QCOMPARE(lab.Db.Count(), 2);
        // Watched again: a file dropped now arrives without waiting for a rescan.
        lab.Drop(QStringLiteral("third.dat"), Firing("ceramic_one_rise.dat"));
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 3, kWaitMs);
    }

    // Moving files out of the database's own folders would take records with them.
    void watchRefusesTheDatabasesFolders_data()
    {
        QTest::addColumn<QString>("folder"); // relative to the temporary folder
        QTest::addColumn<bool>("allowed");
        // db holds the database file; db/lab is its record folder.
        QTest::newRow("the index folder") << "db" << false;
        QTest::newRow("the index folder, written with a slash") << "db/" << false;
        QTest::newRow("the record folder") << "db/lab" << false;
        QTest::newRow("inside the record folder") << "db/lab/sub" << false;
        QTest::newRow("a folder beside") << "in" << true;
        // Inside the index folder but outside the record folder, so it is allowed.
        QTest::newRow("a folder in the index folder") << "db/in" << true;
    }
    void watchRefusesTheDatabasesFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, allowed);
        TLab lab;
        QVERIFY(lab.Open());
        // Made beforehand, so a refusal can only come from where the folder lies.
        QVERIFY(QDir().mkpath(lab.Path(folder)));
        TImportFolderWatch::TOptions options = lab.Options();
        options.Folder = lab.Path(folder);
        TImportFolderWatch watch(lab.Db, options);
        TWatchLog log(watch);
        // Start returns false for a refused folder and says why in the error log.
        QCOMPARE(watch.Start(), allowed);
        if (allowed)
            QVERIFY(log.Errors.isEmpty());
        else
            QCOMPARE(log.Errors,
                     QStringList{FormatResString(rszImportFolderRefused, QDir::toNativeSeparators(options.Folder))});
    }

    // While the window says no, ready files wait.
    void watchWaitsWhileTheWindowIsBusy()
    {
        TLab lab;
        QVERIFY(lab.Open());
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        bool mayImport = false;
        // Asked before each import; the captured local lets the test allow imports later.
        watch.SetMayImport([&mayImport] { return mayImport; });
        QVERIFY(watch.Start());
        lab.Drop(QStringLiteral("press.dat"), Firing("press.dat"));
        // The ready file waits in the queue instead of being imported.
        QTRY_COMPARE_WITH_TIMEOUT(watch.Queued(), 1, kWaitMs);
        // A few refusals go by.
        QTest::qWait(1500);
        QCOMPARE(lab.Db.Count(), 0);
        QCOMPARE(watch.Queued(), 1);
        mayImport = true;
        // Once imports are allowed, the queued file is stored and leaves the queue.
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);
        QCOMPARE(lab.Db.Count(), 1);
        QCOMPARE(watch.Queued(), 0);
    }

    // A file that grows again while it waits for the window is taken only
    // once it has stopped growing.
    void watchTakesAWaitingFileOnlyOnceItIsStableAgain()
    {
        TLab lab;
        QVERIFY(lab.Open());
        // Left in place, so an import of the short version would show up as a second record.
        TImportFolderWatch watch(lab.Db, lab.Options(false));
        TWatchLog log(watch);
        bool mayImport = false;
        watch.SetMayImport([&mayImport] { return mayImport; });
        QVERIFY(watch.Start());
        const QByteArray head = Firing("press.dat");
        const QString file = lab.Drop(QStringLiteral("press.dat"), head);
        QTRY_COMPARE_WITH_TIMEOUT(watch.Queued(), 1, kWaitMs);

        QByteArray more;
        for (int second = 100; second < 140; ++second)
            more += QByteArray::number(second) + ";900;0;0;0\r\n";
        const TSlowWriter writer(file, more, 2 * 13);
        // Allowed at once, while the queued file is still growing.
        mayImport = true;

        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 1, kWaitMs);
        lab.Drop(QStringLiteral("next.dat"), Firing("sintering.dat"));
        // next.dat passes and the grown file was not taken a second time.
        QTRY_COMPARE_WITH_TIMEOUT(log.Imported, 2, kWaitMs);
        QCOMPARE(lab.Db.Count(), 2);
        TKAV record;
        ReadProcessData(lab.Db.GetRecord(0), record);
        TKAV expected;
        // Compared with the file as it finally is, so the stored record holds every appended
        // point.
        ReadProcessData(TLineList::FromBytes(TestSupport::ReadFile(file)), expected);
        QCOMPARE(record.BurnDataPoints.Count(), expected.BurnDataPoints.Count());
    }

    // The watch goes away while the fingerprints are still being made.
    void watchDestroyedDuringTheFingerprintBuild_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("small database") << 1;
        // Enough records that building the fingerprints takes a while.
        QTest::newRow("larger database") << 400;
    }
    void watchDestroyedDuringTheFingerprintBuild()
    {
        QFETCH(int, records);
        TLab lab;
        QVERIFY(lab.Open());
        lab.AddRecord("press.dat");
        const TLineList base = TLineList::FromBytes(Firing("sintering.dat"));
        // Each extra record copies the sintering firing with its own job number and serial number.
        // With one record the loop does not run.
        for (int i = 1; i < records; ++i) {
            TKAV kav;
            ReadProcessData(base, kav);
            kav.str60job_number = QString::number(i);
            kav.str60serial_number = QStringLiteral("S-%1").arg(i);
            TLineList record;
            WriteProcessData(record, kav);
            QVERIFY(lab.Db.Add(record, QStringLiteral("r%1.dat").arg(i)) >= 0);
        }
        // A copy of a firing that is already a record.
        const QString file = lab.Drop(QStringLiteral("again.dat"), Firing("press.dat"));
        // Held by a pointer so a callback can destroy it from inside the event loop.
        auto first = std::make_unique<TImportFolderWatch>(lab.Db, lab.Options());
        // Asked just before the build starts; destroyed on the next turn of
        // the event loop, while the build runs or has only just finished.
        int asked = 0;
        first->SetMayImport([&] {
            if (++asked == 1)
                QTimer::singleShot(0, [&] { first.reset(); });
            return asked == 1;
        });
        QVERIFY(first->Start());
        // Waits until the watch has been destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!first, kWaitMs);
        // Asked once, so no second import was attempted.
        QCOMPARE(asked, 1);
        QCOMPARE(lab.Db.Count(), records);
        // Not moved: the watch was gone before it handled the file.
        QVERIFY(QFileInfo::exists(file));

        // What a cut-off build left in the cache does not fool the next watch.
        TImportFolderWatch watch(lab.Db, lab.Options());
        TWatchLog log(watch);
        QVERIFY(watch.Start());
        lab.Drop(QStringLiteral("new.dat"), Firing("ceramic_two_rises.dat"));
        // again.dat is still found as a duplicate, and the new firing is still imported.
        QTRY_VERIFY_WITH_TIMEOUT(log.Duplicates == 1 && log.Imported == 1, kWaitMs);
        QCOMPARE(lab.Db.Count(), records + 1);
    }

    // ---- the fingerprint cache following the database ----------------------

    void followAnswersLikeAFreshCache()
    {
        TLab lab;
        QVERIFY(lab.Open());
        lab.AddRecord("press.dat");
        lab.AddRecord("sintering.dat");
        TFingerprintCache followed(lab.Db, lab.CacheFolder());
        // Built from the two records.
        QCOMPARE(followed.Count(), 2);

        lab.AddRecord("ceramic_one_rise.dat");
        // Removes the press record, so sintering becomes record 0.
        QVERIFY(lab.Db.Delete(0));
        lab.EditRecord(0); // sintering, now the first
        // Brings the cache up to date with the three changes.
        followed.Follow(lab.Db);

        QTemporaryDir otherCache;
        // Built in another folder, so it owes nothing to the followed cache's saved state.
        const TFingerprintCache fresh(lab.Db, otherCache.path());
        QCOMPARE(followed.Count(), fresh.Count());
        const struct {
            const char *fixture;
            bool inDatabase;
        } firings[] = {{"press.dat", false},
                       {"sintering.dat", true},
                       {"ceramic_one_rise.dat", true},
                       {"ceramic_two_rises.dat", false}};
        for (const auto &firing : firings) {
            // press was deleted and ceramic_two_rises was never added. The edited sintering record
            // still matches its fixture.
            QCOMPARE(fresh.ContainsFurnaceFile(Firing(firing.fixture)), firing.inDatabase);
            QCOMPARE(followed.ContainsFurnaceFile(Firing(firing.fixture)), firing.inDatabase);
        }
        // What it saved is what the next run starts from.
        const TFingerprintCache reloaded(lab.Db, lab.CacheFolder());
        QCOMPARE(reloaded.Count(), fresh.Count());
        // What was saved is accepted as it is, not thrown away and rebuilt.
        QVERIFY(!reloaded.WasDiscarded());
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestImportFolder)
#include "test_importfolder.moc"
