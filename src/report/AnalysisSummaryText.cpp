/*
 * Turns a firing analysis into interface text in the chosen unit. AnalysisSummaryText fills the
 * placeholders of a resource string in their order: the first "%d" gets the number of compared
 * points, and the next two "%s" get the largest and the RMS deviation. AnalysisWarningLines gives
 * one line per warning, made of the step number and the warning's name.
 */
#include "report/AnalysisSummaryText.h"

#include "core/ResourceStrings.h"

QString AnalysisDifferenceText(const std::optional<double> &celsius, const TUnits &units, int decimals)
{
    if (!celsius)
        return QStringLiteral("---");
    return QString::number(units.DisplayTemperatureStep(*celsius), 'f', decimals);
}

QString AnalysisWarningText(const QString &code)
{
    if (code == QLatin1String("hold-deviation"))
        return LoadResString(rszAnalysisWarnHold);
    if (code == QLatin1String("slow-ramp"))
        return LoadResString(rszAnalysisWarnSlowRamp);
    // Any code other than the two tested above is named as the vacuum warning.
    return LoadResString(rszAnalysisWarnVacuum);
}

QString AnalysisSummaryText(const TFiringAnalysis &analysis, const TUnits &units)
{
    if (analysis.Steps.empty())
        return LoadResString(rszAnalysisNoProgram);
    const QString unit = units.TemperatureText();
    QString text = LoadResString(rszAnalysisSummary);
    const qsizetype count = text.indexOf(QLatin1String("%d"));
    if (count >= 0)
        text.replace(count, 2, QString::number(analysis.PointsCompared));
    // Each pass replaces the first "%s" still left, so the maximum fills the first one and the RMS
    // the second. A figure without a value is written as "---" followed by the unit.
    for (const std::optional<double> &figure : {analysis.MaxAbsDeviation, analysis.RmsDeviation}) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at >= 0)
            text.replace(at, 2, AnalysisDifferenceText(figure, units) + QLatin1Char(' ') + unit);
    }
    return text;
}

QStringList AnalysisWarningLines(const TFiringAnalysis &analysis)
{
    QStringList lines;
    for (const TAnalysisWarning &warning : analysis.Warnings)
        lines << LoadResString(rszAnalysisStep) + QLatin1Char(' ') + QString::number(warning.Step)
                     + QStringLiteral(": ") + AnalysisWarningText(warning.Code);
    return lines;
}
