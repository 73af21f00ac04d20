// The one import of a furnace file: what it adds, what it skips, what ends
// it, and that every failure reaches the caller by one route only.
#include "TestSupport.h"
#include "RecordFixtures.h"
#include "core/ErrorSink.h"
#include "core/ResourceStrings.h"
#include "import/FileImport.h"
#include "processdata/ProcessData.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using TRecordingSink = TCollectingErrorSink;

QByteArray pressFile()
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("processdata/press.dat")));
}

} // namespace

class TestFileImport : public QObject {
    Q_OBJECT

    QTemporaryDir *FTemp = nullptr;
    TRecordingSink FSink;
    std::unique_ptr<TKAVDataBase> FDb;
    QString path(const QString &name) const { return FTemp->path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FTemp = new QTemporaryDir;
        QVERIFY(FTemp->isValid());
        FSink.Texts.clear();
        FDb = std::make_unique<TKAVDataBase>(&FSink);
        QVERIFY(FDb->OpenDB(path(QStringLiteral("db/Lab.dat")), TKAVDataBase::TOpenMode::Create));
    }
    void cleanup()
    {
        FDb.reset();
        delete FTemp;
        FTemp = nullptr;
    }

    // The firing is read into the caller's data set, shown (the callback)
    // before it is stored, and stored in canonical form in the file's
    // encoding under the file's name.
    void addsTheCanonicalRecord_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("ANSI") << int(TTextEncoding::Ansi);
        QTest::newRow("UTF-8 with byte-order mark") << int(TTextEncoding::Utf8);
        QTest::newRow("UTF-16LE with byte-order mark") << int(TTextEncoding::Utf16LE);
    }
    void addsTheCanonicalRecord()
    {
        QFETCH(int, encoding);
        const TLineList source(TLineList::FromBytes(pressFile()).Lines, TTextEncoding(encoding));
        const QString file = path(QStringLiteral("press.txt"));
        TestSupport::WriteFile(file, source.ToBytes());
        TKAV shown;
        int readCount = 0;
        const TImportResult result =
            ImportProcessDataFile(*FDb, file, &shown, [&](const TKAV &firing, TTextEncoding readEncoding) {
                ++readCount;
                QCOMPARE(&firing, &shown);
                QCOMPARE(int(readEncoding), encoding);
                QCOMPARE(FDb->Count(), 0); // not stored yet
            });
        QCOMPARE(result.Outcome, TImportOutcome::Added);
        QCOMPARE(readCount, 1);
        QCOMPARE(result.Record, 0);
        QCOMPARE(result.SourceName, QStringLiteral("press.txt"));
        QCOMPARE(int(result.Encoding), encoding);
        QVERIFY(result.HasMeasuredData);
        QVERIFY(result.Error.isEmpty());
        QCOMPARE(FDb->Count(), 1);
        QCOMPARE(FDb->ActualRecord(), 0);
        QCOMPARE(FDb->RecordFilename(), QStringLiteral("press.txt"));
        const TLineList stored = FDb->GetRecord(0);
        QCOMPARE(stored, TestSupport::CanonicalRecord(source.ToBytes()));
        QCOMPARE(int(stored.Encoding), encoding);
        QVERIFY(stored.Lines != source.Lines);
        QCOMPARE(shown.str60job_name, QStringLiteral("Inlay 36"));
        QVERIFY(FSink.Texts.isEmpty());
    }

    // Without a data set of the caller's the same record is stored.
    void addsWithoutTheCallersFiring()
    {
        const QString file = path(QStringLiteral("press.txt"));
        TestSupport::WriteFile(file, pressFile());
        const TImportResult result = ImportProcessDataFile(*FDb, file);
        QCOMPARE(result.Outcome, TImportOutcome::Added);
        QCOMPARE(FDb->GetRecord(result.Record), TestSupport::CanonicalRecord(pressFile()));
    }

    // A file with only its header holds no measured data; it is still added.
    void recordWithoutMeasuredData()
    {
        QByteArray text = "block;core\r\n";
        for (int i = 0; i < 12; ++i)
            text += "comment;Zeile " + QByteArray::number(i) + "\r\n";
        const QString file = path(QStringLiteral("empty.txt"));
        TestSupport::WriteFile(file, text);
        const TImportResult result = ImportProcessDataFile(*FDb, file);
        QCOMPARE(result.Outcome, TImportOutcome::Added);
        QVERIFY(!result.HasMeasuredData);
    }

    // Skipped files leave the database and the caller's data set alone.
    void skipsWhatIsNoProcessData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason");
        const QList<QByteArray> lines = pressFile().split('\n');
        QTest::newRow("ten lines") << lines.mid(0, 10).join('\n') << int(TImportSkipReason::TooFewLines);
        QTest::newRow("capital Block") << QByteArray(pressFile()).replace("block;core", "Block;core")
                                       << int(TImportSkipReason::NoBlockInFirstLine);
    }
    void skipsWhatIsNoProcessData()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);
        const QString file = path(QStringLiteral("skip.txt"));
        TestSupport::WriteFile(file, bytes);
        TKAV shown;
        shown.str60job_name = QStringLiteral("on screen");
        bool read = false;
        const TImportResult result =
            ImportProcessDataFile(*FDb, file, &shown, [&](const TKAV &, TTextEncoding) { read = true; });
        QCOMPARE(result.Outcome, TImportOutcome::Skipped);
        QVERIFY(result.SkipReason);
        QCOMPARE(int(*result.SkipReason), reason);
        QCOMPARE(result.SourceName, QStringLiteral("skip.txt"));
        QCOMPARE(result.Record, -1);
        QVERIFY(!read);
        QCOMPARE(shown.str60job_name, QStringLiteral("on screen"));
        QCOMPARE(FDb->Count(), 0);
        QCOMPARE(QDir(path(QStringLiteral("db/Lab"))).entryList(QDir::Files).size(), 0);
        QVERIFY(FSink.Texts.isEmpty());
    }

    // A file that cannot be read: its message comes back in the result and
    // nowhere else; nothing is read or stored.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("message");
        QTest::newRow("missing") << "missing" << rszErrorReadFile;
        QTest::newRow("a folder") << "folder" << rszErrorReadFile;
        QTest::newRow("a FIFO") << "fifo" << rszErrorReadFile;
        QTest::newRow("a link to a furnace file") << "link" << rszErrorReadFile;
        QTest::newRow("larger than 256 MB") << "large" << rszErrorFileTooLarge;
    }
    void unreadableFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, message);
        const QString file = path(QStringLiteral("third.txt"));
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        } else if (kind == "link") {
            TestSupport::WriteFile(path(QStringLiteral("press.txt")), pressFile());
            QVERIFY(QFile::link(path(QStringLiteral("press.txt")), file));
        } else if (kind == "large") {
            // Sparse: only its length is set, no disk is used.
            QFile large(file);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(256LL * 1024 * 1024 + 1));
        }
        TKAV shown;
        shown.str60job_name = QStringLiteral("on screen");
        bool read = false;
        const TImportResult result =
            ImportProcessDataFile(*FDb, file, &shown, [&](const TKAV &, TTextEncoding) { read = true; });
        QCOMPARE(result.Outcome, TImportOutcome::Unreadable);
        QCOMPARE(result.Error, FormatResString(message, QDir::toNativeSeparators(file)));
        QVERIFY(!read);
        QCOMPARE(shown.str60job_name, QStringLiteral("on screen"));
        QCOMPARE(FDb->Count(), 0);
        QVERIFY(FSink.Texts.isEmpty());
    }

    // A record the database cannot store: the database says (2015) once,
    // through its sink; the result carries no second message, and the
    // database stays as it was.
    void recordThatCannotBeStored()
    {
        const QString first = path(QStringLiteral("first.txt"));
        TestSupport::WriteFile(first, pressFile());
        QCOMPARE(ImportProcessDataFile(*FDb, first).Outcome, TImportOutcome::Added);
        const QByteArray indexBefore = TestSupport::ReadFile(path(QStringLiteral("db/Lab.dat")));
        // A record folder that no longer takes files, also for root.
        QVERIFY(QDir(path(QStringLiteral("db/Lab"))).removeRecursively());
        TestSupport::WriteFile(path(QStringLiteral("db/Lab")), "not a folder");
        bool read = false;
        TKAV shown;
        const TImportResult result =
            ImportProcessDataFile(*FDb, first, &shown, [&](const TKAV &, TTextEncoding) { read = true; });
        QCOMPARE(result.Outcome, TImportOutcome::NotStored);
        QVERIFY(read); // it was read and shown before the store failed
        QCOMPARE(result.Record, -1);
        QVERIFY(result.Error.isEmpty());
        QCOMPARE(FSink.Texts.size(), 1);
        QVERIFY2(FSink.Texts.first().startsWith(QStringLiteral("(2015)")), qPrintable(FSink.Texts.first()));
        QCOMPARE(FDb->Count(), 1);
        QCOMPARE(TestSupport::ReadFile(path(QStringLiteral("db/Lab.dat"))), indexBefore);
    }
};

QTEST_GUILESS_MAIN(TestFileImport)
#include "test_fileimport.moc"
