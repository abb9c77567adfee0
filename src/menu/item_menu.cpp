/*
 * Runs the item screen as two loops that share one hand cursor: the top row of commands, and the
 * list entered from its first command. Opening saves the map and blends the panel over it.
 * Entering the list then saves the rows below the title, and that snapshot is what later erases
 * old list rows and descriptions. Descriptions are searched for in the items file on each pass of
 * the list loop.
 */
#include "menu/item_menu.h"

#include <cstring>

#include "base/ascii_case.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "menu/item_catalog.h"
#include "script/token_reader.h"

namespace {

constexpr Color16 kWhite = 0xFFFF;
constexpr int kItemCommand = 0;
constexpr int kArrangeCommand = 1;
constexpr int kExitCommand = 2;

}  // namespace

ItemMenu::ItemMenu(Game& game) : MenuScreen(game, ".\\data\\item.raw") {}

// The screen is saved before blend overwrites it. Clearing listOnScreen_ makes the next entry to
// the list take a new snapshot, since the panel has been drawn afresh.
void ItemMenu::openPanel() {
  saveScreen();
  panel.blend();
  listOnScreen_ = false;
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(3);
  pen.setColor(kWhite);
  pen.drawText(30, 7, game_.words.text(EngineWord::ItemsTitle));
  pen.drawText(150, 7, game_.words.text(EngineWord::Arrange));
  pen.drawText(270, 7, game_.words.text(EngineWord::ItemsExit));
  pen.setSpacing(2);
  pen.setPresentEachGlyph(1);
}

void ItemMenu::run() {
  HandCursor& hand = game_.handCursor;
  openPanel();
  playOpening();
  // With a step of 120 the three places are x 10, 130 and 250, each 20 pixels left of its label at
  // 30, 150 and 270.
  hand.count = 3;
  hand.step = 120;
  hand.x = 10;
  hand.y = 5;
  hand.index = 0;
  hand.draw();
  for (;;) {
    HandEvent event = hand.pollHorizontal();
    if (event == HandEvent::Confirm) {
      if (hand.index == kItemCommand) {
        // The list takes over the one hand; give it back to the top row afterwards, with
        // what lay under it on "Item", so that the row works on if enter is already up.
        auto underTopHand = hand.savedBackground;
        runItemList();
        hand.savedBackground = underTopHand;
        hand.count = 3;
        hand.step = 120;
        hand.x = 10;
        hand.y = 5;
        hand.index = 0;
      } else if (hand.index == kExitCommand) {
        // Exit becomes Back, so both leave through the same restore and closing below.
        event = HandEvent::Back;
      } else if (hand.index == kArrangeCommand) {
        game_.textWindow.showMessage(game_.words.text(EngineWord::NotImplemented));
      }
    }
    if (event == HandEvent::Back) break;
    game_.display.presentFrame();
  }
  restoreScreen();
  playClosing();
}

void ItemMenu::restoreListArea(int rows) {
  Color16* target = panel.target;
  if (target == nullptr) return;
  // One copy is enough because snapshot and target both have rows of the screen's width. No more
  // than 216 rows may be asked for, as 24 + 216 reaches the bottom of the screen.
  std::memcpy(target + kListFirstRow * screen::kWidth, listSnapshot,
              static_cast<std::size_t>(rows) * screen::kWidth * sizeof(Color16));
}

void ItemMenu::runItemList() {
  HandCursor& hand = game_.handCursor;
  Inventory& inventory = game_.inventory;
  Color16* target = panel.target;
  if (target == nullptr) return;
  // The first entry takes the snapshot while the rows are still bare; a later one uses it to wipe
  // the old list.
  if (listOnScreen_) {
    restoreListArea(kListRows);
  } else {
    std::memcpy(listSnapshot, target + kListFirstRow * screen::kWidth,
                static_cast<std::size_t>(kListRows) * screen::kWidth * sizeof(Color16));
  }
  listOnScreen_ = true;
  hand.count = 200;
  // From 58 to 223 there are twelve row positions, as 58 + 11 x 15 = 223.
  hand.step = 15;
  hand.x = 10;
  hand.y = 58;
  hand.listTop = 58;
  hand.listBottom = 223;
  hand.scroll = 0;
  hand.index = 0;
  inventory.drawList(0);
  hand.draw();
  // The hand keeps index within the 200 entries; a value from elsewhere shows no item.
  auto entryName = [&inventory](int index) -> const char* {
    return index >= 0 && index < Inventory::kMaxEntries ? inventory.names[index] : "";
  };
  for (;;) {
    HandEvent event = hand.pollList();
    showDescription(entryName(hand.index));
    if (event == HandEvent::Confirm) {
      game_.textWindow.showMessage(game_.words.text(EngineWord::NotImplemented));
    }
    if (event == HandEvent::Moved) {
      // This wipes the description band and the hand along with the list, so both are drawn again.
      // With an empty entry under the hand the band simply stays bare.
      restoreListArea(kListRows);
      inventory.drawList(hand.scroll);
      showDescription(entryName(hand.index));
      hand.draw();
    }
    if (event == HandEvent::Back) return;
    game_.display.presentFrame();
    if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
  }
}

void ItemMenu::showDescription(const char* name) {
  if (name == nullptr || name[0] == '\0') return;
  // Read afresh each time: the catalogue keeps names only. The fixed token and the file
  // reader allocate nothing per frame.
  GameFile file;
  Token description;
  bool found = false;
  if (file.open(game_.host, ".\\scripts\\items.bqs", GameFile::Mode::Text)) {
    // The file's first token is dropped without being compared.
    readToken(file);
    auto stop = [&file](const Token& t) {
      return (t.empty() && file.atEnd()) || equalsNoCase(t.view(), "END!");
    };
    for (;;) {
      Token token = readToken(file);
      if (stop(token)) break;
      // Each token is compared, not only those after "Item". For Potion, "Item" is passed over,
      // "Potion" matches, and the token after the next "Description" is the text.
      if (!itemNameEquals(name, token.view())) continue;
      // The search for the description runs on past the item's own record.
      for (;;) {
        token = readToken(file);
        if (stop(token)) break;
        if (equalsNoCase(token.view(), "Description")) {
          description = readToken(file);
          found = true;
          break;
        }
      }
      // The first match ends the search, even when no description followed it.
      break;
    }
    file.close();
  } else if (!reportedMissingFile_) {
    reportedMissingFile_ = true;
    game_.host.writeErr(
        ".\\scripts\\items.bqs: cannot be read; the item menu shows no "
        "descriptions\n");
  }
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(2);
  // Erases the previous description, which would otherwise show through the new one.
  restoreListArea(kBandRows);
  pen.setColor(kWhite);
  pen.drawText(10, 31, found ? description.c_str() : name);
  pen.setPresentEachGlyph(1);
}
