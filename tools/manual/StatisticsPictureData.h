#pragma once
// Firings made up for the picture of the statistics window: a year of glaze
// firings on three furnaces, one of which heats more slowly month by month,
// with a little scatter so that the chart looks like a real laboratory's.

class TKAVDataBase;

// Adds the firings to the open database; false when one could not be added.
bool AddStatisticsPictureFirings(TKAVDataBase &ADatabase);
