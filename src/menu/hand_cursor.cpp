/*
 * Moves a pointing hand through menu lists and reports what each poll saw. The confirm and back
 * keys are looked at before the direction keys. A step erases the hand, waits for the key to come
 * up, changes the index and position, and draws again. Drawing first saves the pixels beneath, so
 * erasing is right only while x and y are still those of the last draw.
 */
#include "menu/hand_cursor.h"

#include "base/screen_geometry.h"
#include "display/pixel_rect.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/host.h"

namespace {

constexpr int kBackWidth = screen::kWidth;
constexpr int kBackHeight = screen::kHeight;

bool downHeld(const Game& game) { return game.keyMap.downDown(); }
bool upHeld(const Game& game) { return game.keyMap.upDown(); }
bool rightHeld(const Game& game) { return game.keyMap.rightDown(); }
bool leftHeld(const Game& game) { return game.keyMap.leftDown(); }

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

// Calls visit(backIndex, handIndex) for the pixels of the 16x16 square at (left, top)
// that lie inside the back buffer.
template <class Visit>
void forSquare(int left, int top, Visit visit) {
  PixelRect rect;
  rect.left = left;
  rect.top = top;
  rect.columns = HandCursor::kSize;
  rect.rows = HandCursor::kSize;
  rect.sourcePitch = HandCursor::kSize;
  rect.targetColumns = kBackWidth;
  rect.targetRows = kBackHeight;
  rect.targetPitch = kBackWidth;
  forEachPixel(rect, visit);
}

}  // namespace

HandCursor::HandCursor(Game& game) : game_(game) {
  loadRawImage(game_.host, ".\\data\\hand.raw", handImage.data(), handImage.size());
}

void HandCursor::saveBackground() {
  const Color16* back = game_.pixels.backBuffer;
  if (back == nullptr) return;
  forSquare(x, y, [&](long at, long own) { savedBackground[own] = back[at]; });
}

void HandCursor::restoreBackground() {
  Color16* back = game_.pixels.backBuffer;
  if (back == nullptr) return;
  forSquare(x, y, [&](long at, long own) { back[at] = savedBackground[own]; });
}

void HandCursor::draw() {
  saveBackground();
  Color16* back = game_.pixels.backBuffer;
  if (back == nullptr) return;
  // A zero pixel of the image is transparent and leaves the background showing.
  forSquare(x, y, [&](long at, long own) {
    if (handImage[own] != 0) back[at] = handImage[own];
  });
}

void HandCursor::placeInColumn(int column, int firstY, int entries, int rowStep, int entry) {
  // Both fields are 8 bits wide, so entries and rowStep must not exceed 255.
  count = static_cast<std::uint8_t>(entries);
  step = static_cast<std::uint8_t>(rowStep);
  x = static_cast<std::int16_t>(column);
  index = static_cast<std::int16_t>(entry);
  y = static_cast<std::int16_t>(firstY + entry * rowStep);
  draw();
}

void HandCursor::clearChoiceFlags() { choiceFlags.fill(0); }

// Has to run before x or y changes, or the background would be put back in the wrong place.
// Waiting for the release makes each press a single step, and the caller presents no frame
// meanwhile.
void HandCursor::eraseAndWaitRelease(bool (*keyDown)(const Game&)) {
  restoreBackground();
  while (keyDown(game_)) game_.host.idle();
}

HandEvent HandCursor::pollWrapping(bool (*nextDown)(const Game&), bool (*previousDown)(const Game&),
                                   std::int16_t& position) {
  clearChoiceFlags();
  if (game_.keyMap.actionPressed()) return HandEvent::Confirm;
  if (game_.keyMap.enterDown()) return HandEvent::Back;
  const int last = count - 1;
  if (nextDown(game_)) {
    eraseAndWaitRelease(nextDown);
    index = to16(index + 1);
    if (index == count) {
      index = 0;
      // With 13 entries 13 pixels apart from y 58, the last is at y 214; stepping down takes off
      // 12 * 13 = 156 and lands on 58.
      position = to16(position - last * step);
    } else {
      position = to16(position + step);
    }
    draw();
    return HandEvent::Moved;
  }
  if (previousDown(game_)) {
    eraseAndWaitRelease(previousDown);
    index = to16(index - 1);
    // The index is signed, so a step back from entry 0 shows as -1 before it becomes the last
    // entry.
    if (index == -1) {
      index = to16(last);
      position = to16(position + last * step);
    } else {
      position = to16(position - step);
    }
    draw();
    return HandEvent::Moved;
  }
  return HandEvent::None;
}

HandEvent HandCursor::pollVertical() { return heard(pollWrapping(downHeld, upHeld, y)); }

HandEvent HandCursor::pollHorizontal() { return heard(pollWrapping(rightHeld, leftHeld, x)); }

HandEvent HandCursor::heard(HandEvent event) {
  if (event == HandEvent::Moved) game_.soundPlayer.playMoveSound();
  if (event == HandEvent::Confirm) game_.soundPlayer.playConfirmSound();
  return event;
}

HandEvent HandCursor::pollList() { return heard(pollListQuietly()); }

HandEvent HandCursor::pollListQuietly() {
  clearChoiceFlags();
  if (game_.keyMap.actionPressed()) return HandEvent::Confirm;
  if (game_.keyMap.enterDown()) return HandEvent::Back;
  if (downHeld(game_) && index < kListEntries - 1) {
    eraseAndWaitRelease(downHeld);
    index = to16(index + 1);
    // The hand itself moves until it is within 5 pixels of listBottom: with listBottom 223, it
    // still moves from y 217, but at 218 it stays and the list scrolls.
    if (y < listBottom - 5) {
      y = to16(y + step);
    } else if (scroll < 255) {
      // The 8-bit scroll stops at 255 and does not wrap to 0.
      ++scroll;
    }
    draw();
    return HandEvent::Moved;
  }
  if (upHeld(game_) && index > 0) {
    eraseAndWaitRelease(upHeld);
    index = to16(index - 1);
    // The test is for equality, so y has to start a whole number of steps below listTop; otherwise
    // the hand steps past it and goes on upward.
    if (y == listTop) {
      // Fields that break index = scroll + (y - listTop) / step must not wrap scroll.
      if (scroll > 0) --scroll;
    } else {
      y = to16(y - step);
    }
    draw();
    return HandEvent::Moved;
  }
  return HandEvent::None;
}
