#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/engine_words.h"

class Host;

// What a game says of itself in its own file, ".\scripts\game.bqs": its name, the words
// the program shows at the start and the end, and what the party starts with. Every entry
// is optional; without the file a game gets the defaults below, the demo's own words.
//
//   !Brightquill
//   Name [The Lantern of Brightquill]
//   TitleMessage [The Lantern of Brightquill`Copyright 2026 ...`A game by ...]
//   WindowTitle [The Lantern of Brightquill]
//   Farewell [first line] [second line] ... end
//   Gold 230
//   Items [Herbal Potion] [Healing Potion] end
//   Letters Latin1
//   Mode 2
//   TitleMenu yes
//   QuitQuestion yes
//   MoveSound tick
//   ConfirmSound choose
//   Words MenuItem [Objets] SaveOver [Écraser la sauvegarde %d ?^*Oui^Non] end
struct GameInfo {
  static constexpr char kGamePath[] = ".\\scripts\\game.bqs";
  static constexpr int kMaxItems = 200;
  static constexpr std::size_t kItemNameMax = 29;
  static constexpr std::int64_t kMaxGold = 2147483647;

  GameInfo();

  // The game's name: the save folder and, unless WindowTitle says otherwise, the window's
  // title. Defaults to the title message's first line.
  std::string name;
  // Three lines split by the line break mark, shown in the text window after the title.
  std::string titleMessage;
  std::string windowTitle;
  // Printed one a line when the game ends.
  std::vector<std::string> farewell;
  // The game's file names its own farewell: its last line ends with a line break, as a
  // program's last words on a terminal do (the default's last line has none).
  bool ownFarewell = false;
  std::int32_t gold = 230;
  std::vector<std::string> items;
  // The line of the file's Items entry, 0 without one (for the content checks).
  int itemsLine = 0;
  // The letters the game's texts use: the font's first half only (codes 32 to 141, any
  // other byte drawn as a space), or Latin-1 too (codes 160 to 255).
  enum class Letters { Ascii, Latin1 } letters = Letters::Ascii;
  // The display mode the game opens in (1 or 2); 0 asks the player on the console.
  int mode = 0;
  // After the title message: New game, Continue, Load, Config and Quit.
  bool titleMenu = false;
  // Escape on the map asks "Leave the game?" before it ends the game.
  bool quitQuestion = false;
  // The sound effects (sound\NAME.wav) of the hand moving and confirming, in every list
  // and choice; none when empty. With the lines of their entries, for the content checks.
  std::string moveSound;
  std::string confirmSound;
  int moveSoundLine = 0;
  int confirmSoundLine = 0;
  // The engine's own words the game shows in its language, as named, not yet judged.
  std::vector<EngineWords::Named> words;
  // Whether the game folder has the file at all.
  bool fromFile = false;
};

// A fault in the game's file, with the line it stands on.
struct GameInfoProblem {
  int line = 0;
  bool warning = false;
  std::string message;
};

// Reads the game's file into `info`, over the defaults. An entry with a fault is left at
// its default and reported in `problems`; the rest of the file still counts.
void readGameInfo(Host& host, GameInfo& info, std::vector<GameInfoProblem>& problems);

// The game's file as the game reads it at start-up: faults go to standard error, as
// "file:line: message", for the game maker to see.
GameInfo loadGameInfo(Host& host);
