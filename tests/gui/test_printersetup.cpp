// "Druckereinstellungen" opens the print dialog of the platform for choosing
// the printer, paper and orientation; OK keeps the choice for the next print
// and prints nothing. The real dialogs are driven here, as a user would, so
// that any warning they give fails the test.
#include "GuiTestSupport.h"

#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Runs `handle` on the modal dialog that the next command opens.
void OnNextDialog(std::function<void(QPrintDialog &)> handle)
{
    QTimer::singleShot(0, qApp, [handle] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QWidget *other = QApplication::activeModalWidget();
            QTest::qFail(qPrintable(QStringLiteral("expected the print dialog, found %1")
                                        .arg(other ? QString::fromLatin1(other->metaObject()->className())
                                                   : QStringLiteral("no dialog"))),
                         __FILE__, __LINE__);
            if (other)
                other->close();
            return;
        }
        handle(*dialog);
    });
}

QPushButton *AcceptButton(QPrintDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

} // namespace

class TestPrinterSetup : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup() { FSettings.reset(); }

    void setUpChoosesThePrinterAndTheNextPrintUsesIt_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("OK keeps the choice") << true;
        QTest::newRow("Cancel forgets it") << false;
    }
    void setUpChoosesThePrinterAndTheNextPrintUsesIt()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("chosen.pdf"));
        CreateKavistoWindows();
        TfrmKAVMain &main = *frmKAVMain;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        bool seen = false;
        OnNextDialog([&](QPrintDialog &dialog) {
            seen = true;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Druckereinstellungen"));
            QPushButton *ok = AcceptButton(dialog);
            QVERIFY(ok);
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            // A printer can be chosen: at the least the PDF file printer.
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            QVERIFY(printers);
            QVERIFY(printers->count() >= 1);
            printers->setCurrentIndex(printers->count() - 1);
            auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            file->setText(chosen);
            if (accept)
                ok->click();
            else
                dialog.reject();
        });
        main.findChild<QAction *>(QStringLiteral("mnSMenuDBPrinterSetup"))->trigger();
        QVERIFY(seen);
        // Setting up prints nothing.
        QVERIFY(!QFile::exists(chosen));

        // The print dialog opens with the choice of the set-up, or without it.
        QString offered;
        OnNextDialog([&](QPrintDialog &dialog) {
            auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            offered = file->text();
            dialog.reject();
        });
        main.findChild<QAction *>(QStringLiteral("mnSMenuDBPrint"))->trigger();
        QCOMPARE(offered == chosen, accept);
        QVERIFY(!QFile::exists(chosen));
        DestroyKavistoWindows();
    }
};

KAVISTO_GUI_TEST_MAIN(TestPrinterSetup)
#include "test_printersetup.moc"
