/*
 * Draws the commands, the party's status and the clock over a saved map, and runs the command
 * loop. The whole screen is built once per opening; after that each pass redraws just the play
 * time and gold, erasing them with a patch of bare panel. That patch has to be saved after the
 * panel is blended and before the first time is drawn. The item, config, save and load commands
 * close this menu, run their own, and then have it built again from the start, so it shows
 * whatever has changed.
 */
#include "menu/main_menu.h"

#include <cstdio>

#include "base/fixed_field.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/host.h"

namespace {

constexpr EngineWord kLabels[] = {
    EngineWord::MenuItem,  EngineWord::MenuMagic,  EngineWord::MenuEquip,
    EngineWord::MenuRelic, EngineWord::MenuStatus, EngineWord::MenuConfig,
    EngineWord::MenuSave,  EngineWord::MenuLoad,   EngineWord::MenuExit};
// These are positions in kLabels and so the hand's index on each row; a change in the order of the
// labels must be made here too.
constexpr int kItemCommand = 0;
constexpr int kConfigCommand = 5;
constexpr int kSaveCommand = 6;
constexpr int kLoadCommand = 7;
constexpr int kExitCommand = 8;

}  // namespace

// Hundredths left over are dropped: 30700 gives 307 seconds, shown as 0:05:07. Hours wrap, so 256
// hours show as 0:00:00 again.
void formatPlayTime(std::uint32_t hundredths, char* text, int size) {
  std::uint32_t seconds = hundredths / 100;
  unsigned hours = (seconds / 3600) % 256;
  unsigned minutes = (seconds / 60) % 60;
  std::snprintf(text, static_cast<std::size_t>(size), "%u:%02u:%02u", hours, minutes,
                static_cast<unsigned>(seconds % 60));
}

MainMenu::MainMenu(Game& game) : MenuScreen(game, ".\\data\\menu.raw") {}

void MainMenu::openPanel() {
  saveScreen();
  panel.blend();
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(3);
  pen.setColor(kWhite);
  // The nine rows run from y 13 to 133. The hand is placed in run with the same start and step, so
  // the two must change together.
  for (int i = 0; i < 9; ++i) pen.drawText(266, 13 + 15 * i, game_.words.text(kLabels[i]));
  pen.setSpacing(2);
  pen.setColor(kYellow);
  pen.drawText(261, 158, game_.words.text(EngineWord::Version));
  pen.setColor(kWhite);
  pen.drawTextRight(314, 169, "0.01a");
}

// The box is packed row after row at its own width: row 1, column 2 goes to 1 x 72 + 2 = 74 in the
// buffer and comes from screen row 185, column 250. Without a target nothing is copied.
void MainMenu::saveClockBox() {
  const Color16* target = panel.target;
  if (target == nullptr) return;
  for (int row = 0; row < kClockBoxHeight; ++row) {
    for (int column = 0; column < kClockBoxWidth; ++column) {
      clockBoxSave[row * kClockBoxWidth + column] =
          target[(kClockBoxY + row) * screen::kWidth + kClockBoxX + column];
    }
  }
}

void MainMenu::restoreClockBox() {
  Color16* target = panel.target;
  if (target == nullptr) return;
  for (int row = 0; row < kClockBoxHeight; ++row) {
    for (int column = 0; column < kClockBoxWidth; ++column) {
      target[(kClockBoxY + row) * screen::kWidth + kClockBoxX + column] =
          clockBoxSave[row * kClockBoxWidth + column];
    }
  }
}

void MainMenu::drawTimeAndGold() {
  TextPen& pen = game_.textPen;
  const PartyGlobals& globals = game_.partyGlobals;
  pen.setPresentEachGlyph(0);
  // Takes away the old digits before new ones are drawn; otherwise each pass would write over the
  // last.
  restoreClockBox();
  pen.setColor(kCyan);
  pen.drawText(253, 191, game_.words.text(EngineWord::PlayTime));
  char text[16];
  // The unsigned difference holds even when the 32-bit clock has wrapped: a start of 4294967290
  // and a clock of 4 give 10 hundredths.
  formatPlayTime(game_.host.programClock() - static_cast<std::uint32_t>(globals.playClockStart),
                 text, sizeof text);
  pen.setColor(kWhite);
  pen.drawTextRight(314, 202, text);
  pen.setColor(kCyan);
  pen.drawText(253, 215, game_.words.text(EngineWord::Gold));
  std::snprintf(text, sizeof text, "%i", static_cast<int>(globals.gold));
  pen.setColor(kWhite);
  pen.drawTextRight(314, 226, text);
  pen.setPresentEachGlyph(1);
}

void MainMenu::drawStatus() {
  TextPen& pen = game_.textPen;
  const PartyGlobals& globals = game_.partyGlobals;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(2);
  // The count is capped because it indexes partyMembers; zero or less draws nobody.
  int members = globals.partyCount < PartyGlobals::kMaxMembers ? globals.partyCount
                                                               : PartyGlobals::kMaxMembers;
  for (int i = 0; i < members; ++i) {
    const PlayerRecord& r = globals.partyMembers[i];
    const auto member = static_cast<std::uint8_t>(i);
    // Each member takes 54 pixels. The third has its face at 118 and its text lines at 120, 132,
    // 144 and 156, clear of a fourth at 172.
    int fy = 10 + 54 * i;
    game_.party.drawFace(16, static_cast<std::int16_t>(fy), r.faceGfx);
    const int tx = 84;
    int ty = fy + 2;
    // The record's fields are read only up to their own size.
    char text[64];
    std::string_view name = fieldText(r.name, sizeof r.name);
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(name.size()), name.data());
    pen.setColor(kWhite);
    pen.drawText(tx, ty, text);
    ty += 12;
    std::string_view className = fieldText(r.className, sizeof r.className);
    std::snprintf(text, sizeof text, "%.*s %s %i", static_cast<int>(className.size()),
                  className.data(), game_.words.text(EngineWord::Level), r.level);
    pen.setColor(kYellow);
    pen.drawText(tx, ty, text);
    ty += 12;

    pen.setColor(kCyan);
    pen.drawText(84, ty, game_.words.text(EngineWord::HitPoints));
    game_.party.drawHpGauge(111, ty + 9, member);
    pen.setColor(kWhite);
    std::snprintf(text, sizeof text, "%i/", r.hp);
    pen.drawTextRight(140, ty, text);
    std::snprintf(text, sizeof text, "%i", r.hpMax);
    pen.drawTextRight(172, ty, text);
    pen.setColor(kLightRed);
    pen.drawText(180, ty - 11, game_.words.text(EngineWord::NextLevel));
    pen.setColor(kWhite);
    game_.party.drawExpGauge(180, ty, member);
    ty += 12;

    pen.setColor(kCyan);
    pen.drawText(84, ty, game_.words.text(EngineWord::MagicPoints));
    game_.party.drawMpGauge(111, ty + 9, member);
    pen.setColor(kWhite);
    std::snprintf(text, sizeof text, "%i/", r.mp);
    pen.drawTextRight(140, ty, text);
    std::snprintf(text, sizeof text, "%i", r.mpMax);
    pen.drawTextRight(172, ty, text);
  }
  pen.setPresentEachGlyph(1);
}

void MainMenu::run() {
  HandCursor& hand = game_.handCursor;
  // Opened again after a command's panel, the menu has the hand on that command.
  int opensOn = kItemCommand;
  for (;;) {
    openPanel();
    saveClockBox();
    drawTimeAndGold();
    drawStatus();
    playOpening();
    hand.placeInColumn(250, 13, 9, 15, opensOn);
    bool reopen = false;
    while (!reopen) {
      // Drawn on each pass so that the clock runs while the menu waits for a choice.
      drawTimeAndGold();
      HandEvent event = hand.pollVertical();
      if (event == HandEvent::Confirm) {
        // The panels of these commands open on the map, as the item menu does, and the
        // main menu opens again when they close (over the loaded game after a load).
        if (hand.index == kItemCommand || hand.index == kConfigCommand ||
            hand.index == kSaveCommand || hand.index == kLoadCommand) {
          // Copied because the menus run below may move the same hand and change its index.
          const int command = hand.index;
          opensOn = command;
          restoreScreen();
          playClosing();
          if (command == kItemCommand) game_.itemMenu.run();
          if (command == kConfigCommand) game_.configMenu.run();
          if (command == kSaveCommand) game_.slotMenu.run(SlotMenu::Purpose::Save);
          if (command == kLoadCommand) game_.slotMenu.run(SlotMenu::Purpose::Load);
          reopen = true;
          // Skips the Back test and the frame below; with reopen set the inner loop ends and the
          // outer one opens the panel again.
          continue;
        }
        if (hand.index == kExitCommand) {
          // Turned into Back so that the Exit row and the back key share one way out.
          event = HandEvent::Back;
        } else {
          game_.textWindow.showMessage(game_.words.text(EngineWord::NotImplemented));
        }
      }
      if (event == HandEvent::Back) {
        restoreScreen();
        playClosing();
        return;
      }
      if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
      game_.display.presentFrame();
    }
  }
}
