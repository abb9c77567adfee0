#pragma once

class Game;

// The display-mode question on the console and the setting of the mode, on the host's
// screen in place of the video BIOS.
class VbeScreen {
 public:
  explicit VbeScreen(Game& game) : game_(game) {}

  // Asks for the mode (unless `preset` is 1 or 2; without a terminal to ask on, mode 2)
  // and sets it; ends the program when the input ends first or the host cannot give the
  // screen.
  void chooseDisplayMode(int preset);
  void setDisplayMode(int width, int height);
  void restoreTextMode();
  void listDisplayModes();

 private:
  Game& game_;
};
