// The help and licence documents: which viewer shows which file, the file
// dialogs when a document is missing, the hand-over of PDF files that Qt
// cannot show, the HTML viewer's refusal of the network, the placement of the
// viewers, and the manuals and licences the build puts beside the program.
#include "GuiTestSupport.h"

#include "HTMViewer.h"
#include "Language.h"
#include "Main.h"
#include "PDFViewer.h"
#include "RTFViewer.h"
#include "SystemOpener.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

// Collects the message texts in the order they were shown, so a test can compare the whole list at
// once.
QStringList MessageTexts(const TScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const TRecordedMessage &message : dialogs.Messages)
        texts << message.Text;
    return texts;
}

// Stands in for the desktop: records what would have been opened.
class TRecordingOpener {
public:
    // Installs a handler that records each URL handed to the desktop and answers with Accepts, so
    // a test can make the desktop refuse. The handler captures this, and the destructor removes
    // it; an opener must therefore live only within one test.
    TRecordingOpener()
    {
        SetSystemOpener([this](const QUrl &url) {
            Opened << url;
            return Accepts;
        });
    }
    ~TRecordingOpener() { SetSystemOpener({}); }
    QList<QUrl> Opened;
    bool Accepts = true;
};

// The painter is destroyed before the writer, ending the page and finishing the one-page file
// before the function returns.
void WritePdf(const QString &path, const QString &text)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), text);
}

// Names the visible viewers in the fixed order pdf, htm, rtf, joined by commas; the result is
// empty when none is shown.
QString Viewers()
{
    QStringList shown;
    if (frmPDFViewer->isVisible())
        shown << QStringLiteral("pdf");
    if (frmHTMViewer->isVisible())
        shown << QStringLiteral("htm");
    if (frmRTFViewer->isVisible())
        shown << QStringLiteral("rtf");
    return shown.join(QLatin1Char(','));
}

// The text of a PDF file as a reader extracts it, white space made single.
QString PdfText(const QString &path, int *pages = nullptr)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    if (pages)
        *pages = document.pageCount();
    QString text;
    for (int page = 0; page < document.pageCount(); ++page)
        text += document.getAllText(page).text() + QLatin1Char(' ');
    return text.simplified();
}

// The captions of every menu entry a user can reach, '&' markers removed.
QStringList ReachableMenuCaptions(const QMenuBar *bar)
{
    QStringList captions;
    // The std::function lets the lambda call itself for submenus. Separators and hidden entries,
    // together with the submenus behind them, are skipped; disabled entries still count.
    std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            captions << action->text().remove(QLatin1Char('&')).simplified();
            if (action->menu())
                collect(action->menu()->actions());
        }
    };
    collect(bar->actions());
    return captions;
}

// Pairs of interface language code and document suffix. For example, "ENU" is expected to lead to
// OVEL-KAV-HELP-EN.pdf and EULA-EN.html.
const char *const kLanguages[][2] = {{"de-DE", "GE"}, {"ENU", "EN"}, {"FRA", "FR"}};

} // namespace

// Each test gets fresh private settings, a temporary folder for its files and newly created main
// and viewer windows. cleanup removes them in reverse order.
class TestDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;
    std::unique_ptr<QTemporaryDir> FFiles;

    // Writes the content to name inside the test's temporary folder and returns the full path.
    QString Make(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(FFiles->path()).filePath(name);
        TestSupport::WriteFile(path, content);
        return path;
    }

    // Sets the language for this program, checks that exactly that code was loaded, and only then
    // creates the windows so their captions are in that language. Finally it writes the help and
    // licence file names for the language into the settings.
    void StartInLanguage(const QString &code)
    {
        const QString program = QCoreApplication::applicationFilePath();
        WriteLocaleOverride(program, code);
        QCOMPARE(LoadInterfaceLanguage(program, {QStringLiteral(KAVISTO_GUI_DIR)}), code);
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmKAVMain));
        // The program's own folder is the build's program folder, where the
        // documents were built.
        ComposeDocumentNames(QStringLiteral(KAVISTO_GUI_DIR) + QDir::separator(), code, Settings().ViewerHelpFile,
                             Settings().ViewerEULAFile);
    }

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FFiles = std::make_unique<QTemporaryDir>();
        CreateKavistoWindows();
    }
    void cleanup()
    {
        // The windows go first, so no viewer still holds a file when the temporary folder is
        // removed.
        DestroyKavistoWindows();
        FFiles.reset();
        FSettings.reset();
    }

    void viewerByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("viewers");
        // The rows show that case does not matter and that only the last extension decides. The
        // "odd.rtfhtml" row expects both the HTML and RTF viewers, and extensions with no viewer
        // show nothing.
        QTest::newRow("mixed-case html") << "EULA-EN.Html" << "htm";
        QTest::newRow("htm") << "page.htm" << "htm";
        QTest::newRow("xhtml") << "page.xhtml" << "htm";
        QTest::newRow("only the last extension counts") << "manual.pdf.rtf" << "rtf";
        QTest::newRow("each test on its own") << "odd.rtfhtml" << "htm,rtf";
        QTest::newRow("upper-case pdf") << "guide.PDF" << "pdf";
        QTest::newRow("other extensions are not shown") << "notes.txt" << "";
        QTest::newRow("no extension") << "README" << "";
    }

    void viewerByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, viewers);
        const QString path = QDir(FFiles->path()).filePath(name);
        // Only the PDF row gets a real PDF, so the PDF viewer loads it instead of handing it to
        // the desktop; every other file gets a small HTML text.
        if (name.endsWith(QLatin1String(".PDF")))
            WritePdf(path, QStringLiteral("guide"));
        else
            TestSupport::WriteFile(path, "<p>text</p>");
        TRecordingOpener opener;
        frmKAVMain->ShowDocument(path);
        QCOMPARE(Viewers(), viewers);
        QVERIFY(opener.Opened.isEmpty());
        // A viewer holds the path only while it is visible; the hidden ones hold an empty name.
        for (TDocumentViewer *viewer : {static_cast<TDocumentViewer *>(frmPDFViewer),
                                        static_cast<TDocumentViewer *>(frmHTMViewer),
                                        static_cast<TDocumentViewer *>(frmRTFViewer)})
            QCOMPARE(viewer->FileToDisplay(), viewer->isVisible() ? path : QString());
    }

    void missingFileShowsNothing()
    {
        TRecordingOpener opener;
        TScriptedDialogs dialogs;
        // A path that does not exist shows no viewer, opens nothing on the desktop and shows no
        // message.
        frmKAVMain->ShowDocument(QDir(FFiles->path()).filePath(QStringLiteral("gone.pdf")));
        QCOMPARE(Viewers(), QString());
        QVERIFY(opener.Opened.isEmpty());
        QVERIFY(dialogs.Messages.empty());
    }

    void pdfQtCannotShowGoesToTheDesktop()
    {
        // A file that Qt cannot load as a PDF is handed to the desktop as a local-file URL without
        // any message.
        const QString path = Make(QStringLiteral("broken.pdf"), "this is no PDF document\n");
        TRecordingOpener opener;
        TScriptedDialogs dialogs;
        frmKAVMain->ShowDocument(path);
        QCOMPARE(opener.Opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(Viewers(), QString());
        QVERIFY(dialogs.Messages.empty());
    }

    void pdfDesktopFailsToo()
    {
        const QString path = Make(QStringLiteral("broken.pdf"), "this is no PDF document\n");
        TRecordingOpener opener;
        opener.Accepts = false;
        TScriptedDialogs dialogs;
        frmKAVMain->ShowDocument(path);
        // When the desktop refuses too, a single error names the file in native separators between
        // angle brackets.
        QCOMPARE(MessageTexts(dialogs),
                 QStringList{QStringLiteral("Fehler:\n\rDie Datei ist kein lesbares PDF-Dokument.\n\r<%1>")
                                 .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(Viewers(), QString());
    }

    void helpWithMissingFileAsksAndShowsOnlyNextTime()
    {
        const QString chosen = QDir(FFiles->path()).filePath(QStringLiteral("chosen.pdf"));
        WritePdf(chosen, QStringLiteral("chosen manual"));
        Settings().ViewerHelpFile = QDir(FFiles->path()).filePath(QStringLiteral("OVEL-KAV-HELP-GE.pdf"));
        TScriptedDialogs dialogs;
        // The queued answer is used by the file dialog that the missing help file causes.
        dialogs.FileAnswers.push_back({chosen});
        frmKAVMain->mnSMenuInfoHelpClick();
        QCOMPARE(dialogs.FileRequests.size(), qsizetype(1));
        QCOMPARE(dialogs.FileRequests[0].Title, QStringLiteral("Hilfe Datei öffnen"));
        // The chosen file is stored as the help file but not shown at once; the second click shows
        // it without asking again.
        QCOMPARE(Settings().ViewerHelpFile, chosen);
        QCOMPARE(Viewers(), QString());

        frmKAVMain->mnSMenuInfoHelpClick();
        QCOMPARE(dialogs.FileRequests.size(), qsizetype(1));
        QCOMPARE(Viewers(), QStringLiteral("pdf"));
        QCOMPARE(frmPDFViewer->FileToDisplay(), chosen);
        QCOMPARE(frmPDFViewer->Document()->pageCount(), 1);
    }

    void licenceWithMissingFile_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("viewers");
        // Without a queued answer the dialog counts as cancelled. A chosen licence, unlike the
        // help file, is shown at once, and in the RTF viewer because of its extension.
        QTest::newRow("cancelled: nothing shown") << false << "";
        QTest::newRow("chosen: shown at once") << true << "rtf";
    }

    void licenceWithMissingFile()
    {
        QFETCH(bool, choose);
        QFETCH(QString, viewers);
        const QString chosen = Make(QStringLiteral("licence.rtf"), TestSupport::ReadFile(TestSupport::DataPath("rtf/eula.rtf")));
        Settings().ViewerEULAFile = QDir(FFiles->path()).filePath(QStringLiteral("EULA-GE.html"));
        TScriptedDialogs dialogs;
        if (choose)
            dialogs.FileAnswers.push_back({chosen});
        frmKAVMain->mnSMenuInfoEulaClick();
        QCOMPARE(dialogs.FileRequests.size(), qsizetype(1));
        QCOMPARE(dialogs.FileRequests[0].Title, QStringLiteral("EULA Datei öffnen"));
        QCOMPARE(Viewers(), viewers);
        if (choose)
            QVERIFY(frmRTFViewer->RichEdit()->toPlainText().startsWith(QStringLiteral("MIT License")));
    }

    void visibleViewerLoadsTheNewFileAtOnce()
    {
        const QString first = Make(QStringLiteral("first.html"), "<p>first page</p>");
        const QString second = Make(QStringLiteral("second.html"), "<p>second page</p>");
        frmKAVMain->ShowDocument(first);
        QCOMPARE(frmHTMViewer->Browser()->toPlainText(), QStringLiteral("first page"));
        // A viewer that is already visible loads the new file at once instead of keeping the first
        // one.
        frmKAVMain->ShowDocument(second);
        QVERIFY(frmHTMViewer->isVisible());
        QCOMPARE(frmHTMViewer->Browser()->toPlainText(), QStringLiteral("second page"));
    }

    void showingTheSameFileAgainShowsItsNewContent()
    {
        const QString path = Make(QStringLiteral("licence.html"), "<p>old text</p>");
        frmKAVMain->ShowDocument(path);
        QCOMPARE(frmHTMViewer->Browser()->toPlainText(), QStringLiteral("old text"));
        TestSupport::WriteFile(path, "<p>new text</p>");
        // Showing the same path again rereads the file rather than keeping the text loaded before.
        frmKAVMain->ShowDocument(path);
        QCOMPARE(frmHTMViewer->Browser()->toPlainText(), QStringLiteral("new text"));
    }

    void htmlViewerStaysLocal()
    {
        // Target of the local link, placed beside the page so the relative name "other.html"
        // resolves.
        Make(QStringLiteral("other.html"), "<p>other page</p>");
        const QString page = Make(QStringLiteral("page.html"),
                                  "<p><img src=\"http://example.invalid/pixel.png\">"
                                  "<a href=\"https://example.invalid/licence\">web</a> "
                                  "<a href=\"other.html\">local</a></p>");
        TRecordingOpener opener;
        frmKAVMain->ShowDocument(page);
        QTextBrowser *browser = frmHTMViewer->Browser();
        // Nothing is fetched from outside, neither pictures nor pages.
        QVERIFY(!browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.invalid/pixel.png"))).isValid());
        QVERIFY(opener.Opened.isEmpty());
        // A click on an outside link goes to the system's browser; the viewer stays.
        emit browser->anchorClicked(QUrl(QStringLiteral("https://example.invalid/licence")));
        QCOMPARE(opener.Opened, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/licence"))});
        // The outside link leaves the page shown.
        QCOMPARE(browser->source(), QUrl::fromLocalFile(page));
        // A local link is followed in the viewer.
        emit browser->anchorClicked(QUrl(QStringLiteral("other.html")));
        // The local link is not handed to the desktop, so the count stays at 1.
        QCOMPARE(opener.Opened.size(), 1);
        QCOMPARE(browser->toPlainText(), QStringLiteral("other page"));
    }

    void htmlViewerShowsLocalPictures()
    {
        // An 8 by 6 picture, so the size check proves this very file was loaded.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(FFiles->path()).filePath(QStringLiteral("pixel.png"))));
        const QString page = Make(QStringLiteral("picture.html"), "<p><img src=\"pixel.png\"></p>");
        frmKAVMain->ShowDocument(page);
        QTextBrowser *browser = frmHTMViewer->Browser();
        browser->document()->adjustSize(); // lays out, which loads the picture
        const QVariant loaded = browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pixel.png")));
        QVERIFY(loaded.isValid());
        QCOMPARE(qvariant_cast<QImage>(loaded).size(), QSize(8, 6));
    }

    void pdfZoomStartsFromTheFittedSize()
    {
        const QString path = QDir(FFiles->path()).filePath(QStringLiteral("zoom.pdf"));
        WritePdf(path, QStringLiteral("zoom"));
        // A wide viewer, so the fitted page is shown well above 100 %.
        Settings().PDFViewerWidth = 1400;
        frmKAVMain->ShowDocument(path);
        QVERIFY(QTest::qWaitForWindowExposed(frmPDFViewer));
        QPdfView *view = frmPDFViewer->View();
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // An A4 page fitted into 1400 pixels is shown at far more than 100 %:
        // one step in makes it a quarter wider than the window, not smaller.
        QTest::mouseClick(Find<QWidget>(frmPDFViewer, QStringLiteral("sbtnZoomIn")), Qt::LeftButton);
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::Custom);
        const int overhang = view->horizontalScrollBar()->maximum();
        const int width = view->viewport()->width();
        // The overhang is expected between a sixth and a third of the viewport width, around the
        // quarter one zoom step adds.
        QVERIFY2(overhang > width / 6 && overhang < width / 3, qPrintable(QStringLiteral("%1 of %2").arg(overhang).arg(width)));
        QTest::mouseClick(Find<QWidget>(frmPDFViewer, QStringLiteral("sbtnFitWidth")), Qt::LeftButton);
        QCOMPARE(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }

    void rtfViewerShowsPlainTextFilesAsText()
    {
        // The content has no RTF header, so it is expected word for word, braces and backslash
        // included.
        const QString path = Make(QStringLiteral("plain.rtf"), "Just words, {no} \\rtf here.");
        frmKAVMain->ShowDocument(path);
        QCOMPARE(frmRTFViewer->RichEdit()->toPlainText(), QStringLiteral("Just words, {no} \\rtf here."));
        QVERIFY(frmRTFViewer->RichEdit()->isReadOnly());
    }

    void placementIsTakenAndKept()
    {
        // The viewer takes its place from these settings when shown and writes its new place back
        // when closed.
        TSettings &settings = Settings();
        settings.HTMViewerLeft = 40;
        settings.HTMViewerTop = 50;
        settings.HTMViewerWidth = 520;
        settings.HTMViewerHeight = 330;
        frmKAVMain->ShowDocument(Make(QStringLiteral("a.html"), "<p>a</p>"));
        QCOMPARE(frmHTMViewer->pos(), QPoint(40, 50));
        QCOMPARE(frmHTMViewer->size(), QSize(520, 330));
        frmHTMViewer->move(70, 80);
        frmHTMViewer->resize(610, 420);
        frmHTMViewer->close();
        QCOMPARE(settings.HTMViewerLeft, 70);
        QCOMPARE(settings.HTMViewerTop, 80);
        QCOMPARE(settings.HTMViewerWidth, 610);
        QCOMPARE(settings.HTMViewerHeight, 420);
        // The other viewers keep their own places.
        QCOMPARE(settings.PDFViewerWidth, 600);
    }

    void pdfViewerTurnsPages()
    {
        const QString path = QDir(FFiles->path()).filePath(QStringLiteral("three.pdf"));
        {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            for (int page = 0; page < 3; ++page) {
                if (page > 0)
                    writer.newPage();
                painter.drawText(QPointF(100, 100), QStringLiteral("page %1").arg(page + 1));
            }
        }
        frmKAVMain->ShowDocument(path);
        QCOMPARE(frmPDFViewer->Document()->pageCount(), 3);
        auto *next = Find<QWidget>(frmPDFViewer, QStringLiteral("sbtnNextPage"));
        auto *previous = Find<QWidget>(frmPDFViewer, QStringLiteral("sbtnPreviousPage"));
        // On the first page "previous" is disabled; after two steps the last page is reached and
        // "next" is disabled.
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(Find<QLabel>(frmPDFViewer, QStringLiteral("lblPageCount"))->text(), QStringLiteral("/ 3"));
        QVERIFY(!next->isEnabled());
        QVERIFY(previous->isEnabled());
    }

    void builtDocuments_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("suffix");
        for (const auto &language : kLanguages)
            QTest::newRow(language[0]) << QString::fromLatin1(language[0]) << QString::fromLatin1(language[1]);
    }

    // Info > Help shows the language's manual in the PDF viewer, and every
    // menu entry a user can reach is described in it; Info > Licence shows
    // the licence in the HTML viewer.
    void builtDocuments()
    {
        QFETCH(QString, code);
        QFETCH(QString, suffix);
        // Drops the windows made by init so StartInLanguage can create them in the row's language.
        DestroyKavistoWindows();
        StartInLanguage(code);
        TRecordingOpener opener;
        TScriptedDialogs dialogs;

        Find<QAction>(frmKAVMain, QStringLiteral("mnSMenuInfoHelp"))->trigger();
        QVERIFY(dialogs.FileRequests.empty());
        QCOMPARE(Viewers(), QStringLiteral("pdf"));
        QCOMPARE(QFileInfo(frmPDFViewer->FileToDisplay()).fileName(), QStringLiteral("OVEL-KAV-HELP-") + suffix + ".pdf");
        QVERIFY(frmPDFViewer->Document()->pageCount() > 1);
        // The title is the program caption followed by the PDF viewer's own title.
        QCOMPARE(frmPDFViewer->windowTitle(), LoadResString(rszProgramCaption) + LoadResString(rszTitlePDFViewer));

        int pages = 0;
        const QString text = PdfText(frmPDFViewer->FileToDisplay(), &pages);
        QCOMPARE(pages, frmPDFViewer->Document()->pageCount());
        const QStringList captions = ReachableMenuCaptions(frmKAVMain->menuBar());
        // More than 15 captions guards against an empty list passing the loop without checking
        // anything.
        QVERIFY(captions.size() > 15);
        for (const QString &caption : captions)
            QVERIFY2(text.contains(caption), qPrintable(QStringLiteral("not in the manual: ") + caption));

        Find<QAction>(frmKAVMain, QStringLiteral("mnSMenuInfoEula"))->trigger();
        QVERIFY(dialogs.FileRequests.empty());
        // The PDF viewer is still open from the help entry, so both viewers are visible.
        QCOMPARE(Viewers(), QStringLiteral("pdf,htm"));
        QCOMPARE(QFileInfo(frmHTMViewer->FileToDisplay()).fileName(), QStringLiteral("EULA-") + suffix + ".html");
        const QString licence = frmHTMViewer->Browser()->toPlainText();
        QVERIFY(licence.contains(QStringLiteral("Permission is hereby granted, free of charge")));
        QVERIFY(licence.contains(QStringLiteral("MIT License")));
        QVERIFY(opener.Opened.isEmpty());
        QVERIFY(dialogs.Messages.empty());
    }

    // Reuses the language rows; only the suffix is needed here.
    void manualContentsPointAtTheirPages_data() { builtDocuments_data(); }

    // The table of contents on the first page names the page of every
    // chapter; the chapter's heading must be on that page.
    void manualContentsPointAtTheirPages()
    {
        QFETCH(QString, suffix);
        QPdfDocument document;
        QCOMPARE(document.load(QStringLiteral(KAVISTO_GUI_DIR "/OVEL-KAV-HELP-") + suffix + ".pdf"),
                 QPdfDocument::Error::None);
        // Splits the first page's text on every run of CR and LF characters.
        const QStringList lines = document.getAllText(0).text().split(QRegularExpression(QStringLiteral("[\r\n]+")));
        // A title ending in a non-space character, white space, then the page number at the end of
        // the line; for example "Search 4" gives the title "Search" and page 4.
        static const QRegularExpression entry(QStringLiteral("^(.*\\S)\\s+(\\d+)$"));
        int checked = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i).trimmed();
            // A number alone on its line belongs to the title before it.
            if (i + 1 < lines.size() && QRegularExpression(QStringLiteral("^\\d+$")).match(lines.at(i + 1).trimmed()).hasMatch())
                line += QLatin1Char(' ') + lines.at(++i).trimmed();
            const QRegularExpressionMatch match = entry.match(line);
            if (!match.hasMatch())
                continue;
            const int page = match.captured(2).toInt();
            if (page == 1)
                continue; // the foot of the contents page itself
            // The number must name a page that exists; page 1 is excluded by the check above.
            QVERIFY2(page >= 2 && page <= document.pageCount(), qPrintable(line));
            // Pages are numbered from 1 in the contents but counted from 0 by getAllText.
            const QString pageText = document.getAllText(page - 1).text().simplified();
            QVERIFY2(pageText.contains(match.captured(1).simplified()), qPrintable(line));
            ++checked;
        }
        // At least 15 checked entries, so a contents page whose text could not be split into
        // entries fails the test.
        QVERIFY(checked >= 15);
    }
};

KAVISTO_GUI_TEST_MAIN(TestDocuments)
#include "test_documents.moc"
