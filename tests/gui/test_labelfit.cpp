// Every text of the main window is whole at the default window size: in each
// language, with both unit choices and for each kind of record. Widget labels
// are measured with their own font against their width; the graph's own texts
// are checked through the positions the renderer recorded.
#include "GuiTestSupport.h"

#include "Main.h"
#include "Setup.h"
#include "gauge/Gauge.h"
#include "gauge/GraphFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

struct TShownWindow {
    explicit TShownWindow(const QString &example)
    {
        // The default placement: 954 x 762 with the frame.
        CreateKavistoWindows();
        frmKAVMain->show();
        if (!QTest::qWaitForWindowExposed(frmKAVMain))
            qFatal("main window not exposed");
        TLineList lines;
        if (!example.isEmpty())
            lines.LoadFromBytes(TestSupport::ReadFile(QStringLiteral(KAVISTO_SOURCE_DIR "/examples/") + example));
        frmKAVMain->ShowProcessData(lines, CurrentKAV);
        QCoreApplication::processEvents();
        frmKAVMain->UpdateGraph();
    }
    ~TShownWindow() { DestroyKavistoWindows(); }
};

// The graph text's box as the renderer's font sets it.
QRect TextBox(const TGraphText &text, const QFontMetrics &fm)
{
    return QRect(text.TopLeft, QSize(fm.horizontalAdvance(text.Text), fm.height()));
}

} // namespace

class TestLabelFit : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup() { FSettings.reset(); }

    void theSetUpFontIsThere()
    {
        // The measurements below are only meaningful with the face the
        // set-up installs; without it they would pass on a fallback.
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")),
                 "fonts-dejavu-core is missing (tools/kavisto.sh installs it)");
    }

    void everyTextIsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("example");
        const QString examples[] = {QString(), QStringLiteral("ceramic-one-rise.dat"),
                                    QStringLiteral("ceramic-two-rises.dat"), QStringLiteral("press.dat"),
                                    QStringLiteral("sintering.dat")};
        for (const char *language : {"de-DE", "ENU", "FRA"})
            for (int units : {0, 1})
                for (const QString &example : examples)
                    QTest::addRow("%s, %s, %s", language, units ? "°F inch" : "°C mm",
                                  example.isEmpty() ? "no record" : qPrintable(example))
                        << QString::fromLatin1(language) << units << example;
    }
    void everyTextIsWhole()
    {
        QFETCH(QString, language);
        QFETCH(int, units);
        QFETCH(QString, example);
        if (language != QLatin1String("de-DE"))
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        // The main window reads the settings when it is created.
        Settings().UnitsTemperature = units;
        Settings().UnitsLenght = units;
        QVERIFY(SaveSettings());
        TShownWindow shown(example);
        TfrmKAVMain *main = frmKAVMain;
        QCOMPARE(main->frameGeometry().size(), QSize(954, 762));

        QStringList cut;
        for (QLabel *label : main->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(main) || label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
                continue;
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            if (needed > label->contentsRect().width())
                cut.append(QStringLiteral("%1 \"%2\" needs %3, has %4")
                               .arg(label->objectName(), label->text())
                               .arg(needed)
                               .arg(label->contentsRect().width()));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));

        // The program panels fit beside each other without scrolling sideways.
        const auto *data = Find<QScrollArea>(main, QStringLiteral("sbData"));
        QVERIFY2(!data->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("contents %1 wide in %2")
                                .arg(data->widget()->width())
                                .arg(data->viewport()->width())));

        // The graph's texts lie inside its picture.
        const QRect picture(QPoint(0, 0), Gauge().GraphBitmap.size());
        const QFontMetrics fm(GraphFont(), &Gauge().GraphBitmap);
        const TGraphLabels &labels = Gauge().GraphLabels;
        for (const TGraphText &time : labels.TimeLabels)
            if (time.Drawn && !time.Text.isEmpty())
                QVERIFY2(picture.contains(TextBox(time, fm)), qPrintable(time.Text));
        QVERIFY(!labels.Columns.empty());
        for (const TGraphScaleColumn &column : labels.Columns) {
            // A column may be set condensed: its right edge is where it was
            // aligned, its left edge where it was drawn.
            for (const TGraphText &text : column.Labels)
                if (text.Drawn && !text.Text.isEmpty())
                    QVERIFY2(text.TopLeft.x() >= 0 && text.TopLeft.y() >= 0
                                 && text.TopLeft.y() + fm.height() <= picture.height(),
                             qPrintable(text.Text));
            QVERIFY2(column.Unit.TopLeft.x() >= 0 && column.Unit.TopLeft.y() >= 0, qPrintable(column.Unit.Text));
            QVERIFY(column.RightEdge <= picture.width());
        }
    }

    // The options window shows every tab's whole caption: with scroll
    // arrows a tab (the last one, the import folder) could be out of sight.
    void everyOptionsTabIsWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"de-DE", "ENU", "FRA"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void everyOptionsTabIsWhole()
    {
        QFETCH(QString, language);
        if (language != QLatin1String("de-DE"))
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        TfrmSetup window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto *tabs = Find<QTabWidget>(&window, QStringLiteral("tabOptions"));
        const QTabBar *bar = tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect rect = bar->tabRect(i);
            QVERIFY2(bar->rect().contains(rect), qPrintable(tabs->tabText(i)));
            QVERIFY2(QFontMetrics(bar->font()).horizontalAdvance(tabs->tabText(i)) < rect.width(),
                     qPrintable(tabs->tabText(i)));
        }
        window.hide();
    }
};

KAVISTO_GUI_TEST_MAIN(TestLabelFit)
#include "test_labelfit.moc"
