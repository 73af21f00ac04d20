// How kavisto-cli answers for help, version and wrong usage: help goes to
// stdout with exit 0, wrong usage to stderr with exit 2, and every command's
// usage line is the same in its own help and in the overall usage.
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using TestSupport::RunCli;

class TestCliUsage : public QObject {
    Q_OBJECT
private slots:
    // Each row's "@" is later replaced by a fresh temporary folder, so any path a command is
    // handed lies inside a folder the test checks is still empty afterwards.
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // what stdout starts with; empty: nothing on stdout
        QTest::addColumn<QString>("err"); // what stderr contains; empty: nothing on stderr
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "usage:\n" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "usage:\n" << "";
        QTest::newRow("help") << QStringList{"help"} << 0 << "usage:\n" << "";
        QTest::newRow("help COMMAND") << QStringList{"help", "render"} << 0 << "usage: kavisto-cli render " << "";
        QTest::newRow("COMMAND --help") << QStringList{"import", "--help"} << 0
                                        << "usage: kavisto-cli import [--plain] [--skip-duplicates] DB FILE...\n" << "";
        QTest::newRow("COMMAND -h") << QStringList{"list", "-h"} << 0 << "usage: kavisto-cli list DB\n" << "";
        // KAVISTO_VERSION_TEXT is a string literal, so the adjacent literals join at compile time
        // into one expected line such as "kavisto-cli <version>\n".
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "kavisto-cli " KAVISTO_VERSION_TEXT "\n" << "";
        // The version request is answered even when it follows a command name, with the same text
        // and exit 0 as the bare option.
        QTest::newRow("COMMAND --version") << QStringList{"show", "--version"} << 0
                                           << "kavisto-cli " KAVISTO_VERSION_TEXT "\n" << "";
        // No arguments at all is wrong usage: exit 2, stdout empty, and the usage goes to stderr
        // rather than stdout.
        QTest::newRow("nothing") << QStringList{} << 2 << "" << "usage:";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "" << "unknown command: frobnicate";
        QTest::newRow("help for an unknown command") << QStringList{"help", "frobnicate"} << 2 << ""
                                                     << "unknown command: frobnicate";
        // An unknown option makes the command print its own usage line on stderr; nothing is
        // imported, so the temporary folder stays empty.
        QTest::newRow("unknown option") << QStringList{"import", "--plian", "@/db.dat", "@/f.dat"} << 2 << ""
                                        << "usage: kavisto-cli import";
        QTest::newRow("option without its value") << QStringList{"render", "@/a.dat", "@/b.png", "--size"} << 2 << ""
                                                  << "usage: kavisto-cli render";
        // export takes three operands (DB N OUT); with only two, the command's usage line is what
        // stderr must contain.
        QTest::newRow("too few arguments") << QStringList{"export", "@/db.dat", "0"} << 2 << ""
                                           << "usage: kavisto-cli export DB N OUT";
        QTest::newRow("rebuild --help") << QStringList{"rebuild", "--help"} << 0
                                        << "usage: kavisto-cli rebuild [--orphans [--add]] DB\n" << "";
        QTest::newRow("rebuild without DB") << QStringList{"rebuild"} << 2 << ""
                                            << "usage: kavisto-cli rebuild [--orphans [--add]] DB";
        // The rebuild rows expect the command's own one-line messages instead of its usage line,
        // for the cases where every option is known but the combination is not allowed.
        QTest::newRow("rebuild of two databases") << QStringList{"rebuild", "@/a.dat", "@/b.dat"} << 2 << ""
                                                  << "kavisto-cli rebuild: one DB expected";
        QTest::newRow("rebuild --add without --orphans") << QStringList{"rebuild", "--add", "@/db.dat"} << 2 << ""
                                                         << "kavisto-cli rebuild: --add belongs to --orphans";
        QTest::newRow("rebuild with an unknown option") << QStringList{"rebuild", "--orphan", "@/db.dat"} << 2 << ""
                                                        << "usage: kavisto-cli rebuild";
    }
    // Runs the CLI once per row and checks three things: the exit code, that stdout starts with
    // the expected text (or is empty), and that stderr contains the expected text (or is empty).
    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // The folder is removed when the test ends. It must exist before the loop below
        // substitutes its path into the arguments.
        QTemporaryDir dir;
        for (QString &arg : args)
            arg.replace(QStringLiteral("@"), dir.path());
        const auto result = RunCli(args);
        QCOMPARE(result.exitCode, exitCode);
        // An empty expectation means the stream must be empty. The stream's own bytes become the
        // failure message, so a mismatch shows what the CLI actually printed.
        if (out.isEmpty())
            QVERIFY2(result.out.isEmpty(), result.out.constData());
        else
            QVERIFY2(result.out.startsWith(out.toUtf8()), result.out.constData());
        if (err.isEmpty())
            QVERIFY2(result.err.isEmpty(), result.err.constData());
        else
            QVERIFY2(result.err.contains(err.toUtf8()), result.err.constData());
        // Wrong usage never leaves a file behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Walks the overall help and, for each listed command, compares its usage line with the first
    // line of that command's own help.
    void everyCommandsUsageIsTheOneInTheOverallUsage()
    {
        const QStringList overall = QString::fromUtf8(RunCli({"--help"}).out).split(QLatin1Char('\n'));
        int commands = 0;
        for (const QString &line : overall) {
            // Only indented lines that start with the program name are usage lines. The help
            // command's line is skipped because it is not asked for its own help here.
            if (!line.startsWith(QLatin1String("  kavisto-cli ")) || line.contains(QLatin1String(" help ")))
                continue;
            // mid(14) drops "  kavisto-cli " (two spaces, eleven characters, one space). For
            // example, "  kavisto-cli list DB" leaves "list DB", and its first word, "list", is
            // the command name.
            const QString name = line.mid(14).section(QLatin1Char(' '), 0, 0);
            const auto own = RunCli({name, "--help"});
            QCOMPARE(own.exitCode, 0);
            // The first line of the command's own help must equal "usage: " plus the trimmed
            // overall line. For example, "usage: kavisto-cli list DB".
            QCOMPARE(QString::fromUtf8(own.out).section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("usage: ") + line.trimmed());
            ++commands;
        }
        // Requires at least ten matches, so a help layout that no longer matches the prefix above
        // cannot pass by checking nothing.
        QVERIFY(commands >= 10);
    }
};

QTEST_GUILESS_MAIN(TestCliUsage)
#include "test_cli_usage.moc"
