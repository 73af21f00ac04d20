// Which files an import takes: the line-count limit and the first-line test
// at their edges, alike for the line list and the views an import reads. The
// texts of the summary are checked in the window test.
#include "import/ImportSummary.h"
#include "processdata/FurnaceText.h"

#include <QTest>

class TestImportSkip : public QObject {
    Q_OBJECT
private slots:
    void skipReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason"); // -1: imported
        const QByteArray rest = QByteArray("x;1\n");
        QTest::newRow("empty file") << QByteArray() << int(TImportSkipReason::TooFewLines);
        QTest::newRow("ten lines") << QByteArray("block;core\n") + rest.repeated(9) << int(TImportSkipReason::TooFewLines);
        QTest::newRow("eleven lines") << QByteArray("block;core\n") + rest.repeated(10) << -1;
        QTest::newRow("eleven without a last line break") << QByteArray("block;core\n") + rest.repeated(9) + "x;1"
                                                          << -1;
        QTest::newRow("capital Block") << QByteArray("Block;core\n") + rest.repeated(10)
                                       << int(TImportSkipReason::NoBlockInFirstLine);
        QTest::newRow("block only in the second line") << QByteArray("core\nblock;core\n") + rest.repeated(10)
                                                       << int(TImportSkipReason::NoBlockInFirstLine);
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16).repeated(20)
                                << int(TImportSkipReason::NoBlockInFirstLine);
        QTest::newRow("garbage that says block") << QByteArray("blockade\n").repeated(11) << -1;
        QTest::newRow("block later in the first line") << QByteArray("core;block\n") + rest.repeated(10) << -1;
        QTest::newRow("after a UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF" "block;core\n") + rest.repeated(10)
                                                       << -1;
        QTest::newRow("ten lines in UTF-16LE")
            << TLineList(QStringList{QStringLiteral("block;core")} + QStringList(9, QStringLiteral("x;1")),
                         TTextEncoding::Utf16LE).ToBytes()
            << int(TImportSkipReason::TooFewLines);
        QTest::newRow("eleven lines in UTF-16LE")
            << TLineList(QStringList{QStringLiteral("block;core")} + QStringList(10, QStringLiteral("x;1")),
                         TTextEncoding::Utf16LE).ToBytes()
            << -1;
    }
    void skipReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);
        TLineList lines;
        lines.LoadFromBytes(bytes);
        const std::optional<TImportSkipReason> found = ImportSkipReason(lines);
        QCOMPARE(found ? int(*found) : -1, reason);
        // The import reads the file as views of one text: the same verdict.
        const std::optional<TImportSkipReason> viewed = ImportSkipReason(TLineViews(QByteArray(bytes)));
        QCOMPARE(viewed ? int(*viewed) : -1, reason);
        // A refused text leaves the firing as it was; an accepted one is read.
        TKAV kav;
        kav.str60job_name = QStringLiteral("before");
        const TFurnaceReading reading = ReadFurnaceText(bytes, kav);
        QCOMPARE(reading.Skipped ? int(*reading.Skipped) : -1, reason);
        QCOMPARE(kav.str60job_name == QStringLiteral("before"), reason >= 0);
    }

    void nothingSkippedStillSaysSo()
    {
        // No record without data says nothing about it.
        TImportSummary clean;
        clean.AddImported(QStringLiteral("a.dat"), true);
        QCOMPARE(clean.StatusText(), QStringLiteral("1 importiert, 0 übersprungen"));
        QVERIFY(clean.DetailLines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestImportSkip)
#include "test_importskip.moc"
