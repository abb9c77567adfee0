#pragma once

#include <filesystem>

// The running program's own file, for what is packed beside it (a game's folder in a
// download); empty where the system does not tell. Each platform's folder finds it.
std::filesystem::path programFile();
