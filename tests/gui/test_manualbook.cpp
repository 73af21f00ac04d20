// The book layout of the manual tool: the page numbers in the contents and
// headings that stay with their text, for headings at every height of a page.
#include "ManualBook.h"
#include "QtWarningGuard.h"

#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString HeadingTitle(int i)
{
    return QStringLiteral("Heading %1 mark").arg(i, 2, 10, QLatin1Char('0'));
}

// Sections of different lengths, so the headings fall at many heights of
// their pages, the foot of a page among them.
QString SweepMarkdown(int headings, int introParagraphs, int linesPerParagraph)
{
    const QString line = QStringLiteral("Filler text of a lab manual, one line long. ");
    QString markdown = QStringLiteral("# Chapter\n\n");
    for (int p = 0; p <= introParagraphs; ++p)
        markdown += QStringLiteral("Introduction.\n\n");
    for (int i = 0; i < headings; ++i) {
        markdown += QStringLiteral("## ") + HeadingTitle(i) + QStringLiteral("\n\n");
        const int paragraphs = (i * 5) % 11 + 1;
        for (int p = 0; p < paragraphs; ++p)
            markdown += line.repeated(linesPerParagraph * 2).trimmed() + QStringLiteral("\n\n");
    }
    return markdown;
}

QStringList PageLines(QPdfDocument &document, int page)
{
    QStringList lines = document.getAllText(page).text().split(QRegularExpression(QStringLiteral("[\r\n]+")));
    for (QString &line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    return lines;
}

} // namespace

class TestManualBook : public QObject {
    Q_OBJECT

private slots:
    void init() { FailOnQtWarnings(); }

    void contentsAndHeadingsFollowTheLayout_data()
    {
        QTest::addColumn<int>("introParagraphs");
        QTest::addColumn<int>("linesPerParagraph");
        for (int intro = 0; intro < 4; ++intro)
            for (int lines = 1; lines <= 3; ++lines)
                QTest::addRow("intro %d, %d-line paragraphs", intro, lines) << intro << lines;
    }

    void contentsAndHeadingsFollowTheLayout()
    {
        QFETCH(int, introParagraphs);
        QFETCH(int, linesPerParagraph);
        // As many contents rows as a real manual has: with about twice as
        // many, the PDF reader returned the contents page letter by letter.
        constexpr int kHeadings = 15;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pdf = folder.filePath(QStringLiteral("book.pdf"));
        TManualSource source = ParseManualSource(QStringLiteral("% title: Book\n% subtitle: Test\n"
                                                                "% contents: Contents\n% page: Page\n")
                                                 + SweepMarkdown(kHeadings, introParagraphs, linesPerParagraph));
        QCOMPARE(WriteManualPdf(source, folder.path(), pdf), QString());

        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        // The contents are a table: a title and its page number may come out
        // on one line or as a column of titles and then a column of numbers.
        static const QRegularExpression pair(QStringLiteral("^(Heading \\d+ mark)\\s+(\\d+)$"));
        static const QRegularExpression title(QStringLiteral("^Heading \\d+ mark$"));
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        QList<std::pair<QString, int>> entries;
        QStringList titles;
        QList<int> numbers;
        for (const QString &line : PageLines(document, 0)) {
            if (const QRegularExpressionMatch match = pair.match(line); match.hasMatch())
                entries.append({match.captured(1), match.captured(2).toInt()});
            else if (title.match(line).hasMatch())
                titles.append(line);
            else if (number.match(line).hasMatch())
                numbers.append(line.toInt());
        }
        // The chapter's own number comes before the headings' numbers.
        while (numbers.size() > titles.size())
            numbers.removeFirst();
        QCOMPARE(numbers.size(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            entries.append({titles.at(i), numbers.at(i)});
        int listed = 0;
        for (const auto &[heading, page] : entries) {
            const QString where = heading + QStringLiteral(" on page ") + QString::number(page);
            QVERIFY2(page >= 2 && page <= document.pageCount(), qPrintable(where));
            QVERIFY2(PageLines(document, page - 1).contains(heading), qPrintable(where));
            ++listed;
        }
        QCOMPARE(listed, kHeadings);

        // No page ends with a heading: its text follows it on the same page.
        QSet<QString> headings;
        for (int i = 0; i < kHeadings; ++i)
            headings.insert(HeadingTitle(i));
        for (int page = 1; page < document.pageCount(); ++page) {
            QStringList lines = PageLines(document, page);
            QVERIFY(!lines.isEmpty());
            lines.removeLast(); // the page number at the foot
            QVERIFY2(lines.isEmpty() || !headings.contains(lines.last()),
                     qPrintable(QStringLiteral("page %1 ends with %2").arg(page + 1).arg(lines.last())));
        }
    }
};

QTEST_MAIN(TestManualBook)
#include "test_manualbook.moc"
