#include "host/console_input.h"

#include <termios.h>
#include <unistd.h>

int readConsoleKeyNoEcho() {
  unsigned char byte = 0;
  if (isatty(STDIN_FILENO) == 0) {
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  }
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  }
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ssize_t got = read(STDIN_FILENO, &byte, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  // Ctrl-D on a raw terminal ends the input as it would on a cooked one.
  if (got != 1 || byte == 4) return -1;
  return byte;
}
