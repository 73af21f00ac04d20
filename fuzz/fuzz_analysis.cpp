// Arbitrary bytes as a process-data file, analysed: the analysis never
// crashes or overflows, its JSON is always valid JSON with one entry per
// program step, and its warnings come sorted.
#include "analysis/AnalysisJson.h"
#include "analysis/FiringAnalysis.h"
#include "core/LineList.h"
#include "processdata/ProcessData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TLineList file = TLineList::FromBytes(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    TKAV kav;
    ReadProcessData(file, kav);
    const TFiringAnalysis analysis = AnalyseFiring(kav);

    const int programSteps = std::max(0, kav.BurnProgramSteps.Count() - 1);
    if (analysis.Steps.size() != size_t(programSteps))
        std::abort();
    for (size_t i = 1; i < analysis.Warnings.size(); ++i) {
        const TAnalysisWarning &a = analysis.Warnings[i - 1];
        const TAnalysisWarning &b = analysis.Warnings[i];
        if (a.Step > b.Step || (a.Step == b.Step && a.Code > b.Code))
            std::abort();
    }

    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(AnalysisToJson(analysis), &error);
    if (error.error != QJsonParseError::NoError || json.object().value(QStringLiteral("steps")).toArray().size() != programSteps)
        std::abort();
    return 0;
}
