// Qt's own dialogs (file, print, page set-up) speak the interface language.
#include "QtWarningGuard.h"
#include "Language.h"

#include <QApplication>
#include <QTest>

class TestQtDialogLanguage : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnQtWarnings(); }
    void dialogTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << QStringLiteral("de-DE") << QStringLiteral("Abbrechen");
        QTest::newRow("French") << QStringLiteral("FRA") << QStringLiteral("Annuler");
        QTest::newRow("English") << QStringLiteral("ENU") << QStringLiteral("Cancel");
        // Repeats German after English, so the rows, which run in order, also check that switching
        // back from another language gives German again.
        QTest::newRow("back to German") << QStringLiteral("de-DE") << QStringLiteral("Abbrechen");
    }
    void dialogTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        QVERIFY(SelectQtDialogLanguage(code));
        // Qt's standard dialog buttons take their texts from the QPlatformTheme translation
        // context, so this translated "Cancel" shows which Qt translation is active.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    }
};

QTEST_MAIN(TestQtDialogLanguage)
#include "test_qtdialoglanguage.moc"
