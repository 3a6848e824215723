#include "output/viewer_page.h"

// Placeholder body until the files land.
void RewriteViewerPage(DomeState&, Window&) {}
