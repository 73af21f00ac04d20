// The list of recently opened databases: one entry per file however it was
// spelled, newest first, at most four.
#include "settings/IniFileRecentDatabases.h"

#include <QDir>
#include <QTest>

class TestRecentList : public QObject {
    Q_OBJECT
private slots:
    void remember_data()
    {
        QTest::addColumn<QStringList>("opened"); // in the order they were opened
        QTest::addColumn<QStringList>("listed");
        // The temporary path is cleaned so the expected entries are already in cleaned form and
        // can be compared with what is stored.
        const QString d = QDir::cleanPath(QDir::tempPath());
        QTest::newRow("newest first") << QStringList{d + "/a.dat", d + "/b.dat"}
                                      << QStringList{d + "/b.dat", d + "/a.dat"};
        QTest::newRow("reopened moves up") << QStringList{d + "/a.dat", d + "/b.dat", d + "/a.dat"}
                                           << QStringList{d + "/a.dat", d + "/b.dat"};
        // Three spellings of one file, one through x/.. and one with a doubled slash, leave a
        // single entry in the cleaned spelling.
        QTest::newRow("another spelling is the same file")
            << QStringList{d + "/a.dat", d + "/x/../a.dat", d + "//a.dat"} << QStringList{d + "/a.dat"};
        // Five files opened in turn: the oldest, 1.dat, drops out and the four newest remain,
        // newest first.
        QTest::newRow("four at most")
            << QStringList{d + "/1.dat", d + "/2.dat", d + "/3.dat", d + "/4.dat", d + "/5.dat"}
            << QStringList{d + "/5.dat", d + "/4.dat", d + "/3.dat", d + "/2.dat"};
    }
    void remember()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, listed);
        QStringList recent;
        for (const QString &path : opened)
            RememberRecentDatabase(recent, path);
        // Stored entries use the platform's native separators, so the expected paths are converted
        // before comparing.
        QStringList native;
        for (const QString &path : listed)
            native.append(QDir::toNativeSeparators(path));
        QCOMPARE(recent, native);
    }

    void forgetTakesEverySpelling()
    {
        const QString d = QDir::cleanPath(QDir::tempPath());
        // The list holds a.dat under two spellings; forgetting it by a third spelling removes both
        // and leaves b.dat.
        QStringList recent{d + "/a.dat", d + "/b.dat", d + "/./a.dat"};
        ForgetRecentDatabase(recent, d + "/x/../a.dat");
        QCOMPARE(recent, QStringList{d + "/b.dat"});
    }
};

QTEST_GUILESS_MAIN(TestRecentList)
#include "test_recentlist.moc"
