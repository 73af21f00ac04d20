// The main window at start-up: captions from the string table in German and
// from a language module, menus and buttons, the language menu, placement,
// the version text, errors that reach the event loop, and the refusal of a
// second instance.
#include "GuiTestSupport.h"

#include "About.h"
#include "Centering.h"
#include "DbgWin.h"
#include "Language.h"
#include "Main.h"
#include "VersionInfo.h"
#include "core/DebugChannel.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <map>

namespace {

// Every caption of the main window and the string numbers it is made of.
const std::vector<std::pair<QString, std::vector<int>>> &Captions()
{
    // Each entry pairs an object name with the string numbers its caption is built from, in order;
    // a negative number stands for a literal slash (see Compose). For example, lblUnitSlewRate
    // {65095, -1, 65094} yields text(65095) + "/" + text(65094). The same number may serve several
    // names, as 65057 does. The static table is built on the first call and shared by every test
    // after that.
    static const std::vector<std::pair<QString, std::vector<int>>> captions = {
        {"lblApplicationTitle", {65163}},
        {"mnMMenuDataBase", {65124}}, {"mnSMenuDBNew", {65125}}, {"mnSMenuDBOpen", {65126}},
        {"mnSMenuDBClose", {65127}}, {"mnSMenuImportProcessData", {65128}}, {"mnSMenuExportProcessData", {65129}},
        {"mnSMenuDBPrinterSetup", {65130}}, {"mmSMenuDBPageSetup", {65131}}, {"mnSMenuDBPrint", {65132}},
        {"mnSMenuDBExit", {65133}}, {"mnMMenuHandle", {65134}}, {"mnSMenuHandleSeek", {65135}},
        {"mnSMenuHandleDelete", {65104}}, {"mnMMenuSetup", {65105}}, {"mnSMenuSetupHelpOn", {65106}},
        {"mnSMenuSetupLang", {65107}}, {"mnSSMenuSetupLangGER", {65108}}, {"mnSSMenuSetupLangENU", {65109}},
        {"mnSSMenuSetupLangFRA", {65110}}, {"mnSMenuSetupDebugOn", {65111}}, {"mnSMenuSetupOptions", {65112}},
        {"mnMMenuInfo", {65113}}, {"mnSMenuInfoHelp", {65114}}, {"mnSMenuInfoInfo", {65115, 65164}},
        {"mnSMenuInfoEula", {65116}},
        {"lblProgParameter", {65071}}, {"lblDataOperator", {65102}}, {"lblDataOrderNo", {65103}},
        {"lblDataMaterial", {65072}}, {"lblDataProgram", {65073}}, {"lblDataSaveDate", {65074}},
        {"lblDataSaveTime", {65075}}, {"lblDataDeviceType", {65076}}, {"lblDataDeviceNo", {65077}},
        {"lblDataName", {65078}}, {"lblDataNotice", {65079}},
        {"lblProgPreDryTemperature", {65081}}, {"lblProgPreDryTime", {65082}}, {"lblProgPreVacuumTime", {65083}},
        {"lblProgSlewRate", {65084}}, {"lblProgRiseTime", {65085}}, {"lblProgVacuumOnTemperature", {65086}},
        {"lblProgBurnTemperature", {65087}}, {"lblProgBurnTime", {65056}}, {"lblProgVacuumTime", {65057}},
        {"lblProgVacuum", {65058}}, {"lblProgCoolTemperature", {65059}}, {"lblProgCoolTime", {65060}},
        {"lblProgPressureStartTemperature", {65064}}, {"lblProgPressureTemperature", {65065}},
        {"lblProgPressure", {65067}}, {"lblProgPressureTime", {65066}}, {"lblProgPressureTemperature2", {65068}},
        {"lblProgPressure2", {65070}}, {"lblProgPressureTime2", {65069}}, {"lblProgPressureVacuumTime", {65057}},
        {"lblProgPressureVacuum", {65058}}, {"lblProgPressureCoolTemperature", {65059}},
        {"lblProgPressureCoolTime", {65060}}, {"lblProgRise1", {65040}}, {"lblProgRise2", {65041}},
        {"lblUnitPreDryTemperature", {65095}}, {"lblUnitPreDryTime", {65094}}, {"lblUnitPreVacuumTime", {65094}},
        {"lblUnitRiseTime", {65094}}, {"lblUnitVacuumOnTemperature", {65095}}, {"lblUnitBurnTemperature", {65095}},
        {"lblUnitBurnTime", {65094}}, {"lblUnitVacuumTime", {65094}}, {"lblUnitVacuum", {65097}},
        {"lblUnitCoolTemperature", {65095}}, {"lblUnitCoolTime", {65094}},
        {"lblUnitPressureStartTemperature", {65095}}, {"lblUnitPressureTemperature", {65095}},
        {"lblUnitPressure", {65100}}, {"lblUnitPressureTime", {65094}}, {"lblUnitPressureTemperature2", {65095}},
        {"lblUnitPressure2", {65100}}, {"lblUnitPressureTime2", {65094}}, {"lblUnitPressureVacuumTime", {65094}},
        {"lblUnitPressureVacuum", {65097}}, {"lblUnitPressureCoolTemperature", {65095}},
        {"lblUnitPressureCoolTime", {65094}},
        {"lblDataSet", {65123}}, {"lblComment", {65080}},
        {"lblProgVkrSlewRate", {65084}}, {"lblProgVkrRiseTime", {65085}}, {"lblProgVkrBurnTemp", {65061}},
        {"lblProgVkrBurnTime", {65062}}, {"lblProgVkrLiftPos", {65063}}, {"lblProgVkrCoolLiftPos", {65063}},
        {"lblProgVkrCoolTemp", {65059}}, {"lblProgVkrCoolTime", {65060}}, {"lblProgVkrCoolHoldTime", {65062}},
        {"lblUnitVkrRiseTime", {65094}}, {"lblUnitVkrBurnTemp", {65095}}, {"lblUnitVkrBurnTime", {65094}},
        {"lblUnitVkrLiftPos", {65101}}, {"lblUnitVkrCoolLiftPos", {65101}}, {"lblUnitVkrCoolTemp", {65095}},
        {"lblUnitVkrCoolTime", {65094}}, {"lblUnitVkrCoolHoldTime", {65094}},
        {"lblUnitSlewRate", {65095, -1, 65094}}, {"lblUnitVkrSlewRate", {65095, -1, 65094}},
    };
    return captions;
}

// Appends the text of each number in order. Any negative number adds "/" instead of calling text,
// and an empty list gives an empty string. When text reads a std::map with at(), a number missing
// from the map throws std::out_of_range, so a gap in a module cannot pass unnoticed.
QString Compose(const std::vector<int> &numbers, const std::function<QString(int)> &text)
{
    QString result;
    for (int number : numbers)
        result += number < 0 ? QStringLiteral("/") : text(number);
    return result;
}

// The caption a widget, menu or action shows.
QString CaptionOf(const QObject *object)
{
    // QAbstractButton covers both QToolButton and QPushButton. Any other type, such as a plain
    // panel, gives an empty string. So does a null pointer, because qobject_cast of nullptr is
    // nullptr.
    if (auto *menu = qobject_cast<const QMenu *>(object))
        return menu->title();
    if (auto *action = qobject_cast<const QAction *>(object))
        return action->text();
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(object))
        return edit->text();
    return QString();
}

// Reads the module for the given code from the source tree and parses it into a number-to-text
// map. A parse failure calls qFatal, which aborts the whole test run rather than failing a single
// test.
std::map<int, QString> ModuleTexts(const QString &code)
{
    std::map<int, QString> texts;
    const QByteArray bytes = TestSupport::ReadFile(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang/Kavisto.") + code);
    if (!ParseLanguageModule(bytes, texts))
        qFatal("module %s does not parse", qPrintable(code));
    return texts;
}

// A search list holding only the source tree's module folder, so loading does not depend on the
// copies the build places beside the program.
QStringList SourceLanguageFolder()
{
    return {QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang")};
}

// Creates the program's windows and shows the main window, as the program does.
class TRunningProgram {
public:
    // A failed QVERIFY2 here is recorded, but it only returns from the constructor; the test body
    // that built the object still runs on.
    TRunningProgram()
    {
        CreateKavistoWindows();
        frmKAVMain->show();
        QVERIFY2(QTest::qWaitForWindowExposed(frmKAVMain), "main window not shown");
    }
    // Tears the windows down again. Tests wrap a TRunningProgram in braces where they must check
    // stored settings, or reset the language, only after the windows are gone.
    ~TRunningProgram() { DestroyKavistoWindows(); }
    TfrmKAVMain &Main() { return *frmKAVMain; }
};

} // namespace

// Each private slot is one test function. A slot named X_data supplies the rows that X runs once
// each.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function and before every data row, so this setup
    // repeats for each of them.
    void init() { FailOnQtWarnings(); }
    void startupState()
    {
        // Declared before the program, so the program is destroyed first and its teardown still
        // happens while these settings exist.
        TPrivateSettings settings;
        TRunningProgram program;
        TfrmKAVMain &main = program.Main();

        // Compared exactly, including the trailing space.
        QCOMPARE(main.windowTitle(), QStringLiteral("OVEL KAV "));
        // With fresh settings the interface is German, so every caption must equal its German
        // resource strings composed in table order.
        for (const auto &[name, numbers] : Captions())
            QCOMPARE(CaptionOf(Find<QObject>(&main, name)), Compose(numbers, GermanResString));
        // With no database open, the record counter, file label, zoom fields and note all show
        // their starting values.
        QCOMPARE(Find<QLabel>(&main, "lblValDataSet")->text(), QStringLiteral("0 / 0"));
        QCOMPARE(Find<QLabel>(&main, "lblDataBaseFile")->text(), QStringLiteral("---"));
        QCOMPARE(Find<QLineEdit>(&main, "edZoomX")->text(), QStringLiteral("1x"));
        QCOMPARE(Find<QLineEdit>(&main, "edZoomY")->text(), QStringLiteral("1x"));
        QVERIFY(Find<QPlainTextEdit>(&main, "memoNotiz")->toPlainText().isEmpty());
        for (const char *button : {"sbtnLeftAll", "sbtnLeftOne", "sbtnRightOne", "sbtnRightAll"})
            QVERIFY2(!Find<QToolButton>(&main, button)->isEnabled(), button);
        QVERIFY(!Find<QMenu>(&main, "mnMMenuHandle")->isEnabled());
        // Each of these actions must be both enabled and visible; a visible but disabled action
        // fails.
        for (const char *on : {"mnSMenuDBNew", "mnSMenuDBOpen", "mnSMenuDBPrinterSetup", "mnSMenuDBPrint", "mnSMenuDBExit",
                               "mnSMenuSetupOptions", "mnSMenuInfoHelp", "mnSMenuInfoInfo", "mnSMenuInfoEula"})
            QVERIFY2(Find<QAction>(&main, on)->isEnabled() && Find<QAction>(&main, on)->isVisible(), on);
        for (const char *off : {"mnSMenuDBClose", "mnSMenuImportProcessData"})
            QVERIFY2(!Find<QAction>(&main, off)->isEnabled(), off);
        // Visibility and enablement are checked in separate lists. mmSMenuDBPageSetup and
        // rszSMenuSetupPrint only have to be hidden, while the three actions in the next list must
        // also be disabled.
        for (const char *hidden : {"mnSMenuExportProcessData", "mmSMenuDBPageSetup", "mnSMenuSetupHelpOn",
                                   "mnSMenuSetupDebugOn", "rszSMenuSetupPrint"})
            QVERIFY2(!Find<QAction>(&main, hidden)->isVisible(), hidden);
        for (const char *disabled : {"mnSMenuExportProcessData", "mnSMenuSetupHelpOn", "mnSMenuSetupDebugOn"})
            QVERIFY2(!Find<QAction>(&main, disabled)->isEnabled(), disabled);
        QVERIFY(Find<QAction>(&main, "mnSSMenuSetupLangGER")->isChecked());
        // The minimum size may not exceed 600x470. The first frame, decorations included, is
        // exactly 954x762.
        QVERIFY(main.minimumWidth() <= 600 && main.minimumHeight() <= 470);
        QCOMPARE(main.frameGeometry().size(), QSize(954, 762));
    }

    // Collects every non-empty object name, then requires that no caption shown anywhere equals
    // one of them. Empty captions pass, because the set holds no empty name.
    void noComponentNameVisible()
    {
        TPrivateSettings settings;
        TRunningProgram program;
        TfrmKAVMain &main = program.Main();
        QSet<QString> names;
        for (const QObject *object : main.findChildren<QObject *>())
            if (!object->objectName().isEmpty())
                names.insert(object->objectName());
        for (const QWidget *widget : main.findChildren<QWidget *>()) {
            // isVisibleTo asks whether the widget would be visible while main is shown, so widgets
            // hidden on purpose are skipped whatever state the window is in.
            if (!widget->isVisibleTo(&main))
                continue;
            const QString caption = CaptionOf(widget);
            QVERIFY2(!names.contains(caption), qPrintable(widget->objectName() + " shows " + caption));
        }
        for (const QAction *action : main.findChildren<QAction *>()) {
            // Hidden actions are skipped, but menus in the next loop are checked whether or not
            // they are visible.
            if (!action->isVisible())
                continue;
            QVERIFY2(!names.contains(action->text()), qPrintable(action->objectName()));
        }
        for (const QMenu *menu : main.findChildren<QMenu *>())
            QVERIFY2(!names.contains(menu->title()), qPrintable(menu->objectName()));
    }

    void languageModulesAreComplete_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << "ENU";
        QTest::newRow("French") << "FRA";
    }
    void languageModulesAreComplete()
    {
        QFETCH(QString, code);
        const QString path = QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang/Kavisto.") + code;
        // CheckLanguageModule returns the list of problems it found, so an empty list means the
        // module is complete.
        QCOMPARE(CheckLanguageModule(TestSupport::ReadFile(path)), QStringList());
        // The build puts a copy beside the program, where it looks first.
        QVERIFY(LanguageModuleFolders(QStringLiteral(KAVISTO_GUI_PATH)).contains(QStringLiteral(KAVISTO_GUI_DIR)));
        // Requires the copy beside the program to match the source module byte for byte.
        QCOMPARE(TestSupport::ReadFile(QStringLiteral(KAVISTO_GUI_DIR "/Kavisto.") + code), TestSupport::ReadFile(path));
    }

    void modulesAreFoundBesideTheProgramAndInItsDataFolder()
    {
        // For a program at .../bin/kavisto, the folders are its own folder first and then
        // ../share/kavisto next to it.
        QCOMPARE(LanguageModuleFolders(QStringLiteral("/opt/kavisto/bin/kavisto")),
                 QStringList({QStringLiteral("/opt/kavisto/bin"), QStringLiteral("/opt/kavisto/share/kavisto")}));
        // An installed layout: the module in the data folder only.
        TPrivateSettings settings;
        // Builds an installed layout in a temporary folder, with the French module present only
        // under share/kavisto.
        QTemporaryDir root;
        QDir().mkpath(root.filePath("bin"));
        QDir().mkpath(root.filePath("share/kavisto"));
        QFile::copy(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang/Kavisto.FRA"), root.filePath("share/kavisto/Kavisto.FRA"));
        const QString program = root.filePath("bin/kavisto");
        // Stores FRA as the override for this program path. LoadInterfaceLanguage returns the code
        // it actually loaded, which is FRA only if it found the module in the second folder.
        WriteLocaleOverride(program, QStringLiteral("FRA"));
        QCOMPARE(LoadInterfaceLanguage(program, LanguageModuleFolders(program)), QStringLiteral("FRA"));
        QCOMPARE(LoadResString(rszMMenuDataBase), QStringLiteral("Fichier"));
        // Puts the message box texts back to German, so later tests start from the default.
        SelectMessageBoxLanguage(QStringLiteral("de-DE"));
    }

    void moduleReplacesEveryCaption_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << "ENU" << "Cancel";
        QTest::newRow("French") << "FRA" << "Annuler";
    }
    void moduleReplacesEveryCaption()
    {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        TPrivateSettings settings;
        // The test binary's own path serves as the program path under which the override is
        // stored.
        const QString program = QCoreApplication::applicationFilePath();
        WriteLocaleOverride(program, code);
        QCOMPARE(LoadInterfaceLanguage(program, SourceLanguageFolder()), code);
        // Loading a module also switches the message box button texts to that language.
        QCOMPARE(MessageBoxTexts().Cancel, cancel);
        const std::map<int, QString> texts = ModuleTexts(code);
        {
            // Inner scope: the windows are destroyed before the message box language is reset
            // below.
            TRunningProgram running;
            TfrmKAVMain &main = running.Main();
            // at() rather than operator[], so a missing number throws instead of quietly comparing
            // against an empty string.
            const auto moduleText = [&texts](int number) { return texts.at(number); };
            QCOMPARE(main.windowTitle(), texts.at(65164));
            for (const auto &[name, numbers] : Captions())
                QCOMPARE(CaptionOf(Find<QObject>(&main, name)), Compose(numbers, moduleText));
            QVERIFY(Find<QAction>(&main, code == "ENU" ? "mnSSMenuSetupLangENU" : "mnSSMenuSetupLangFRA")->isChecked());
            // The about box and debug window titles are each two module strings joined, with 65164
            // first in both.
            QCOMPARE(frmAboutBox->windowTitle(), texts.at(65164) + texts.at(65165));
            QCOMPARE(DbgWin->windowTitle(), texts.at(65164) + texts.at(65166));
        }
        SelectMessageBoxLanguage(QStringLiteral("de-DE"));
    }

    void missingModuleLeavesGerman()
    {
        TPrivateSettings settings;
        QTemporaryDir empty;
        const QString program = QCoreApplication::applicationFilePath();
        WriteLocaleOverride(program, QStringLiteral("ENU"));
        // The only folder searched is empty, so ENU cannot be loaded. The loader reports de-DE
        // rather than the requested code.
        QCOMPARE(LoadInterfaceLanguage(program, {empty.path()}), QStringLiteral("de-DE"));
        QCOMPARE(LoadResString(rszMMenuDataBase), QStringLiteral("Datei"));
        QCOMPARE(MessageBoxTexts().Cancel, QStringLiteral("Abbrechen"));
        // Windows created after the failed load show German captions as well.
        TRunningProgram running;
        QCOMPARE(Find<QMenu>(&running.Main(), "mnMMenuDataBase")->title(), QStringLiteral("Datei"));
    }

    void selectLanguage()
    {
        TPrivateSettings settings;
        // Records each message shown and answers it with the next entry queued in Answers. An
        // answer must therefore be queued before the action that raises the message.
        TScriptedDialogs dialogs;
        const QString program = QCoreApplication::applicationFilePath();
        TRunningProgram running;
        TfrmKAVMain &main = running.Main();

        // Nothing stored reads as German: choosing German says nothing.
        Find<QAction>(&main, "mnSSMenuSetupLangGER")->trigger();
        QCOMPARE(dialogs.Messages.size(), qsizetype(0));

        // English: the restart message; Cancel keeps the program in German.
        dialogs.Answers.push_back(TMessageButton::Cancel);
        Find<QAction>(&main, "mnSSMenuSetupLangENU")->trigger();
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));
        const TRecordedMessage &message = dialogs.Messages[0];
        QCOMPARE(message.Kind, TMessageKind::Information);
        QCOMPARE(message.Buttons, TMessageButton::Ok | TMessageButton::Cancel);
        QCOMPARE(message.Default, TMessageButton::Ok);
        // The text begins with a number in parentheses, and its lines are separated by "\n\r"; the
        // second line is the window title.
        QVERIFY(message.Text.startsWith(QStringLiteral("(4011) ")));
        QCOMPARE(message.Text.split(QStringLiteral("\n\r")).value(1), QStringLiteral("OVEL KAV "));
        QVERIFY(main.isVisible());
        QVERIFY(Find<QAction>(&main, "mnSSMenuSetupLangGER")->isChecked());
        QVERIFY(!Find<QAction>(&main, "mnSSMenuSetupLangENU")->isChecked());
        // The choice is stored even though Cancel was answered; only the restart is declined, and
        // the checkmark stays on German.
        QCOMPARE(ReadLocaleOverride(program), QStringLiteral("ENU"));

        // The language already stored: nothing.
        Find<QAction>(&main, "mnSSMenuSetupLangENU")->trigger();
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));

        // French, OK: the window closes through the normal sequence.
        dialogs.Answers.push_back(TMessageButton::Ok);
        Find<QAction>(&main, "mnSSMenuSetupLangFRA")->trigger();
        QCOMPARE(dialogs.Messages.size(), qsizetype(2));
        // After OK the main window closes, the new override is stored, and the settings folder
        // exists and holds files.
        QVERIFY(!main.isVisible());
        QCOMPARE(ReadLocaleOverride(program), QStringLiteral("FRA"));
        QVERIFY(QFile::exists(settings.Path()) && !QDir(settings.Path()).isEmpty());
    }

    void placementIsRestored()
    {
        TPrivateSettings settings;
        {
            TRunningProgram running;
            TfrmKAVMain &main = running.Main();
            // Size of the window decorations. The client size is reduced by it so that the frame
            // comes out at exactly 700x520.
            const QSize frame = main.frameGeometry().size() - main.size();
            main.move(40, 50);
            main.resize(QSize(700, 520) - frame);
            main.close();
        }
        // The stored width and height are frame sizes, not client sizes.
        QCOMPARE(Settings().MainWidth, 700);
        QCOMPARE(Settings().MainHeight, 520);
        {
            TRunningProgram running;
            // The second run restores the whole frame rectangle, at the stored left and top.
            QCOMPARE(running.Main().frameGeometry(), QRect(Settings().MainLeft, Settings().MainTop, 700, 520));
            running.Main().resize(200, 100);
            // A request below the minimum is clamped, which gives a 600x470 frame.
            QCOMPARE(running.Main().frameGeometry().size(), QSize(600, 470));
        }
    }

    void versionText()
    {
        // The version is read from this test binary, from the built program file, and from the
        // text embedded in the running code; all three must match.
        QCOMPARE(GetVersionText(QCoreApplication::applicationFilePath()), QStringLiteral(KAVISTO_VERSION_TEXT));
        QCOMPARE(EmbeddedVersionText(), QStringLiteral(KAVISTO_VERSION_TEXT));
        QCOMPARE(GetVersionText(QStringLiteral(KAVISTO_GUI_PATH)), QStringLiteral(KAVISTO_VERSION_TEXT));
        QTemporaryDir dir;
        const QString marked = dir.filePath("marked.bin");
        // Built at run time so that this program's own file holds no such mark.
        const QByteArray key = QByteArray("KAVISTO-FILE-") + QByteArray("VERSION:");
        // The file holds the mark twice. The expected result is the text after the second mark up
        // to the NUL byte, not the "99 " that follows the first one.
        TestSupport::WriteFile(marked, QByteArray("\x7f" "ELF junk ") + key + "99 " + key + "2.10.0.7" + QByteArray(1, '\0') + "tail");
        QCOMPARE(GetVersionText(marked), QStringLiteral("2.10.0.7"));
        const QString plain = dir.filePath("plain.bin");
        TestSupport::WriteFile(plain, QByteArray("no version here"));
        // A file without a mark and a file that does not exist both give "Unknown".
        QCOMPARE(GetVersionText(plain), QStringLiteral("Unknown"));
        QCOMPARE(GetVersionText(dir.filePath("missing")), QStringLiteral("Unknown"));
    }

    void aboutBox()
    {
        TPrivateSettings settings;
        TRunningProgram running;
        // Two rounds show that the box opens and closes again after its first use.
        for (int round = 0; round < 2; ++round) {
            QLabel *version = Find<QLabel>(frmAboutBox, "lblVersion");
            // The box is modal: close it from inside with a click on a picture.
            QTimer::singleShot(0, frmAboutBox, [] {
                if (const QString grabs = qEnvironmentVariable("KAVISTO_GRAB_DIR"); !grabs.isEmpty())
                    frmAboutBox->grab().save(grabs + QStringLiteral("/about.png"));
                QTest::mouseClick(Find<QWidget>(frmAboutBox, "Image1"), Qt::LeftButton);
            });
            running.Main().findChild<QAction *>("mnSMenuInfoInfo")->trigger();
            // The label is looked up before the box opens and read after it closes; the text set
            // while it was shown remains.
            QCOMPARE(version->text(), QStringLiteral("Version: " KAVISTO_VERSION_TEXT));
            QVERIFY(!frmAboutBox->isVisible());
            QCOMPARE(frmAboutBox->result(), int(QDialog::Accepted));
        }
        QCOMPARE(frmAboutBox->windowTitle(), QStringLiteral("OVEL KAV - Info"));
        // The box must keep the stays-on-top window flag.
        QVERIFY(frmAboutBox->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(Find<QLabel>(frmAboutBox, "lblApplicationTitle")->text(), QStringLiteral("Kavisto"));
    }

    void debugWindowOnOffOn()
    {
        TPrivateSettings settings;
        TRunningProgram running;
        TfrmKAVMain &main = running.Main();
        // One greeting per module, each prefixed with its channel tag. The second line carries the
        // running program's path.
        const QStringList expected = {
            QStringLiteral("Main: Greetings from KAVIRO_Main"),
            QStringLiteral("Main: Main Application: <%1>").arg(QCoreApplication::applicationFilePath()),
            QStringLiteral("GG: Greetings from KAVIRO_Gauge"),
            QStringLiteral("PD: Greetings from KAVIRO_ProcessData"),
            QStringLiteral("DB: Greetings from KAVIRO_Database"),
            QStringLiteral("UTIL: Greetings from KAVIRO_Utilities"),
            QStringLiteral("DB: Greetings from KAVIRO_Cryptography")};
        // The slot is called directly; each call toggles debug output on or off.
        main.mnSMenuSetupDebugOnClick();
        QCOMPARE(DbgWin->Lines(), expected);
        QVERIFY(DbgWin->isVisible());
        if (const QString grabs = qEnvironmentVariable("KAVISTO_GRAB_DIR"); !grabs.isEmpty())
            DbgWin->grab().save(grabs + QStringLiteral("/debug.png"));
        // A write on the Database channel appears as a new last line with the "DB: " prefix.
        DebugChannel(TDebugModule::Database).Write(QStringLiteral("one more line"));
        QCOMPARE(DbgWin->Lines().last(), QStringLiteral("DB: one more line"));
        // Switching off hides the window, clears its lines and stores its left position, here 30.
        DbgWin->move(30, 40);
        main.mnSMenuSetupDebugOnClick();
        QVERIFY(!DbgWin->isVisible());
        QVERIFY(DbgWin->Lines().isEmpty());
        QCOMPARE(Settings().DebugLeft, 30);
        // While output is off, writes add nothing.
        DebugChannel(TDebugModule::Gauge).Write(QStringLiteral("not shown"));
        QVERIFY(DbgWin->Lines().isEmpty());
        // Switching on again shows only the greetings, not the earlier lines, at the stored
        // position.
        main.mnSMenuSetupDebugOnClick();
        QCOMPARE(DbgWin->Lines(), expected);
        QCOMPARE(DbgWin->pos(), QPoint(30, 40));
        // Leaves debug output off before the windows are torn down.
        main.mnSMenuSetupDebugOnClick();
    }

    void channelsLetGoOfTheDebugWindow()
    {
        TPrivateSettings settings;
        {
            TRunningProgram running;
            running.Main().mnSMenuSetupDebugOnClick();
            // Debug output is on when the scope ends, so the window is destroyed while the
            // channels are active.
            QVERIFY(DebugChannel(TDebugModule::Gauge).Active());
        }
        // The program ended with debug output on: nobody writes into the gone list.
        for (TDebugModule module : {TDebugModule::Utilities, TDebugModule::ProcessData, TDebugModule::Gauge,
                                    TDebugModule::Database, TDebugModule::Cryptography, TDebugModule::Main}) {
            // After teardown every one of the six channels must report inactive, and writing to it
            // must do nothing harmful.
            QVERIFY(!DebugChannel(module).Active());
            DebugChannel(module).Write(QStringLiteral("after the end"));
        }
    }

    void debugWindowKeepsButtonCentred()
    {
        TPrivateSettings settings;
        TRunningProgram running;
        DbgWin->show();
        DbgWin->resize(250, 200);
        QCOMPARE(DbgWin->size(), QSize(250, 200));
        QWidget *button = Find<QWidget>(DbgWin, "Button1");
        // Centred with integer halves, for example 125 - 75/2 = 88 for a 75-pixel button.
        QCOMPARE(button->x(), 250 / 2 - button->width() / 2);
        QVERIFY(Find<QWidget>(DbgWin, "Memo1")->geometry().bottom() < button->y());
        // The memo spans the full width and ends above the button.
        QCOMPARE(Find<QWidget>(DbgWin, "Memo1")->width(), 250);
        DbgWin->hide();
    }

    void uncaughtErrorIsShownAndTheProgramGoesOn()
    {
        TScriptedDialogs dialogs;
        // A local widget whose every mouse press throws.
        class TThrowingWidget : public QWidget {
        protected:
            void mousePressEvent(QMouseEvent *) override { throw std::runtime_error("Datei kaputt"); }
        } widget;
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The press never returns normally, so the test library notes that
        // nobody accepted it; that is the fault this test provokes.
        const char *unaccepted = "Mouse event \"MousePress\" not accepted by receiving widget";
        // ignoreMessage swallows a single occurrence, and each of the two presses below produces
        // the warning once, so it is registered twice.
        QTest::ignoreMessage(QtWarningMsg, unaccepted);
        QTest::ignoreMessage(QtWarningMsg, unaccepted);
        QTest::mousePress(&widget, Qt::LeftButton);
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));
        QCOMPARE(dialogs.Messages[0].Kind, TMessageKind::Error);
        // The exception's text is shown unchanged as an error with only an OK button.
        QCOMPARE(dialogs.Messages[0].Text, QStringLiteral("Datei kaputt"));
        QCOMPARE(dialogs.Messages[0].Buttons, TMessageButtons(TMessageButton::Ok));
        // The next event is handled as usual.
        QTest::mousePress(&widget, Qt::LeftButton);
        // A second message proves that event handling went on after the first exception.
        QCOMPARE(dialogs.Messages.size(), qsizetype(2));
    }

    void databaseMessagesReachTheUser()
    {
        TPrivateSettings settings;
        TScriptedDialogs dialogs;
        TRunningProgram running;
        QTemporaryDir dir;
        TKAVDataBase &database = running.Main().Database();
        // Creates a new database at records.dat in the temporary folder.
        QVERIFY(database.OpenDB(dir.filePath("records.dat"), TKAVDataBase::TOpenMode::Create));
        // The record folder is replaced by a file: the record cannot be written.
        QVERIFY(QDir(dir.filePath("records")).removeRecursively());
        TestSupport::WriteFile(dir.filePath("records"), "in the way");
        // Add reports failure with -1 and raises a single error message whose text begins with
        // "(2015) ".
        QCOMPARE(database.Add(TLineList({QStringLiteral("block;core")}), QStringLiteral("a.dat")), -1);
        QCOMPARE(dialogs.Messages.size(), qsizetype(1));
        QCOMPARE(dialogs.Messages[0].Kind, TMessageKind::Error);
        QCOMPARE(dialogs.Messages[0].Buttons, TMessageButtons(TMessageButton::Ok));
        QVERIFY2(dialogs.Messages[0].Text.startsWith(QStringLiteral("(2015) ")), qPrintable(dialogs.Messages[0].Text));
        // dir is declared after running, so it is destroyed first; the database is cleared here
        // while its folder still exists.
        database.Clear();
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("parent");
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QPoint>("expected");
        // The expected position is (parent - control) / 2 in integer division truncating toward
        // zero. For example, (60 - 21) / 2 = 19, (100 - 101) / 2 = 0 and (100 - 103) / 2 = -1.
        QTest::newRow("smaller") << QSize(100, 60) << QSize(50, 21) << QPoint(25, 19);
        QTest::newRow("odd difference truncates") << QSize(100, 60) << QSize(51, 20) << QPoint(24, 20);
        QTest::newRow("one pixel wider stays at 0") << QSize(100, 60) << QSize(101, 61) << QPoint(0, 0);
        QTest::newRow("three pixels wider") << QSize(100, 60) << QSize(103, 63) << QPoint(-1, -1);
    }
    void centring()
    {
        QFETCH(QSize, parent);
        QFETCH(QSize, control);
        QFETCH(QPoint, expected);
        QWidget panel;
        panel.resize(parent);
        QWidget label(&panel);
        // The label starts at (7, 9), so each step can show which coordinate it changed.
        label.setGeometry(QRect(QPoint(7, 9), control));
        // CenterHorizontally changes only x and leaves y at 9.
        CenterHorizontally(&panel, &label);
        QCOMPARE(label.pos(), QPoint(expected.x(), 9));
        CenterVertically(&panel, &label);
        QCOMPARE(label.pos(), expected);
        // The label is moved back so that CenterLabel must do both axes at once.
        label.move(7, 9);
        CenterLabel(&panel, &label);
        QCOMPARE(label.pos(), expected);
    }

    void titleStaysCentred()
    {
        TPrivateSettings settings;
        TRunningProgram running;
        TfrmKAVMain &main = running.Main();
        for (const QSize &size : {QSize(954, 762), QSize(600, 470), QSize(1200, 800)}) {
            main.resize(size);
            // Processing events lets the resize handling run before the positions are measured.
            QCoreApplication::processEvents();
            const QWidget *panel = Find<QWidget>(&main, "pnlApplicationTitle");
            const QWidget *title = Find<QWidget>(&main, "lblApplicationTitle");
            // The title stays centred in its panel at every size, with the same integer-division
            // rule as in centring.
            QCOMPARE(title->x(), (panel->width() - title->width()) / 2);
            QCOMPARE(title->y(), (panel->height() - title->height()) / 2);
        }
    }

    void messageBoxesSpeakTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << "de-DE" << "Fehler" << "Abbrechen";
        QTest::newRow("English") << "ENU" << "Error" << "Cancel";
        QTest::newRow("French") << "FRA" << "Erreur" << "Annuler";
    }
    void messageBoxesSpeakTheInterfaceLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, cancel);
        SelectMessageBoxLanguage(code);
        QString shownTitle, shownText, defaultText;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Fires inside the modal loop of Message. It records what the active box shows and then
        // clicks Cancel; a failing QVERIFY here only returns from the lambda.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            box->button(QMessageBox::Cancel)->click();
        });
        // The message uses "\n\r" as its line separator, in the same form as the program's own
        // messages.
        const TMessageButton answer = Dialogs().Message(nullptr, TMessageKind::Error,
                                                        QStringLiteral("(4011) eins\n\rOVEL KAV \n\rdrei"),
                                                        TMessageButton::Ok | TMessageButton::Cancel, TMessageButton::Ok);
        // Reset before the comparisons, because a failing QCOMPARE returns at once and would
        // otherwise leave another language set.
        SelectMessageBoxLanguage(QStringLiteral("de-DE"));
        QCOMPARE(answer, TMessageButton::Cancel);
        QCOMPARE(shownTitle, title);
        // An Error message uses the critical icon.
        QCOMPARE(icon, QMessageBox::Critical);
        // Each "\n\r" is shown as a single "\n".
        QCOMPARE(shownText, QStringLiteral("(4011) eins\nOVEL KAV \ndrei"));
        // Sorted, because QMessageBox orders its buttons by platform style.
        buttons.sort();
        QStringList expected{QStringLiteral("OK"), cancel};
        expected.sort();
        QCOMPARE(buttons, expected);
        QCOMPARE(defaultText, QStringLiteral("OK"));
    }

    void messageTextLineBreaks()
    {
        // "\n\r" becomes "\n". Each description|pattern pair becomes "description (pattern)", with
        // the pattern at the end of the description dropped: "Datenbank Datei *.dat|*.dat" gives
        // "Datenbank Datei (*.dat)".
        QCOMPARE(MessageTextForDisplay(QStringLiteral("(2014) Datei\n\r<a>\n\rkonnte nicht gelesen werden")),
                 QStringLiteral("(2014) Datei\n<a>\nkonnte nicht gelesen werden"));
        QCOMPARE(FileDialogNameFilters(QStringLiteral("Datenbank Datei *.dat|*.dat|Alle Dateien *.*|*.*")),
                 QStringList({QStringLiteral("Datenbank Datei (*.dat)"), QStringLiteral("Alle Dateien (*.*)")}));
    }

    void singleInstanceLock()
    {
        QTemporaryDir dir;
        TSingleInstance first(dir.path());
        // The first lock stays held while first is in scope, so the second attempt on the same
        // folder fails.
        QVERIFY(first.TryAcquire());
        TSingleInstance second(dir.path());
        QVERIFY(!second.TryAcquire());
    }

    void staleLockDoesNotBlock()
    {
        QTemporaryDir dir;
        // A lock left by a process that is gone.
        QProcess gone;
        // Starts a process that exits at once, to obtain a process id that is no longer alive.
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        // processId() may be 0 once the process has finished; in that case an unlikely id is used
        // instead.
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        // The lock file is written by hand as process id, program name and host name, one per
        // line. TryAcquire must treat it as stale, because no process with that id is alive.
        TestSupport::WriteFile(dir.filePath(SingleInstanceLockName()),
                               QByteArray::number(deadPid) + "\nkavisto\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        TSingleInstance instance(dir.path());
        QVERIFY(instance.TryAcquire());
    }

    void secondStartEndsSilently()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program runs offscreen with HOME and all XDG folders inside the temporary folder, so
        // it touches no real configuration.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("runtime"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
        environment.insert(QStringLiteral("HOME"), home.path());
        QDir().mkpath(home.filePath("runtime"));
        // Owner-only permissions, since Qt rejects an XDG_RUNTIME_DIR with any wider access.
        QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(KAVISTO_GUI_PATH));
        QVERIFY(first.waitForStarted());
        // The lock file appearing in the runtime folder shows that the first instance holds the
        // lock. Start-up may take up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("runtime/TfrmKAVMain.lock")), 30000);
        // Snapshot of the configuration folder, so the test can show that the second start writes
        // nothing.
        const QStringList configBefore = QDir(home.filePath("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(KAVISTO_GUI_PATH));
        // The second start must end within 60 seconds with exit code 0, print nothing, leave the
        // configuration unchanged and leave the first instance running.
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(home.filePath("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), configBefore);
        QCOMPARE(first.state(), QProcess::Running);
        // Kills the first instance and waits for it, so it does not outlive the test or its
        // temporary folder.
        first.kill();
        first.waitForFinished();
    }
};

KAVISTO_GUI_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
