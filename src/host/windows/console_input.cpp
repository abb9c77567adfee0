#include "host/console_input.h"

#include <windows.h>

namespace {

HANDLE input() { return ::GetStdHandle(STD_INPUT_HANDLE); }

DWORD savedMode = 0;

// Ctrl-C or the console closing while the question waits: the console is shared with the
// shell that started the game, so its mode is put back before the program ends.
BOOL WINAPI onConsoleEnding(DWORD) {
  ::SetConsoleMode(input(), savedMode);
  return FALSE;
}

int readByte() {
  unsigned char byte = 0;
  DWORD got = 0;
  return ::ReadFile(input(), &byte, 1, &got, nullptr) && got == 1 ? byte : -1;
}

}  // namespace

bool consoleIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(input(), &mode) != 0;
}

int readConsoleKeyNoEcho() {
  if (!::GetConsoleMode(input(), &savedMode)) return readByte();
  // One key at a time, not shown: no line editing, no echo.
  ::SetConsoleCtrlHandler(onConsoleEnding, TRUE);
  ::SetConsoleMode(input(), savedMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  const int key = readByte();
  ::SetConsoleMode(input(), savedMode);
  ::SetConsoleCtrlHandler(onConsoleEnding, FALSE);
  // Ctrl-Z ends the input on a Windows console as Ctrl-D does on a terminal.
  return key == 26 ? -1 : key;
}
