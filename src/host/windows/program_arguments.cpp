/*
 * Rebuilds the arguments as UTF-8 from the wide command line, leaving out the program's name.
 */
#include "host/program_arguments.h"

#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include "host/windows/wide_text.h"

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // With argc 0 the range is empty instead of starting past its end.
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}
