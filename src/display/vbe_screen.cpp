/*
 * Settles on one of two display modes and opens the host's screen in it. The preset is tried
 * first, then the host's own answer, then the console question, and the first to give 1 or 2 wins.
 * The picture's start offset goes into the shared display state before setDisplayMode, which hands
 * it on to the host. If the screen will not open, the available modes are listed and ProgramExit
 * ends the program.
 */
#include "display/vbe_screen.h"

#include <cstdio>

#include "frame/game.h"
#include "host/host.h"
#include "host/program_exit.h"

void VbeScreen::chooseDisplayMode(int preset) {
  Host& host = game_.host;
  int choice = preset;
  if (choice != 1 && choice != 2) choice = host.ownDisplayMode();
  if (choice != 1 && choice != 2 && !host.consoleCanAsk()) {
    // Started from a file manager or a launcher: nobody would see the question.
    host.writeErr(
        "brightquill: no terminal to ask for the display mode on: opening mode 2, a window "
        "(--mode 1 opens full screen)\n");
    choice = 2;
  }
  if (choice != 1 && choice != 2) {
    host.writeOut(
        "\n\nPlease Select Graphics Mode:\n\n"
        "(1) 320x240 - Full Screen\n"
        "(2) 640x480 - Windowed Mode\n"
        "\n\nSelect Mode: \n");
    for (;;) {
      int key = host.readConsoleKey();
      // A negative key means the input has ended. Other keys are ignored, so without this test
      // only a 1 or a 2 could end the loop.
      if (key < 0) {
        host.writeErr("No display mode chosen: the input ended before a 1 or a 2.\n");
        throw ProgramExit{1};
      }
      if (key == '1' || key == '2') {
        choice = key - '0';
        break;
      }
    }
  }
  if (choice == 1) {
    game_.display.screenStartOffset = 0;
    setDisplayMode(320, 240);
  } else {
    game_.display.screenStartOffset = 153920;
    setDisplayMode(640, 480);
  }
}

void VbeScreen::setDisplayMode(int width, int height) {
  Host& host = game_.host;
  if (!host.openScreen(width, height)) {
    host.writeOut("\n\nUnable to Set Gfx mode!\nPlease try one of these avaible modes instead.\n");
    listDisplayModes();
    throw ProgramExit{1};
  }
  // The pitch is read back only once the screen is open.
  game_.display.linePitch = static_cast<std::uint32_t>(host.linePitch());
  host.setPictureOffset(game_.display.screenStartOffset);
}

void VbeScreen::restoreTextMode() { game_.host.closeScreen(); }

void VbeScreen::listDisplayModes() {
  Host& host = game_.host;
  host.writeOut("\n\nHere are the available modes:\n\n");
  for (const ScreenSize& size : host.availableModes()) {
    char line[32];
    std::snprintf(line, sizeof line, " %4d x %4d\n", size.width, size.height);
    host.writeOut(line);
  }
  host.writeOut("\n");
}
