// The file image of line lists: encodings, byte-order marks and line ends.
#include "core/LineList.h"

#include <QTest>

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    void everyAnsiByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(static_cast<char>(b));
        const TLineList list = TLineList::FromBytes(all);
        QCOMPARE(list.Encoding, TTextEncoding::Ansi);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list[0].at(0x80 - 2), QChar(0x20AC)); // euro sign (two bytes skipped before it)
        QCOMPARE(list.ToBytes(), all + "\r\n");
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\nb") << QStringList{"a", "", "", "b"};
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(TLineList::FromBytes(bytes).Lines, lines);
    }

    void byteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TTextEncoding>("encoding");
        QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBF" "K\xC3\xBC" "hl\r\n") << TTextEncoding::Utf8;
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFEK\0\xFC\0h\0l\0\r\0\n\0", 14) << TTextEncoding::Utf16LE;
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0K\0\xFC\0h\0l\0\r\0\n", 14) << TTextEncoding::Utf16BE;
        QTest::newRow("windows-1252") << QByteArray("K\xFChl\r\n") << TTextEncoding::Ansi;
    }
    void byteOrderMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TTextEncoding, encoding);
        TLineList list = TLineList::FromBytes(bytes);
        QCOMPARE(list.Encoding, encoding);
        QCOMPARE(list.Lines, QStringList{QStringLiteral("Kühl")});
        QCOMPARE(list.ToBytes(), bytes);
        // Emptied and refilled, the list keeps its file's encoding.
        list.Clear();
        list.Add(QStringLiteral("Kühl"));
        QCOMPARE(list.ToBytes(), bytes);
        const TLineList copy = list;
        QCOMPARE(copy.ToBytes(), bytes);
    }

    void textLookingLikeAByteOrderMarkRoundTrips_data()
    {
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("utf-8 mark") << QStringLiteral("\u00EF\u00BB\u00BFblock;core");
        QTest::newRow("utf-16le mark") << QStringLiteral("\u00FF\u00FEblock;core");
        QTest::newRow("utf-16be mark") << QStringLiteral("\u00FE\u00FFblock;core");
    }
    void textLookingLikeAByteOrderMarkRoundTrips()
    {
        QFETCH(QString, firstLine);
        const TLineList list(QStringList{firstLine, QStringLiteral("x")});
        QCOMPARE(TLineList::FromBytes(list.ToBytes()).Lines, list.Lines);
    }

    void unrepresentableCharacterIsWrittenAsUtf8()
    {
        TLineList list;
        list.Add(QStringLiteral("Zirkon ΔT"));
        QCOMPARE(list.EffectiveEncoding(), TTextEncoding::Utf8);
        const QByteArray bytes = list.ToBytes();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(TLineList::FromBytes(bytes).Lines, list.Lines);
    }
};

QTEST_GUILESS_MAIN(TestLineList)
#include "test_linelist.moc"
