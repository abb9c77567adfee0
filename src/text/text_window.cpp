#include "text/text_window.h"

#include <cstring>

#include "display/raw_image.h"
#include "frame/game.h"

TextWindow::TextWindow(Game& game) : target(game.pixels.backBuffer), game_(game) {
  loadRawImage(game_.host, ".\\data\\textwin.raw", frame.data(), frame.size());
}

void TextWindow::setTarget(Color16* newTarget, int newPitch) {
  target = newTarget;
  pitch = static_cast<std::int16_t>(newPitch);
}

template <class Visit>
void TextWindow::forRectangle(Visit visit) {
  if (target == nullptr || pitch <= 0) return;
  // The fields are public: keep to the frame arrays and to the target's picture.
  const int rows = height < kFrameHeight ? height : kFrameHeight;
  const int columns = width < kFrameWidth ? width : kFrameWidth;
  for (int row = 0; row < rows; ++row) {
    const long line = static_cast<long>(y) + row;
    if (line < 0 || line >= kTargetRows) continue;
    for (int column = 0; column < columns; ++column) {
      const long at = static_cast<long>(x) + column;
      if (at < 0 || at >= pitch) continue;
      visit(line * pitch + at, row * columns + column);
    }
  }
}

void TextWindow::saveBackground() {
  forRectangle([&](long at, int own) { savedBackground[own] = target[at]; });
}

void TextWindow::restoreBackground() {
  forRectangle([&](long at, int own) { target[at] = savedBackground[own]; });
}

void TextWindow::drawOpaque() {
  saveBackground();
  forRectangle([&](long at, int own) { target[at] = frame[own]; });
}

void TextWindow::drawBlended() {
  saveBackground();
  // A negative weight would divide by zero or turn colours negative; a huge one overflow.
  int w = blendWeight < 0 ? 0 : blendWeight > 0xFFFF ? 0xFFFF : blendWeight;
  forRectangle([&](long at, int own) {
    Color16 f = frame[own];
    if (f == 0) return;
    Color16 b = target[at];
    int red = (colorRed(f) * w + colorRed(b)) / (w + 1);
    int green = (colorGreen(f) * w + colorGreen(b)) / (w + 1);
    int blue = (colorBlue(f) * w + colorBlue(b)) / (w + 1);
    target[at] = packColor(red, green, blue);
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
    game_.host.writeErr("A message is too long for the text window; its end is left out.\n");
    length = kLongestText;
  }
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
  const int pages = (lines + 3) / 4;
  drawBlended();
  playOpening();
  for (int page = 0; page < pages; ++page) {
    game_.textPen.drawPage(x + 8, y + 8, 4 * page, text_.data());
    waitForReader();
    if (page + 1 < pages) {
      restoreBackground();
      drawBlended();
      game_.display.presentFrame();
    }
  }
  restoreBackground();
  playClosing();
}

void TextWindow::runChoice(char* callerText) {
  wrapTaken(callerText);
  drawBlended();
  playOpening();
  TextPen& pen = game_.textPen;
  pen.drawPage(x + 8, y + 8, 0, text_.data());
  HandCursor& hand = game_.handCursor;
  hand.step = TextPen::lineHeight;
  hand.x = pen.caretX;
  hand.y = pen.caretY;
  hand.index = 0;
  hand.draw();
  // Only the action key settles a choice; enter does not cancel it.
  while (hand.pollVertical() != HandEvent::Confirm) game_.display.presentFrame();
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

void TextWindow::showChoice(char* text) {
  takeText(text);
  runChoice(text);
}

void TextWindow::showChoice(const char* text) {
  takeText(text);
  runChoice(nullptr);
}
