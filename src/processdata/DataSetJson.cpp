/*
 * Builds one JSON object from a firing by expanding the field-list macros into insert calls, so
 * each header text, flag and parameter becomes a key named after its field. Remarks go in as an
 * array of strings. Each program step and each data point becomes an array of numbers whose
 * meaning depends only on its position.
 */
#include "DataSetJson.h"

#include <QJsonArray>

QJsonObject DataSetToJson(const TKAV &AKAV)
{
    QJsonObject json;
// The key is the stringized field name, so renaming a field in the list also renames its JSON key.
#define KAVISTO_JSON_TEXT(name) json.insert(QStringLiteral(#name), AKAV.name);
    KAVISTO_HEADER_TEXTS(KAVISTO_JSON_TEXT)
#undef KAVISTO_JSON_TEXT

    json.insert(QStringLiteral("Comments"), QJsonArray::fromStringList(AKAV.Comments));

    // Every item goes in, including position 0, where read programs hold the NullStep.
    QJsonArray steps;
    for (const TBurnProgramStep &s : AKAV.BurnProgramSteps.Items())
        steps.append(QJsonArray{s.iBPS_StartTemperature, s.iBPS_StopTemperature, s.iBPS_DurationSeconds,
                                s.iBPS_Vacuum, s.iBPS_LiftPosition, s.iBPS_Compression, s.iBPS_Type});
    json.insert(QStringLiteral("BurnProgramSteps"), steps);

    QJsonArray points;
    for (const TBurnDataPoint &p : AKAV.BurnDataPoints.Items())
        points.append(QJsonArray{p.iBDP_TimeStamp, p.iBDP_Temperature, p.iBDP_Vacuum, p.iBDP_Compression,
                                 p.iBDP_PressDistance});
    json.insert(QStringLiteral("BurnDataPoints"), points);

// The parameter macros below paste "str" or "d" onto each name, for both the key and the field.
#define KAVISTO_JSON_FLAG(name) json.insert(QStringLiteral(#name), AKAV.name);
    KAVISTO_FLAGS(KAVISTO_JSON_FLAG)
#undef KAVISTO_JSON_FLAG
#define KAVISTO_JSON_PARAM_TEXT(name) json.insert(QStringLiteral("str" #name), AKAV.str##name);
    KAVISTO_PARAMETERS(KAVISTO_JSON_PARAM_TEXT)
#undef KAVISTO_JSON_PARAM_TEXT
#define KAVISTO_JSON_PARAM_NUMBER(name) json.insert(QStringLiteral("d" #name), AKAV.d##name);
    KAVISTO_PARAMETERS(KAVISTO_JSON_PARAM_NUMBER)
#undef KAVISTO_JSON_PARAM_NUMBER
    return json;
}
