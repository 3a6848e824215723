#include "help/help_commands.h"

// Placeholder body until the help lands.
void RunHelpCommand(DomeState&, Window&, const std::string&) {}
