#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8 text whatever the system's code page
// (on Windows, taken from the wide command line). Each platform's folder implements it.
std::vector<std::string> programArguments(int argc, char** argv);
