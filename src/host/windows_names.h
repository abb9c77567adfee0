#pragma once

#include <string_view>

// Whether Windows takes `name` (one component, UTF-8) for something other than a file of
// that name: a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9 with the superscript digits,
// CONIN$, CONOUT$, whatever extension follows), a stream after a colon, a character no
// Windows name holds, or trailing dots and spaces the system drops. Known everywhere, for
// the names of what is made for Windows too.
bool windowsRefusesName(std::string_view name);
