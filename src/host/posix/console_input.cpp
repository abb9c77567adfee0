#include "host/console_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>

namespace {

// While the terminal is raw, a signal that ends the program (Ctrl-C at the question, a
// kill, the terminal hanging up) must not leave it so: the handler puts the settings
// back, then lets the signal do what it did before.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

termios savedTerminal{};
struct sigaction previousActions[sizeof kEndingSignals / sizeof kEndingSignals[0]];

void restoreTerminal() { tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal); }

void restorePreviousActions() {
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
    sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

void onEndingSignal(int signal) {
  restoreTerminal();
  restorePreviousActions();
  // Delivered again once this handler returns, now to the program's own disposition
  // (for most, the default: the program ends by this signal, as it would have).
  raise(signal);
}

void catchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
    sigaction(kEndingSignals[i], &action, &previousActions[i]);
}

}  // namespace

bool consoleIsTerminal() { return isatty(STDIN_FILENO) != 0; }

int readConsoleKeyNoEcho() {
  unsigned char byte = 0;
  if (isatty(STDIN_FILENO) == 0) {
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  }
  if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
  }
  termios raw = savedTerminal;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  catchEndingSignals();
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ssize_t got = read(STDIN_FILENO, &byte, 1);
  restoreTerminal();
  restorePreviousActions();
  // Ctrl-D on a raw terminal ends the input as it would on a cooked one.
  if (got != 1 || byte == 4) return -1;
  return byte;
}
