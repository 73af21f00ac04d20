// Files that are no regular files, and files too large to read: the database
// and the command line refuse them with their numbered messages, never hang on
// a FIFO, never read a device, never write through a link, and never read a
// byte of a file larger than 256 MB.
#include "TestSupport.h"
#include "core/ErrorSink.h"
#include "core/ResourceStrings.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "FurnaceFileGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using TRecordingSink = TCollectingErrorSink;

TLineList record(int n)
{
    return TLineList(QStringList{QStringLiteral("block;Header"), QStringLiteral("Record;%1").arg(n)});
}

// Puts a special file of the kind at path: "link" (to outsideFile),
// "link to /dev/zero", "fifo", "folder".
void makeSpecial(const QString &kind, const QString &path, const QString &outsideFile)
{
    QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    if (kind == "link")
        QVERIFY(QFile::link(outsideFile, path));
    else if (kind == "link to /dev/zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else
        QFAIL("unknown kind");
}

// Peak resident memory of this process in KiB.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file of the size that uses no disk: only its length is set.
void makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

QString terminalText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
}

const QStringList kKinds{QStringLiteral("link"), QStringLiteral("link to /dev/zero"), QStringLiteral("fifo"),
                         QStringLiteral("folder")};

} // namespace

class TestSpecialFiles : public QObject {
    Q_OBJECT

    QTemporaryDir *FTemp = nullptr;
    QString dir() const { return FTemp->path(); }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FTemp = new QTemporaryDir;
        QVERIFY(FTemp->isValid());
    }
    void cleanup()
    {
        delete FTemp;
        FTemp = nullptr;
    }

    void specialIndexIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kKinds)
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialIndexIsRefused()
    {
        QFETCH(QString, kind);
        // A real database elsewhere, which a link as index would lead to.
        const QString outside = dir() + "/elsewhere/Real.dat";
        {
            TKAVDataBase real;
            QVERIFY(real.OpenDB(outside, TKAVDataBase::TOpenMode::Create));
            QCOMPARE(real.Add(record(1), "a"), 0);
        }
        const QByteArray outsideBefore = TestSupport::ReadFile(outside);
        const QString index = dir() + "/Lab.dat";
        makeSpecial(kind, index, outside);

        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(!db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        QVERIFY2(db.OpenError().startsWith("(2014)"), qPrintable(db.OpenError()));
        QVERIFY(!db.IsOpen());
        QCOMPARE(TestSupport::ReadFile(outside), outsideBefore);
        // The special file is still what it was.
        const QFileInfo after(index);
        QCOMPARE(after.isSymLink(), kind.startsWith("link"));
    }

    void specialRecordIsRefused_data() { specialIndexIsRefused_data(); }
    void specialRecordIsRefused()
    {
        QFETCH(QString, kind);
        const QString outside = dir() + "/outside.txt";
        TestSupport::WriteFile(outside, "not a record\r\n");
        const QString index = dir() + "/Lab.dat";
        TRecordingSink sink;
        TKAVDataBase db(&sink);
        QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(db.Add(record(i), "src"), i);
        const QString path = db.RecordFolder() + "/" + db.RecordFile(1);
        makeSpecial(kind, path, outside);
        const QByteArray indexBefore = TestSupport::ReadFile(index);

        bool ok = true;
        QString error;
        QVERIFY(db.GetRecord(1, &ok, &error).Lines.isEmpty());
        QVERIFY(!ok);
        QCOMPARE(error, FormatResString(rszErrorReadFile, path));
        QByteArray bytes;
        QVERIFY(!db.RecordBytes(1, bytes, &error));
        QCOMPARE(error, FormatResString(rszErrorReadFile, path));

        QVERIFY(!db.SetRecord(1, record(9)));
        QCOMPARE(sink.Texts, QStringList{FormatResString(rszErrorWriteFile, path)});
        QCOMPARE(TestSupport::ReadFile(outside), QByteArray("not a record\r\n"));
        QCOMPARE(QFileInfo(path).isSymLink(), kind.startsWith("link"));
        QCOMPARE(TestSupport::ReadFile(index), indexBefore);
        // The records around it are untouched and still work.
        QCOMPARE(db.GetRecord(2), record(2));
        QVERIFY(db.SetRecord(2, record(7)));
        QCOMPARE(db.GetRecord(2), record(7));
    }

    void cliRefusesSpecialFiles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        for (const QString &kind : kKinds) {
            QTest::addRow("import, furnace file is %s", qPrintable(kind)) << "import" << kind;
            QTest::addRow("export, output is %s", qPrintable(kind)) << "export" << kind;
        }
    }
    void cliRefusesSpecialFiles()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        const QString index = dir() + "/Lab.dat";
        const QString furnace = dir() + "/press.dat";
        TestSupport::WriteFile(furnace, GenerateFurnaceFile(TFiringKind::Press, 60));
        QCOMPARE(TestSupport::RunCli({"import", index, furnace}).exitCode, 0);
        const QByteArray indexBefore = TestSupport::ReadFile(index);
        const QString outside = dir() + "/outside.txt";
        TestSupport::WriteFile(outside, GenerateFurnaceFile(TFiringKind::Press, 60));
        const QByteArray outsideBefore = TestSupport::ReadFile(outside);
        const QString special = dir() + "/special";
        makeSpecial(kind, special, outside);

        const TestSupport::CliResult result = command == "import"
            ? TestSupport::RunCli({"import", index, special})
            : TestSupport::RunCli({"export", index, "0", special});
        QCOMPARE(result.exitCode, 1);
        if (command == "import")
            QVERIFY2(result.err.startsWith("(2014)"), result.err.constData());
        else
            QVERIFY2(result.err.contains("cannot write"), result.err.constData());
        QCOMPARE(TestSupport::ReadFile(index), indexBefore);
        QCOMPARE(TestSupport::ReadFile(outside), outsideBefore);
        QCOMPARE(QFileInfo(special).isSymLink(), kind.startsWith("link"));
    }

    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("exactly 256 MB") << FileStore::kMaxFileSize << true;
        QTest::newRow("256 MB and one byte") << FileStore::kMaxFileSize + 1 << false;
        QTest::newRow("2 GB") << 2048LL * 1024 * 1024 << false;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        const QString path = dir() + "/sparse";
        makeSparse(path, size);
        QByteArray bytes;
        QString reason;
        const FileStore::TReadStatus status = FileStore::ReadFile(path, bytes, &reason);
        QCOMPARE(status, read ? FileStore::TReadStatus::Ok : FileStore::TReadStatus::TooLarge);
        QCOMPARE(bytes.size(), read ? size : 0);
    }

    void tooLargeIsRefusedBeforeReading_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("index") << "index";
        QTest::newRow("record") << "record";
        QTest::newRow("furnace file, command line import") << "import";
        QTest::newRow("furnace file, command line show") << "show";
    }
    void tooLargeIsRefusedBeforeReading()
    {
        QFETCH(QString, what);
        const QString index = dir() + "/Lab.dat";
        // Large enough that reading it would show in this process's peak.
        const qint64 size = FileStore::kMaxFileSize + 1;
        QString shown;
        QString message;
        if (what == "index") {
            makeSparse(index, size);
            const long peakBefore = peakKiB();
            TRecordingSink sink;
            TKAVDataBase db(&sink);
            QVERIFY(!db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            message = db.OpenError();
            shown = index;
            QVERIFY(peakKiB() - peakBefore < 64 * 1024);
        } else if (what == "record") {
            TRecordingSink sink;
            TKAVDataBase db(&sink);
            QVERIFY(db.OpenDB(index, TKAVDataBase::TOpenMode::Create));
            QCOMPARE(db.Add(record(1), "a"), 0);
            shown = db.RecordFolder() + "/" + db.RecordFile(0);
            QFile::remove(shown);
            makeSparse(shown, size);
            const long peakBefore = peakKiB();
            bool ok = true;
            db.GetRecord(0, &ok, &message);
            QVERIFY(!ok);
            QVERIFY(peakKiB() - peakBefore < 64 * 1024);
            QString bytesMessage;
            QByteArray bytes;
            QVERIFY(!db.RecordBytes(0, bytes, &bytesMessage));
            QCOMPARE(bytesMessage, message);
        } else {
            shown = dir() + "/huge.dat";
            makeSparse(shown, size);
            const TestSupport::CliResult result = what == "import"
                ? TestSupport::RunCli({"import", index, shown})
                : TestSupport::RunCli({"show", shown});
            QCOMPARE(result.exitCode, 1);
            message = QString::fromUtf8(result.err).trimmed();
            if (what == "import")
                QCOMPARE(TKAVDataBase().OpenDB(index, TKAVDataBase::TOpenMode::Read), true);
        }
        const QString expected = FormatResString(rszErrorFileTooLarge, shown);
        QVERIFY(expected.startsWith("(2016)"));
        if (what == "import" || what == "show")
            QCOMPARE(message, terminalText(expected));
        else
            QCOMPARE(message, expected);
    }
};

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "test_special_files.moc"
