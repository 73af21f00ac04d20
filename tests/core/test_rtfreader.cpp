// The rich text reader on documents shaped like those word processors save:
// the text that comes out, the formatting that survives, and damaged or
// foreign input.
#include "rtf/RtfReader.h"
#include "TestSupport.h"

#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Loads the raw bytes of a named sample from the "rtf" folder of the test data, so every row reads
// its document the same way.
QByteArray Fixture(const QString &name)
{
    return TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("rtf/") + name));
}

// The first fragment whose text contains the given piece.
QTextFragment FragmentWith(const QTextDocument &document, const QString &piece)
{
    // Walks the blocks, then the fragments of each block, in document order, so the earliest match
    // wins. A piece is found only if it lies inside one fragment, that is, within one run of
    // unchanged format.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(piece))
                return it.fragment();
    // A default fragment is invalid, which formatting() checks before it reads the fragment's
    // format.
    return {};
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("text");
        // Each expected text lists the paragraphs joined by line feeds, with no line feed after
        // the last one.
        QTest::newRow("wordpad: code page letters, symbol font table")
            << "wordpad.rtf"
            << QString::fromUtf8("Brennprotokoll\nGebrannt wurde Verblendkeramik bei 930 °C für 1 Minute.\n"
                                 "Achtung: Kühlung nicht öffnen, Vakuum 98 %");
        QTest::newRow("word: table rows as lines, header and info left out")
            << "word-table.rtf"
            << QString::fromUtf8("Aufträge der Woche\nNr.\tMaterial\tPreis\n4711\tZirkon\t12 €\nEnde—gut.");
        QTest::newRow("unicode: fallback characters skipped per \\uc, surrogate pairs")
            << "unicode.rtf" << QString::fromUtf8("Labor 日本 Tokyo\nSmile: 😀!\nété\nça, suite");
        QTest::newRow("writer: field result kept, pictures and binary data skipped")
            << "writer.rtf" << QString::fromUtf8("Siehe die Seite und das Bild:\nDanach weiter.\nsichtbar");
        QTest::newRow("licence: quotes, bullet, line break")
            << "eula.rtf"
            << QString::fromUtf8("MIT License\nPermission is hereby granted, free of charge, to any person "
                                 "obtaining a copy of this software (the “Software”), to deal in the Software "
                                 "without restriction.\n• First point\u2028second line\nTHE SOFTWARE IS PROVIDED "
                                 "‘AS IS’.");
        // The two leading blanks of the last paragraph belong to the expected text, so blanks at
        // the start of that paragraph must survive the damaged part before it.
        QTest::newRow("damaged: stray braces, cut-off escape")
            << "damaged.rtf" << QStringLiteral("Erster Absatz\nfett kursiv\n  Nachgeschobenes");
    }

    void text()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, text);
        QTextDocument document;
        QVERIFY(ReadRtf(Fixture(fixture), document));
        // Paragraphs as line feeds; a line break inside one stays U+2028.
        QString shown;
        // Puts a line feed before every block but the first: blocks "a" and "b" give "a\nb", and a
        // single block gives its text alone.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            shown += (block == document.begin() ? QString() : QStringLiteral("\n")) + block.text();
        QCOMPARE(shown, text);
    }

    void formatting_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        // The points are compared exactly, so the reader must set each fragment's size to that
        // very value, not merely close to it.
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("colour"); // empty: the view's own text colour
        QTest::newRow("bold title 16 pt") << "wordpad.rtf" << "Brennprotokoll" << true << false << false << 16.0 << "";
        QTest::newRow("italic after bold off") << "wordpad.rtf" << "Verblendkeramik" << false << true << false << 11.0 << "";
        QTest::newRow("underline until ulnone") << "wordpad.rtf" << "1 Minute" << false << false << true << 11.0 << "";
        QTest::newRow("first table colour") << "wordpad.rtf" << QString::fromUtf8("Kühlung nicht öffnen") << false
                                            << false << false << 11.0 << "#c00000";
        QTest::newRow("second table colour") << "wordpad.rtf" << "Vakuum 98 %" << false << false << false << 11.0
                                             << "#0070c0";
        QTest::newRow("cf0 is the own colour") << "wordpad.rtf" << "Achtung" << false << false << false << 11.0 << "";
        QTest::newRow("field result keeps its format") << "writer.rtf" << "die Seite" << false << false << true
                                                       << 12.0 << "#0000ff";
        QTest::newRow("nested groups add up") << "damaged.rtf" << "kursiv" << true << true << false << 12.0 << "";
        QTest::newRow("closing a group restores") << "damaged.rtf" << "Nachgeschobenes" << false << false << false
                                                  << 12.0 << "";
    }

    void formatting()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, piece);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(double, points);
        QFETCH(QString, colour);
        QTextDocument document;
        QVERIFY(ReadRtf(Fixture(fixture), document));
        const QTextFragment fragment = FragmentWith(document, piece);
        QVERIFY2(fragment.isValid(), qPrintable(piece));
        const QTextCharFormat format = fragment.charFormat();
        // Any weight from bold upward counts as bold, so the reader may also use a heavier weight.
        QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
        QCOMPARE(format.fontUnderline(), underline);
        // fontPointSize() gives 0 when no size is set, so a fragment left without a size fails
        // every row.
        QCOMPARE(format.fontPointSize(), points);
        // An empty colour demands that no foreground is set at all; an explicit black for cf0
        // would fail here.
        if (colour.isEmpty())
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        else
            QCOMPARE(format.foreground().color().name(), colour);
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("alignment");
        // Block numbers count from 0, so 1 is the second paragraph.
        QTest::newRow("centred title") << "wordpad.rtf" << 0 << int(Qt::AlignHCenter);
        QTest::newRow("pard resets to left") << "wordpad.rtf" << 1 << int(Qt::AlignLeft);
        QTest::newRow("justified") << "eula.rtf" << 1 << int(Qt::AlignJustify);
    }

    void alignment()
    {
        QFETCH(QString, fixture);
        QFETCH(int, block);
        QFETCH(int, alignment);
        QTextDocument document;
        QVERIFY(ReadRtf(Fixture(fixture), document));
        // Masking keeps only the horizontal flags, so a vertical flag on the block does not change
        // the result.
        QCOMPARE(int(document.findBlockByNumber(block).blockFormat().alignment() & Qt::AlignHorizontal_Mask),
                 alignment);
    }

    void codePageOfTheDocument()
    {
        // 0xB9 is "ą" in Central European Windows text and "¹" in Western.
        QTextDocument document;
        QVERIFY(ReadRtf("{\\rtf1\\ansi\\ansicpg1250 \\'b9}", document));
        // Where Qt offers no Windows-1250 decoder, the test accepts the Western reading instead,
        // so it passes on builds with either set of codecs.
        const bool known = QStringDecoder("windows-1250").isValid();
        QCOMPARE(document.toPlainText(), known ? QString::fromUtf8("ą") : QString::fromUtf8("¹"));
        // The same document is read again, and the check expects only the new text, so reading
        // replaces what was there. Without \ansicpg the Western reading applies.
        QVERIFY(ReadRtf("{\\rtf1\\ansi \\'b9}", document));
        QCOMPARE(document.toPlainText(), QString::fromUtf8("¹"));
    }

    void notRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("MIT License\r\n");
        // This row holds an RTF header, but not at the start of the bytes, so finding one
        // somewhere in the input is not enough to accept it.
        QTest::newRow("html") << QByteArray("<html><body>{\\rtf1}</body></html>");
    }

    void notRtf()
    {
        QFETCH(QByteArray, bytes);
        QTextDocument document;
        // Filling the document first shows that refused input still leaves it empty rather than
        // keeping the old text.
        document.setPlainText(QStringLiteral("old"));
        QVERIFY(!ReadRtf(bytes, document));
        QVERIFY(document.isEmpty());
    }

    void deepNestingEndsWell()
    {
        // Far more groups than any document has: read, not crashed, and the
        // text after the groups closed has the outer format again.
        QByteArray bytes = "{\\rtf1 a";
        // Builds "{\rtf1 a", then 100000 opening braces, "\b b", 100000 closing braces and " c}".
        // The blank after \b ends the control word and is dropped, while the blank before c is
        // text, which gives "ab c".
        bytes += QByteArray(100000, '{') + "\\b b" + QByteArray(100000, '}') + " c}";
        QTextDocument document;
        QVERIFY(ReadRtf(bytes, document));
        QCOMPARE(document.toPlainText(), QStringLiteral("ab c"));
        // Only b lies inside the groups; " c" comes after all of them have closed, so it must be
        // back at normal weight.
        QCOMPARE(FragmentWith(document, QStringLiteral(" c")).charFormat().fontWeight(), int(QFont::Normal));
    }
};

// QTEST_MAIN, unlike the GUI-less main of the other tests, sets up a GUI application object for
// the text documents and their fonts.
QTEST_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
