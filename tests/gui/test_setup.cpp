// The options window: captions, the visible and the carried controls, and
// the copying of the settings into the controls on show and back on hide.
#include "QtWarningGuard.h"
#include "ui/Setup.h"
#include "settings/SettingsStore.h"
#include "TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// Registers the pointer-to-member type with Qt's meta-type system, so
// QTest::addColumn<TBoolSetting> and QFETCH in startTabCarriesItsOptions can carry a settings
// switch through a data row.
Q_DECLARE_METATYPE(bool TSettings::*)

namespace {

// Returns every radio button under the group, sorted top to bottom by y, so index 0 is the
// uppermost item whatever order findChildren yields. For the temperature group, 0 is [°C] and 1 is
// [°F]. Buttons at equal y have no fixed order.
QList<QRadioButton *> Items(QWidget *group)
{
    QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    std::sort(items.begin(), items.end(), [](QRadioButton *a, QRadioButton *b) { return a->y() < b->y(); });
    return items;
}

// Gives the index, in Items order, of the first checked button, or -1 when none is checked. A
// stored -3 therefore reads back as -1.
int CheckedItem(QWidget *group)
{
    const QList<QRadioButton *> items = Items(group);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

// A switch of the settings, as a column of a test table.
using TBoolSetting = bool TSettings::*;

// Looks up a named descendant of the given type and stops the whole run with qFatal when it is
// missing, so no test goes on with a null pointer.
template <typename T>
T *Child(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}

} // namespace

class TestSetup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so FailOnQtWarnings is applied afresh for
    // every one.
    void init() { FailOnQtWarnings(); }
    // Runs once for the whole class, so every test shares one settings store. Each test therefore
    // writes the values it checks before showing the window.
    void initTestCase() { TestSupport::UsePrivateSettings(); }

    void captionsAndLayout()
    {
        TfrmSetup window;
        QCOMPARE(window.windowTitle(), QStringLiteral("OVEL KAV - Einstellungen"));
        auto *temperature = Child<QGroupBox>(window, "rgDisplayTemperatureAs");
        auto *length = Child<QGroupBox>(window, "rgDisplayLengthAs");
        QCOMPARE(temperature->title(), QStringLiteral("Temperatur anzeigen in"));
        QCOMPARE(length->title(), QStringLiteral("Länge anzeigen in"));
        QCOMPARE(Items(temperature).at(0)->text(), QStringLiteral("[°C]"));
        QCOMPARE(Items(temperature).at(1)->text(), QStringLiteral("[°F]"));
        QCOMPARE(Items(length).at(0)->text(), QStringLiteral("[mm]"));
        QCOMPARE(Items(length).at(1)->text(), QStringLiteral("[in]"));
        auto *slider = Child<QGroupBox>(window, "rgSliderMoves");
        QCOMPARE(slider->title(), QStringLiteral("Slider Moves"));
        QCOMPARE(Items(slider).at(0)->text(), QStringLiteral("Graph"));
        QCOMPARE(Items(slider).at(1)->text(), QStringLiteral("Window"));

        auto *panel = Child<QWidget>(window, "pnlMain");
        auto *ok = Child<QPushButton>(window, "btnOk");
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        auto *cancel = Child<QPushButton>(window, "btnCancel");
        QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));
        // The design's panel is the first tab, at its design size.
        auto *tabs = Child<QTabWidget>(window, "tabOptions");
        QCOMPARE(tabs->widget(0), panel);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Anzeige"));
        // The panel is checked at its design size before the window is shown and laid out.
        QVERIFY(panel->width() >= 210);
        QVERIFY(panel->height() >= 156);

        // Geometry and visibility are only meaningful once the window is shown and exposed, so the
        // layout checks below wait for that.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The panel fills its tab page, with the group in its middle.
        QCOMPARE(panel->size(), tabs->widget(0)->parentWidget()->size());
        // The group is centred: its x is half the leftover width, with integer division. For
        // example, a panel 230 wide and a group 200 wide give x 15.
        QCOMPARE(temperature->x(), (panel->width() - temperature->width()) / 2);
        QVERIFY(temperature->isVisible());
        QVERIFY(ok->isVisible());
        // QRect::bottom() is top + height - 1, so this asks that the group's last row of pixels
        // lies inside the window.
        QVERIFY(temperature->geometry().bottom() < window.height());
        QVERIFY(window.rect().contains(ok->geometry()));
        QVERIFY(window.rect().contains(cancel->geometry()));
        QCOMPARE(cancel->y(), ok->y());
        QVERIFY(tabs->isVisible());
        // The carried settings can neither be seen nor reached with the keyboard.
        QVERIFY(!length->isVisible());
        QVERIFY(!Child<QWidget>(window, "pnlToDeveloperOnly")->isVisible());
        QVERIFY(!Child<QCheckBox>(window, "cbUseEncryption")->isVisible());
        QVERIFY(!slider->isVisible());
        window.hide();
    }

    // Each row gives the value written to all three settings and the index expected to be checked.
    // Out-of-range values are mapped: -3 checks nothing, and 7 checks the last of the two items.
    void unitItemsOnShowAndBack_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("celsius") << 0 << 0;
        QTest::newRow("fahrenheit") << 1 << 1;
        QTest::newRow("negative selects none") << -3 << -1;
        QTest::newRow("above selects the last") << 7 << 1;
    }
    // The copy happens on show, without waiting for exposure. After hide, each setting holds the
    // checked index, so a stored 7 comes back as 1 and -3 as -1.
    void unitItemsOnShowAndBack()
    {
        QFETCH(int, stored);
        QFETCH(int, selected);
        TfrmSetup window;
        Settings().UnitsTemperature = stored;
        Settings().UnitsLenght = stored;
        Settings().SliderDirection = stored;
        window.show();
        QCOMPARE(CheckedItem(Child<QWidget>(window, "rgDisplayTemperatureAs")), selected);
        QCOMPARE(CheckedItem(Child<QWidget>(window, "rgDisplayLengthAs")), selected);
        QCOMPARE(CheckedItem(Child<QWidget>(window, "rgSliderMoves")), selected);
        window.hide();
        QCOMPARE(Settings().UnitsTemperature, selected);
        QCOMPARE(Settings().UnitsLenght, selected);
        QCOMPARE(Settings().SliderDirection, selected);
    }

    // OK and the close box end the same way: the values are taken when the window hides.
    void fahrenheitTakenOnOkAndOnClose_data()
    {
        QTest::addColumn<bool>("pressOk");
        QTest::newRow("OK") << true;
        QTest::newRow("close box") << false;
    }
    void fahrenheitTakenOnOkAndOnClose()
    {
        QFETCH(bool, pressOk);
        TfrmSetup window;
        // Both passes reuse one window, so the second pass also proves that a new show reloads the
        // encryption box from the settings rather than keeping the last pass's state.
        for (const bool encryption : {false, true}) {
            Settings().UnitsTemperature = 0;
            Settings().UnitsLenght = 1;
            Settings().SliderDirection = 0;
            Settings().UseEncryption = encryption;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(Child<QCheckBox>(window, "cbUseEncryption")->isChecked(), encryption);
            QRadioButton *fahrenheit = Items(Child<QWidget>(window, "rgDisplayTemperatureAs")).at(1);
            // Clicks 6 pixels in from the left edge at half height, a point inside the button's
            // rectangle, instead of QTest's default of the widget's centre.
            QTest::mouseClick(fahrenheit, Qt::LeftButton, {}, QPoint(6, fahrenheit->height() / 2));
            QVERIFY(fahrenheit->isChecked());
            if (pressOk)
                QTest::mouseClick(Child<QPushButton>(window, "btnOk"), Qt::LeftButton);
            else
                window.close();
            QVERIFY(!window.isVisible());
            // Both ways store the values, but they differ in the dialog result: OK accepts, the
            // close box rejects.
            QCOMPARE(window.result(), pressOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
            // Only the temperature was changed. Length, slider and the hidden encryption switch
            // must come back exactly as they were stored.
            QCOMPARE(Settings().UnitsTemperature, 1);
            QCOMPARE(Settings().UnitsLenght, 1);
            QCOMPARE(Settings().SliderDirection, 0);
            QCOMPARE(Settings().UseEncryption, encryption);
        }
    }

    // Abbrechen and Escape close the window and take nothing over.
    void cancelKeepsEverything_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelKeepsEverything()
    {
        QFETCH(bool, escape);
        TfrmSetup window;
        Settings().UnitsTemperature = 0;
        Settings().UnitsLenght = 1;
        Settings().SliderDirection = 1;
        Settings().UseEncryption = true;
        Settings().OpenLastDatabase = false;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sets a box on a tab that is not current without clicking it, so the cancel path is also
        // tested for controls never shown.
        Child<QCheckBox>(window, "cbOpenLastDatabase")->setChecked(true);
        QRadioButton *fahrenheit = Items(Child<QWidget>(window, "rgDisplayTemperatureAs")).at(1);
        QTest::mouseClick(fahrenheit, Qt::LeftButton, {}, QPoint(6, fahrenheit->height() / 2));
        QVERIFY(fahrenheit->isChecked());
        if (escape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(window, "btnCancel"), Qt::LeftButton);
        // Cancel and Escape both hide with Rejected and leave all five settings as they were
        // written above.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(Settings().UnitsTemperature, 0);
        QCOMPARE(Settings().UnitsLenght, 1);
        QCOMPARE(Settings().SliderDirection, 1);
        QCOMPARE(Settings().UseEncryption, true);
        QCOMPARE(Settings().OpenLastDatabase, false);

        // Shown again, the window starts from the settings, and OK takes over.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The same button pointer is still valid, so the window keeps its children between shows.
        // Its unchecked state shows that the cancelled click was dropped when the settings were
        // copied in again.
        QVERIFY(!fahrenheit->isChecked());
        QTest::mouseClick(fahrenheit, Qt::LeftButton, {}, QPoint(6, fahrenheit->height() / 2));
        QTest::mouseClick(Child<QPushButton>(window, "btnOk"), Qt::LeftButton);
        QCOMPARE(Settings().UnitsTemperature, 1);
    }

    // Two options, each with both stored states, give four rows. The %s in the row name becomes
    // "on" or "off".
    void startTabCarriesItsOptions_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<TBoolSetting>("setting");
        QTest::addColumn<bool>("stored");
        for (const bool stored : {false, true}) {
            QTest::addRow("open last database, %s", stored ? "on" : "off")
                << "cbOpenLastDatabase" << "Letzte Datenbank beim Start öffnen" << &TSettings::OpenLastDatabase << stored;
            QTest::addRow("skip imported files, %s", stored ? "on" : "off")
                << "cbSkipImportedFiles" << "Bereits importierte Dateien überspringen" << &TSettings::SkipImportedFiles
                << stored;
        }
    }
    void startTabCarriesItsOptions()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(TBoolSetting, setting);
        QFETCH(bool, stored);
        TfrmSetup window;
        // Writes the row's switch through the member pointer, so one test body serves every
        // option.
        Settings().*setting = stored;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tabs = Child<QTabWidget>(window, "tabOptions");
        // The window always opens on the first tab.
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(1), QStringLiteral("Start"));
        auto *option = Child<QCheckBox>(window, qPrintable(box));
        QCOMPARE(option->text(), caption);
        QCOMPARE(option->isChecked(), stored);
        // Tab 1 must be made current before its box counts as visible and can take a real click.
        tabs->setCurrentIndex(1);
        QVERIFY(option->isVisible());
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QTest::mouseClick(Child<QPushButton>(window, "btnOk"), Qt::LeftButton);
        // One click toggles the box, so after OK the setting holds the negation of what was
        // stored.
        QCOMPARE(Settings().*setting, !stored);
        // Although tab 1 was current when the window hid, the next show starts on tab 0 again.
        window.show();
        QCOMPARE(tabs->currentIndex(), 0);
        window.hide();
    }

    void analysisTabCarriesThresholds_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK takes over") << true;
        QTest::newRow("Abbrechen keeps") << false;
    }
    void analysisTabCarriesThresholds()
    {
        QFETCH(bool, ok);
        TfrmSetup window;
        Settings().AnalysisHoldDeviation = 5;
        Settings().AnalysisSlowRampPercent = 90;
        Settings().AnalysisVacuumShortfall = 5;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tabs = Child<QTabWidget>(window, "tabOptions");
        QCOMPARE(tabs->tabText(2), QStringLiteral("Analyse"));
        tabs->setCurrentIndex(2);
        auto *hold = Child<QDoubleSpinBox>(window, "sbHoldDeviation");
        auto *ramp = Child<QDoubleSpinBox>(window, "sbSlowRampPercent");
        auto *vacuum = Child<QDoubleSpinBox>(window, "sbVacuumShortfall");
        // Comparing lists checks all three spin boxes in one step and in a fixed order: hold,
        // ramp, vacuum.
        QCOMPARE(QList<double>({hold->value(), ramp->value(), vacuum->value()}), QList<double>({5, 90, 5}));
        hold->setValue(7.5);
        ramp->setValue(80);
        vacuum->setValue(10);
        QTest::mouseClick(Child<QPushButton>(window, ok ? "btnOk" : "btnCancel"), Qt::LeftButton);
        const QList<double> stored{Settings().AnalysisHoldDeviation, Settings().AnalysisSlowRampPercent,
                                   Settings().AnalysisVacuumShortfall};
        // OK must store the new values. Abbrechen must leave the ones written before show.
        QCOMPARE(stored, ok ? QList<double>({7.5, 80, 10}) : QList<double>({5, 90, 5}));
        // Stored and read back as they were.
        QVERIFY(SaveSettings());
        Settings().AnalysisHoldDeviation = 0;
        LoadSettings(QRect(0, 0, 1920, 1080), QCoreApplication::applicationFilePath());
        QCOMPARE(Settings().AnalysisHoldDeviation, stored[0]);
        QCOMPARE(Settings().AnalysisSlowRampPercent, stored[1]);
    }

    void analysisTabCarriesDriftLimits_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK takes over") << true;
        QTest::newRow("Abbrechen keeps") << false;
    }
    void analysisTabCarriesDriftLimits()
    {
        QFETCH(bool, ok);
        // The defaults a fresh settings store starts with.
        const TSettings defaults;
        QCOMPARE(QList<double>({defaults.StatsTrendRampRatio, defaults.StatsTrendHoldDeviation,
                                defaults.StatsTrendVacuumRatio}),
                 QList<double>({0.05, 3, 0.05}));
        // The store lives for the whole test class, so these lines copy the defaults back in.
        // Without them, an earlier row's OK press would carry over into this row.
        Settings().StatsTrendRampRatio = defaults.StatsTrendRampRatio;
        Settings().StatsTrendHoldDeviation = defaults.StatsTrendHoldDeviation;
        Settings().StatsTrendVacuumRatio = defaults.StatsTrendVacuumRatio;
        TfrmSetup window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Child<QTabWidget>(window, "tabOptions")->setCurrentIndex(2);
        auto *ramp = Child<QDoubleSpinBox>(window, "sbTrendRampRatio");
        auto *hold = Child<QDoubleSpinBox>(window, "sbTrendHoldDeviation");
        auto *vacuum = Child<QDoubleSpinBox>(window, "sbTrendVacuumRatio");
        QCOMPARE(QList<double>({ramp->value(), hold->value(), vacuum->value()}), QList<double>({0.05, 3, 0.05}));
        ramp->setValue(0.125);
        hold->setValue(4.5);
        vacuum->setValue(0.02);
        QTest::mouseClick(Child<QPushButton>(window, ok ? "btnOk" : "btnCancel"), Qt::LeftButton);
        const QList<double> expected = ok ? QList<double>({0.125, 4.5, 0.02}) : QList<double>({0.05, 3, 0.05});
        // Re-reads the three settings on every call, so it can be used both before saving and
        // after loading.
        const auto stored = [] {
            return QList<double>({Settings().StatsTrendRampRatio, Settings().StatsTrendHoldDeviation,
                                  Settings().StatsTrendVacuumRatio});
        };
        QCOMPARE(stored(), expected);
        QVERIFY(SaveSettings());
        // The chained assignment sets all three to 9, a value in neither expected list. A pass
        // after LoadSettings therefore proves the values were loaded.
        Settings().StatsTrendRampRatio = Settings().StatsTrendHoldDeviation = Settings().StatsTrendVacuumRatio = 9;
        LoadSettings(QRect(0, 0, 1920, 1080), QCoreApplication::applicationFilePath());
        QCOMPARE(stored(), expected);
    }

    void placeTakenOnShowAndStoredOnHide()
    {
        TfrmSetup window;
        Settings().SetupLeft = 123;
        Settings().SetupTop = 77;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The stored left and top place the frame's corner, title bar included, not the client
        // area.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(123, 77));
        window.move(200, 150);
        window.hide();
        // On hide, the frame's current position and size are written back, so a move made while
        // shown is remembered.
        QCOMPARE(Settings().SetupLeft, 200);
        QCOMPARE(Settings().SetupTop, 150);
        QCOMPARE(Settings().SetupWidth, window.frameGeometry().width());
        QCOMPARE(Settings().SetupHeight, window.frameGeometry().height());
    }
};

// QTEST_MAIN builds the application object and runs each private slot in turn. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSetup)
#include "test_setup.moc"
