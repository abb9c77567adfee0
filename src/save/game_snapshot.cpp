#include "save/game_snapshot.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

#include "frame/game.h"
#include "host/host.h"
#include "save/save_file.h"
#include "script/token_reader.h"

namespace {

// The values a field may hold: lo..hi, and `also` besides.
struct Bounds {
  long long lo;
  long long hi;
  // The default is a value that no field of 32 bits or fewer can hold, so it admits nothing extra.
  long long also = std::numeric_limits<long long>::min();
  bool allows(long long v) const { return (v >= lo && v <= hi) || v == also; }
};

template <class T>
constexpr Bounds anyValue() {
  return {static_cast<long long>(std::numeric_limits<T>::min()),
          static_cast<long long>(std::numeric_limits<T>::max())};
}

// Reads `count` little-endian values from `bytes`, into `out` unless it is null; false when
// any is outside its bounds. A table's values go through this one loop: its comparisons
// say nothing a fuzzer could steer by, so tests/fuzz/coverage_ignorelist.txt leaves them
// untraced (a map's layers are a quarter of a million values).
template <class T>
bool readTable(const std::uint8_t* bytes, T* out, std::size_t count, Bounds bounds) {
  using U = std::make_unsigned_t<T>;
  bool inBounds = true;
  for (std::size_t i = 0; i < count; ++i, bytes += sizeof(T)) {
    U bits = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k)
      bits = static_cast<U>(bits | U{bytes[k]} << (8 * k));
    const T read = static_cast<T>(bits);
    inBounds &= bounds.allows(static_cast<long long>(read));
    if (out != nullptr) out[i] = read;
  }
  return inBounds;
}

// True when each of `count` text fields of N bytes ends within its field.
template <std::size_t N>
bool readTexts(const std::uint8_t* bytes, char (*out)[N], std::size_t count) {
  bool ended = true;
  for (std::size_t i = 0; i < count; ++i, bytes += N) ended &= std::memchr(bytes, 0, N) != nullptr;
  if (ended && out != nullptr) std::memcpy(out, bytes - count * N, count * N);
  return ended;
}

// Little-endian values one after the other.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  template <class T>
  void value(T& v, Bounds = anyValue<T>()) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(v);
    for (std::size_t k = 0; k < sizeof(T); ++k)
      out_.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
  }
  template <class T, std::size_t N>
  void values(T (&array)[N], Bounds bounds = anyValue<T>()) {
    for (T& v : array) value(v, bounds);
  }
  void values(Color16* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) value(pixels[i]);
  }
  template <std::size_t N>
  void text(char (&field)[N]) {
    out_.insert(out_.end(), field, field + N);
  }
  template <std::size_t M, std::size_t N>
  void texts(char (&fields)[M][N]) {
    out_.insert(out_.end(), fields[0], fields[0] + M * N);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads the values back, checking each; stores them only when told to, so that a whole
// snapshot is checked before the game is touched.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, bool store) : bytes_(bytes), store_(store) {}

  template <class T>
  void value(T& v, Bounds bounds = anyValue<T>()) {
    using U = std::make_unsigned_t<T>;
    if (!ok_ || bytes_.size() - at_ < sizeof(T)) {
      ok_ = false;
      return;
    }
    U bits = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k)
      bits = static_cast<U>(bits | U{bytes_[at_ + k]} << (8 * k));
    at_ += sizeof(T);
    const T read = static_cast<T>(bits);
    if (!bounds.allows(static_cast<long long>(read))) {
      ok_ = false;
      return;
    }
    if (store_) v = read;
  }
  template <class T, std::size_t N>
  void values(T (&array)[N], Bounds bounds = anyValue<T>()) {
    table(store_ ? array : nullptr, N, bounds);
  }
  void values(Color16* pixels, std::size_t count) {
    table(store_ ? pixels : nullptr, count, anyValue<Color16>());
  }
  // A text must end within its field.
  template <std::size_t N>
  void text(char (&field)[N]) {
    char(*fields)[N] = &field;
    textTable(fields, 1);
  }
  template <std::size_t M, std::size_t N>
  void texts(char (&fields)[M][N]) {
    textTable(fields, M);
  }
  bool whole() const { return ok_ && at_ == bytes_.size(); }

 private:
  template <class T>
  void table(T* out, std::size_t count, Bounds bounds) {
    if (!ok_ || (bytes_.size() - at_) / sizeof(T) < count ||
        !readTable(bytes_.data() + at_, out, count, bounds)) {
      ok_ = false;
      return;
    }
    at_ += count * sizeof(T);
  }
  template <std::size_t N>
  void textTable(char (*out)[N], std::size_t count) {
    if (!ok_ || (bytes_.size() - at_) / N < count ||
        !readTexts(bytes_.data() + at_, store_ ? out : nullptr, count)) {
      ok_ = false;
      return;
    }
    at_ += count * N;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool store_;
  bool ok_ = true;
};

constexpr Bounds kBackgroundTile{0, TileBank::kBackgroundTiles - 1};
constexpr Bounds kSetTile{0, TileBank::kSetTiles - 1};
constexpr Bounds kCell{0, 255};
constexpr Bounds kWalkOffset{-16, 16};
constexpr Bounds kPerson{0, PersonSet::kPersons - 1};
constexpr Bounds kSwitch{0, 1};

// What a save keeps of each of the two music decks (see Mixer::MusicState).
struct SavedMusic {
  char name[Token::kMaxLength + 1] = {};
  std::int64_t position = 0;
  std::int32_t level = 0;
  std::int8_t direction = 0;
};
using SavedSound = std::array<SavedMusic, 2>;

SavedSound savedSound(const Game& game) {
  SavedSound saved;
  const std::array<Mixer::MusicState, 2> states = game.soundPlayer.musicStates();
  for (std::size_t k = 0; k < saved.size(); ++k) {
    const std::size_t n = std::min(states[k].name.size(), sizeof saved[k].name - 1);
    std::memcpy(saved[k].name, states[k].name.data(), n);
    saved[k].position = states[k].position;
    saved[k].level = states[k].level;
    saved[k].direction = static_cast<std::int8_t>(states[k].direction);
  }
  return saved;
}

// Going field by field keeps the structure's padding out of the snapshot.
template <class V>
void visitRecord(V& v, PlayerRecord& r) {
  v.value(r.hp);
  v.value(r.mp);
  v.value(r.hpMax);
  v.value(r.mpMax);
  v.value(r.experience);
  v.value(r.nextLevel);
  v.value(r.expProgress);
  v.text(r.name);
  v.text(r.className);
  v.value(r.level);
  v.value(r.faceGfx);
  v.value(r.gfx);
}

// The one list of what a snapshot holds, in its order; a later version adds at the end.
// `elapsed` is the play time in hundredths of a second, `randomState` the generator's.
template <class V>
void visitSnapshot(V& v, Game& game, int version, std::uint32_t& elapsed,
                   std::uint32_t& randomState, SavedSound& sound, Color16* picture) {
  WorldMap& map = game.worldMap;
  v.text(map.headerTextA);
  v.text(map.headerTextB);
  v.values(map.backgroundLayer, kBackgroundTile);
  v.values(map.animatedLayer, kSetTile);
  v.values(map.objectLayer, kSetTile);
  v.values(map.foregroundLayer, kSetTile);
  // 0 free, 1..99 a person, 254 the party.
  v.values(map.occupancyLayer, Bounds{0, PersonSet::kPersons - 1, WorldMap::kPartyMark});
  v.texts(map.cellEvents);
  v.value(map.viewX, Bounds{0, WorldMap::kMaxViewX});
  v.value(map.viewY, Bounds{0, WorldMap::kMaxViewY});
  v.value(map.stepOffsetX, kWalkOffset);
  v.value(map.stepOffsetY, kWalkOffset);
  v.value(map.autoScriptsEnabled, kSwitch);
  v.value(map.presentAfterDraw, kSwitch);
  v.text(map.mapPath);
  v.text(map.startScriptName);

  TileBank& tiles = game.tileBank;
  v.values(tiles.backgroundBlocks);
  v.values(tiles.animatedBlocks);
  v.values(tiles.objectBlocks);

  MapGlobals& globals = game.mapGlobals;
  v.text(globals.mapScriptName);
  v.text(globals.scriptFolder);
  v.value(globals.backdropWrapX);
  v.value(globals.backdropWrapY);
  v.value(globals.backdropStepX);
  v.value(globals.backdropStepY);
  v.value(globals.backdropEnabled);
  v.value(globals.backdropTile);
  v.value(globals.backdropOffsetX, kWalkOffset);
  v.value(globals.backdropOffsetY, kWalkOffset);
  v.value(globals.backdropTimer);

  PersonSet& persons = game.personSet;
  v.values(persons.personFacing);
  v.values(persons.personFrame);
  v.texts(persons.personLabels);
  v.values(persons.personOffsetX, kWalkOffset);
  v.values(persons.personOffsetY, kWalkOffset);
  v.values(persons.personX, kCell);
  v.values(persons.personY, kCell);
  v.values(persons.personWanderChance);
  v.values(persons.personLook);
  v.value(persons.currentPerson, kPerson);
  v.value(persons.talkPerson, kPerson);
  v.values(persons.personFrameTimer);
  v.values(persons.personAnimates);
  v.value(persons.leaderFrame);
  v.value(persons.leaderLook);
  v.value(persons.leaderFacing);

  PartyGlobals& party = game.partyGlobals;
  for (PlayerRecord& r : party.partyMembers) visitRecord(v, r);
  v.value(party.partyCount, Bounds{0, PartyGlobals::kMaxMembers});
  v.value(party.gold);
  v.value(elapsed);

  FlagList& flags = game.flagList;
  v.texts(flags.names);
  v.value(flags.used, Bounds{0, FlagList::kSlots});

  Inventory& items = game.inventory;
  v.texts(items.names);
  v.values(items.amounts);
  v.value(items.count, Bounds{0, Inventory::kMaxEntries});

  // By index: GCC 12 at -O3 unrolls a range-for over this array into a store it takes to
  // be past its end (a false -Wstringop-overflow).
  for (std::size_t i = 0; i < game.handCursor.choiceFlags.size(); ++i)
    v.value(game.handCursor.choiceFlags[i]);
  v.value(game.display.retraceTicks, Bounds{0, 10});
  v.value(game.display.animationFrame, Bounds{0, 3});
  v.value(randomState);
  v.values(picture, GameSnapshot::kPicturePixels);

  // Version 2: the label the last header list chose, which a script whose header list
  // names no set flag runs again.
  if (version >= 2) v.text(game.scriptRunner.entryLabel);

  // Version 3: the music heard and the one fading out, where they are and how loud.
  if (version >= 3) {
    for (SavedMusic& music : sound) {
      v.text(music.name);
      v.value(music.position, Bounds{0, std::numeric_limits<long long>::max()});
      v.value(music.level, Bounds{0, Mixer::kFadeFrames});
      v.value(music.direction, Bounds{-1, 1});
    }
  }
}

}  // namespace

int GameSnapshot::layoutFor(const Game& game) {
  for (const Mixer::MusicState& music : game.soundPlayer.musicStates()) {
    if (!music.name.empty()) return SaveFile::kVersion;
  }
  return 2;
}

std::vector<std::uint8_t> GameSnapshot::take(Game& game, const Color16* picture, int version) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(4u << 20);
  Writer writer(bytes);
  std::uint32_t elapsed =
      game.host.programClock() - static_cast<std::uint32_t>(game.partyGlobals.playClockStart);
  std::uint32_t randomState = game.random.state();
  SavedSound sound = savedSound(game);
  visitSnapshot(writer, game, version, elapsed, randomState, sound, const_cast<Color16*>(picture));
  return bytes;
}

bool GameSnapshot::check(Game& game, std::span<const std::uint8_t> bytes, int version) {
  if (version < 1 || version > SaveFile::kVersion) return false;
  // The game's fields are only named: a checking reader stores nothing.
  Reader reader(bytes, false);
  std::uint32_t elapsed = 0;
  std::uint32_t randomState = 0;
  SavedSound sound;
  visitSnapshot(reader, game, version, elapsed, randomState, sound, nullptr);
  return reader.whole();
}

void GameSnapshot::apply(Game& game, std::span<const std::uint8_t> bytes, int version,
                         Color16* picture) {
  // What a version 1 save does not hold, as a game starts with it.
  std::memset(game.scriptRunner.entryLabel, 0, sizeof game.scriptRunner.entryLabel);
  Reader reader(bytes, true);
  std::uint32_t elapsed = 0;
  std::uint32_t randomState = 0;
  SavedSound sound;  // before version 3: no music
  visitSnapshot(reader, game, version, elapsed, randomState, sound, picture);
  game.flagList.rebuildIndex();
  std::array<Mixer::MusicState, 2> music;
  for (std::size_t k = 0; k < music.size(); ++k) {
    music[k] = {sound[k].name, sound[k].position, sound[k].level, sound[k].direction};
  }
  game.soundPlayer.restoreMusic(music);
  game.partyGlobals.playClockStart = static_cast<std::int32_t>(game.host.programClock() - elapsed);
  game.random.seed(randomState);
}
