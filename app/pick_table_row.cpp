#include "app/pick_table_row.h"

// Placeholder body until the tables land.
void PickTableRow(DomeState&, Window&, Canvas&) {}
