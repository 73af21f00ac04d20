// kavisto-screenshots: starts the program's windows (offscreen when run by the
// build), opens a new database in a private folder, imports the sample firings
// and saves pictures of the windows for the user manual. The pictures come
// from the program itself, in the language the manual is written in, so they
// never show an older state of the program.
//
//   kavisto-screenshots LANGUAGE-CODE MODULE-FOLDER SAMPLE-FOLDER OUTPUT-FOLDER
#include "DBSearch.h"
#include "ImportFolderPictures.h"
#include "KavistoApplication.h"
#include "Language.h"
#include "Main.h"
#include "ScriptedDialogs.h"
#include "Startup.h"
#include "Statistics.h"
#include "StatisticsChart.h"
#include "StatisticsPictureData.h"
#include "WindowPicture.h"
#include "settings/SettingsStore.h"
#include "ui/Setup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// The sample firings in import order; record numbers follow this order.
const char *const kSamples[] = {"ceramic-one-rise.dat", "ceramic-two-rises.dat", "press.dat", "sintering.dat"};
constexpr int kTwoRises = 1;
constexpr int kPress = 2;
constexpr int kSintering = 3;

// Moves the pointer over the graph so that the read-out shows the point at
// the given share of the plot's width.
void PointAtGraph(TfrmKAVMain &main, double share)
{
    QWidget *graph = main.findChild<QWidget *>(QStringLiteral("imgGraph"));
    if (!graph)
        return;
    const int x = static_cast<int>(graph->width() * share);
    const int y = graph->height() / 2;
    main.imgGraphMouseMove(graph, x, y);
}

// Opens the statistics window, waits for its run and saves it with the
// pointer on a firing of the drifting furnace.
bool SaveStatistics(TfrmKAVMain &main, const QString &folder)
{
    main.mnSMenuEvalStatisticsClick();
    auto *window = main.findChild<TfrmStatistics *>(QStringLiteral("frmStatistics"));
    if (!window || !QTest::qWaitForWindowExposed(window))
        return false;
    window->resize(980, 700);
    if (!QTest::qWaitFor([window] { return !window->IsRunning(); }, 120000))
        return false;
    auto *chart = window->findChild<TStatisticsChart *>(QStringLiteral("imgStatsChart"));
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("tblStatsGroups"));
    if (!chart || !table || table->rowCount() == 0 || chart->PointCount() < 10)
        return false;
    QCoreApplication::processEvents();
    const QPoint at = chart->PointPosition(chart->PointCount() * 3 / 4);
    QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    const bool saved = SaveWindowPicture(window, folder, QStringLiteral("statistics.png"));
    window->close();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: kavisto-screenshots LANGUAGE-CODE MODULE-FOLDER SAMPLE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    // Settings, the default database folder and the database itself live in a
    // private folder that is gone afterwards: the user's own are never read.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    SetSettingsFolder(home.filePath(QStringLiteral("settings")));

    TKavistoApplication app(argc, argv);
    ApplyKavistoLook(app);
    const QString code = QString::fromLocal8Bit(argv[1]);
    const QString modules = QString::fromLocal8Bit(argv[2]);
    const QDir samples(QString::fromLocal8Bit(argv[3]));
    const QString output = QString::fromLocal8Bit(argv[4]);
    QDir().mkpath(output);

    const QString programPath = QCoreApplication::applicationFilePath();
    WriteLocaleOverride(programPath, code);
    if (LoadInterfaceLanguage(programPath, {modules}) != code) {
        std::fprintf(stderr, "kavisto-screenshots: no language module for %s in %s\n", argv[1], argv[2]);
        return 1;
    }

    // File dialogs answer from the script, every message with its default.
    TScriptedDialogs dialogs;
    CreateKavistoWindows();
    TfrmKAVMain &main = *frmKAVMain;
    main.show();
    main.resize(1100, 760);
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "kavisto-screenshots: the main window was never shown\n");
        return 1;
    }

    QStringList sampleFiles;
    for (const char *name : kSamples)
        sampleFiles << samples.filePath(QString::fromLatin1(name));
    dialogs.FileAnswers.push_back({home.filePath(QStringLiteral("Labor.dat"))});
    dialogs.FileAnswers.push_back(sampleFiles);
    main.mnSMenuDBNewClick();
    main.mnSMenuImportProcessDataClick();
    if (main.Database().Count() != static_cast<int>(std::size(kSamples)) || !dialogs.Messages.isEmpty()) {
        std::fprintf(stderr, "kavisto-screenshots: the sample firings were not imported (%s)\n",
                     qPrintable(dialogs.MessageTexts().join(QLatin1Char(' '))));
        return 1;
    }

    bool ok = true;
    main.ReadDBRecord(kTwoRises);
    PointAtGraph(main, 0.45);
    ok &= SaveWindowPicture(&main, output, QStringLiteral("main-window.png"));
    main.ReadDBRecord(kPress);
    ok &= SaveWindowPicture(&main, output, QStringLiteral("press-record.png"));
    main.ReadDBRecord(kSintering);
    ok &= SaveWindowPicture(&main, output, QStringLiteral("sintering-record.png"));

    // The graph alone, zoomed into the first half of the two-stage firing.
    main.ReadDBRecord(kTwoRises);
    if (auto *scale = main.findChild<QSlider *>(QStringLiteral("tbXScale")))
        scale->setValue(scale->minimum() + (scale->maximum() - scale->minimum()) / 3);
    // Scrolled to the first vacuum rise and its hold.
    if (auto *scroll = main.findChild<QScrollBar *>(QStringLiteral("sbXMove")))
        scroll->setValue(scroll->maximum() * 2 / 5);
    PointAtGraph(main, 0.55);
    if (QWidget *graph = main.findChild<QWidget *>(QStringLiteral("pnlGraph")))
        ok &= SaveWindowPicture(graph, output, QStringLiteral("graph-zoomed.png"));

    // The set-point curve behind the two-stage firing and the analysis panel
    // below the graph.
    if (auto *scale = main.findChild<QSlider *>(QStringLiteral("tbXScale")))
        scale->setValue(scale->minimum());
    if (auto *analysis = main.findChild<QAbstractButton *>(QStringLiteral("btnAnalysis"))) {
        analysis->setChecked(true);
        QCoreApplication::processEvents();
        PointAtGraph(main, 0.45);
        ok &= SaveWindowPicture(&main, output, QStringLiteral("analysis.png"));
        analysis->setChecked(false);
    } else {
        ok = false;
    }

    if (frmSetup) {
        frmSetup->show();
        ok &= QTest::qWaitForWindowExposed(frmSetup);
        ok &= SaveWindowPicture(frmSetup, output, QStringLiteral("options.png"));
        frmSetup->hide();
    }

    // The search window after a search by name with two hits, the second
    // one shown: the position display reads "2 / 2".
    main.mnSMenuHandleSeekClick();
    if (frmDBSearch) {
        ok &= QTest::qWaitForWindowExposed(frmDBSearch);
        if (auto *name = frmDBSearch->findChild<QLineEdit *>(QStringLiteral("edDBSearchName")))
            name->setText(QStringLiteral("Brücke"));
        QTest::mouseClick(frmDBSearch->btnDBSearchContinue(), Qt::LeftButton);
        if (auto *next = frmDBSearch->findChild<QWidget *>(QStringLiteral("sbtnRightOne")))
            QTest::mouseClick(next, Qt::LeftButton);
        ok &= frmDBSearch->MaxPosition() == 2 && frmDBSearch->Position() == 2;
        ok &= SaveWindowPicture(frmDBSearch, output, QStringLiteral("search.png"));
        frmDBSearch->close();
    }

    main.mnSMenuDBCloseClick();
    // The import log after a watched folder's batch, on a database of its own.
    ok &= SaveImportFolderPictures(main, dialogs, samples, home.path(), output);

    // The statistics window on a database of its own: a made-up year of
    // three furnaces, one drifting, the pointer on one of its firings.
    dialogs.FileAnswers.push_back({home.filePath(QStringLiteral("Statistik.dat"))});
    main.mnSMenuDBNewClick();
    ok &= AddStatisticsPictureFirings(main.Database());
    main.HaveDBAction(true);
    main.ReadDBRecord(0);
    ok &= SaveStatistics(main, output);
    SetDialogService(nullptr);
    DestroyKavistoWindows();
    return ok ? 0 : 1;
}
