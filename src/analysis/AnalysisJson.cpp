/*
 * Writes a firing analysis as indented JSON text by hand. Each step, ramp and warning becomes an
 * object at indent 4. These objects are joined into arrays at indent 2, and the arrays sit with
 * the whole-firing figures in one top-level object followed by a newline. TJsonObject keeps its
 * members in call order, so the key order of the output is the order of the calls below, and an
 * empty optional is written as null.
 */
#include "AnalysisJson.h"

#include <QLocale>

namespace {

// Writes one object's members in the order they are added.
class TJsonObject {
public:
    explicit TJsonObject(int AIndent) : FIndent(AIndent) {}
    void Raw(const char *AKey, const QByteArray &AValue)
    {
        // The first member opens the brace; each later one first ends the previous line with a
        // comma, so no trailing comma is ever left.
        FText += FText.isEmpty() ? "{\n" : ",\n";
        // Members sit two spaces deeper than the object's own indent: with indent 4 a member line
        // starts with six spaces.
        FText += QByteArray(FIndent + 2, ' ') + '"' + AKey + "\": " + AValue;
    }
    void Number(const char *AKey, double AValue) { Raw(AKey, NumberText(AValue)); }
    void Number(const char *AKey, const std::optional<double> &AValue)
    {
        Raw(AKey, AValue ? NumberText(*AValue) : QByteArray("null"));
    }
    void Number(const char *AKey, const std::optional<int> &AValue)
    {
        Raw(AKey, AValue ? NumberText(*AValue) : QByteArray("null"));
    }
    void Text(const char *AKey, const QString &AValue) { Raw(AKey, '"' + AValue.toUtf8() + '"'); }
    // An object with no members is written as {} on one line; otherwise the closing brace goes on
    // its own line at the object's indent.
    QByteArray Close() const { return FText.isEmpty() ? QByteArray("{}") : FText + '\n' + QByteArray(FIndent, ' ') + '}'; }

    // The shortest text that reads back as the same double.
    static QByteArray NumberText(double AValue) { return QByteArray::number(AValue, 'g', QLocale::FloatingPointShortest); }

private:
    int FIndent;
    QByteArray FText;
};

QByteArray Array(const std::vector<QByteArray> &AItems, int AIndent)
{
    if (AItems.empty())
        return "[]";
    QByteArray text = "[\n";
    for (size_t i = 0; i < AItems.size(); ++i)
        text += QByteArray(AIndent + 2, ' ') + AItems[i] + (i + 1 < AItems.size() ? ",\n" : "\n");
    return text + QByteArray(AIndent, ' ') + ']';
}

QByteArray StepJson(const TStepAnalysis &s, int AIndent)
{
    TJsonObject o(AIndent);
    o.Number("step", s.Step);
    o.Number("type", s.Type);
    o.Text("kind", StepKindName(s.Kind));
    o.Number("start_s", s.Start);
    o.Number("duration_s", s.Duration);
    o.Number("start_temperature", s.StartTemperature);
    o.Number("stop_temperature", s.StopTemperature);
    o.Number("points", s.Deviation.Points);
    o.Number("mean_deviation", s.Deviation.Mean);
    o.Number("max_deviation", s.Deviation.Max);
    o.Number("min_deviation", s.Deviation.Min);
    o.Number("programmed_vacuum", s.ProgrammedVacuum);
    o.Number("reached_vacuum", s.ReachedVacuum);
    // The rate keys are left out altogether for holds and empty steps instead of being written as
    // null.
    if (s.Kind == TStepKind::Ramp) {
        o.Number("programmed_rate", s.ProgrammedRate);
        o.Number("achieved_rate", s.AchievedRate);
    }
    return o.Close();
}

QByteArray RampJson(const TRampAnalysis &r, int AIndent)
{
    TJsonObject o(AIndent);
    o.Number("first_step", r.FirstStep);
    o.Number("last_step", r.LastStep);
    o.Number("start_s", r.Start);
    o.Number("duration_s", r.Duration);
    o.Number("start_temperature", r.StartTemperature);
    o.Number("stop_temperature", r.StopTemperature);
    o.Number("programmed_rate", r.ProgrammedRate);
    o.Number("achieved_rate", r.AchievedRate);
    return o.Close();
}

QByteArray WarningJson(const TAnalysisWarning &w, int AIndent)
{
    TJsonObject o(AIndent);
    o.Number("step", w.Step);
    o.Text("code", w.Code);
    return o.Close();
}

} // namespace

QByteArray AnalysisToJson(const TFiringAnalysis &AAnalysis)
{
    constexpr int kItemIndent = 4;
    std::vector<QByteArray> steps, ramps, warnings;
    for (const TStepAnalysis &s : AAnalysis.Steps)
        steps.push_back(StepJson(s, kItemIndent));
    for (const TRampAnalysis &r : AAnalysis.Ramps)
        ramps.push_back(RampJson(r, kItemIndent));
    for (const TAnalysisWarning &w : AAnalysis.Warnings)
        warnings.push_back(WarningJson(w, kItemIndent));
    TJsonObject o(0);
    o.Raw("steps", Array(steps, 2));
    o.Raw("ramps", Array(ramps, 2));
    o.Number("points_compared", AAnalysis.PointsCompared);
    o.Number("max_abs_deviation", AAnalysis.MaxAbsDeviation);
    o.Number("rms_deviation", AAnalysis.RmsDeviation);
    o.Raw("warnings", Array(warnings, 2));
    return o.Close() + '\n';
}
