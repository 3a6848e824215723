#include "output/picture_files.h"

// Placeholder bodies until the files land.
void SaveDomeBmp(DomeState&, Canvas&, Window&) {}
void SaveAnimationFrame(DomeState&, Canvas&, Window&, const std::string&, double) {}
