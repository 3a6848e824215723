#include "app/draw_command.h"

// Placeholder body until the foundation lands.
void DrawCommand(DomeState&, Window&, Canvas&) {}
