/*
 * Runs Poppler's command-line tools in a QProcess and parses what they print to standard output.
 * Run is the single entry point; Info picks one "key:" line from pdfinfo, Text returns all of
 * pdftotext's output, and FontRows and ImageRows keep only the rows below the dashed header line
 * of pdffonts and pdfimages -list. A tool that cannot start, times out or crashes gives empty
 * output, so every caller then sees an empty result.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>

namespace PdfTools {

TToolRun Run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    TToolRun run;
    // Waits at most two minutes; on timeout or crash ExitCode stays -1 and Out empty. Standard
    // error is never read.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

QString Info(const QString &pdf, const QString &key)
{
    const TToolRun run = Run(QStringLiteral("pdfinfo"), {pdf});
    // With key "Pages" the line "Pages:   3" gives mid(6), trimmed to "3"; the colon in the prefix
    // keeps "Page" from matching "Pages:".
    for (const QString &line : run.Out.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

QString Text(const QString &pdf)
{
    // The output file "-" makes pdftotext write the text to standard output.
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
        .Out;
}

namespace {

// The rows after the dashed line under a tool's column heads.
QStringList RowsBelowHeader(const QString &out)
{
    QStringList rows;
    // Turns true at the first line starting with four dashes; that line and the ones above it are
    // dropped, and output with no such line gives an empty list.
    bool below = false;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (below)
            rows << line;
        else if (line.startsWith(QLatin1String("----")))
            below = true;
    }
    return rows;
}

} // namespace

QStringList FontRows(const QString &pdf)
{
    return RowsBelowHeader(Run(QStringLiteral("pdffonts"), {pdf}).Out);
}

QStringList ImageRows(const QString &pdf)
{
    return RowsBelowHeader(Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).Out);
}

} // namespace PdfTools
