// The file dialogs of "Neu" and "Öffnen", driven as the user sees them: the
// name field is preset with "*.dat" while no database was used yet, and the
// accept button of the new-database dialog says that it creates.
#include "GuiTestSupport.h"

#include "Main.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// A modal dialog blocks the call that opens it, so the handler is queued with a zero timer and
// runs inside the dialog's own event loop. If the active modal widget is not a file dialog, the
// test fails and that widget is closed so the blocking call can return.
void OnNextFileDialog(std::function<void(QFileDialog &)> handle)
{
    QTimer::singleShot(0, qApp, [handle] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTest::qFail("no file dialog", __FILE__, __LINE__);
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        handle(*dialog);
    });
}

// Looks for the button with the accept role in the dialog's "buttonBox"; returns nullptr when
// there is no such box or button.
QPushButton *AcceptButton(QFileDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return qobject_cast<QPushButton *>(button);
    return nullptr;
}

} // namespace

class TestDatabaseDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TPrivateSettings> FSettings;

private slots:
    void init()
    {
        FailOnQtWarnings();
        FSettings = std::make_unique<TPrivateSettings>();
    }
    void cleanup() { FSettings.reset(); }

    void newDatabaseDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("create");
        QTest::newRow("German") << "de-DE" << "Anlegen";
        QTest::newRow("English") << "ENU" << "Create";
        QTest::newRow("French") << "FRA" << "Créer";
    }
    void newDatabaseDialog()
    {
        QFETCH(QString, language);
        QFETCH(QString, create);
        if (language != QLatin1String("de-DE"))
            QVERIFY(LoadLanguageModule(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"), language));
        QTemporaryDir folder;
        CreateKavistoWindows();
        // The dialog opens in this temporary folder, and an empty DatabaseFile is the "no database
        // used yet" case that presets "*.dat".
        Settings().DatabasePath = folder.path();
        Settings().DatabaseFile.clear();
        TfrmKAVMain &main = *frmKAVMain;

        bool seen = false;
        OnNextFileDialog([&](QFileDialog &dialog) {
            seen = true;
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QStringLiteral("*.dat"));
            QPushButton *accept = AcceptButton(dialog);
            QVERIFY(accept);
            QCOMPARE(accept->text(), create);
            // The user types a plain name; the dialog completes the extension.
            name->setText(QStringLiteral("labor"));
            accept->click();
        });
        // Returns only after the queued handler has clicked accept and the dialog has closed.
        main.mnSMenuDBNewClick();
        QVERIFY(seen);
        QVERIFY(main.Database().IsOpen());
        // Only "labor" was typed; the extension was completed to "labor.dat".
        QCOMPARE(main.Database().FileName(), QStringLiteral("labor.dat"));
        QVERIFY(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("labor.dat"))));
        DestroyKavistoWindows();
    }

    void openDialogKeepsItsOwnButton()
    {
        QTemporaryDir folder;
        CreateKavistoWindows();
        Settings().DatabasePath = folder.path();
        Settings().DatabaseFile.clear();
        QString nameText;
        QString acceptText;
        OnNextFileDialog([&](QFileDialog &dialog) {
            nameText = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            acceptText = AcceptButton(dialog)->text();
            // Rejecting leaves no database open, which is checked below.
            dialog.reject();
        });
        frmKAVMain->mnSMenuDBOpenClick();
        QCOMPARE(nameText, QStringLiteral("*.dat"));
        QVERIFY(!acceptText.isEmpty());
        // The open dialog must not take over the creating text "Anlegen" of the new-database
        // dialog under the German string table.
        QVERIFY(acceptText != QStringLiteral("Anlegen"));
        QVERIFY(!frmKAVMain->Database().IsOpen());
        DestroyKavistoWindows();
    }
};

KAVISTO_GUI_TEST_MAIN(TestDatabaseDialogs)
#include "test_databasedialogs.moc"
