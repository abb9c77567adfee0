#pragma once

#include <string>

// The end of a temporary name beside a player file, ".<process>-<count>-<random>.tmp": one
// that no writer has used, which neither another copy of the game nor anyone who can write
// the folder can foresee. Each platform gives its process's number.
std::string temporaryNameTail(unsigned long process);
