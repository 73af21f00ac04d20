#include "ManualBook.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <vector>

namespace {

// Device pixels per inch of the book: pictures taken from the screen keep
// their size up to the text width, and one unit is one CSS pixel.
constexpr int kResolution = 96;
constexpr double kBodyPoints = 10.0;
constexpr double kFooterHeight = 30.0;

struct TContentsEntry {
    int Level;
    QString Text;
    int Page; // zero-based page of the chapters
};

QFont BookFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // No ligatures: "ff" and "fi" must stay letters in the PDF's text, or
    // a search for a menu entry such as "öffnen" would not find it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void PrepareDocument(QTextDocument &document, QPdfWriter &writer, const QSizeF &page)
{
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(BookFont(kBodyPoints));
    document.setPageSize(page);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    document.rootFrame()->setFrameFormat(frame);
}

// Pictures as wide as they were taken, but never wider than the text.
// Returns the name of a picture that cannot be read, or an empty text.
QString FitPictures(QTextDocument &document, const QString &imageFolder, qreal textWidth)
{
    // Collected first: changing a format splits and merges fragments.
    struct TPicture {
        int Position;
        int Length;
        QTextImageFormat Format;
    };
    std::vector<TPicture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.push_back({it.fragment().position(), it.fragment().length(),
                                    it.fragment().charFormat().toImageFormat()});
    for (TPicture &picture : pictures) {
        const QImage image(QDir(imageFolder).filePath(picture.Format.name()));
        if (image.isNull())
            return picture.Format.name();
        document.addResource(QTextDocument::ImageResource, QUrl(picture.Format.name()), image);
        const qreal width = qMin<qreal>(image.width(), textWidth);
        picture.Format.setWidth(width);
        picture.Format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.Position);
        cursor.setPosition(picture.Position + picture.Length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.Format);
    }
    return {};
}

// The top of a block's first line. A line that no longer fits on
// a page is moved to the next one; the block's own top stays where the
// block began, above that break.
qreal LineTop(const QTextDocument &document, const QTextBlock &block)
{
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return top;
    return top + layout->lineAt(0).y();
}

int PageAt(const QTextDocument &document, qreal y)
{
    return static_cast<int>(y / document.pageSize().height());
}

// A heading whose following text starts on a later page goes there too, so
// no page ends with a heading or with the first line of one. One heading at a time, since each move
// changes the layout after it.
void KeepHeadingsWithText(QTextDocument &document)
{
    bool moved = true;
    while (moved) {
        moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            const QTextBlock next = block.next();
            if (format.headingLevel() == 0 || !next.isValid()
                || format.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore))
                continue;
            // Measured from the heading's first line: a heading of two lines
            // must not be cut by the page break either.
            if (PageAt(document, LineTop(document, next)) <= PageAt(document, LineTop(document, block)))
                continue;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
            moved = true;
        }
    }
}

// Headings keep some air above and stay with the text below them.
void FormatHeadings(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(level == 1 ? 28 : 14);
        format.setBottomMargin(6);
        QTextCursor(block).setBlockFormat(format);
    }
    KeepHeadingsWithText(document);
}

std::vector<TContentsEntry> ContentsOf(const QTextDocument &document)
{
    std::vector<TContentsEntry> entries;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 2)
            continue;
        entries.push_back({level, block.text(), PageAt(document, LineTop(document, block))});
    }
    return entries;
}

// The first page: title, subtitle and the table of contents with the page
// numbers of the chapters, which follow the contents' own pages.
void BuildContents(QTextDocument &contents, const TManualSource &source,
                   const std::vector<TContentsEntry> &entries, int firstChapterPage)
{
    contents.clear();
    QTextCursor cursor(&contents);
    QTextBlockFormat titleBlock;
    titleBlock.setAlignment(Qt::AlignHCenter);
    titleBlock.setTopMargin(60);
    QTextCharFormat titleFormat;
    titleFormat.setFont(BookFont(28, true));
    cursor.setBlockFormat(titleBlock);
    cursor.insertText(source.Header.value(QStringLiteral("title")), titleFormat);
    QTextBlockFormat subtitleBlock;
    subtitleBlock.setAlignment(Qt::AlignHCenter);
    subtitleBlock.setBottomMargin(48);
    QTextCharFormat subtitleFormat;
    subtitleFormat.setFont(BookFont(16));
    cursor.insertBlock(subtitleBlock);
    cursor.insertText(source.Header.value(QStringLiteral("subtitle")), subtitleFormat);
    QTextBlockFormat headingBlock;
    headingBlock.setBottomMargin(12);
    QTextCharFormat headingFormat;
    headingFormat.setFont(BookFont(16, true));
    cursor.insertBlock(headingBlock);
    cursor.insertText(source.Header.value(QStringLiteral("contents")), headingFormat);
    // One borderless table row per entry: the title left, its page right.
    QTextTableFormat table;
    table.setBorder(0);
    table.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    table.setCellPadding(1);
    table.setCellSpacing(0);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                     QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable *rows = cursor.insertTable(static_cast<int>(entries.size()), 2, table);
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const TContentsEntry &entry = entries[static_cast<size_t>(row)];
        QTextCharFormat text;
        text.setFont(BookFont(entry.Level == 1 ? 11 : kBodyPoints, entry.Level == 1));
        QTextBlockFormat title;
        title.setLeftMargin(entry.Level == 1 ? 0 : 24);
        title.setTopMargin(entry.Level == 1 ? 6 : 0);
        QTextCursor cell = rows->cellAt(row, 0).firstCursorPosition();
        cell.setBlockFormat(title);
        cell.insertText(entry.Text, text);
        QTextBlockFormat number;
        number.setAlignment(Qt::AlignRight);
        number.setTopMargin(title.topMargin());
        cell = rows->cellAt(row, 1).firstCursorPosition();
        cell.setBlockFormat(number);
        cell.insertText(QString::number(firstChapterPage + entry.Page + 1), text);
    }
}

void DrawPages(QPainter &painter, QPdfWriter &writer, QTextDocument &document, int firstPageNumber,
               const QString &pageWord, bool &firstPage)
{
    const QSizeF page = document.pageSize();
    for (int index = 0; index < document.pageCount(); ++index) {
        if (!firstPage)
            writer.newPage();
        firstPage = false;
        painter.save();
        painter.translate(0, -index * page.height());
        const QRectF visible(0, index * page.height(), page.width(), page.height());
        painter.setClipRect(visible);
        document.drawContents(&painter, visible);
        painter.restore();
        painter.setFont(BookFont(8));
        painter.setPen(Qt::darkGray);
        const QRectF foot(0, page.height(), page.width(), kFooterHeight);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                         pageWord + QStringLiteral(" ") + QString::number(firstPageNumber + index));
    }
}

} // namespace

TManualSource ParseManualSource(const QString &text)
{
    TManualSource source;
    static const QRegularExpression header(QStringLiteral("^%\\s*([a-z]+)\\s*:\\s*(.*)$"));
    QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype body = 0;
    for (; body < lines.size(); ++body) {
        const QRegularExpressionMatch match = header.match(lines.at(body).trimmed());
        if (!match.hasMatch())
            break;
        source.Header.insert(match.captured(1), match.captured(2).trimmed());
    }
    source.Markdown = lines.mid(body).join(QLatin1Char('\n'));
    return source;
}

QString WriteManualPdf(const TManualSource &source, const QString &imageFolder, const QString &pdfPath)
{
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());
    QPdfWriter writer(pdfPath);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 14), QPageLayout::Millimeter));
    writer.setTitle(source.Header.value(QStringLiteral("title")) + QStringLiteral(" – ")
                    + source.Header.value(QStringLiteral("subtitle")));
    writer.setCreator(QStringLiteral("Kavisto"));
    const QSizeF page(writer.width(), writer.height() - kFooterHeight);

    QTextDocument chapters;
    PrepareDocument(chapters, writer, page);
    chapters.setMarkdown(source.Markdown, QTextDocument::MarkdownDialectGitHub);
    const QString missing = FitPictures(chapters, imageFolder, page.width());
    if (!missing.isEmpty())
        return QStringLiteral("picture %1 not found in %2").arg(missing, imageFolder);
    FormatHeadings(chapters);
    const std::vector<TContentsEntry> entries = ContentsOf(chapters);

    // The contents come first; their length decides where the chapters
    // start, and the page numbers in them must not change that length.
    QTextDocument contents;
    PrepareDocument(contents, writer, page);
    int contentsPages = 1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        BuildContents(contents, source, entries, contentsPages);
        if (contents.pageCount() == contentsPages)
            break;
        contentsPages = contents.pageCount();
    }

    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("cannot write %1").arg(pdfPath);
    const QString pageWord = source.Header.value(QStringLiteral("page"));
    bool firstPage = true;
    DrawPages(painter, writer, contents, 1, pageWord, firstPage);
    DrawPages(painter, writer, chapters, contentsPages + 1, pageWord, firstPage);
    if (!painter.end())
        return QStringLiteral("cannot finish %1").arg(pdfPath);
    return {};
}
