// console-stubs: the console settings with empty bodies, for programs linked
// without a console window.
#include <string>

#include "console.h"  // the declarations these definitions must match

void setConsoleSize(double, double) {}
void setConsoleFont(const std::string&) {}
