// The options window: captions, the visible and the carried controls, and
// the copying of the settings into the controls on show and back on hide.
#include "QtWarningGuard.h"
#include "settings/Setup.h"
#include "settings/IniFile.h"
#include "TestSupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QList<QRadioButton *> Items(QWidget *group)
{
    QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    std::sort(items.begin(), items.end(), [](QRadioButton *a, QRadioButton *b) { return a->y() < b->y(); });
    return items;
}

int CheckedItem(QWidget *group)
{
    const QList<QRadioButton *> items = Items(group);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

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
    void init() { FailOnQtWarnings(); }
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
        QCOMPARE(window.width(), 210);
        QCOMPARE(panel->geometry(), window.rect());
        QCOMPARE(temperature->x(), (panel->width() - temperature->width()) / 2);
        QCOMPARE(ok->x(), (panel->width() - ok->width()) / 2);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(temperature->isVisible());
        QVERIFY(ok->isVisible());
        QVERIFY(temperature->geometry().bottom() < window.height());
        QVERIFY(ok->geometry().bottom() < window.height());
        // The carried settings can neither be seen nor reached with the keyboard.
        QVERIFY(!length->isVisible());
        QVERIFY(!Child<QWidget>(window, "pnlToDeveloperOnly")->isVisible());
        QVERIFY(!Child<QCheckBox>(window, "cbUseEncryption")->isVisible());
        QVERIFY(!slider->isVisible());
        window.hide();
    }

    void unitItemsOnShowAndBack_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("celsius") << 0 << 0;
        QTest::newRow("fahrenheit") << 1 << 1;
        QTest::newRow("negative selects none") << -3 << -1;
        QTest::newRow("above selects the last") << 7 << 1;
    }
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
        for (const bool encryption : {false, true}) {
            Settings().UnitsTemperature = 0;
            Settings().UnitsLenght = 1;
            Settings().SliderDirection = 0;
            Settings().UseEncryption = encryption;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(Child<QCheckBox>(window, "cbUseEncryption")->isChecked(), encryption);
            QRadioButton *fahrenheit = Items(Child<QWidget>(window, "rgDisplayTemperatureAs")).at(1);
            QTest::mouseClick(fahrenheit, Qt::LeftButton, {}, QPoint(6, fahrenheit->height() / 2));
            QVERIFY(fahrenheit->isChecked());
            if (pressOk)
                QTest::mouseClick(Child<QPushButton>(window, "btnOk"), Qt::LeftButton);
            else
                window.close();
            QVERIFY(!window.isVisible());
            QCOMPARE(window.result(), pressOk ? int(QDialog::Accepted) : int(QDialog::Rejected));
            QCOMPARE(Settings().UnitsTemperature, 1);
            QCOMPARE(Settings().UnitsLenght, 1);
            QCOMPARE(Settings().SliderDirection, 0);
            QCOMPARE(Settings().UseEncryption, encryption);
        }
    }

    void placeTakenOnShowAndStoredOnHide()
    {
        TfrmSetup window;
        Settings().SetupLeft = 123;
        Settings().SetupTop = 77;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(123, 77));
        window.move(200, 150);
        window.hide();
        QCOMPARE(Settings().SetupLeft, 200);
        QCOMPARE(Settings().SetupTop, 150);
        QCOMPARE(Settings().SetupWidth, window.frameGeometry().width());
        QCOMPARE(Settings().SetupHeight, window.frameGeometry().height());
    }
};

QTEST_MAIN(TestSetup)
#include "test_setup.moc"
