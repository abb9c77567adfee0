#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/color16.h"
#include "base/screen_geometry.h"

class Game;

// The dialogue box: a translucent 288x72 frame over the top of the screen, into which
// marked-up text is typed four lines to a page, and which doubles as the choice window
// with the hand beside the answers. What lay under the window is put back when it closes.
class TextWindow {
 public:
  static constexpr int kFrameWidth = 288;
  static constexpr int kFrameHeight = 72;
  static constexpr int kFramePixels = kFrameWidth * kFrameHeight;
  static constexpr int kTargetRows = screen::kHeight;
  // The longest text shown, and room beyond it for the breaks the wrap may insert.
  static constexpr std::size_t kLongestText = 3071;
  static constexpr std::size_t kTextCapacity = 4096;

  explicit TextWindow(Game& game);

  void setTarget(Color16* newTarget, int newPitch);
  void setBlendWeight(int weight) { blendWeight = weight; }

  // The window rectangle of the target to savedBackground and back.
  void saveBackground();
  void restoreBackground();
  // saveBackground, then the frame copied (zero pixels included) or blended over it.
  void drawOpaque();
  void drawBlended();
  // The window's lines to the screen from its middle outwards / from its edges inwards.
  void playOpening();
  void playClosing();

  // Shows a text page by page, each dismissed with the action key. The line breaking
  // rewrites spaces of `text` into "+" marks.
  void showMessage(char* text);
  // The same for a text that must not be written to.
  void showMessage(const char* text);
  // The same for a message in plain lines (the host's): each newline starts a line.
  void showLines(std::string_view lines);
  // Shows the first page of a text whose first answer line holds the choice mark, lets
  // the player confirm a line with the hand, and sets that line's choice flag. The
  // caller sets the hand's `count` first.
  void showChoice(char* text);
  void showChoice(const char* text);
  // A question of the program's own (its answers after the choice mark, `answers` of
  // them): the index of the answer confirmed. The game's choice flags are kept. With an
  // `escapeAnswer`, a press of Escape begun after the question opened answers that.
  int ask(const char* text, int answers, int escapeAnswer = -1);

  std::int32_t x = (screen::kWidth - kFrameWidth) / 2;
  std::int32_t y = 8;
  std::array<Color16, kFramePixels> frame{};
  std::array<Color16, kFramePixels> savedBackground{};
  std::int32_t height = kFrameHeight;
  std::int32_t width = kFrameWidth;
  Color16* target = nullptr;
  std::int32_t pitch = screen::kWidth;
  std::int32_t blendWeight = 3;

 private:
  // Calls visit(targetIndex, frameIndex) for each pixel of the window rectangle that lies
  // inside both the target and the frame arrays.
  template <class Visit>
  void forRectangle(Visit visit);
  // Copies `text` into the working buffer, which has room for inserted breaks.
  void takeText(const char* text);
  // Wraps the working text; the caller's own text (if any) gets the same rewrite of spaces.
  int wrapTaken(char* callerText);
  void runMessage(char* callerText);
  void runChoice(char* callerText, int escapeAnswer = -1);
  void waitForReader();

  Game& game_;
  std::array<char, kTextCapacity> text_{};
};
