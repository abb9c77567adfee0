/*
 * Runs the dialogue box from opening to closing: a call that shows a message or a choice returns
 * only once the player has answered. The text is copied into text_ and wrapped there, the
 * background is saved, the frame is blended over it, and the game's pen draws the page on top. The
 * window and the pen each have a target of their own, and both must point at the same picture for
 * the text to land in the frame. savedBackground holds one picture only, so each save needs its
 * restore before the next.
 */
#include "text/text_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/pixel_rect.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/host.h"

// Uses the game's pixels and host at once, so both must be ready before the window is built.
TextWindow::TextWindow(Game& game) : target(game.pixels.backBuffer), game_(game) {
  loadRawImage(game_.host, ".\\data\\textwin.raw", frame.data(), frame.size());
}

void TextWindow::setTarget(Color16* newTarget, int newPitch) {
  target = newTarget;
  pitch = static_cast<std::int16_t>(newPitch);
}

// The frame index counts rows of the clipped width, so a save and its restore must run with the
// same rectangle and pitch.
template <class Visit>
void TextWindow::forRectangle(Visit visit) {
  if (target == nullptr || pitch <= 0) return;
  // The fields are public: keep to the frame arrays and to the target's picture.
  PixelRect rect;
  rect.left = x;
  rect.top = y;
  rect.columns = width < kFrameWidth ? width : kFrameWidth;
  rect.rows = height < kFrameHeight ? height : kFrameHeight;
  rect.sourcePitch = rect.columns;
  rect.targetColumns = pitch;
  rect.targetRows = kTargetRows;
  rect.targetPitch = pitch;
  forEachPixel(rect, visit);
}

void TextWindow::saveBackground() {
  forRectangle([&](long at, long own) { savedBackground[own] = target[at]; });
}

void TextWindow::restoreBackground() {
  forRectangle([&](long at, long own) { target[at] = savedBackground[own]; });
}

void TextWindow::drawOpaque() {
  saveBackground();
  forRectangle([&](long at, long own) { target[at] = frame[own]; });
}

void TextWindow::drawBlended() {
  saveBackground();
  forRectangle([&](long at, long own) {
    // Zero pixels of the frame are see-through: the target keeps its own colour there.
    if (frame[own] != 0) target[at] = blendColors(frame[own], target[at], blendWeight);
  });
}

void TextWindow::playOpening() {
  const int half = height / 2;
  const int middle = y + half;
  for (int i = 0; i < half; ++i) {
    if (i % 3 == 0) game_.display.waitRetrace();
    game_.display.presentLine(middle + i);
    game_.display.presentLine(middle - i);
  }
}

void TextWindow::playClosing() {
  const int half = height / 2;
  for (int i = 0; i < half; ++i) {
    if (i % 3 == 0) game_.display.waitRetrace();
    game_.display.presentLine(y + i);
    game_.display.presentLine(y + height - i);
  }
  game_.display.presentFrame();
}

void TextWindow::takeText(const char* text) {
  if (text_.data() == text) return;
  std::size_t length = std::strlen(text);
  if (length > kLongestText) {
    game_.scriptTrace.tell("the message is too long for the text window (" +
                           std::to_string(length) + " characters, " + std::to_string(kLongestText) +
                           " shown); its end is left out");
    length = kLongestText;
  }
  // The cut text and its terminator take at most 3072 of the 4096 bytes, which leaves 1024 for
  // inserted breaks.
  std::memmove(text_.data(), text, length);
  text_[length] = 0;
}

void TextWindow::waitForReader() {
  while (!game_.keyMap.actionPressed()) {
    if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
    game_.host.idle();
  }
}

void TextWindow::runMessage(char* callerText) {
  const int lines = wrapTaken(callerText);
  // Rounds up to whole pages of four lines: 4 lines make one page, 5 make two.
  const int pages = (lines + 3) / 4;
  drawBlended();
  playOpening();
  for (int page = 0; page < pages; ++page) {
    game_.textPen.drawPage(x + 8, y + 8, 4 * page, text_.data());
    waitForReader();
    if (page + 1 < pages) {
      // Without this, drawBlended would save the old page's text as background and blend the frame
      // over it a second time.
      restoreBackground();
      drawBlended();
      game_.display.presentFrame();
    }
  }
  restoreBackground();
  playClosing();
}

void TextWindow::runChoice(char* callerText, int escapeAnswer) {
  wrapTaken(callerText);
  drawBlended();
  playOpening();
  TextPen& pen = game_.textPen;
  pen.drawPage(x + 8, y + 8, 0, text_.data());
  HandCursor& hand = game_.handCursor;
  hand.step = TextPen::lineHeight;
  // The caret is set by drawPage when it meets the choice mark, so the page must be drawn before
  // the hand is placed.
  hand.x = pen.caretX;
  hand.y = pen.caretY;
  hand.index = 0;
  hand.draw();
  // Only the action key settles a choice; enter does not cancel it. Where Escape answers,
  // the press that opened the question must end first.
  bool escapeReleased = false;
  while (hand.pollVertical() != HandEvent::Confirm) {
    if (escapeAnswer >= 0) {
      if (!game_.keyMap.escapeDown()) {
        escapeReleased = true;
      } else if (escapeReleased) {
        hand.restoreBackground();
        hand.index = static_cast<std::int16_t>(escapeAnswer);
        break;
      }
    }
    game_.display.presentFrame();
  }
  // A flag is only set here, never cleared, so flags of earlier choices stay unless the caller
  // clears them.
  if (hand.index >= 0 && hand.index < HandCursor::kChoiceFlagCount) {
    hand.choiceFlags[static_cast<std::size_t>(hand.index)] = 1;
  } else {
    showMessage("Error, too many choices!");
  }
  restoreBackground();
  playClosing();
}

// The wrap may need to insert breaks, so the text is worked on in a buffer with room to
// grow; when it only rewrote spaces, the caller's text gets the same rewrite.
int TextWindow::wrapTaken(char* callerText) {
  const int lines = game_.textPen.wrapText(text_.data(), text_.size());
  // Equal lengths mean that no break was inserted and no end cut off, so the copy fits the
  // caller's buffer exactly.
  if (callerText != nullptr && callerText != text_.data() &&
      std::strlen(text_.data()) == std::strlen(callerText)) {
    std::strcpy(callerText, text_.data());
  }
  return lines;
}

void TextWindow::showMessage(char* text) {
  takeText(text);
  runMessage(text);
}

void TextWindow::showMessage(const char* text) {
  takeText(text);
  runMessage(nullptr);
}

void TextWindow::showLines(std::string_view lines) {
  std::string text(lines);
  // Other marks in the lines keep their meaning: a '+' still breaks the line.
  std::replace(text.begin(), text.end(), '\n', '`');
  showMessage(text.c_str());
}

void TextWindow::showChoice(char* text) {
  takeText(text);
  runChoice(text);
}

void TextWindow::showChoice(const char* text) {
  takeText(text);
  runChoice(nullptr);
}

int TextWindow::ask(const char* text, int answers, int escapeAnswer) {
  HandCursor& hand = game_.handCursor;
  // The choice flags are the scripts' memory of their last choice.
  const auto gameChoices = hand.choiceFlags;
  // Starting from clear flags, the one set by runChoice is the answer: confirming the second line
  // sets flag 1 and returns 1. With no flag set the result is 0.
  hand.clearChoiceFlags();
  hand.count = static_cast<std::uint8_t>(answers);
  takeText(text);
  runChoice(nullptr, escapeAnswer);
  int chosen = 0;
  for (int i = 0; i < HandCursor::kChoiceFlagCount; ++i) {
    if (hand.choiceFlags[static_cast<std::size_t>(i)] != 0) chosen = i;
  }
  hand.choiceFlags = gameChoices;
  return chosen;
}
