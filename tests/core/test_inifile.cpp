// The settings store: defaults, round trip, tolerant reading, window
// placement on the desktop, the locale override and the document names.
#include "PrivateSettings.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

// The desktop passed to LoadSettings in most rows; window defaults are centred in it, e.g. the
// main window's 954 width gives left (1920 - 954) / 2 = 483.
const QRect kDesktop(0, 0, 1920, 1080);
// The program path handed to LoadSettings; its folder "/opt/kavisto/" is the base for
// ProgramFolder and the help and licence file names.
const QString kProgram = QStringLiteral("/opt/kavisto/kavisto");

// Values put into the store from outside the program.
void PutIntoStore(const TestSupport::TPrivateSettings &sandbox, const QString &key, const QString &value)
{
    // The QSettings object is destroyed at the end of this function, which flushes the key to the
    // INI file before the test calls LoadSettings.
    QSettings store(sandbox.StoreFile(), QSettings::IniFormat);
    store.setValue(key, value);
}

// Opens the store file directly, so a test can inspect the keys and groups that SaveSettings
// wrote.
QSettings Store(const TestSupport::TPrivateSettings &sandbox)
{
    return QSettings(sandbox.StoreFile(), QSettings::IniFormat);
}

// Creates any missing parent folders and an empty file; tests use it both for documents beside the
// program and for a plain file placed where a folder would be needed.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Each test builds a TestSupport::TPrivateSettings sandbox first, so LoadSettings and SaveSettings
// work on that sandbox's store and locale files.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    // Settings() is one shared object, so it is reset after every test function and one test's
    // loaded or edited values cannot reach the next.
    void cleanup() { Settings() = TSettings{}; }

    // With no store file, every field takes its default, and each window is centred on the desktop
    // using its default size.
    void defaultsOnAnEmptyStore()
    {
        TestSupport::TPrivateSettings sandbox;
        LoadSettings(kDesktop, kProgram);
        const TSettings &s = Settings();
        // 954 x 762 centred in 1920 x 1080: left (1920 - 954) / 2 = 483, top (1080 - 762) / 2 =
        // 159.
        QCOMPARE(QRect(s.MainLeft, s.MainTop, s.MainWidth, s.MainHeight), QRect(483, 159, 954, 762));
        // 270 x 290 centred: (1920 - 270) / 2 = 825 and (1080 - 290) / 2 = 395; the debug, path
        // and search windows do the same with 450 x 450 to get 735, 315.
        QCOMPARE(QRect(s.SetupLeft, s.SetupTop, s.SetupWidth, s.SetupHeight), QRect(825, 395, 270, 290));
        QCOMPARE(QRect(s.DebugLeft, s.DebugTop, s.DebugWidth, s.DebugHeight), QRect(735, 315, 450, 450));
        QCOMPARE(QRect(s.SelectPathLeft, s.SelectPathTop, s.SelectPathWidth, s.SelectPathHeight),
                 QRect(735, 315, 450, 450));
        QCOMPARE(QRect(s.DBSearchLeft, s.DBSearchTop, s.DBSearchWidth, s.DBSearchHeight), QRect(735, 315, 450, 450));
        // The three viewers share one default size of 600 x 400, centred at (1920 - 600) / 2 = 660
        // and (1080 - 400) / 2 = 340.
        for (const QRect &viewer : {QRect(s.PDFViewerLeft, s.PDFViewerTop, s.PDFViewerWidth, s.PDFViewerHeight),
                                    QRect(s.HTMViewerLeft, s.HTMViewerTop, s.HTMViewerWidth, s.HTMViewerHeight),
                                    QRect(s.RTFViewerLeft, s.RTFViewerTop, s.RTFViewerWidth, s.RTFViewerHeight)})
            QCOMPARE(viewer, QRect(660, 340, 600, 400));
        QCOMPARE(s.ShowSetupMenu, true);
        QCOMPARE(s.ShowDebugMenu, false);
        QCOMPARE(s.SliderDirection, 1);
        QCOMPARE(s.UnitsTemperature, 0);
        QCOMPARE(s.UnitsLenght, 0);
        QCOMPARE(s.UseEncryption, true);
        QCOMPARE(s.DBSearchWholeWord, false);
        QCOMPARE(s.DBSearchUpperCase, false);
        // Every folder, file and search text starts empty; only the folders and document names
        // checked below are composed at load.
        for (const QString *text : {&s.TempDir, &s.SrcDir, &s.DstDir, &s.DatabaseFile, &s.ImportFile, &s.ExportFile,
                                    &s.DBSearchUser, &s.DBSearchMaterial, &s.DBSearchProgram, &s.DBSearchDate_S,
                                    &s.DBSearchDate_E, &s.DBSearchDeviceType, &s.DBSearchSerialNo,
                                    &s.DBSearchOrderNo, &s.DBSearchName, &s.DBSearchNotice, &s.DBSearchComment})
            QVERIFY(text->isEmpty());
        QCOMPARE(s.ProgramFolder, QStringLiteral("/opt/kavisto/"));
        QCOMPARE(s.DefaultDatabaseFolder, sandbox.DataFolder() + QStringLiteral("/OVEL/OVEL-KAV/"));
        QVERIFY(QFileInfo(s.DefaultDatabaseFolder).isDir());
        QCOMPARE(s.DatabasePath, s.DefaultDatabaseFolder);
        QCOMPARE(s.ViewerHelpFile, QStringLiteral("/opt/kavisto/_Dokumentation/OVEL-KAV-HELP-GE.pdf"));
        QCOMPARE(s.ViewerEULAFile, QStringLiteral("/opt/kavisto/_Dokumentation/EULA-GE.html"));
        // Loading only reads, so an empty sandbox still has no store file after LoadSettings.
        QVERIFY(!QFile::exists(sandbox.StoreFile())); // reading creates nothing
    }

    // Each row stores one Position key, loads on the given desktop and checks one field, which
    // need not be the stored key when the row tests centring.
    void placementOnTheDesktop_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field"); // the one checked
        QTest::addColumn<int>("value");
        // 1620 is the right edge 1920 less 300; a left beyond it, here 5000 or 1621, is pulled
        // back to 1620, whatever the window's width, as the options row with its 270 width shows.
        QTest::newRow("main left beyond the right edge") << kDesktop << "MainLeft" << "5000" << "MainLeft" << 1620;
        QTest::newRow("main left at the limit") << kDesktop << "MainLeft" << "1620" << "MainLeft" << 1620;
        QTest::newRow("main left one past") << kDesktop << "MainLeft" << "1621" << "MainLeft" << 1620;
        QTest::newRow("main left before the desktop") << kDesktop << "MainLeft" << "-50" << "MainLeft" << 0;
        // Tops are held to the bottom edge 1080 less 200, so 5000 becomes 880 and -50 becomes the
        // desktop's top, 0.
        QTest::newRow("main top below") << kDesktop << "MainTop" << "5000" << "MainTop" << 880;
        QTest::newRow("main top above") << kDesktop << "MainTop" << "-50" << "MainTop" << 0;
        QTest::newRow("main left inside") << kDesktop << "MainLeft" << "1000" << "MainLeft" << 1000;
        QTest::newRow("options clamped") << kDesktop << "SetupLeft" << "5000" << "SetupLeft" << 1620;
        QTest::newRow("debug clamped") << kDesktop << "DebugTop" << "-1" << "DebugTop" << 0;
        QTest::newRow("select path clamped") << kDesktop << "SelectPathTop" << "999" << "SelectPathTop" << 880;
        QTest::newRow("search clamped") << kDesktop << "DBSearchLeft" << "5000" << "DBSearchLeft" << 1620;
        // The three viewer rows show that viewer positions are read as stored, even far outside
        // the desktop.
        QTest::newRow("pdf viewer not clamped") << kDesktop << "PDFViewerLeft" << "5000" << "PDFViewerLeft" << 5000;
        QTest::newRow("html viewer not clamped") << kDesktop << "HTMViewerTop" << "-50" << "HTMViewerTop" << -50;
        QTest::newRow("rtf viewer not clamped") << kDesktop << "RTFViewerLeft" << "-9" << "RTFViewerLeft" << -9;
        // A desktop starting at (-1280, -200) checks that centring and clamping add the desktop's
        // origin rather than assume 0.
        const QRect twoScreens(-1280, -200, 3200, 1280);
        // The key "Unused" leaves the main window at its default, centred: -1280 + (3200 - 954) /
        // 2 = -1280 + 1123 = -157; the top is -200 + (1280 - 762) / 2 = 59.
        QTest::newRow("left screen: centred") << twoScreens << "Unused" << "" << "MainLeft" << -157;
        QTest::newRow("left screen: top centred") << twoScreens << "Unused" << "" << "MainTop" <<59;
        // Clamping uses the desktop's own edges: left at least -1280, left at most -1280 + 3200 -
        // 300 = 1620, and top at least -200.
        QTest::newRow("left screen: left edge") << twoScreens << "MainLeft" << "-2000" << "MainLeft" << -1280;
        QTest::newRow("left screen: right edge") << twoScreens << "MainLeft" << "2000" << "MainLeft" << 1620;
        QTest::newRow("left screen: top edge") << twoScreens << "MainTop" << "-201" << "MainTop" << -200;
        // A window wider than the desktop: (800 - 955) / 2 truncates to -77.
        QTest::newRow("wider than the desktop") << QRect(0, 0, 800, 600) << "PDFViewerWidth" << "955"
                                                << "PDFViewerLeft" << -77;
        // A stored width changes the default left: (1920 - 1000) / 2 = 460.
        QTest::newRow("stored width centres") << kDesktop << "MainWidth" << "1000" << "MainLeft" << 460;
        // A value that is not a number counts as absent, so the left falls back to the centred
        // 483.
        QTest::newRow("unreadable left centres") << kDesktop << "MainLeft" << "abc" << "MainLeft" << 483;
    }
    // Writes one raw key, loads, and compares the named field with the expected value.
    void placementOnTheDesktop()
    {
        QFETCH(QRect, desktop);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(int, value);
        TestSupport::TPrivateSettings sandbox;
        PutIntoStore(sandbox, QStringLiteral("Position/") + key, stored);
        LoadSettings(desktop, kProgram);
        const TSettings &s = Settings();
        const QHash<QString, int> fields{
            {"MainLeft", s.MainLeft},           {"MainTop", s.MainTop},
            {"SetupLeft", s.SetupLeft},         {"DebugTop", s.DebugTop},
            {"SelectPathTop", s.SelectPathTop}, {"DBSearchLeft", s.DBSearchLeft},
            {"PDFViewerLeft", s.PDFViewerLeft}, {"HTMViewerTop", s.HTMViewerTop},
            {"RTFViewerLeft", s.RTFViewerLeft},
        };
        QVERIFY(fields.contains(field));
        QCOMPARE(fields.value(field), value);
    }

    // Fills every saved field with values that differ from the defaults, saves them, resets, loads
    // again, and checks what comes back and what the file holds.
    void roundTrip()
    {
        TestSupport::TPrivateSettings sandbox;
        LoadSettings(kDesktop, kProgram);
        TSettings &s = Settings();
        // These strings carry characters that INI text has to escape or quote: separators, commas,
        // leading and trailing spaces, QSettings' "@Variant(" prefix, a line break, backslashes,
        // percent signs, quotes, a bracketed group name and a comment mark.
        const QStringList texts{QStringLiteral("/home/lab/Gr\u00f6\u00dfe; x=y"), QStringLiteral("a,b"),
                                QStringLiteral("  lead and trail  "), QStringLiteral("@Variant(x)"),
                                QStringLiteral("line\nbreak"), QStringLiteral("C:\\OVEL\\x\\"),
                                QStringLiteral("%25/%2F"), QStringLiteral("\"quoted\""), QStringLiteral("true"),
                                QStringLiteral("[Files]"), QStringLiteral("#not a comment")};
        // Member pointers let one loop set every text field and a second loop compare them after
        // the reload.
        QString TSettings::*const textMembers[] = {
            &TSettings::TempDir,          &TSettings::SrcDir,           &TSettings::DstDir,
            &TSettings::DatabaseFile,     &TSettings::ImportFile,       &TSettings::ExportFile,
            &TSettings::DBSearchUser,     &TSettings::DBSearchMaterial, &TSettings::DBSearchProgram,
            &TSettings::DBSearchDate_S,   &TSettings::DBSearchDate_E,   &TSettings::DBSearchDeviceType,
            &TSettings::DBSearchSerialNo, &TSettings::DBSearchOrderNo,  &TSettings::DBSearchName,
            &TSettings::DBSearchNotice,   &TSettings::DBSearchComment};
        int i = 0;
        // There are 17 text members and 11 strings, so the modulo repeats the first six strings
        // for the last six members.
        for (QString TSettings::*member : textMembers)
            s.*member = texts[i++ % texts.size()];
        s.DBSearchComment.clear(); // empty stays empty
        int TSettings::*const numberMembers[] = {
            &TSettings::MainLeft,         &TSettings::MainTop,          &TSettings::MainWidth,
            &TSettings::MainHeight,       &TSettings::SetupLeft,        &TSettings::SetupTop,
            &TSettings::SetupWidth,       &TSettings::SetupHeight,      &TSettings::DebugLeft,
            &TSettings::DebugTop,         &TSettings::DebugWidth,       &TSettings::DebugHeight,
            &TSettings::SelectPathLeft,   &TSettings::SelectPathTop,    &TSettings::SelectPathWidth,
            &TSettings::SelectPathHeight, &TSettings::DBSearchLeft,     &TSettings::DBSearchTop,
            &TSettings::DBSearchWidth,    &TSettings::DBSearchHeight,   &TSettings::PDFViewerLeft,
            &TSettings::PDFViewerTop,     &TSettings::PDFViewerWidth,   &TSettings::PDFViewerHeight,
            &TSettings::HTMViewerLeft,    &TSettings::HTMViewerTop,     &TSettings::HTMViewerWidth,
            &TSettings::HTMViewerHeight,  &TSettings::RTFViewerLeft,    &TSettings::RTFViewerTop,
            &TSettings::RTFViewerWidth,   &TSettings::RTFViewerHeight,  &TSettings::SliderDirection,
            &TSettings::UnitsTemperature, &TSettings::UnitsLenght};
        i = 0;
        for (int TSettings::*member : numberMembers)
            s.*member = 10 + 7 * i++; // all inside the desktop, so clamping keeps them
        // Only PDFViewerLeft and SliderDirection are then moved to negative values, to check the
        // sign survives the trip.
        s.PDFViewerLeft = -3000;      // viewers are not clamped
        s.SliderDirection = -1;
        bool TSettings::*const flagMembers[] = {&TSettings::ShowSetupMenu, &TSettings::ShowDebugMenu,
                                                &TSettings::DBSearchWholeWord, &TSettings::DBSearchUpperCase};
        // Flipping each flag makes the reload show it was read from the file and not taken from
        // its default.
        for (bool TSettings::*member : flagMembers)
            s.*member = !(s.*member);
        s.UseEncryption = false;                       // never written
        s.DatabasePath = QStringLiteral("/elsewhere/"); // never written
        s.ViewerHelpFile = QStringLiteral("/my/help.pdf"); // written, but composed again at start
        s.Ver = QStringLiteral("1.2.3.4");
        const TSettings saved = s;
        QVERIFY(SaveSettings());

        // Clearing to a default TSettings before loading makes each compared value come from the
        // file.
        s = TSettings{};
        LoadSettings(kDesktop, kProgram);
        for (QString TSettings::*member : textMembers)
            QCOMPARE(s.*member, saved.*member);
        QVERIFY(!s.DBSearchComment.isNull() || s.DBSearchComment.isEmpty());
        for (int TSettings::*member : numberMembers)
            QCOMPARE(s.*member, saved.*member);
        for (bool TSettings::*member : flagMembers)
            QCOMPARE(s.*member, saved.*member);
        // UseEncryption and DatabasePath are not written, so they come back as their defaults:
        // true, and the default database folder.
        QCOMPARE(s.UseEncryption, true);
        QCOMPARE(s.DatabasePath, s.DefaultDatabaseFolder);
        // The help file name is written but not read back; loading composes it again from the
        // program folder.
        QCOMPARE(s.ViewerHelpFile, QStringLiteral("/opt/kavisto/_Dokumentation/OVEL-KAV-HELP-GE.pdf"));

        QSettings store = Store(sandbox);
        // These two keys are absent from the file, while the help file name and version are
        // present with the values set above.
        QVERIFY(!store.contains(QStringLiteral("Options/UseEncryption")));
        QVERIFY(!store.contains(QStringLiteral("Files/DatabasePath")));
        QCOMPARE(store.value(QStringLiteral("Files/ViewerHelpFile")).toString(), QStringLiteral("/my/help.pdf"));
        QCOMPARE(store.value(QStringLiteral("Version/Ver")).toString(), QStringLiteral("1.2.3.4"));
        // Exactly these five groups are written, in QSettings' sorted order.
        QCOMPARE(store.childGroups(),
                 QStringList({"DBSearch", "Files", "Options", "Position", "Version"}));
        // Numbers and flags are plain decimal text.
        const QByteArray file = [&] {
            // The raw file is read as bytes so the comparisons below see the text as stored, not
            // as QSettings converts it.
            QFile f(sandbox.StoreFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(file.contains("\nPDFViewerLeft=-3000\n"));
        // ShowSetupMenu defaults to true and was flipped, so it is written as 0; ShowDebugMenu is
        // written as 1.
        QVERIFY(file.contains("\nShowSetupMenu=0\n"));
        QVERIFY(file.contains("\nShowDebugMenu=1\n"));
        QVERIFY(file.contains("\nSliderDirection=-1\n"));
    }

    // Each row stores one raw value and names the field it should produce; bad values give the
    // field's default rather than a partial parse.
    void tolerantReading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("integer abc") << "Options/UnitsTemperature" << "abc" << QVariant(0);
        // "2x", "0x10", an empty value and "99999999999" are not whole decimal numbers that fit an
        // int, so each yields the default: 1 for SliderDirection and 0 for UnitsLenght.
        QTest::newRow("integer with letters after") << "Options/SliderDirection" << "2x" << QVariant(1);
        QTest::newRow("integer not decimal") << "Options/SliderDirection" << "0x10" << QVariant(1);
        QTest::newRow("integer empty") << "Options/SliderDirection" << "" << QVariant(1);
        QTest::newRow("integer negative") << "Options/SliderDirection" << "-1" << QVariant(-1);
        QTest::newRow("integer too large") << "Options/UnitsLenght" << "99999999999" << QVariant(0);
        QTest::newRow("boolean abc") << "Options/ShowSetupMenu" << "abc" << QVariant(true);
        QTest::newRow("boolean 0") << "Options/ShowSetupMenu" << "0" << QVariant(false);
        // A boolean is true for any nonzero number such as -7, false for 0, and keeps its default
        // true for text such as "abc".
        QTest::newRow("boolean any number") << "Options/ShowDebugMenu" << "-7" << QVariant(true);
        // UseEncryption is never written by SaveSettings, but a value put in from outside is still
        // read.
        QTest::newRow("encryption off from outside") << "Options/UseEncryption" << "0" << QVariant(false);
        QTest::newRow("encryption abc") << "Options/UseEncryption" << "abc" << QVariant(true);
        QTest::newRow("width abc") << "Position/MainWidth" << "abc" << QVariant(954);
        // DatabasePath is read when stored, including an empty value, unlike the help file name in
        // the last row, which load always composes again.
        QTest::newRow("empty text stays empty") << "Files/DatabasePath" << "" << QVariant(QString());
        QTest::newRow("text") << "Files/DatabasePath" << "/lab/db/" << QVariant(QStringLiteral("/lab/db/"));
        QTest::newRow("help file not read") << "Files/ViewerHelpFile" << "/x.pdf"
                                            << QVariant(QStringLiteral("/opt/kavisto/_Dokumentation/OVEL-KAV-HELP-GE.pdf"));
    }
    // Writes the row's key, loads, and compares the mapped field with the expected QVariant.
    void tolerantReading()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QVariant, expected);
        TestSupport::TPrivateSettings sandbox;
        PutIntoStore(sandbox, key, stored);
        LoadSettings(kDesktop, kProgram);
        const TSettings &s = Settings();
        const QHash<QString, QVariant> fields{
            {"Options/UnitsTemperature", s.UnitsTemperature}, {"Options/SliderDirection", s.SliderDirection},
            {"Options/UnitsLenght", s.UnitsLenght},           {"Options/ShowSetupMenu", s.ShowSetupMenu},
            {"Options/ShowDebugMenu", s.ShowDebugMenu},       {"Options/UseEncryption", s.UseEncryption},
            {"Position/MainWidth", s.MainWidth},              {"Files/DatabasePath", s.DatabasePath},
            {"Files/ViewerHelpFile", s.ViewerHelpFile},
        };
        QVERIFY(fields.contains(key));
        QCOMPARE(fields.value(key), expected);
    }

    // A hand-written INI line with an unquoted comma, which QSettings reads as a list of two
    // items.
    void handEditedListReadsAsText()
    {
        TestSupport::TPrivateSettings sandbox;
        QDir().mkpath(QFileInfo(sandbox.StoreFile()).absolutePath());
        QFile file(sandbox.StoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The value is written raw, without QSettings quoting, as a person editing the file would
        // write it.
        file.write("[DBSearch]\nDBSearchUser=Meier, Anna\n");
        file.close();
        LoadSettings(kDesktop, kProgram);
        // The field holds the whole text again, comma and space included.
        QCOMPARE(Settings().DBSearchUser, QStringLiteral("Meier, Anna"));
    }

    // The settings folder lies below an ordinary file, so no folder can be made there and every
    // write fails.
    void failedSaveIsReported()
    {
        TestSupport::TPrivateSettings sandbox;
        const QString blocker = sandbox.Folder() + QStringLiteral("/file");
        Touch(blocker);
        // Redirects both the store and the locale file, as the locale write below also fails.
        SetSettingsFolder(blocker + QStringLiteral("/config")); // below a file: cannot be created
        QVERIFY(!SaveSettings());
        QVERIFY(!WriteLocaleOverride(kProgram, QStringLiteral("ENU")));
        // A failed locale write leaves nothing stored, so the read gives the default "de-DE".
        QCOMPARE(ReadLocaleOverride(kProgram), QStringLiteral("de-DE"));
    }

    // WriteLocaleOverride returns true only when it stores a value different from the one
    // ReadLocaleOverride gives for that program path.
    void localeOverride()
    {
        TestSupport::TPrivateSettings sandbox;
        QCOMPARE(ReadLocaleOverride(kProgram), QStringLiteral("de-DE"));
        // With nothing stored the read already gives "de-DE", so writing "de-DE" changes nothing
        // and returns false.
        QVERIFY(!WriteLocaleOverride(kProgram, QStringLiteral("de-DE"))); // nothing stored reads as de-DE
        QVERIFY(WriteLocaleOverride(kProgram, QStringLiteral("ENU")));
        QCOMPARE(ReadLocaleOverride(kProgram), QStringLiteral("ENU"));
        QVERIFY(!WriteLocaleOverride(kProgram, QStringLiteral("ENU")));
        // The codes are compared exactly, so "enu" differs from "ENU" and is written.
        QVERIFY(WriteLocaleOverride(kProgram, QStringLiteral("enu"))); // exact comparison
        QVERIFY(WriteLocaleOverride(kProgram, QStringLiteral("FRA")));

        // Paths that QSettings would fold into one group stay apart.
        const QStringList others{QStringLiteral("/opt//kavisto/kavisto"), QStringLiteral("opt/kavisto/kavisto"),
                                 QStringLiteral("/opt/kavisto%2Fkavisto"), QStringLiteral("/opt\\kavisto/kavisto"),
                                 QStringLiteral("/opt/kavisto/kavisto/")};
        // None of these paths sees kProgram's value, each writes and reads back its own, and
        // kProgram still reads "FRA" afterwards.
        for (const QString &other : others)
            QCOMPARE(ReadLocaleOverride(other), QStringLiteral("de-DE"));
        for (const QString &other : others)
            QVERIFY(WriteLocaleOverride(other, other));
        for (const QString &other : others)
            QCOMPARE(ReadLocaleOverride(other), other);
        QCOMPARE(ReadLocaleOverride(kProgram), QStringLiteral("FRA"));

        // Each path is one flat value, not a tree of groups.
        QSettings locales(sandbox.LocaleFile(), QSettings::IniFormat);
        // The locale file holds no groups, and 6 keys: one for kProgram and one for each of the 5
        // other paths.
        QCOMPARE(locales.childGroups(), QStringList());
        QCOMPARE(locales.allKeys().size(), 6);
        // The settings store is another file.
        QVERIFY(!QFile::exists(sandbox.StoreFile()));
    }

    // Each row creates the named files beside the program, optionally stores a locale code, and
    // checks which help and licence paths loading composes.
    void documentNames_data()
    {
        QTest::addColumn<QString>("code");   // empty: none stored
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("eula");
        // With no stored code the German names are used; a help PDF beside the program makes both
        // documents be taken from beside it.
        QTest::newRow("german beside the program")
            << QString() << QStringList{"OVEL-KAV-HELP-GE.pdf"} << "OVEL-KAV-HELP-GE.pdf" << "EULA-GE.html";
        QTest::newRow("german in the subfolder")
            << "de-DE" << QStringList{"_Dokumentation/OVEL-KAV-HELP-GE.pdf"}
            << "_Dokumentation/OVEL-KAV-HELP-GE.pdf" << "_Dokumentation/EULA-GE.html";
        QTest::newRow("english beside")
            << "ENU" << QStringList{"OVEL-KAV-HELP-EN.pdf"} << "OVEL-KAV-HELP-EN.pdf" << "EULA-EN.html";
        QTest::newRow("french beside")
            << "FRA" << QStringList{"OVEL-KAV-HELP-FR.pdf", "EULA-FR.html"} << "OVEL-KAV-HELP-FR.pdf"
            << "EULA-FR.html";
        // Only the help PDF decides the place: a licence file beside the program still leaves both
        // documents in the "_Dokumentation" subfolder.
        QTest::newRow("licence alone does not decide")
            << "ENU" << QStringList{"EULA-EN.html"} << "_Dokumentation/OVEL-KAV-HELP-EN.pdf"
            << "_Dokumentation/EULA-EN.html";
        QTest::newRow("nothing anywhere")
            << "FRA" << QStringList() << "_Dokumentation/OVEL-KAV-HELP-FR.pdf" << "_Dokumentation/EULA-FR.html";
        // A help file in another language than the stored code's does not count.
        QTest::newRow("other language of the other code")
            << "ENU" << QStringList{"OVEL-KAV-HELP-GE.pdf"} << "_Dokumentation/OVEL-KAV-HELP-EN.pdf"
            << "_Dokumentation/EULA-EN.html";
        // A code outside "de-DE", "ENU" and "FRA" adds no language suffix and no extension, so the
        // names are the bare "OVEL-KAV-HELP-" and "EULA-".
        QTest::newRow("unknown code adds nothing")
            << "enu" << QStringList{"OVEL-KAV-HELP-"} << "OVEL-KAV-HELP-" << "EULA-";
        // A folder with the help file's name is not taken as the document.
        QTest::newRow("a folder is not the document")
            << "ENU" << QStringList{"OVEL-KAV-HELP-EN.pdf/inner"} << "_Dokumentation/OVEL-KAV-HELP-EN.pdf"
            << "_Dokumentation/EULA-EN.html";
    }
    void documentNames()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, present);
        QFETCH(QString, help);
        QFETCH(QString, eula);
        TestSupport::TPrivateSettings sandbox;
        // A program inside the sandbox, so the documents can be created beside it.
        const QString folder = sandbox.Folder() + QStringLiteral("/program/");
        const QString program = folder + QStringLiteral("kavisto");
        QDir().mkpath(folder);
        for (const QString &name : present)
            Touch(folder + name);
        // An empty code leaves the locale file untouched, so the read gives its default.
        if (!code.isEmpty())
            WriteLocaleOverride(program, code);
        LoadSettings(kDesktop, program);
        QCOMPARE(Settings().ProgramFolder, folder);
        // Both names are the program folder plus the row's relative path, which begins with
        // "_Dokumentation/" when no help PDF was found beside the program.
        QCOMPARE(Settings().ViewerHelpFile, folder + help);
        QCOMPARE(Settings().ViewerEULAFile, folder + eula);
    }

    // The folder keeps its trailing separator, even for a program at the root, where it is "/"
    // alone.
    void programFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/opt/kavisto/kavisto" << "/opt/kavisto/";
        QTest::newRow("root") << "/kavisto" << "/";
    }
    void programFolder()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QCOMPARE(ProgramFolderOf(program), folder);
    }

    // XDG_DATA_HOME names a plain file, so the default database folder cannot be created below it.
    void defaultDatabaseFolderCannotBeCreated()
    {
        TestSupport::TPrivateSettings sandbox;
        const QString blocker = sandbox.Folder() + QStringLiteral("/file");
        Touch(blocker);
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
        QCOMPARE(DefaultDatabaseFolder(), QStringLiteral("."));
        LoadSettings(kDesktop, kProgram);
        QCOMPARE(Settings().DatabasePath, QStringLiteral("."));
    }
};

// Runs the tests without a GUI application, since no test here creates a window.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
