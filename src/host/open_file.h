#pragma once

#include <cstdio>
#include <string>

// std::fopen for a path in UTF-8 (on Windows through the wide call, which takes every
// letter). Each platform's folder implements it.
std::FILE* openFile(const std::string& path, const char* mode);
