/*
 * Resets a firing record to empty by expanding the same field-list macros that declare the fields,
 * so a field added to a list is cleared without changes here.
 */
#include "DataTypes.h"

void TKAV::Clear()
{
#define KAVISTO_CLEAR_TEXT(name) name.clear();
    KAVISTO_HEADER_TEXTS(KAVISTO_CLEAR_TEXT)
#undef KAVISTO_CLEAR_TEXT
    BurnProgramSteps.Clear();
    BurnDataPoints.Clear();
    Comments.clear();
#define KAVISTO_CLEAR_FLAG(name) name = false;
    KAVISTO_FLAGS(KAVISTO_CLEAR_FLAG)
#undef KAVISTO_CLEAR_FLAG
#define KAVISTO_CLEAR_PARAM(name) str##name.clear(); d##name = 0;
    KAVISTO_PARAMETERS(KAVISTO_CLEAR_PARAM)
#undef KAVISTO_CLEAR_PARAM
}
