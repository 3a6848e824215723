#include "help/help_store.h"

// Placeholder body until the help lands.
void ConvertHelpFile(DomeState&, Window&, const std::string&, const std::string&) {}
void RefreshHelpStore(DomeState&, Window&) {}
