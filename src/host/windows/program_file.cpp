/*
 * Asks Windows for the running program's path, growing the buffer until it fits.
 */
#include "host/program_file.h"

#include <windows.h>

#include <string>

std::filesystem::path programFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    // A length equal to the buffer's means the path was cut, so 260 becomes 520.
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(name.size() * 2);
  }
}
