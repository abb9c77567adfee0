/*
 * Opens files by UTF-8 path through the wide-character C call.
 */
#include "host/open_file.h"

#include "host/windows/wide_text.h"

std::FILE* openFile(const std::string& path, const char* mode) {
  return ::_wfopen(wideFromUtf8(path).c_str(), wideFromUtf8(mode).c_str());
}
