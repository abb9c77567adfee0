/*
 * Shows the settings panel and runs it as a loop: the hand is polled, a confirm or a fresh arrow
 * press goes to the method for its row, and the panel is drawn again. A method that edits alters a
 * copy of the host's settings and passes it to change, which hands it to the host only if the key
 * bindings have no fault. Drawing reads the settings from the host each time, so a choice refused
 * for its bindings shows its old value again.
 */
#include "menu/config_menu.h"

#include <cstring>
#include <string>

#include "base/game_keys.h"
#include "frame/game.h"
#include "host/host.h"
#include "host/player_settings.h"

namespace {

constexpr Color16 kWhite = 0xFFFF;
constexpr Color16 kYellow = packColor(31, 61, 5);
constexpr Color16 kCyan = packColor(0, 62, 31);

// The player's own keys: once the action or back is bound elsewhere, Space and Enter
// no longer do it in the window.
std::string helpLine(const EngineWords& words, const KeyBindings& bindings) {
  return words.filled(EngineWord::ChangeIt,
                      KeyBindings::keyName(bindings.keys[KeyBindings::Confirm], words)) +
         " " +
         words.filled(EngineWord::Back,
                      KeyBindings::keyName(bindings.keys[KeyBindings::Back], words));
}

}  // namespace

ConfigMenu::ConfigMenu(Game& game) : MenuScreen(game, game.itemMenu.panel) {}

// Begins from the saved screen each time, so run has to save it before the first call.
void ConfigMenu::drawAll(int index, const char* help) {
  const PlayerSettings& settings = game_.host.playerSettings();
  panel.restoreScreen();
  panel.blend();
  TextPen& pen = game_.textPen;
  pen.setPresentEachGlyph(0);
  pen.setSpacing(3);
  pen.setColor(kWhite);
  pen.drawText(30, 7, game_.words.text(EngineWord::ConfigTitle));
  pen.setColor(kCyan);
  pen.drawText(110, 7, game_.words.text(EngineWord::KeysColumn));
  pen.drawText(190, 7, game_.words.text(EngineWord::PadColumn));
  pen.setSpacing(2);
  pen.setColor(kWhite);
  pen.drawText(10, 31, help);
  auto row = [&](int i, const char* name, const std::string& first, const std::string& second) {
    const int y = kFirstRow + kRowStep * i;
    pen.setColor(kYellow);
    pen.drawText(30, y, name);
    pen.setColor(kWhite);
    pen.drawText(110, y, first.c_str());
    pen.drawText(190, y, second.c_str());
  };
  for (int a = 0; a < KeyBindings::kActionCount; ++a) {
    const std::size_t i = static_cast<std::size_t>(a);
    row(a, game_.words.text(KeyBindings::actionEngineWord(a)),
        KeyBindings::keyName(settings.bindings.keys[i], game_.words),
        KeyBindings::buttonName(settings.bindings.buttons[i], game_.words));
  }
  // A scale kept from a larger desktop is shown as it is, and said not to fit here.
  const EngineWords& words = game_.words;
  row(kScaleRow, words.text(EngineWord::Scale),
      settings.scale == 0 ? std::string(words.text(EngineWord::ScaleFit))
      : settings.scale <= game_.host.largestWindowScale()
          ? "x" + std::to_string(settings.scale)
          : words.filled(EngineWord::ScaleTooLarge, std::to_string(settings.scale)),
      "");
  row(kFullScreenRow, words.text(EngineWord::FullScreen),
      words.text(!settings.fullScreen   ? EngineWord::FullScreenByMode
                 : *settings.fullScreen ? EngineWord::FullScreenOn
                                        : EngineWord::FullScreenOff),
      "");
  row(kMusicRow, words.text(EngineWord::Music), std::to_string(settings.musicVolume), "");
  row(kSoundRow, words.text(EngineWord::Sounds), std::to_string(settings.soundVolume), "");
  row(kDefaultsRow, words.text(EngineWord::Defaults), "", "");
  // The pen is shared through the game, so the setting made for this drawing is turned back.
  pen.setPresentEachGlyph(1);
  // The hand comes last: placing it saves the pixels beneath it, and these must already be the
  // finished panel.
  game_.handCursor.placeInColumn(10, kFirstRow, kRows, kRowStep, index);
}

void ConfigMenu::change(const PlayerSettings& settings, int action) {
  std::optional<KeyBindings::Fault> fault = settings.bindings.faultWith(action);
  if (!fault) fault = settings.bindings.fault();
  if (fault) {
    game_.textWindow.showMessage(fault->text(game_.words).c_str());
    return;
  }
  if (const std::optional<EngineWord> failure = game_.host.changeSettings(settings))
    game_.textWindow.showMessage(game_.words.text(*failure));
}

void ConfigMenu::rebind(int action) {
  const std::string help = game_.words.filled(
      EngineWord::NewKeyFor, game_.words.text(KeyBindings::actionEngineWord(action)));
  drawAll(action, help.c_str());
  Host& host = game_.host;
  // Capturing is on only for this wait. It is switched off before the early return below, so every
  // way out leaves it off.
  host.setCapturing(true);
  Host::Captured captured;
  while (captured.kind == Host::Captured::Kind::None) {
    game_.display.presentFrame();
    captured = host.takeCaptured();
  }
  host.setCapturing(false);
  PlayerSettings settings = host.playerSettings();
  const std::size_t i = static_cast<std::size_t>(action);
  // The kind is looked at first, because the key codes compared below mean nothing for a button.
  if (captured.kind == Host::Captured::Kind::Button) {
    settings.bindings.buttons[i] = captured.code;
  } else if (captured.code == gamekey::kEscape) {
    // Escape gives up the change, so it cannot be bound to an action from this panel.
    return;
  } else {
    // Backspace takes the key away, which is refused: every action needs one.
    settings.bindings.keys[i] =
        captured.code == gamekey::kBackspace ? KeyBindings::kNoKey : captured.code;
  }
  change(settings, action);
}

void ConfigMenu::changeVolume(int row, int step, bool round) {
  PlayerSettings settings = game_.host.playerSettings();
  // A reference into the local copy: the host's settings stay as they are until change passes the
  // copy on.
  int& volume = row == kMusicRow ? settings.musicVolume : settings.soundVolume;
  const int wanted = volume + step;
  if (round) {
    volume = wanted > PlayerSettings::kMaxVolume ? 0 : wanted;
  } else {
    // An arrow stops at either end: left from 0 wants -1 and returns before change is called.
    if (wanted < 0 || wanted > PlayerSettings::kMaxVolume) return;
    volume = wanted;
  }
  change(settings, -1);
}

void ConfigMenu::step(int index, int direction) {
  PlayerSettings settings = game_.host.playerSettings();
  if (index == kScaleRow) {
    // Fit, then x1 up to the largest that fits the desktop, and round again.
    const int largest = game_.host.largestWindowScale();
    // A scale above the largest is outside the round, so right enters it at 0 (fit) and left at
    // the largest.
    if (settings.scale > largest) {
      settings.scale = direction > 0 ? 0 : largest;
    } else {
      // The choices are 0 to largest, so largest + 1 of them; adding that number keeps the left
      // side of % from going negative. With a largest of 3, left from 0 gives (0 - 1 + 4) % 4 = 3,
      // and right from 3 gives 8 % 4 = 0.
      settings.scale = (settings.scale + direction + largest + 1) % (largest + 1);
    }
  } else {
    // By the display mode, then on, then off, and round again.
    const int now = !settings.fullScreen ? 0 : *settings.fullScreen ? 1 : 2;
    // The added 3 serves the same end: left from 0 gives 2, which is off.
    const int next = (now + direction + 3) % 3;
    settings.fullScreen = next == 0 ? std::nullopt : std::optional<bool>(next == 1);
  }
  change(settings, -1);
}

void ConfigMenu::confirm(int index) {
  // The action rows come first in the list, so an index below kActionCount is also the action's
  // number.
  if (index < KeyBindings::kActionCount) {
    rebind(index);
    return;
  }
  if (index == kMusicRow || index == kSoundRow) {
    changeVolume(index, 1, true);
    return;
  }
  if (index == kScaleRow || index == kFullScreenRow) {
    step(index, 1);
    return;
  }
  // The rows handled above have returned, which leaves the defaults row. Any answer but 0 keeps
  // the settings.
  if (game_.textWindow.ask(game_.words.text(EngineWord::ResetAll), 2) != 0) return;
  change(PlayerSettings{}, -1);
}

void ConfigMenu::run() {
  panel.saveScreen();
  // The help string is a temporary that lives until the end of the whole call, so its pointer
  // stays good while drawAll uses it.
  drawAll(0, helpLine(game_.words, game_.host.playerSettings().bindings).c_str());
  panel.playOpening(game_.display);
  // Where the settings are read only now (no window to open with them).
  game_.tellSettingsNotice();
  HandCursor& hand = game_.handCursor;
  // The arrow last seen held, so that a volume moves once for each press.
  int heldArrow = 0;
  for (;;) {
    const HandEvent event = hand.pollVertical();
    if (event == HandEvent::Confirm) {
      // The hand is shared by every list, so the row is remembered before confirm can open
      // anything else, and drawAll then points the hand at it again.
      const int index = hand.index;
      confirm(index);
      drawAll(index, helpLine(game_.words, game_.host.playerSettings().bindings).c_str());
    }
    if (event == HandEvent::Back) break;
    // Left and right move a volume, the scale and full screen, once a press.
    const int arrow = game_.keyMap.leftDown() ? -1 : game_.keyMap.rightDown() ? 1 : 0;
    const int index = hand.index;
    const bool volume = index == kMusicRow || index == kSoundRow;
    const bool window = index == kScaleRow || index == kFullScreenRow;
    // An arrow acts only in the frame where it is first seen: right held for three frames gives 1,
    // 1, 1 and a single step. The event test keeps it from acting in a frame where the hand moved
    // or a row was confirmed.
    if (arrow != 0 && arrow != heldArrow && event == HandEvent::None && (volume || window)) {
      if (volume) changeVolume(index, arrow, false);
      if (window) step(index, arrow);
      drawAll(index, helpLine(game_.words, game_.host.playerSettings().bindings).c_str());
    }
    // Updated even when the arrow did nothing; a release sets it to 0, which lets the next press
    // count.
    heldArrow = arrow;
    if (game_.keyboard.isKeyDown(KeyMap::kScreenshotKey)) game_.display.saveScreenshot();
    game_.display.presentFrame();
  }
  panel.restoreScreen();
  panel.playClosing(game_.display);
}
