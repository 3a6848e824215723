#include "tables/tables.h"

// Placeholder bodies until the tables land.
int CollectDensities(DomeState&) { return 0; }
void ShowDensityList(DomeState&, Window&) {}
void ShowCharacteristicsTable(DomeState&, Window&) {}
