/*
 * Fills the party's shared records from the players file and draws the members' faces and gauges.
 * The constructor sets the starting values and loads the gauge pictures, while the faces come in
 * through loadFaces. loadPlayers passes the file through a local listener that builds templates in
 * game.partyGlobals, and addPlayer copies a template into the next member place, so loadPlayers
 * belongs before it. The draw methods read the member records afresh at each call and copy
 * pictures to the back buffer through blit.
 */
#include "party/party.h"

#include <cstdio>
#include <string>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "base/screen_geometry.h"
#include "display/pixel_rect.h"
#include "display/raw_image.h"
#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "party/players_file.h"
#include "script/token_reader.h"

namespace {

constexpr char kPlayersFile[] = ".\\scripts\\players.bqs";
constexpr std::size_t kFieldSize = sizeof(PlayerRecord::name);

// The standard conversion of a 32-bit C library: out-of-range values saturate.
std::int32_t number32(const Token& token) {
  // Clamping in 64 bits before the cast keeps a large number from wrapping: 3000000000 becomes
  // 2147483647, not a negative value.
  std::int64_t value = tokenNumber(token.view());
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

int gaugeFill(std::int64_t current, std::int64_t maximum) {
  // This also keeps the division below from dividing by zero.
  if (maximum <= 0) return 0;
  float fill =
      static_cast<float>(static_cast<double>(current) / static_cast<double>(maximum) * 60.0);
  // A negative current value ends here as an empty gauge.
  if (!(fill > 0.0f)) return 0;
  // A current value above the maximum stops at 60, so drawBar never copies more than 60 columns of
  // the full picture. Below that the fraction is dropped: 50 of 230 is 13.04, drawn as 13 columns.
  if (fill >= 60.0f) return 60;
  return static_cast<int>(fill);
}

// Uses the host and partyGlobals of `game` at once, so both must be ready before a Party is
// constructed.
Party::Party(Game& game) : game_(game) {
  PartyGlobals& globals = game_.partyGlobals;
  globals.partyCount = 0;
  globals.gold = 230;
  globals.playClockStart = static_cast<std::int32_t>(game_.host.programClock());
  Host& host = game_.host;
  loadRawImage(host, ".\\data\\emptym.raw", emptyBar, kBarWidth * kBarHeight);
  loadRawImage(host, ".\\data\\hpfullm.raw", hpFullBar, kBarWidth * kBarHeight);
  loadRawImage(host, ".\\data\\mpfullm.raw", mpFullBar, kBarWidth * kBarHeight);
  loadRawImage(host, ".\\data\\expempty.raw", expEmptyBar, kExpBarWidth * kExpBarHeight);
  loadRawImage(host, ".\\data\\expfullm.raw", expFullBar, kExpBarWidth * kExpBarHeight);
}

void Party::applyKey(PlayerRecord& record, PlayersFile::Key key, const Token& value) {
  using Key = PlayersFile::Key;
  switch (key) {
    case Key::Name:
      copyField(record.name, kFieldSize, value.view());
      // One of the 20 bytes is for the closing zero, so 19 characters fit and the 20th sets the
      // flag that loadPlayers reports after reading.
      if (value.length > static_cast<int>(kFieldSize) - 1) longField_ = true;
      break;
    // One value sets both the maximum and the current points, so a template starts at full
    // strength. The cast keeps the low 16 bits: 70000 is stored as 4464.
    case Key::HP: record.hpMax = record.hp = static_cast<std::uint16_t>(number32(value)); break;
    case Key::MP: record.mpMax = record.mp = static_cast<std::uint16_t>(number32(value)); break;
    // Level, FaceGfx and Gfx keep only the low 8 bits, so 300 is stored as 44.
    case Key::Level: record.level = static_cast<std::uint8_t>(number32(value)); break;
    case Key::FaceGfx: record.faceGfx = static_cast<std::uint8_t>(number32(value)); break;
    case Key::Gfx: record.gfx = static_cast<std::uint8_t>(number32(value)); break;
    case Key::Class:
      copyField(record.className, kFieldSize, value.view());
      if (value.length > static_cast<int>(kFieldSize) - 1) longField_ = true;
      break;
    case Key::Experience:
      record.experience = number32(value);
      // The gauge shows a fixed half-way mark, whatever the experience read.
      record.expProgress = 40;
      break;
    case Key::NextLevel: record.nextLevel = number32(value); break;
  }
}

void Party::loadPlayers() {
  PartyGlobals& globals = game_.partyGlobals;
  GameFile file;
  // Without the file the templates stay as they were, and the player is told in the text window.
  if (!file.open(game_.host, kPlayersFile, GameFile::Mode::Text)) {
    std::snprintf(message_, sizeof message_, "Couldn't Load Player data!");
    game_.textWindow.showMessage(message_);
    return;
  }
  // The flag is cleared per load, since applyKey only ever sets it.
  longField_ = false;
  // Each record goes into the next place of the table; records past its 20 places are
  // read into `overflow` and dropped.
  struct Loader : PlayersFile::Listener {
    Party& party;
    PartyGlobals& globals;
    PlayerRecord overflow;
    // Starts at `overflow` so that the pointer is valid even before the first record begins.
    PlayerRecord* record = &overflow;
    bool tooMany = false;
    bool badFace = false;
    Loader(Party& p, PartyGlobals& g) : party(p), globals(g) {}

    void recordBegins(int) override {
      // templateCount goes up only in recordEnds, so the record being filled lies just past the
      // counted ones and addPlayer cannot match it yet. With 20 templates counted, index 20 would
      // be outside the table, hence `overflow`.
      const bool inTable = globals.templateCount < PartyGlobals::kMaxTemplates;
      if (!inTable) tooMany = true;
      record = inTable ? &globals.playerTemplates[globals.templateCount] : &overflow;
      *record = PlayerRecord{};
    }
    void field(PlayersFile::Key key, const Token& value, int) override {
      party.applyKey(*record, key, value);
    }
    void unknownKey(const Token& key, int) override {
      std::snprintf(party.message_, sizeof party.message_,
                    "Error! Action not implemented:`Action: (%s)", key.c_str());
      party.game_.textWindow.showMessage(party.message_);
    }
    void recordEnds(bool closed) override {
      if (!closed) {
        // A record cut off by the end of the file does not join the templates.
        *record = PlayerRecord{};
        return;
      }
      // The face number is kept as read; drawFace does the replacing. Records read into `overflow`
      // are checked too.
      if (record->faceGfx >= kFaceCount) badFace = true;
      if (record != &overflow) ++globals.templateCount;
    }
  } loader(*this, globals);
  const PlayersFile::End end = PlayersFile::read(file, loader);
  // This goes to the text window and returns at once, so the notes on standard error below are for
  // files whose opening was accepted.
  if (end == PlayersFile::End::NotBrightquill) {
    std::snprintf(message_, sizeof message_,
                  "Corrupt Brightquill file, while loading player data!");
    game_.textWindow.showMessage(message_);
    return;
  }
  // Mistakes of the game maker, each told once on standard error; play goes on.
  Host& host = game_.host;
  const std::string fileName = kPlayersFile;
  // Covers both an end inside a record, which was dropped, and an end between records, where every
  // finished record stays.
  if (end != PlayersFile::End::EndMark) {
    host.writeErr(fileName +
                  ": ends without \"end\" or \"END!\"; the players read so far "
                  "are kept\n");
  }
  if (loader.tooMany)
    host.writeErr(fileName + ": has more than 20 players; only the first 20 are kept\n");
  if (longField_) {
    host.writeErr(fileName + ": a name or class longer than 19 characters was cut to 19\n");
  }
  if (loader.badFace) host.writeErr(fileName + ": FaceGfx other than 0; face 0 is shown instead\n");
}

// Until this has run the face table is all zero, and drawFace copies those zeros.
void Party::loadFaces() {
  char path[32];
  for (int face = 0; face < kFaceCount; ++face) {
    std::snprintf(path, sizeof path, ".\\data\\face%i.raw", face);
    loadRawImage(game_.host, path, faces[face], kFaceSide * kFaceSide);
  }
}

void Party::addPlayer(std::string_view name) {
  PartyGlobals& globals = game_.partyGlobals;
  if (globals.partyCount >= PartyGlobals::kMaxMembers) {
    // Later refusals by the same Party object are silent, so a script that keeps adding players
    // shows the message once.
    if (!reportedPartyFull_) {
      reportedPartyFull_ = true;
      // A string_view need not end in a zero byte, so the length goes to the format explicitly,
      // limited to 19 characters.
      int shown = name.size() < kFieldSize ? static_cast<int>(name.size()) : kFieldSize - 1;
      std::snprintf(message_, sizeof message_, "The party is full!`%.*s cannot join.", shown,
                    name.data());
      game_.scriptTrace.fault(message_);
      game_.textWindow.showMessage(message_);
    }
    return;
  }
  // Names are kept to 19 characters, so a longer name matches the template it was cut to.
  PlayerRecord& member = globals.partyMembers[globals.partyCount];
  bool found = false;
  // The first match ends the search, so of two templates with the same name the earlier one in the
  // file joins.
  for (int i = 0; i < globals.templateCount && !found; ++i) {
    const PlayerRecord& candidate = globals.playerTemplates[i];
    if (PlayersFile::nameEquals(candidate.name, name)) {
      // The member is a copy: later changes to it leave the template alone, and the same template
      // can join more than once.
      member = candidate;
      found = true;
    }
  }
  if (!found) {
    game_.scriptTrace.tell("AddPlayer: no player " + std::string(name) +
                           " in the players file; an empty member joins the party");
  }
  ++globals.partyCount;
}

void Party::blit(int x, int y, const Color16* source, int sourceWidth, int fromColumn, int columns,
                 int rows) {
  Color16* target = game_.pixels.backBuffer;
  // Without a back buffer nothing can be drawn, and the call does nothing.
  if (target == nullptr) return;
  PixelRect rect;
  rect.left = x;
  rect.top = y;
  rect.columns = columns;
  rect.rows = rows;
  rect.sourcePitch = sourceWidth;
  rect.targetColumns = screen::kWidth;
  rect.targetRows = screen::kHeight;
  rect.targetPitch = screen::kWidth;
  // Only the start moves; the pitch remains the full picture width, so every row begins at the
  // same column. In the 63-wide experience picture with fromColumn 1, row 2 starts at pixel 2 * 63
  // + 1 = 127.
  const Color16* from = source + fromColumn;
  forEachPixel(rect, [target, from](long at, long own) { target[at] = from[own]; });
}

void Party::drawFace(std::int16_t x, std::int16_t y, std::uint8_t face) {
  // There is one face; any other number shows it rather than whatever lies past the table.
  if (face >= kFaceCount) face = 0;
  blit(x, y, faces[face], kFaceSide, 0, kFaceSide, kFaceSide);
}

// The whole empty picture goes down first and the filled columns over it; the other order would
// hide the fill. fillFrom shifts source and target alike, which keeps the two pictures aligned.
void Party::drawBar(int x, int y, const Color16* empty, const Color16* full, int width, int height,
                    int fillFrom, int fill) {
  blit(x, y, empty, width, 0, width, height);
  blit(x + fillFrom, y, full, width, fillFrom, fill, height);
}

void Party::drawHpGauge(int x, int y, std::uint8_t member) {
  // The limit is the size of the table, not partyCount. A record whose hpMax is 0 gets an empty
  // gauge.
  if (member >= PartyGlobals::kMaxMembers) return;
  const PlayerRecord& r = game_.partyGlobals.partyMembers[member];
  drawBar(x, y, emptyBar, hpFullBar, kBarWidth, kBarHeight, 0, gaugeFill(r.hp, r.hpMax));
}

void Party::drawMpGauge(int x, int y, std::uint8_t member) {
  if (member >= PartyGlobals::kMaxMembers) return;
  const PlayerRecord& r = game_.partyGlobals.partyMembers[member];
  drawBar(x, y, emptyBar, mpFullBar, kBarWidth, kBarHeight, 0, gaugeFill(r.mp, r.mpMax));
}

// The fill starts at column 1 and is at most 60 wide, so it stays inside the 63-column picture.
// With expProgress 40 and nextLevel 80 it covers 30 columns.
void Party::drawExpGauge(int x, int y, std::uint8_t member) {
  if (member >= PartyGlobals::kMaxMembers) return;
  const PlayerRecord& r = game_.partyGlobals.partyMembers[member];
  drawBar(x, y, expEmptyBar, expFullBar, kExpBarWidth, kExpBarHeight, 1,
          gaugeFill(r.expProgress, r.nextLevel));
}
