#pragma once

// Thrown to end the program from wherever it is (a fatal error of the game, the window
// closed, the end of a replay). main() catches it and returns the status.
struct ProgramExit {
  int status;
};
