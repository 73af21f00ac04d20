// The numbered string table: the German texts, the placeholders and the
// language modules that replace them.
#include "TestSupport.h"
#include "core/ResourceStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY and QCOMPARE inside this void helper return only from the helper, so a failed write is
// reported while the calling test goes on.
void WriteModule(const QString &folder, const QString &code, const QByteArray &bytes)
{
    QFile file(folder + u'/' + LanguageModuleFileName(code));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The built-in German table keyed by number, the reference for the round-trip and checker tests.
std::map<int, QString> GermanTexts()
{
    std::map<int, QString> texts;
    for (const TResStringEntry &entry : ResStringEntries())
        texts[entry.Number] = QString::fromUtf16(entry.German);
    return texts;
}

} // namespace

class TestResourceStrings : public QObject {
    Q_OBJECT
private slots:
    // Each test may load a module; resetting after every one returns to German, so no test depends
    // on the one before.
    void cleanup() { ResetStringTable(); }

    // Written with escapes so that the check does not depend on how this
    // file's encoding is read.
    void germanTexts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // Trailing blanks and the line feed before the carriage return must be kept exactly as in
        // the table.
        QTest::newRow("caption keeps its trailing blank") << 65164 << QStringLiteral("OVEL KAV ");
        QTest::newRow("about keeps its trailing blank") << rszSMenuInfoInfo << QStringLiteral("\u00fcber ");
        QTest::newRow("error header ends with lf cr") << rszErrorHeader << QStringLiteral("Fehler:\n\r");
        QTest::newRow("2012") << 65141
                              << QStringLiteral("(2012) Verzeichnis\n\r<%s>\n\rkonnte nicht angelegt werden");
        QTest::newRow("4011") << 65144
                              << QStringLiteral("(4011) Zur Aktivierung der Spracheinstellung, muss\n\r%s\n\r"
                                                "neu gestartet werden.");
        QTest::newRow("5011") << 65145 << QStringLiteral("(5011) Datensatz Nr. %d l\u00f6schen?");
        QTest::newRow("sharp s") << 65048 << QStringLiteral("Gro\u00df-/Kleinschreibung beachten");
        QTest::newRow("a umlaut") << 65136 << QStringLiteral("- Datens\u00e4tze suchen");
        QTest::newRow("u umlaut") << 65059 << QStringLiteral("Abk\u00fchltemperatur");
        QTest::newRow("degree celsius") << rszUnitCelsius << QStringLiteral("\u00b0C");
        QTest::newRow("degree fahrenheit") << 65096 << QStringLiteral("\u00b0F");
        QTest::newRow("filter") << 65149
                                << QStringLiteral("EULA Datei *.rtf|*.rtf|EULA Datei *.html|*.html|EULA Datei "
                                                  "*.htm|*.htm|EULA Datei *.pdf|*.pdf");
        QTest::newRow("first") << 65040 << QStringLiteral("Anst.1");
        QTest::newRow("last") << 65167 << QStringLiteral("- Einstellungen");
        // Numbers without an entry inside the range, and numbers just outside it, give an empty
        // string.
        QTest::newRow("gap 65045") << 65045 << QString();
        QTest::newRow("gap 65088") << 65088 << QString();
        QTest::newRow("gap 65152") << 65152 << QString();
        QTest::newRow("below") << 65039 << QString();
        QTest::newRow("above") << 65168 << QString();
    }
    void germanTexts()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        // With no module loaded, LoadResString must give the same text as the built-in German
        // table.
        QCOMPARE(LoadResString(number), text);
        QCOMPARE(GermanResString(number), text);
    }

    void tableShape()
    {
        const auto entries = ResStringEntries();
        // Strictly ascending numbers within the bounds mean no number twice; every entry must also
        // have a text and a name starting with rsz.
        QCOMPARE(entries.size(), size_t(255));
        int previous = kFirstResString - 1;
        for (const TResStringEntry &entry : entries) {
            QVERIFY2(entry.Number > previous, entry.Name); // ascending, no number twice
            QVERIFY(entry.Number <= kLastResString);
            QVERIFY2(!LoadResString(entry.Number).isEmpty(), entry.Name);
            QVERIFY(QByteArray(entry.Name).startsWith("rsz"));
            previous = entry.Number;
        }
        // The first and last entries sit exactly on the bounds.
        QCOMPARE(entries.front().Number, kFirstResString);
        QCOMPARE(entries.back().Number, kLastResString);
    }

    void formatting()
    {
        // The argument goes in as it is: the %d inside the file name is not expanded a second
        // time.
        QCOMPARE(FormatResString(rszErrorReadFile, QStringLiteral("/x/%d.dat")),
                 QStringLiteral("(2014) Datei\n\r</x/%d.dat>\n\rkonnte nicht gelesen werden"));
        QCOMPARE(FormatResString(rszMsgDeleteRecord, -12), QStringLiteral("(5011) Datensatz Nr. -12 l\u00f6schen?"));
        // The caption's trailing blank survives into the formatted message.
        QCOMPARE(FormatResString(rszMsgLanguageChange, LoadResString(rszProgramCaption)),
                 QStringLiteral("(4011) Zur Aktivierung der Spracheinstellung, muss\n\rOVEL KAV \n\r"
                                "neu gestartet werden."));
    }

    void moduleReplacesItsNumbers()
    {
        QTemporaryDir folder;
        WriteModule(folder.path(), QStringLiteral("ENU"),
                    "\xEF\xBB\xBF# English\r\n"
                    "65164=OVEL KAV\\s\r\n"
                    "\r\n"
                    "65144=(4011) Restart\\n\\r%s\\n\\rto change the language.\r\n"
                    "65104=Delete = remove\\\\record\n"
                    "65000=not a string number\n");
        QVERIFY(LoadLanguageModule(folder.path(), QStringLiteral("ENU")));
        QCOMPARE(LoadResString(65164), QStringLiteral("OVEL KAV "));
        QCOMPARE(LoadResString(65144), QStringLiteral("(4011) Restart\n\r%s\n\rto change the language."));
        QCOMPARE(LoadResString(65104), QStringLiteral("Delete = remove\\record"));
        QCOMPARE(LoadResString(65000), QString());
        // Numbers the module leaves out keep their German text.
        QCOMPARE(LoadResString(65105), QStringLiteral("Einstellungen")); // not in the module: German
        // Reset drops the module and brings German back for every number.
        ResetStringTable();
        QCOMPARE(LoadResString(65104), QStringLiteral("Datensatz l\u00f6schen"));
    }

    void faultyModulesKeepGerman_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QStringLiteral("FRA") << QByteArray();
        QTest::newRow("name is a folder") << QStringLiteral("DIR") << QByteArray();
        QTest::newRow("no equals sign") << QStringLiteral("ENU") << QByteArray("65104=Delete\n65105 Settings\n");
        QTest::newRow("bad number") << QStringLiteral("ENU") << QByteArray("65104=Delete\nx5105=Settings\n");
        QTest::newRow("signed number") << QStringLiteral("ENU") << QByteArray("+65104=Delete\n");
        QTest::newRow("unknown escape") << QStringLiteral("ENU") << QByteArray("65104=Del\\ete\n");
        QTest::newRow("backslash at end") << QStringLiteral("ENU") << QByteArray("65104=Delete\\\n");
        QTest::newRow("twice") << QStringLiteral("ENU") << QByteArray("65104=Delete\n65104=Remove\n");
        QTest::newRow("not utf-8") << QStringLiteral("ENU") << QByteArray("65104=L\xF6schen\n");
        QTest::newRow("control character") << QStringLiteral("ENU") << QByteArray("65104=Del\x01" "ete\n");
        // A code with path parts is refused even though it leads back to the same file.
        QTest::newRow("code leaves the folder") << QStringLiteral("ENU/../ENU") << QByteArray("65104=Delete\n");
        QTest::newRow("empty code") << QString() << QByteArray("65104=Delete\n");
    }
    void faultyModulesKeepGerman()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        // A folder named as the DIR module file would be makes that row meet a directory instead
        // of a file.
        QDir(folder.path()).mkpath(QStringLiteral("Kavisto.DIR"));
        // With no bytes no ENU file is written; the FRA and DIR codes have no file of their own
        // either.
        if (!bytes.isEmpty())
            WriteModule(folder.path(), QStringLiteral("ENU"), bytes);
        // DEU is loaded first so that the failed load below shows a fall back to German, not to
        // DEU's text.
        WriteModule(folder.path(), QStringLiteral("DEU"), "65104=Remove record\n");
        QVERIFY(LoadLanguageModule(folder.path(), QStringLiteral("DEU")));
        QCOMPARE(LoadResString(65104), QStringLiteral("Remove record"));
        // A failing load falls back to German, not to the module before.
        QVERIFY(!LoadLanguageModule(folder.path(), code));
        QCOMPARE(LoadResString(65104), QStringLiteral("Datensatz l\u00f6schen"));
    }

    void moduleFromResourceFolder()
    {
        QTemporaryDir folder;
        WriteModule(folder.path(), QStringLiteral("FRA"), "65113=Info FR\n");
        // A trailing separator on the folder must not break the path to the module.
        QVERIFY(LoadLanguageModule(folder.path() + u'/', QStringLiteral("FRA"))); // trailing separator
        QCOMPARE(LoadResString(65113), QStringLiteral("Info FR"));
    }

    void moduleImageRoundTrips()
    {
        const std::map<int, QString> german = GermanTexts();
        const QByteArray bytes = LanguageModuleBytes(german);
        // The written image uses LF endings, \s for a trailing blank, \n and \r escapes, and a #
        // line naming each entry.
        QVERIFY(bytes.contains("\n65164=OVEL KAV\\s\n")); // trailing blank stays visible
        QVERIFY(bytes.contains("\n65140=Fehler:\\n\\r\n"));
        QVERIFY(bytes.contains("# rszProgramCaption\n"));
        std::map<int, QString> parsed;
        QString error;
        QVERIFY2(ParseLanguageModule(bytes, parsed, &error), qPrintable(error));
        // Parsing the written bytes gives back the same map, and the checker finds no fault in the
        // German table itself.
        QVERIFY(parsed == german);
        QCOMPARE(CheckLanguageModule(bytes), QStringList());

        // Leading and trailing blanks, a literal backslash followed by n, a tab and an empty text
        // must all survive the round trip.
        const std::map<int, QString> tricky{{1, QStringLiteral(" \\n\t  ")}, {2, QString()}};
        QVERIFY(ParseLanguageModule(LanguageModuleBytes(tricky), parsed));
        QVERIFY(parsed == tricky);
    }

    void checkerFindsEveryFault()
    {
        // Six faults, one message each: a missing number, wrong placeholder type, an extra
        // placeholder, a lost trailing blank, extra trailing blanks and a number outside the
        // table.
        std::map<int, QString> texts = GermanTexts();
        texts.erase(65047);
        texts[65141] = QStringLiteral("(2012) Folder %d could not be created");
        texts[65145] = QStringLiteral("(5011) Delete record %d? %s");
        texts[65164] = QStringLiteral("OVEL KAV");
        texts[65115] = QStringLiteral("About  ");
        texts[65999] = QStringLiteral("extra");
        const QStringList problems = CheckLanguageModule(LanguageModuleBytes(texts));
        QCOMPARE(problems.size(), 6);
        QVERIFY(problems.filter(QStringLiteral("65047 (rszSearchCancel) is missing")).size() == 1);
        QVERIFY(problems.filter(QStringLiteral("65141 (rszErrorCreateFolder) has placeholders %d instead of %s")).size() == 1);
        QVERIFY(problems.filter(QStringLiteral("65145")).size() == 1);
        QVERIFY(problems.filter(QStringLiteral("65164 (rszProgramCaption) ends with 0 blanks instead of 1")).size() == 1);
        QVERIFY(problems.filter(QStringLiteral("65115")).size() == 1);
        QVERIFY(problems.filter(QStringLiteral("65999 is not a string number")).size() == 1);
        // A number given twice is reported at the line of its second appearance.
        QVERIFY(CheckLanguageModule("65104=a\n65104=b\n").first().startsWith(QStringLiteral("line 2:")));
    }

    // The template a translator starts from passes the checker; a module
    // with a fault makes the checker fail.
    void cliTemplateAndChecker()
    {
        const TestSupport::CliResult made = TestSupport::RunCli({QStringLiteral("language-module-template")});
        QCOMPARE(made.exitCode, 0);
        QTemporaryDir folder;
        const QString good = folder.filePath(QStringLiteral("Kavisto.DEU"));
        TestSupport::WriteFile(good, made.out);
        const TestSupport::CliResult checked = TestSupport::RunCli({QStringLiteral("check-language-module"), good});
        QCOMPARE(checked.exitCode, 0);
        // The template, loaded as a module, gives back exactly the German texts.
        QVERIFY(LoadLanguageModule(folder.path(), QStringLiteral("DEU")));
        for (const TResStringEntry &entry : ResStringEntries())
            QCOMPARE(LoadResString(entry.Number), QString::fromUtf16(entry.German));

        const QString bad = folder.filePath(QStringLiteral("Kavisto.BAD"));
        // Replacing the %d of 65145 with %s gives a module the checker must refuse with exit code
        // 1 and a message on standard output.
        TestSupport::WriteFile(bad, QByteArray(made.out).replace("65145=(5011) Datensatz Nr. %d", "65145=(5011) %s"));
        const TestSupport::CliResult failed = TestSupport::RunCli({QStringLiteral("check-language-module"), bad});
        QCOMPARE(failed.exitCode, 1);
        QVERIFY(failed.out.contains("65145 (rszMsgDeleteRecord) has placeholders %s instead of %d"));
    }

    // Every module shipped with the program must hold every number with the
    // German text's placeholders.
    void shippedModulesAreComplete_data()
    {
        QTest::addColumn<QString>("path");
        // Looks at the modules in the source tree, at the folder named by KAVISTO_SOURCE_DIR.
        const QDir folder(QStringLiteral(KAVISTO_SOURCE_DIR "/resources/lang"));
        const QStringList modules = folder.entryList({QStringLiteral("Kavisto.*")}, QDir::Files);
        for (const QString &name : modules)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
        // With no module, a row with an empty path is added, which the test then skips.
        if (modules.isEmpty())
            QTest::newRow("none yet") << QString();
    }
    void shippedModulesAreComplete()
    {
        QFETCH(QString, path);
        if (path.isEmpty())
            QSKIP("no language module shipped yet");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList problems = CheckLanguageModule(file.readAll());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestResourceStrings)
#include "test_resourcestrings.moc"
