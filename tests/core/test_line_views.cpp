// The import's light-weight path must give exactly what the line-list path
// gives: TLineViews the same lines and encoding as TLineList, the reader the
// same firing from either, and CanonicalProcessDataBytes the same bytes as
// writing the canonical lines and saving them.
#include "TestSupport.h"
#include "FurnaceFileGenerator.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QStringEncoder>
#include <QTest>

namespace {

// QStringEncoder writes no byte order mark by default, so the given mark appears exactly once,
// ahead of the encoded text.
QByteArray withBom(const char *bom, const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    return QByteArray(bom) + QByteArray(encoder(text));
}

} // namespace

// Compares TLineViews with TLineList on the same bytes, for line splitting, encoding detection,
// reading process data and writing canonical bytes.
class TestLineViews : public QObject {
    Q_OBJECT

private slots:
    // The rows cover CR LF, LF, lone CR, no final break, empty lines, each byte order mark, bytes
    // without a mark and NUL bytes inside lines.
    void sameLinesAsTheLineList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n");
        QTest::newRow("LF, no final break") << QByteArray("a\nb");
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc");
        QTest::newRow("only breaks") << QByteArray("\r\n\n\r\r\n");
        // LF followed by CR ends one line and then another, giving three lines where CR LF would
        // give two.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb");
        QTest::newRow("Windows-1252") << QByteArray("\x80\x81;\xe4\xfc\r\n\x9d");
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "block;\xc3\xa4\r\nx");
        QTest::newRow("UTF-16LE mark") << withBom("\xFF\xFE", QStringLiteral("block;\u20ac\r\nzwei\n"), QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE mark") << withBom("\xFE\xFF", QStringLiteral("block;\u20ac\rzwei"), QStringConverter::Utf16BE);
        QTest::newRow("NUL bytes") << QByteArray("a\0b\r\n\0", 6);
    }
    void sameLinesAsTheLineList()
    {
        QFETCH(QByteArray, bytes);
        const TLineList list = TLineList::FromBytes(bytes);
        const TLineViews views{QByteArray(bytes)};
        // Both must detect the same encoding, give the same number of lines and give equal text
        // for each line.
        QCOMPARE(views.Encoding, list.Encoding);
        QCOMPARE(views.size(), list.Count());
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(views[i].toString(), list[i]);
    }

    // Every recorded ".dat" sample, a generated file of each firing kind with 500 points, and one
    // hand-made file with keys inside other lines.
    void sameFiringFromEitherPath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const QString &name : QDir(TestSupport::DataPath("processdata")).entryList({"*.dat"}, QDir::Files))
            QTest::newRow(qPrintable(name)) << TestSupport::ReadFile(TestSupport::DataPath("processdata/" + name));
        for (TFiringKind kind : AllFiringKinds())
            QTest::newRow(qPrintable(FiringKindName(kind))) << GenerateFurnaceFile(kind, 500);
        // Keys found only inside other lines, a table cut by a text line.
        QTest::newRow("keys inside lines") << QByteArray(
            "x;block\r\nnote;serial_number;17\r\nblock;burn_progress\r\nprg_seconds;temperature\r\n"
            "1;2\r\n3;4\r\njob_name;5;6\r\n7;8\r\ncomment;\r\n");
    }
    void sameFiringFromEitherPath()
    {
        QFETCH(QByteArray, bytes);
        TKAV fromList;
        ReadProcessData(TLineList::FromBytes(bytes), fromList);
        TKAV fromViews;
        ReadProcessData(TLineViews(QByteArray(bytes)), fromViews);
        // The whole firing read from the views must equal the one read from the line list.
        QVERIFY(fromViews == fromList);
    }

    // Each row reads a file into a firing, then writes it in the given encoding both through
    // TLineList and through CanonicalProcessDataBytes.
    void canonicalBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TTextEncoding>("encoding");
        QTest::addColumn<QString>("jobName"); // replaces the file's job name when not empty
        const QByteArray press = GenerateFurnaceFile(TFiringKind::Press, 300);
        QTest::newRow("Windows-1252") << press << TTextEncoding::Ansi << QString();
        QTest::newRow("UTF-8") << press << TTextEncoding::Utf8 << QString();
        QTest::newRow("UTF-16LE") << press << TTextEncoding::Utf16LE << QString();
        QTest::newRow("UTF-16BE") << press << TTextEncoding::Utf16BE << QString();
        // The job name holds an arrow, which Windows-1252 cannot encode, so both paths must treat
        // that text in the same way.
        QTest::newRow("Windows-1252 text that needs UTF-8") << press << TTextEncoding::Ansi << QStringLiteral("Br\u00fccke \u2192 3");
        // The extreme values are the int range's ends, -2147483648 and 2147483647.
        QTest::newRow("negative and extreme numbers") << QByteArray(
            "block;core\r\nblock;burn_progress\r\nprg_seconds;temperature;pressure;compression;press_way\r\n"
            "-2147483648;2147483647;0;-1;10\r\n") << TTextEncoding::Ansi << QString();
        QTest::newRow("no points") << GenerateFurnaceFile(TFiringKind::Sintering, 0) << TTextEncoding::Utf16LE << QString();
    }
    void canonicalBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TTextEncoding, encoding);
        QFETCH(QString, jobName);
        TKAV kav;
        ReadProcessData(TLineList::FromBytes(bytes), kav);
        if (!jobName.isEmpty())
            kav.str60job_name = jobName;
        TLineList lines;
        lines.Encoding = encoding;
        WriteProcessData(lines, kav);
        // The single-call bytes must equal writing the canonical lines into a TLineList with the
        // same encoding and converting them with ToBytes.
        QCOMPARE(CanonicalProcessDataBytes(kav, encoding), lines.ToBytes());
    }
};

QTEST_GUILESS_MAIN(TestLineViews)
#include "test_line_views.moc"
