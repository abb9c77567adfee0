/*
 * Offers the title commands over the picture found in the back buffer when run starts, and returns
 * what the player chose. That picture is copied once, and redraws begin from the copy, so old
 * labels and closed panels leave no trace. The outer loop looks at the saves and builds the list
 * anew after a command that comes back; the inner one waits for a confirmed choice.
 */
#include "menu/title_menu.h"

#include <cstring>

#include "frame/game.h"

namespace {

// Indexed by the Command values held in shown_, so the order here must match theirs.
constexpr EngineWord kLabels[] = {EngineWord::NewGame, EngineWord::Continue, EngineWord::TitleLoad,
                                  EngineWord::TitleConfig, EngineWord::Quit};
constexpr int kLabelSpacing = 3;  // as the main menu's commands
constexpr int kHandGap = 20;      // as the choice window's hand

}  // namespace

// Returns 0 when no slot holds a good save. The test for 0 accepts the first good one whatever its
// time, and on equal times the lower slot stays.
int TitleMenu::latestSave() {
  int latest = 0;
  std::int64_t latestAt = 0;
  for (int slot = 1; slot <= SaveSlots::kSlots; ++slot) {
    const SaveSlots::Slot s = game_.saveSlots.describe(slot);
    if (s.state != SaveSlots::State::Good) continue;
    if (latest == 0 || s.summary.savedAt > latestAt) {
      latest = slot;
      latestAt = s.summary.savedAt;
    }
  }
  return latest;
}

void TitleMenu::draw(int index) {
  Color16* screen = game_.pixels.backBuffer;
  std::memcpy(screen, title_, sizeof title_);
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(kLabelSpacing);
  pen.setColor(MainMenu::kWhite);
  int widest = 0;
  for (int i = 0; i < count_; ++i) {
    const int width = pen.measure(game_.words.text(kLabels[shown_[i]]));
    if (width > widest) widest = width;
  }
  // The column is centred on the screen, and the rows in the black under the picture.
  const int left = (screen::kWidth - widest) / 2;
  const int top = kTop + (screen::kHeight - kTop - count_ * kRowStep) / 2;
  for (int i = 0; i < count_; ++i)
    pen.drawText(left, top + i * kRowStep, game_.words.text(kLabels[shown_[i]]));
  pen.setSpacing(2);
  pen.setPresentEachGlyph(1);
  game_.handCursor.placeInColumn(left - kHandGap, top, count_, kRowStep, index);
  game_.display.presentFrame();
}

TitleMenu::Outcome TitleMenu::run() {
  std::memcpy(title_, game_.pixels.backBuffer, sizeof title_);
  Command chosen = kCommands;  // none yet
  HandCursor& hand = game_.handCursor;
  for (;;) {
    const int latest = latestSave();
    // A player who has saved comes back to go on: the hand starts on Continue.
    if (chosen == kCommands) chosen = latest != 0 ? kContinue : kNewGame;
    count_ = 0;
    // Continue is left out without a good save, so a row is not a command: index 1 is then Load.
    // The choice must be looked up through shown_.
    for (int c = 0; c < kCommands; ++c) {
      if (c != kContinue || latest != 0) shown_[count_++] = static_cast<Command>(c);
    }
    // Stays on the first row if the last command is no longer shown, as when Continue has
    // disappeared.
    int index = 0;
    for (int i = 0; i < count_; ++i) {
      if (shown_[i] == chosen) index = i;
    }
    draw(index);
    for (;;) {
      // Only a confirmed choice leaves this loop; other events, Back included, are ignored.
      if (hand.pollVertical() == HandEvent::Confirm) break;
      if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
      game_.display.presentFrame();
    }
    chosen = shown_[hand.index];
    switch (chosen) {
      case kNewGame:
        // Removes the labels and the hand, so the new game starts from the bare picture.
        std::memcpy(game_.pixels.backBuffer, title_, sizeof title_);
        game_.display.presentFrame();
        return Outcome::NewGame;
      case kContinue:
        // If the load fails, the menu is built again with the hand on Continue, provided a good
        // save remains.
        if (game_.slotMenu.loadAtStart(latest)) return Outcome::Loaded;
        break;
      // The panels open over the title picture alone.
      case kLoad:
        std::memcpy(game_.pixels.backBuffer, title_, sizeof title_);
        if (game_.slotMenu.run(SlotMenu::Purpose::Load, false)) return Outcome::Loaded;
        break;
      case kConfig:
        std::memcpy(game_.pixels.backBuffer, title_, sizeof title_);
        game_.configMenu.run();
        break;
      case kQuit: return Outcome::Quit;
      case kCommands: break;
    }
  }
}
