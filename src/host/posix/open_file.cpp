/*
 * Opens a file with its path's bytes unchanged; null on failure.
 */
#include "host/open_file.h"

std::FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}
