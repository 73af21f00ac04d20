// Printing the window image: one page, scaled to fit with its aspect ratio,
// at the top left of the printable area, printed at least 768 pixels high.
#include "QtWarningGuard.h"
#include "ui/PrintWindow.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records every height the window had, to see the print height.
class THeightLog : public QObject {
public:
    QList<int> Heights;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            Heights.append(static_cast<QWidget *>(watched)->height());
        return false;
    }
};

// A window whose client area is solid blue, under a menu bar.
std::unique_ptr<QMainWindow> MakeWindow(int width, int height)
{
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu(QStringLiteral("Datei"));
    auto *client = new QLabel(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    client->setPalette(palette);
    window->setCentralWidget(client);
    window->resize(width, height);
    window->show();
    return window;
}

// The bounding box of the clearly blue pixels of a rendered page.
QRect BlueArea(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnQtWarnings(); }
    void printsOnePageScaledAtTopLeft_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("printedHeight");
        QTest::newRow("low window is printed 768 high") << 800 << 600 << 768;
        QTest::newRow("high window as it is") << 700 << 900 << 900;
        QTest::newRow("wide window") << 1200 << 780 << 780;
    }
    void printsOnePageScaledAtTopLeft()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, printedHeight);

        auto window = MakeWindow(width, height);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        THeightLog log;
        window->installEventFilter(&log);
        const int menuHeight = window->menuBar()->height();

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(PrintWindowImage(*window, printer));

        QCOMPARE(window->height(), height);
        const int tallest = log.Heights.isEmpty() ? height : *std::max_element(log.Heights.begin(), log.Heights.end());
        QCOMPARE(tallest, printedHeight);

        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);

        // Render the page at 1 pixel per point to compare geometry with the page layout.
        const QSizeF points = document.pagePointSize(0);
        const QImage page = document.render(0, points.toSize());
        const QRect blue = BlueArea(page);
        QVERIFY(!blue.isEmpty());

        const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
        const double imageAspect = double(width) / double(printedHeight - menuHeight);
        QVERIFY2(qAbs(double(blue.width()) / blue.height() - imageAspect) < 0.02,
                 qPrintable(QStringLiteral("aspect %1 vs %2").arg(double(blue.width()) / blue.height()).arg(imageAspect)));
        QVERIFY(qAbs(blue.left() - printable.left()) <= 2);
        QVERIFY(qAbs(blue.top() - printable.top()) <= 2);
        // Largest fit: one side fills the printable area.
        const bool fillsWidth = qAbs(blue.width() - printable.width()) <= 2;
        const bool fillsHeight = qAbs(blue.height() - printable.height()) <= 2;
        QVERIFY(fillsWidth || fillsHeight);
        QVERIFY(blue.width() <= printable.width() + 2 && blue.height() <= printable.height() + 2);
    }
};

QTEST_MAIN(TestPrintWindow)
#include "test_printwindow.moc"
