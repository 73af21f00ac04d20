// The shared helpers: path splitting, record-file names and rounding.
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSet>
#include <QTest>

namespace {

class TRecordingTarget : public TDebugTarget {
public:
    // Collects every line it is given, so splitWritesDebugLines can compare the whole sequence.
    void AppendDebugLine(const QString &line) override { Lines.append(line); }
    QStringList Lines;
};

// Letters A to J encode the digits 0 to 9 in the unique names; the tests accept any capital up to
// T for the other characters.
bool IsCapitalUpToT(QChar c)
{
    return c >= u'A' && c <= u'T';
}

} // namespace

class TestUtilities : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ResetStringTable();
    }

    void splitFileName_data()
    {
        QTest::addColumn<QString>("org");
        // Rows show that a missing extension becomes ".dat", only the last dot of the name counts,
        // and subDir is the path plus the name without extension.
        QTest::addColumn<QStringList>("parts"); // path, dir, nameExt, name, ext, subDir, complete
        QTest::newRow("no extension gets .dat")
            << "/data/records"
            << QStringList{"/data/", "/data", "records.dat", "records", ".dat", "/data/records", "/data/records.dat"};
        QTest::newRow("own extension")
            << "/data/index.db"
            << QStringList{"/data/", "/data", "index.db", "index", ".db", "/data/index", "/data/index.db"};
        QTest::newRow("last dot counts")
            << "/a/b.tar.gz" << QStringList{"/a/", "/a", "b.tar.gz", "b.tar", ".gz", "/a/b.tar", "/a/b.tar.gz"};
        QTest::newRow("dot only in the folder")
            << "/a.b/c" << QStringList{"/a.b/", "/a.b", "c.dat", "c", ".dat", "/a.b/c", "/a.b/c.dat"};
        QTest::newRow("root keeps its separator")
            << "/k.txt" << QStringList{"/", "/", "k.txt", "k", ".txt", "/k", "/k.txt"};
        QTest::newRow("no folder") << "k" << QStringList{"", "", "k.dat", "k", ".dat", "k", "k.dat"};
        // A leading dot makes the whole name the extension, so name is empty and no ".dat" is
        // added.
        QTest::newRow("dot file") << "/d/.k" << QStringList{"/d/", "/d", ".k", "", ".k", "/d/", "/d/.k"};
        QTest::newRow("trailing dot") << "/d/k." << QStringList{"/d/", "/d", "k.", "k", ".", "/d/k", "/d/k."};
        // With no name at all, ".dat" is still appended, to an empty name.
        QTest::newRow("folder only") << "/d/" << QStringList{"/d/", "/d", ".dat", "", ".dat", "/d/", "/d/.dat"};
        QTest::newRow("double separator kept")
            << "/d//k.x" << QStringList{"/d//", "/d//", "k.x", "k", ".x", "/d//k", "/d//k.x"};
#ifdef Q_OS_WIN
        QTest::newRow("windows path")
            << "C:\\data\\records" << QStringList{"C:\\data\\", "C:\\data", "records.dat", "records", ".dat",
                                                  "C:\\data\\records", "C:\\data\\records.dat"};
        QTest::newRow("drive root")
            << "C:\\k.db" << QStringList{"C:\\", "C:\\", "k.db", "k", ".db", "C:\\k", "C:\\k.db"};
        QTest::newRow("drive only") << "C:k" << QStringList{"C:", "C:", "k.dat", "k", ".dat", "C:k", "C:k.dat"};
#else
        // Off Windows only the slash separates, so backslashes and the colon stay inside the name.
        QTest::newRow("backslash and colon are name characters")
            << "/d/C:\\x\\k" << QStringList{"/d/", "/d", "C:\\x\\k.dat", "C:\\x\\k", ".dat", "/d/C:\\x\\k",
                                            "/d/C:\\x\\k.dat"};
#endif
    }
    void splitFileName()
    {
        QFETCH(QString, org);
        QFETCH(QStringList, parts);
        TFPI fpi;
        fpi.strOrgFN = org;
        // strDrive is seeded with "kept" to show that a successful split leaves it, and strOrgFN,
        // as they were.
        fpi.strDrive = QStringLiteral("kept");
        QVERIFY(SplitFileName(fpi));
        QCOMPARE(QStringList({fpi.strPath, fpi.strDir, fpi.strNameExt, fpi.strName, fpi.strExt, fpi.strSubDir,
                              fpi.strCompleteFN}),
                 parts);
        QCOMPARE(fpi.strOrgFN, org);
        QCOMPARE(fpi.strDrive, QStringLiteral("kept"));
    }

    void splitEmptyName()
    {
        // An empty original name makes the call return false and clear every field, whatever it
        // held before.
        TFPI fpi{QString(), "a", "b", "c", "d", "e", "f", "g", "h"};
        QVERIFY(!SplitFileName(fpi));
        for (const QString *field : {&fpi.strOrgFN, &fpi.strCompleteFN, &fpi.strPath, &fpi.strDrive, &fpi.strDir,
                                     &fpi.strSubDir, &fpi.strNameExt, &fpi.strName, &fpi.strExt})
            QVERIFY(field->isEmpty());
    }

    void splitWritesDebugLines()
    {
        TRecordingTarget target;
        DebugChannel(TDebugModule::Utilities).Connect(&target);
        TFPI fpi;
        fpi.strOrgFN = QStringLiteral("/data/records");
        SplitFileName(fpi);
        // The channel is disconnected before the comparison, so a failing QCOMPARE cannot leave it
        // pointing at the destroyed local target.
        DebugChannel(TDebugModule::Utilities).Connect(nullptr);
        QCOMPARE(target.Lines, QStringList({"UTIL: Greetings from KAVIRO_Utilities",
                                            "UTIL: strOrgFN: /data/records",
                                            "UTIL: strPath\t: /data/",
                                            "UTIL: strNameExt: records.dat",
                                            "UTIL: strExt\t: .dat",
                                            "UTIL: strName\t: records",
                                            "UTIL: strPath\t: /data/",
                                            "UTIL: strDir\t: /data",
                                            "UTIL: strSubDir: /data/records",
                                            "UTIL: strCompleteFN: /data/records.dat"}));
    }

    void uniqueNameEncodesDigits()
    {
        // Digits map to letters (1 to B, 5 to F); the dots, the space and the colons become random
        // capitals up to T, so 50 draws should not all be equal.
        const QString text = QStringLiteral("15.03.2010 14:30:07");
        QSet<QString> seen;
        for (int draw = 0; draw < 50; ++draw) {
            const QString name = EncodeUniqueName(text);
            QCOMPARE(name.size(), text.size());
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i].isDigit())
                    QCOMPARE(name[i], QChar(u'A' + text[i].digitValue()));
                else
                    QVERIFY2(IsCapitalUpToT(name[i]), qPrintable(name));
            }
            seen.insert(name);
        }
        QVERIFY(seen.size() > 1); // the separators are random, not fixed
        // Letters and digits of other scripts: a digit keeps its value.
        const QString eastern = EncodeUniqueName(QStringLiteral("\u0661\u0669 PM"));
        QCOMPARE(eastern.left(2), QStringLiteral("BJ"));
        QVERIFY(IsCapitalUpToT(eastern[3]) && IsCapitalUpToT(eastern[4]));
    }

    // Many names within one second: every one must differ, or a record file
    // would be overwritten.
    void uniqueNamesDiffer()
    {
        // Today's short date in the German locale set in main; each of the 2000 names drawn in
        // quick succession must be longer than it and all must differ.
        const QString now = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        QSet<QString> names;
        for (int i = 0; i < 2000; ++i) {
            const QString name = MakeUniqueName();
            QVERIFY(name.size() > now.size());
            QVERIFY(std::all_of(name.begin(), name.end(), IsCapitalUpToT));
            names.insert(name);
        }
        QCOMPARE(names.size(), 2000);
    }

    void uniqueNameSkipsTakenNames()
    {
        QSet<QString> offered;
        int asked = 0;
        // The callback reports whether a candidate is taken: the first five are, so the sixth
        // call's candidate is returned.
        const QString name = MakeUniqueName([&](const QString &candidate) {
            offered.insert(candidate);
            return ++asked <= 5;
        });
        QCOMPARE(asked, 6);
        QVERIFY(offered.contains(name));
        // Even when every draw of the same length is taken, it ends.
        const QString longer = MakeUniqueName([&](const QString &candidate) {
            return candidate.size() <= name.size();
        });
        QVERIFY(longer.size() > name.size());
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, negatives likewise;
        // values off a tie round normally, as 2.5001 gives 3.
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        QTest::newRow("2.5001") << 2.5001 << 3.0;
        QTest::newRow("98.6") << 98.6 << 99.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

};

int main(int argc, char *argv[])
{
    // A German locale for the record-file names: its date and time format is
    // the one the lab computers use.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QCoreApplication app(argc, argv);
    TestUtilities test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_utilities.moc"
