// The statistics window on a small generated database with a furnace whose
// ramps slow down month by month beside a healthy one, driven as a user
// would: the "Auswertung" menu, grouping and date fields, the trend chart's
// read-out and double-click, Cancel during a run held up on a blocked pool,
// closing the database meanwhile, and the drift limits of the options window.
#include "GuiTestSupport.h"
#include "Main.h"
#include "Statistics.h"
#include "StatisticsChart.h"
#include "StatisticsTable.h"
#include "StatsDatabase.h"
#include "processdata/ProcessData.h"
#include "ui/Setup.h"
#include "stats/StatsCache.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

const QString kWorn = QStringLiteral("EP 3000 A1");
const QString kHealthy = QStringLiteral("EP 3000 B2");
constexpr int kRunTimeout = 60000;

// Holds the only thread of a pool until released, so a run on it cannot
// get on and the test decides when it may.
class TBlockedPool {
public:
    TBlockedPool()
    {
        Pool.setMaxThreadCount(1);
        Pool.start([this] { FGate.acquire(); });
    }
    ~TBlockedPool() { Release(); }
    void Release()
    {
        if (!FReleased)
            FGate.release();
        FReleased = true;
        Pool.waitForDone();
    }
    QThreadPool Pool;

private:
    QSemaphore FGate;
    bool FReleased = false;
};

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

    std::unique_ptr<TPrivateSettings> FSettings;
    std::unique_ptr<TScriptedDialogs> FDialogs;
    std::unique_ptr<TfrmKAVMain> FMain;

    template <typename T>
    T *M(const char *name) const { return Find<T>(FMain.get(), QString::fromLatin1(name)); }
    TKAVDataBase &Db() const { return FMain->Database(); }
    TfrmStatistics *Window() const { return FMain->findChild<TfrmStatistics *>(QStringLiteral("frmStatistics")); }
    template <typename T>
    T *W(const char *name) const { return Find<T>(Window(), QString::fromLatin1(name)); }
    QTableWidget *Table() const { return W<QTableWidget>("tblStatsGroups"); }
    TStatisticsChart *Chart() const { return W<TStatisticsChart>("imgStatsChart"); }

    void OpenStatistics()
    {
        M<QAction>("mnSMenuEvalStatistics")->trigger();
        QVERIFY(Window());
        QVERIFY(Window()->isVisible());
    }
    void WaitForRun()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!Window()->IsRunning(), kRunTimeout);
    }

    // The table's rows by group name: the count and whether highlighted.
    QMap<QString, QPair<int, bool>> Rows() const
    {
        QMap<QString, QPair<int, bool>> rows;
        for (int row = 0; row < Table()->rowCount(); ++row) {
            const bool flagged = Table()->item(row, 0)->background().color() == kStatsFlaggedRow;
            for (int column = 1; column < Table()->columnCount(); ++column)
                if ((Table()->item(row, column)->background().color() == kStatsFlaggedRow) != flagged)
                    qFatal("row %d is highlighted only in part", row);
            rows.insert(Table()->item(row, 0)->text(), {Table()->item(row, 1)->text().toInt(), flagged});
        }
        return rows;
    }

    void SelectGroup(const QString &name)
    {
        const QList<QTableWidgetItem *> found = Table()->findItems(name, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        Table()->selectRow(found.front()->row());
    }

    // The chart's point of the firing stored in the record.
    int ChartPointOf(int record) const
    {
        for (int i = 0; i < Chart()->PointCount(); ++i)
            if (Chart()->Point(i).File == Db().RecordFile(record))
                return i;
        return -1;
    }

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
        FDialogs = std::make_unique<TScriptedDialogs>();
        Settings().UseEncryption = true;
        const TSettings defaults;
        Settings().StatsTrendRampRatio = defaults.StatsTrendRampRatio;
        Settings().StatsTrendHoldDeviation = defaults.StatsTrendHoldDeviation;
        Settings().StatsTrendVacuumRatio = defaults.StatsTrendVacuumRatio;
        FMain = std::make_unique<TfrmKAVMain>();
        QVERIFY(Db().OpenDB(FSettings->Path() + "/db/Labor.dat", TKAVDataBase::TOpenMode::Create));
        TestSupport::FillDriftDatabase(Db());
        FMain->HaveDBAction(true);
        FMain->ReadDBRecord(0);
        FMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(FMain.get()));
    }

    void cleanup()
    {
        FMain.reset();
        FDialogs.reset();
        FSettings.reset();
    }

    void menuOffersStatisticsOnlyWithADatabase()
    {
        auto *menu = M<QMenu>("mnMMenuEvaluation");
        QCOMPARE(menu->title(), QStringLiteral("Auswertung"));
        QCOMPARE(M<QAction>("mnSMenuEvalStatistics")->text(), QStringLiteral("Statistik\u2026"));
        emit menu->aboutToShow();
        QVERIFY(M<QAction>("mnSMenuEvalStatistics")->isEnabled());
        FMain->mnSMenuDBCloseClick();
        emit menu->aboutToShow();
        QVERIFY(!M<QAction>("mnSMenuEvalStatistics")->isEnabled());
        M<QAction>("mnSMenuEvalStatistics")->trigger();
        QVERIFY(!Window());
    }

    void tableShowsGroupsAndHighlightsTheDriftingFurnace()
    {
        OpenStatistics();
        QCOMPARE(Window()->windowTitle(), QStringLiteral("OVEL KAV - Statistik"));
        WaitForRun();
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QString());
        const auto rows = Rows();
        QCOMPARE(rows.keys(), QStringList({kWorn, kHealthy}));
        QCOMPARE(rows[kWorn], qMakePair(20, true));
        QCOMPARE(rows[kHealthy], qMakePair(22, false));
        // The drifting figure is named; the chart starts on the flagged group.
        const int worn = Table()->findItems(kWorn, Qt::MatchExactly).front()->row();
        QCOMPARE(Table()->item(worn, 7)->text(), QStringLiteral("Anstiegsverh\u00e4ltnis"));
        QCOMPARE(Chart()->PointCount(), 20);
        // Sorting by the count puts the healthy furnace with its two undated
        // firings last, by number, not by text.
        Table()->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(Table()->item(1, 0)->text(), kHealthy);
        Table()->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(Table()->item(0, 0)->text(), kHealthy);
    }

    void groupingAndDateRange_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<bool>>("flagged");
        QTest::addColumn<QString>("drift");
        const QString ramp = QStringLiteral("Anstiegsverh\u00e4ltnis");
        QTest::newRow("furnace, all") << 0 << "" << "" << QStringList{kWorn, kHealthy} << QList<int>{20, 22}
                                      << QList<bool>{true, false} << ramp;
        // Six dated firings each up to the end of March, and the undated two:
        // too few dated firings to judge a trend.
        QTest::newRow("furnace, first quarter")
            << 0 << "01012026" << "31032026" << QStringList{kWorn, kHealthy} << QList<int>{6, 8}
            << QList<bool>{false, false} << QString();
        // From day 150 on: the last ten firings of each furnace, judged, but
        // the newest two of the worn one stray less than the limit.
        QTest::newRow("furnace, from 31 May") << 0 << "31052026" << "" << QStringList{kWorn, kHealthy}
                                              << QList<int>{10, 12} << QList<bool>{false, false}
                                              << QString();
        QTest::newRow("operator") << 3 << "" << "" << QStringList{"Huber"} << QList<int>{42} << QList<bool>{true}
                                  << ramp;
        // Both furnaces in one group, firing on the same days: among the newest
        // the healthy furnace's holds (4 °C low) and pump (95 %) weigh more
        // than in the whole, so the mixed group's holds and vacuum seem to drift.
        QTest::newRow("material, first quarter")
            << 2 << "01012026" << "31032026" << QStringList{"Zirkon"} << QList<int>{14} << QList<bool>{true}
            << QStringLiteral("Abweichung beim Halten, Vakuumverh\u00e4ltnis");
    }
    void groupingAndDateRange()
    {
        QFETCH(int, grouping);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, groups);
        QFETCH(QList<int>, counts);
        QFETCH(QList<bool>, flagged);
        QFETCH(QString, drift);
        OpenStatistics();
        WaitForRun();
        W<QComboBox>("cbStatsGrouping")->setCurrentIndex(grouping);
        W<QLineEdit>("medStatsDate_S")->setText(from);
        W<QLineEdit>("medStatsDate_E")->setText(to);
        const auto rows = Rows();
        QCOMPARE(rows.keys(), groups);
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(rows[groups[i]], qMakePair(counts[i], flagged[i]));
        // The drifting figures of the first group.
        QCOMPARE(Table()->item(Table()->findItems(groups[0], Qt::MatchExactly).front()->row(), 7)->text(), drift);
        // Regrouping needs no new run.
        QVERIFY(!Window()->IsRunning());
    }

    void readoutNamesTheFiringUnderThePointer()
    {
        OpenStatistics();
        WaitForRun();
        SelectGroup(kWorn);
        QCOMPARE(Chart()->PointCount(), 20);
        // The fourth firing of the worn furnace, 45 days after the first.
        const int point = ChartPointOf(6);
        QVERIFY(point >= 0);
        sendMouse(Chart(), QEvent::MouseMove, Chart()->PointPosition(point));
        const QString readout = W<QLabel>("lblStatsReadout")->text();
        QVERIFY2(readout.startsWith(QStringLiteral("15.02.2026 12:00")), qPrintable(readout));
        QVERIFY2(readout.contains(QStringLiteral("Auftragsnummer A1-04")), qPrintable(readout));
        QVERIFY2(readout.contains(QStringLiteral("Name Krone 4")), qPrintable(readout));
        QVERIFY2(readout.contains(QStringLiteral("Anstiegsverh\u00e4ltnis: 0")), qPrintable(readout));
        // Away from every point the read-out is empty again.
        sendMouse(Chart(), QEvent::MouseMove, QPoint(1, 1));
        QCOMPARE(W<QLabel>("lblStatsReadout")->text(), QString());
        // The healthy furnace's chart leaves out its two undated firings.
        SelectGroup(kHealthy);
        QCOMPARE(Chart()->PointCount(), 20);
    }

    void doubleClickShowsTheRecordAfterWritingBackAnEdit()
    {
        OpenStatistics();
        WaitForRun();
        SelectGroup(kWorn);
        M<QLineEdit>("edDataNotice")->setText(QStringLiteral("nachgemessen"));
        const int point = ChartPointOf(6);
        QVERIFY(point >= 0);
        sendMouse(Chart(), QEvent::MouseButtonDblClick, Chart()->PointPosition(point));
        QCOMPARE(Db().ActualRecord(), 6);
        QCOMPARE(M<QLineEdit>("edDataOrderNo")->text(), QStringLiteral("A1-04"));
        // The edit of the record shown before went into its file first.
        TKAV first;
        ReadProcessData(Db().GetRecord(0), first);
        QCOMPARE(first.str60job_comment, QStringLiteral("nachgemessen"));
    }

    void doubleClickOnADeletedRecordSaysSo()
    {
        OpenStatistics();
        WaitForRun();
        SelectGroup(kWorn);
        const int point = ChartPointOf(6);
        const QString file = Db().RecordFile(6);
        QVERIFY(Db().Delete(6));
        FMain->ReadDBRecord(0);
        sendMouse(Chart(), QEvent::MouseButtonDblClick, Chart()->PointPosition(point));
        QCOMPARE(Chart()->Point(point).File, file);
        QCOMPARE(Db().ActualRecord(), 0);
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QStringLiteral("Der Datensatz ist nicht mehr in der Datenbank"));
        // A refresh reads the database as it is now.
        QTest::mouseClick(W<QPushButton>("btnStatsRefresh"), Qt::LeftButton);
        WaitForRun();
        QCOMPARE(Rows()[kWorn].first, 19);
    }

    void cancelLeavesTheWindowUsableAndALaterRunCompletes()
    {
        OpenStatistics();
        WaitForRun();
        Window()->close();
        // A cold cache and a pool that cannot get on until released.
        QTemporaryDir cache;
        TBlockedPool blocked;
        Window()->SetCacheFolder(cache.path());
        Window()->SetRunPool(&blocked.Pool);
        OpenStatistics();
        QVERIFY(Window()->IsRunning());
        QVERIFY(W<QProgressBar>("pbStatsProgress")->isVisible());
        QVERIFY(W<QPushButton>("btnStatsCancel")->isVisible());
        QVERIFY(!W<QPushButton>("btnStatsRefresh")->isEnabled());
        // The window goes on working meanwhile: regrouping the rows it has.
        W<QComboBox>("cbStatsGrouping")->setCurrentIndex(3);
        QCOMPARE(Rows().keys(), QStringList({"Huber"}));
        QTest::mouseClick(W<QPushButton>("btnStatsCancel"), Qt::LeftButton);
        QVERIFY(!W<QPushButton>("btnStatsCancel")->isEnabled());
        blocked.Release();
        WaitForRun();
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QStringLiteral("Abgebrochen"));
        QVERIFY(!W<QProgressBar>("pbStatsProgress")->isVisible());
        QVERIFY(W<QPushButton>("btnStatsRefresh")->isEnabled());
        W<QComboBox>("cbStatsGrouping")->setCurrentIndex(0);
        QTest::mouseClick(W<QPushButton>("btnStatsRefresh"), Qt::LeftButton);
        WaitForRun();
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QString());
        QCOMPARE(Rows()[kWorn], qMakePair(20, true));
        QVERIFY(QFileInfo(TStatsCache::CachePath(Db().IndexPath(), cache.path())).size() > 0);
    }

    void reopeningDuringACancelledRunRunsAgainAfterIt()
    {
        OpenStatistics();
        WaitForRun();
        Window()->close();
        QTemporaryDir cache;
        TBlockedPool blocked;
        Window()->SetCacheFolder(cache.path());
        Window()->SetRunPool(&blocked.Pool);
        OpenStatistics();
        Window()->close(); // cancels
        OpenStatistics();
        QVERIFY(Window()->IsRunning());
        blocked.Release();
        WaitForRun();
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QString());
        QCOMPARE(Rows()[kWorn], qMakePair(20, true));
    }

    void closingTheDatabaseClosesTheWindowAndEndsItsRun()
    {
        TBlockedPool blocked;
        OpenStatistics();
        WaitForRun();
        Window()->close();
        Window()->SetRunPool(&blocked.Pool);
        OpenStatistics();
        QVERIFY(Window()->IsRunning());
        FMain->mnSMenuDBCloseClick();
        QVERIFY(!Window()->isVisible());
        blocked.Release();
        WaitForRun();
        QCOMPARE(W<QLabel>("lblStatsStatus")->text(), QStringLiteral("Abgebrochen"));
    }

    void closingTheMainWindowDuringARunEndsIt()
    {
        auto blocked = std::make_unique<TBlockedPool>();
        OpenStatistics();
        WaitForRun();
        Window()->close();
        Window()->SetRunPool(&blocked->Pool);
        OpenStatistics();
        QVERIFY(Window()->IsRunning());
        // Released a moment later, from another thread: the window's end
        // waits for the run, which then sees it is not wanted any more.
        QThreadPool releaser;
        releaser.start([&blocked] {
            QThread::msleep(200);
            blocked->Release();
        });
        FMain.reset();
        releaser.waitForDone();
    }

    void driftLimitsFromTheOptionsWindowDecideTheFlag_data()
    {
        QTest::addColumn<double>("rampLimit");
        QTest::addColumn<bool>("flagged");
        // The newest fifth of the worn furnace lies 0.08 below its median.
        QTest::newRow("0.07") << 0.07 << true;
        QTest::newRow("0.09") << 0.09 << false;
    }
    void driftLimitsFromTheOptionsWindowDecideTheFlag()
    {
        QFETCH(double, rampLimit);
        QFETCH(bool, flagged);
        OpenStatistics();
        WaitForRun();
        QCOMPARE(Rows()[kWorn], qMakePair(20, true));
        // Through the main window's options command, as a user would; the
        // table follows without a new run.
        QTimer::singleShot(0, this, [rampLimit] {
            QVERIFY(frmSetup && frmSetup->isVisible());
            Find<QDoubleSpinBox>(frmSetup, QStringLiteral("sbTrendRampRatio"))->setValue(rampLimit);
            QTest::mouseClick(Find<QPushButton>(frmSetup, QStringLiteral("btnOk")), Qt::LeftButton);
        });
        M<QAction>("mnSMenuSetupOptions")->trigger();
        QCOMPARE(Settings().StatsTrendRampRatio, rampLimit);
        QVERIFY(!Window()->IsRunning());
        QCOMPARE(Rows()[kWorn], qMakePair(20, flagged));
        QCOMPARE(Rows()[kHealthy], qMakePair(22, false));
    }
};

KAVISTO_GUI_TEST_MAIN(TestStatistics)
#include "test_statistics.moc"
