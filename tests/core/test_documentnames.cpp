// Which help and licence files the program shows: beside the program, in its
// "_Dokumentation" subfolder, or in the data folder of an installed program,
// decided by the help file alone and named by the interface language.
#include "settings/SettingsStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestDocumentNames : public QObject {
    Q_OBJECT
private slots:
    // Only the help file's existence chooses the folder: beside the program, then the
    // _Dokumentation subfolder, then the installed data folder. If it is found nowhere, the
    // subfolder names are used. The licence always follows the help file's folder, whether or not
    // it exists there. ENU, FRA and de-DE give the suffixes EN, FR and GE.
    void names_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("present"); // files below the temporary root
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("eula");
        QTest::newRow("beside the program, licence missing")
            << "ENU" << QStringList{"bin/OVEL-KAV-HELP-EN.pdf"} << "bin/OVEL-KAV-HELP-EN.pdf" << "bin/EULA-EN.html";
        QTest::newRow("only in the subfolder")
            << "ENU" << QStringList{"bin/_Dokumentation/OVEL-KAV-HELP-EN.pdf", "bin/EULA-EN.html"}
            << "bin/_Dokumentation/OVEL-KAV-HELP-EN.pdf" << "bin/_Dokumentation/EULA-EN.html";
        // A lower-case code gives names with no suffix or extension. The file beside the program
        // then does not match, and the subfolder names result.
        QTest::newRow("lower-case code has no suffix")
            << "enu" << QStringList{"bin/OVEL-KAV-HELP-EN.pdf"} << "bin/_Dokumentation/OVEL-KAV-HELP-"
            << "bin/_Dokumentation/EULA-";
        QTest::newRow("nothing anywhere: the subfolder names stay")
            << "de-DE" << QStringList{} << "bin/_Dokumentation/OVEL-KAV-HELP-GE.pdf"
            << "bin/_Dokumentation/EULA-GE.html";
        QTest::newRow("installed: the data folder")
            << "FRA" << QStringList{"share/kavisto/OVEL-KAV-HELP-FR.pdf"} << "share/kavisto/OVEL-KAV-HELP-FR.pdf"
            << "share/kavisto/EULA-FR.html";
        QTest::newRow("licence in the data folder does not decide")
            << "FRA" << QStringList{"share/kavisto/EULA-FR.html"} << "bin/_Dokumentation/OVEL-KAV-HELP-FR.pdf"
            << "bin/_Dokumentation/EULA-FR.html";
        QTest::newRow("subfolder before the data folder")
            << "de-DE"
            << QStringList{"bin/_Dokumentation/OVEL-KAV-HELP-GE.pdf", "share/kavisto/OVEL-KAV-HELP-GE.pdf"}
            << "bin/_Dokumentation/OVEL-KAV-HELP-GE.pdf" << "bin/_Dokumentation/EULA-GE.html";
        QTest::newRow("a folder of the help file's name is no help file")
            << "ENU" << QStringList{"bin/OVEL-KAV-HELP-EN.pdf/"} << "bin/_Dokumentation/OVEL-KAV-HELP-EN.pdf"
            << "bin/_Dokumentation/EULA-EN.html";
    }

    // Builds the row's files under a temporary root. The program path bin/kavisto need not exist
    // itself. Results are compared in native separators.
    void names()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, present);
        QFETCH(QString, help);
        QFETCH(QString, eula);
        QTemporaryDir root;
        QDir dir(root.path());
        for (const QString &file : present) {
            // A trailing slash makes a directory instead of a file, for the row where a folder
            // carries the help file's name.
            if (file.endsWith(QLatin1Char('/'))) {
                QVERIFY(dir.mkpath(file));
                continue;
            }
            QVERIFY(dir.mkpath(QFileInfo(file).path()));
            TestSupport::WriteFile(dir.filePath(file), "%PDF-1.4\n");
        }
        const QString programPath = dir.filePath(QStringLiteral("bin/kavisto"));
        QString helpFile;
        QString eulaFile;
        ComposeDocumentNames(ProgramFolderOf(programPath), code, helpFile, eulaFile,
                             InstalledDataFolderOf(programPath));
        QCOMPARE(helpFile, QDir::toNativeSeparators(dir.filePath(help)));
        QCOMPARE(eulaFile, QDir::toNativeSeparators(dir.filePath(eula)));
    }
};

QTEST_GUILESS_MAIN(TestDocumentNames)
#include "test_documentnames.moc"
