/*
 * Lists the save slots and carries out saving and loading, on the item menu's picture; that menu
 * must therefore be constructed first. The slots are described into slots_, which drawing reads,
 * and are read again after each attempt to save or load. The screen kept in panel.savedScreen ties
 * the parts together: it is handed to save and load, each redraw starts from it, and closing puts
 * it back.
 */
#include "menu/slot_menu.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "frame/game.h"

namespace {

constexpr Color16 kWhite = 0xFFFF;
constexpr Color16 kYellow = packColor(31, 61, 5);
constexpr Color16 kCyan = packColor(0, 62, 31);
constexpr Color16 kLightRed = packColor(31, 16, 16);

// Gives local time, or "?" when the time cannot be converted or the text does not fit; it takes 16
// characters and the zero byte. The result is copied because localtime returns storage that later
// calls reuse.
void formatDate(std::int64_t seconds, char* text, std::size_t size) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  const std::tm* local = std::localtime(&when);
  if (local != nullptr) parts = *local;
  if (local == nullptr || std::strftime(text, size, "%Y-%m-%d %H:%M", &parts) == 0) {
    std::snprintf(text, size, "?");
  }
}

}  // namespace

// The item menu's picture: a title row, a band for a line of help, and the list.
SlotMenu::SlotMenu(Game& game) : MenuScreen(game, game.itemMenu.panel) {}

// Slots are numbered from 1 and the array from 0, so slot 1 is kept in slots_[0].
void SlotMenu::readSlots() {
  for (int i = 0; i < SaveSlots::kSlots; ++i) slots_[i] = game_.saveSlots.describe(i + 1);
}

void SlotMenu::drawSlot(int slot, int y) {
  TextPen& pen = game_.textPen;
  const SaveSlots::Slot& s = slots_[slot - 1];
  char text[96];
  std::snprintf(text, sizeof text, "%d", slot);
  pen.setColor(kYellow);
  pen.drawText(30, y, text);
  pen.setColor(kWhite);
  switch (s.state) {
    case SaveSlots::State::Empty:
      pen.drawText(50, y, game_.words.text(EngineWord::SlotEmpty));
      return;
    case SaveSlots::State::Good: break;
    case SaveSlots::State::Damaged:
      pen.setColor(kLightRed);
      pen.drawText(50, y, game_.words.text(EngineWord::SlotDamaged));
      break;
    case SaveSlots::State::OtherGame:
      pen.setColor(kLightRed);
      pen.drawText(50, y, game_.words.text(EngineWord::SlotOtherGame));
      break;
    case SaveSlots::State::NewerVersion:
      pen.setColor(kLightRed);
      pen.drawText(50, y, game_.words.text(EngineWord::SlotNewer));
      break;
    case SaveSlots::State::Unreadable:
      pen.setColor(kLightRed);
      pen.drawText(50, y, game_.words.text(EngineWord::SlotUnreadable));
      break;
  }
  // Only a good slot goes on to its summary. The others end after their red notice, with the pen
  // set back to white.
  if (s.state != SaveSlots::State::Good) {
    pen.setColor(kWhite);
    return;
  }
  // At most 40 characters of the header are shown, and a dash when it is empty. The same buffer
  // then serves for the time and the date, so each text is drawn before the next is formatted.
  std::snprintf(text, sizeof text, "%.40s", s.summary.mapHeader[0] ? s.summary.mapHeader : "-");
  pen.drawText(50, y, text);
  formatPlayTime(s.summary.playHundredths, text, sizeof text);
  pen.setColor(kCyan);
  pen.drawText(196, y + 15, game_.words.text(EngineWord::SlotTime));
  pen.setColor(kWhite);
  pen.drawTextRight(300, y + 15, text);
  formatDate(s.summary.savedAt, text, sizeof text);
  pen.drawText(50, y + 15, text);
}

void SlotMenu::drawAll(Purpose purpose, int index, const char* help) {
  // The bare screen must come back before each blend, or the panel would be mixed with its own
  // earlier result. At weight 3, a panel value of 20 over 8 gives (60 + 8) / 4 = 17; blending
  // again over that would give 19.
  panel.restoreScreen();
  panel.blend();
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(3);
  pen.setColor(kWhite);
  pen.drawText(
      30, 7,
      game_.words.text(purpose == Purpose::Save ? EngineWord::SaveTitle : EngineWord::LoadTitle));
  pen.setSpacing(2);
  if (help == nullptr)
    help = game_.words.text(purpose == Purpose::Save ? EngineWord::ChooseSlotToSave
                                                     : EngineWord::ChooseSaveToLoad);
  pen.drawText(10, 31, help);
  // The first slot is at y 58 and the second at 88; the hand below gets the same start and step.
  for (int slot = 1; slot <= SaveSlots::kSlots; ++slot)
    drawSlot(slot, kFirstRow + (slot - 1) * kRowStep);
  pen.setPresentEachGlyph(1);
  game_.handCursor.placeInColumn(10, kFirstRow, SaveSlots::kSlots, kRowStep, index);
}

bool SlotMenu::confirm(Purpose purpose, int index, bool gameInProgress) {
  const int slot = index + 1;
  TextWindow& window = game_.textWindow;
  bool loaded = false;
  if (purpose == Purpose::Save) {
    // Another copy of the game may have saved here since the list was drawn: the slot is
    // read again, shown as it is now, and asked about by what it holds now.
    const SaveSlots::Slot now = game_.saveSlots.describe(slot);
    if (now.state != slots_[index].state || !(now.summary == slots_[index].summary)) {
      slots_[index] = now;
      drawAll(purpose, index);
    }
    if (slots_[index].state != SaveSlots::State::Empty) {
      const std::string question = game_.words.filled(EngineWord::SaveOver, std::to_string(slot));
      // Any answer but 0 cancels: nothing is written, and the panel is drawn again with the hand
      // on the same slot.
      if (window.ask(question.c_str(), 2) != 0) {
        drawAll(purpose, index);
        return false;
      }
    }
    // The saved screen is passed because the target now shows this panel. A null result means
    // success.
    const char* failure = game_.saveSlots.save(slot, panel.savedScreen);
    if (failure != nullptr) window.showMessage(failure);
    readSlots();
    // Said where the player looks, until the next choice.
    drawAll(purpose, index, failure == nullptr ? game_.words.text(EngineWord::Saved) : nullptr);
    // False even after a successful save, since the result speaks of loading only; the panel stays
    // open.
    return false;
  }
  // A good save replaces the game being played: asked first. (A slot that cannot be
  // loaded says so without a question.)
  if (gameInProgress && slots_[index].state == SaveSlots::State::Good) {
    const std::string question = game_.words.filled(EngineWord::LoadOver, std::to_string(slot));
    if (window.ask(question.c_str(), 2) != 0) {
      drawAll(purpose, index);
      return false;
    }
  }
  const char* message = game_.saveSlots.load(slot, panel.savedScreen, loaded);
  // The message and the result are separate: loaded alone decides what is returned.
  if (message != nullptr) window.showMessage(message);
  readSlots();
  drawAll(purpose, index);
  return loaded;
}

bool SlotMenu::run(Purpose purpose, bool gameInProgress) {
  readSlots();
  // Must come before drawAll, which begins by restoring this copy.
  panel.saveScreen();
  drawAll(purpose, 0);
  // drawAll drew the hand already; open without it moving.
  panel.playOpening(game_.display);
  HandCursor& hand = game_.handCursor;
  bool loaded = false;
  for (;;) {
    const HandEvent event = hand.pollVertical();
    // The call stands left of the "or", so it is made even after an earlier load, and a later
    // cancelled choice cannot turn the result back to false.
    if (event == HandEvent::Confirm)
      loaded = confirm(purpose, hand.index, gameInProgress) || loaded;
    // Chosen from the title, the loaded game is what the player came for.
    if (event == HandEvent::Back || (loaded && !gameInProgress)) break;
    if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
    game_.display.presentFrame();
  }
  panel.restoreScreen();
  panel.playClosing(game_.display);
  return loaded;
}

bool SlotMenu::loadAtStart(int slot) {
  bool loaded = false;
  const char* message = game_.saveSlots.load(slot, panel.savedScreen, loaded);
  // The loaded screen is presented first, so a message appears over it. After a failed load the
  // back buffer is left as it was.
  if (loaded) {
    panel.restoreScreen();
    game_.display.presentFrame();
  }
  if (message != nullptr) game_.textWindow.showMessage(message);
  return loaded;
}
