#pragma once

// Reads one key from standard input without echo: in raw mode when it is a terminal,
// as a plain byte otherwise. Returns -1 at the end of input. Each platform's folder
// implements it.
int readConsoleKeyNoEcho();

// Whether standard input is a terminal, where a player can answer a question.
bool consoleIsTerminal();
