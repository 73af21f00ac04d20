// The file image of line lists: encodings, byte-order marks and line ends.
#include "core/LineList.h"

#include <QHash>
#include <QTest>

// Each slot checks one or both directions of the mapping between a byte image and a TLineList.
// FromBytes detects the encoding and splits the lines, and ToBytes writes them back with the
// chosen encoding and CRLF after each line.
class TestLineList : public QObject {
    Q_OBJECT
private slots:
    // Every byte except CR and LF goes into one line. With no byte-order mark the list reads them
    // as windows-1252 and must write the very same bytes back.
    void everyAnsiByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(static_cast<char>(b));
        const TLineList list = TLineList::FromBytes(all);
        QCOMPARE(list.Encoding, TTextEncoding::Ansi);
        QCOMPARE(list.Count(), 1);
        // Bytes 0x00 to 0x7F, minus 0x0A and 0x0D, leave 126 entries, so byte 0x80 sits at index
        // 0x7E.
        QCOMPARE(list[0].at(0x80 - 2), QChar(0x20AC)); // euro sign (two bytes skipped before it)
        // The written image carries CRLF after the last line, although the input had no break at
        // its end.
        QCOMPARE(list.ToBytes(), all + "\r\n");
    }

    // A break ends the current line but opens no new line at the end of the input. So "a\r\nb\r\n"
    // gives two lines, not three, while a lone "\r\n" still gives one empty line and no bytes give
    // no lines.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\nb") << QStringList{"a", "", "", "b"};
        // LF followed by CR is not taken as a pair: the LF ends "a", and the CR ends an empty
        // line.
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(TLineList::FromBytes(bytes).Lines, lines);
    }

    // Each row holds the same word plus CRLF in one encoding. The 16-bit rows pass the length 14
    // because their literals contain NUL bytes, which would otherwise end them early.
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
        // A copy carries the encoding along with the lines, so it writes the same marked or
        // unmarked image.
        const TLineList copy = list;
        QCOMPARE(copy.ToBytes(), bytes);
    }

    // Each first line begins with characters whose windows-1252 bytes equal a byte-order mark, so
    // a single-byte image of them would look like a marked file. The test requires that the
    // written image still reads back as the same text.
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

    // Every UTF-16 code unit encodes to the one byte that decodes to it, or
    // fails when no byte does; a failure leaves what was encoded before.
    void everyCharacterEncodesAsTheByteThatDecodesToIt()
    {
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString decoded = TextCodec::DecodeWindows1252(all);
        // Inverts the decode table, so each character the decoder can produce maps back to its
        // byte.
        QHash<char16_t, int> byteOf;
        for (int b = 0; b < 256; ++b)
            byteOf.insert(decoded.at(b).unicode(), b);
        for (int c = 0; c < 0x10000; ++c) {
            // The output starts non-empty to show that the encoder appends, and that after a
            // failure the output is back at its length before the call.
            QByteArray out("ab");
            // After a span of ASCII, so both ways through the encoder are taken.
            const QString text = QStringLiteral("0123456789abcdef0123") + QChar(char16_t(c));
            const bool encoded = TextCodec::EncodeWindows1252(text, out);
            QCOMPARE(encoded, byteOf.contains(char16_t(c)));
            if (encoded)
                QCOMPARE(out, QByteArray("ab0123456789abcdef0123") + char(byteOf.value(char16_t(c))));
            else
                QCOMPARE(out, QByteArray("ab"));
        }
    }

    // Each row pairs lines with their exact image. When every character fits windows-1252 the
    // image has no mark; otherwise it is UTF-8 behind a mark.
    void fileImage_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        const QString ascii = QStringLiteral("Programm 12;Brand;Vorwaermen 600 C;Haltezeit 1:30");
        QTest::newRow("ascii") << QStringList{ascii, "", "x"} << (ascii.toLatin1() + "\r\n\r\nx\r\n");
        QTest::newRow("latin-1 range in long spans")
            << QStringList{QStringLiteral("Gr\u00F6\u00DFe \u00C4u\u00DFeres \u00A0\u00FF\u00E9\u00E8 Temperatur 920 \u00B0C")}
            << QByteArray("Gr\xF6\xDF" "e \xC4u\xDF" "eres \xA0\xFF\xE9\xE8 Temperatur 920 \xB0" "C\r\n");
        // The row skips the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which appear in the next row
        // instead.
        QTest::newRow("0x80-0x9f specials")
            << QStringList{QStringLiteral("\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
                                          "\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178")}
            << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
                          "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F\r\n");
        // These five bytes decode to the C1 control of the same value, and that control encodes
        // back to the same byte.
        QTest::newRow("unassigned bytes as c1 controls")
            << QStringList{QStringLiteral("a\u0081b\u008Dc\u008Fd\u0090e\u009D")}
            << QByteArray("a\x81" "b\x8D" "c\x8F" "d\x90" "e\x9D\r\n");
        // Byte 0x80 decodes to U+20AC, so no byte gives U+0080, and this one character makes the
        // image UTF-8 with a mark.
        QTest::newRow("assigned c1 control: utf-8")
            << QStringList{QStringLiteral("a\u0080b")} << QByteArray("\xEF\xBB\xBF" "a\xC2\x80" "b\r\n");
        // One character outside windows-1252 anywhere, here in the second line, makes the whole
        // image UTF-8, the first line included.
        QTest::newRow("outside 1252 in the second line: utf-8")
            << QStringList{QStringLiteral("K\u00FChl"), ascii + QStringLiteral(" \u0394T")}
            << (QByteArray("\xEF\xBB\xBF" "K\xC3\xBC" "hl\r\n") + ascii.toLatin1() + " \xCE\x94T\r\n");
        QTest::newRow("next to a special: utf-8")
            << QStringList{QStringLiteral("\u2122\u2121")} << QByteArray("\xEF\xBB\xBF\xE2\x84\xA2\xE2\x84\xA1\r\n");
        QTest::newRow("surrogate pair: utf-8")
            << QStringList{QStringLiteral("a\U0001F525")} << QByteArray("\xEF\xBB\xBF" "a\xF0\x9F\x94\xA5\r\n");
    }
    void fileImage()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        const TLineList list(lines);
        QCOMPARE(list.ToBytes(), bytes);
        // EffectiveEncoding must agree with what ToBytes chose: UTF-8 exactly when the image
        // starts with the UTF-8 mark.
        QCOMPARE(list.EffectiveEncoding(), bytes.startsWith("\xEF\xBB\xBF") ? TTextEncoding::Utf8 : TTextEncoding::Ansi);
        QCOMPARE(TLineList::FromBytes(bytes).Lines, lines);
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
