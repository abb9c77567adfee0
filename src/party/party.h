#pragma once

#include <cstdint>
#include <string_view>

#include "base/color16.h"
#include "party/players_file.h"

class Game;
struct PlayerRecord;

// Player templates from the players file, the party members, faces and gauges. The
// records, counts, gold and play-clock start live in game.partyGlobals.
class Party {
 public:
  static constexpr int kFaceSide = 48;
  static constexpr int kFaceCount = 1;
  static constexpr int kBarWidth = 60;
  static constexpr int kBarHeight = 2;
  static constexpr int kExpBarWidth = 63;
  static constexpr int kExpBarHeight = 8;

  explicit Party(Game& game);

  // Reads ".\scripts\players.bqs" into the templates.
  void loadPlayers();
  void loadFaces();
  // The template of that name joins the party; a name no template has still adds a
  // member, with all values zero.
  void addPlayer(std::string_view name);

  void drawFace(std::int16_t x, std::int16_t y, std::uint8_t face);
  void drawHpGauge(int x, int y, std::uint8_t member);
  void drawMpGauge(int x, int y, std::uint8_t member);
  void drawExpGauge(int x, int y, std::uint8_t member);

  Color16 faces[kFaceCount][kFaceSide * kFaceSide] = {};
  Color16 hpFullBar[kBarWidth * kBarHeight] = {};
  Color16 mpFullBar[kBarWidth * kBarHeight] = {};
  Color16 emptyBar[kBarWidth * kBarHeight] = {};
  Color16 expEmptyBar[kExpBarWidth * kExpBarHeight] = {};
  Color16 expFullBar[kExpBarWidth * kExpBarHeight] = {};

 private:
  // Applies one key of a player record and its value.
  void applyKey(PlayerRecord& record, PlayersFile::Key key, const Token& value);
  void drawBar(int x, int y, const Color16* empty, const Color16* full, int width, int height,
               int fillFrom, int fill);
  void blit(int x, int y, const Color16* source, int sourceWidth, int fromColumn, int columns,
            int rows);

  Game& game_;
  char message_[320] = {};
  bool reportedPartyFull_ = false;
  bool longField_ = false;
};

// The filled width of a 60-pixel gauge: current / maximum x 60, cut toward zero, kept
// within 0..60 (a maximum of 0 or below gives an empty gauge).
int gaugeFill(std::int64_t current, std::int64_t maximum);
