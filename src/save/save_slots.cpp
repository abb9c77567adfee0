/*
 * Moves the game at rest into and out of numbered files in the host's save store. Saving goes
 * through `layoutFor`, `take`, `encode` and `replace`; loading goes through `read`, `decode`,
 * `check` and `apply`, and the game is first changed in `apply`. `describe` stops after a `decode`
 * that does not unpack, so a slot it calls Good can still be refused by `load`.
 */
#include "save/save_slots.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/game.h"
#include "host/game_file.h"
#include "host/host.h"
#include "host/player_store.h"
#include "host/zlib_codec.h"
#include "save/game_snapshot.h"

namespace {

std::string slotFile(int slot) { return "slot" + std::to_string(slot) + ".save"; }

// `load` does not come here with Good; it is listed so that the switch names each verdict, and
// shares the fallback word with Damaged.
EngineWord refusal(SaveFile::Verdict verdict) {
  switch (verdict) {
    case SaveFile::Verdict::OtherGame: return EngineWord::SaveOfOtherGame;
    case SaveFile::Verdict::NewerVersion: return EngineWord::SaveOfNewerVersion;
    case SaveFile::Verdict::TooLarge: return EngineWord::SaveTooLarge;
    case SaveFile::Verdict::Damaged:
    case SaveFile::Verdict::Good: break;
  }
  return EngineWord::SaveDamaged;
}

}  // namespace

SaveSlots::Slot SaveSlots::describe(int slot) {
  Slot described;
  std::vector<std::uint8_t> bytes;
  switch (game_.host.saves().read(slotFile(slot), bytes, SaveFile::kMaxFileBytes)) {
    case PlayerStore::Result::Ok: break;
    case PlayerStore::Result::Missing: return described;
    // State has no value for a file that is too large, so the panel shows it as Damaged, while
    // `load` has a word of its own for it.
    case PlayerStore::Result::TooLarge: described.state = State::Damaged; return described;
    default: described.state = State::Unreadable; return described;
  }
  SaveFile::Contents contents;
  switch (SaveFile::decode(bytes, game_.host.gameName(), false, contents)) {
    case SaveFile::Verdict::Good:
      described.state = State::Good;
      described.summary = contents.summary;
      break;
    case SaveFile::Verdict::OtherGame: described.state = State::OtherGame; break;
    case SaveFile::Verdict::NewerVersion: described.state = State::NewerVersion; break;
    default: described.state = State::Damaged; break;
  }
  return described;
}

// A file that cannot be opened counts as 0, so one missing both at saving and at loading compares
// as unchanged.
std::uint32_t SaveSlots::fileChecksum(const char* gamePath) {
  GameFile file;
  if (!file.open(game_.host, gamePath, GameFile::Mode::Raw)) return 0;
  std::uint8_t buffer[GameFile::kBufferBytes];
  std::uint32_t crc = 0;
  for (;;) {
    const std::size_t got = file.read(buffer, sizeof buffer);
    if (got == 0) break;
    // Each piece goes on from the checksum so far, so the file is never held whole.
    crc = checksum32(std::span<const std::uint8_t>(buffer, got), crc);
  }
  return crc;
}

SaveFingerprint SaveSlots::fingerprint() {
  SaveFingerprint print;
  print.map = fileChecksum(game_.worldMap.mapPath);
  print.items = fileChecksum(".\\scripts\\items.bqs");
  print.players = fileChecksum(".\\scripts\\players.bqs");
  return print;
}

const char* SaveSlots::save(int slot, const Color16* picture) {
  SaveSummary summary;
  // The start can lie before the clock's zero after a load: at clock 500 with 2000 played it
  // becomes -1500, and at clock 600 the unsigned difference is 2100.
  summary.playHundredths =
      game_.host.programClock() - static_cast<std::uint32_t>(game_.partyGlobals.playClockStart);
  summary.savedAt = game_.host.calendarSeconds();
  // The map's header text names it for the player; a map without one goes by its folder.
  const WorldMap& map = game_.worldMap;
  const char* name = map.headerTextA[0] != '\0'   ? map.headerTextA
                     : map.headerTextB[0] != '\0' ? map.headerTextB
                                                  : game_.mapGlobals.scriptFolder;
  // Cuts a longer name to 49 characters and a zero.
  std::snprintf(summary.mapHeader, sizeof summary.mapHeader, "%s", name);
  // One version serves both calls below: the number in the file must match the layout of the
  // snapshot, as `load` reads the snapshot by it.
  const int version = GameSnapshot::layoutFor(game_);
  const std::vector<std::uint8_t> snapshot = GameSnapshot::take(game_, picture, version);
  const std::vector<std::uint8_t> bytes =
      SaveFile::encode(game_.host.gameName(), summary, fingerprint(), snapshot, version);
  const EngineWords& words = game_.words;
  // Returning before `replace` leaves the slot's earlier save in place.
  if (bytes.empty()) return words.text(EngineWord::SaveFailed);
  switch (game_.host.saves().replace(slotFile(slot), bytes)) {
    case PlayerStore::Result::Ok: return nullptr;
    case PlayerStore::Result::DiskFull: return words.text(EngineWord::SaveDiskFull);
    case PlayerStore::Result::ReadOnly: return words.text(EngineWord::SaveFolderLocked);
    default: return words.text(EngineWord::SaveNotWritten);
  }
}

const char* SaveSlots::load(int slot, Color16* picture, bool& loaded) {
  // Callers need this flag because a returned text does not always mean failure: a loaded game can
  // come with a warning.
  loaded = false;
  const EngineWords& words = game_.words;
  std::vector<std::uint8_t> bytes;
  switch (game_.host.saves().read(slotFile(slot), bytes, SaveFile::kMaxFileBytes)) {
    case PlayerStore::Result::Ok: break;
    case PlayerStore::Result::Missing: return words.text(EngineWord::SlotIsEmpty);
    case PlayerStore::Result::TooLarge: return words.text(refusal(SaveFile::Verdict::TooLarge));
    default: return words.text(EngineWord::SaveUnreadable);
  }
  SaveFile::Contents contents;
  const SaveFile::Verdict verdict = SaveFile::decode(bytes, game_.host.gameName(), true, contents);
  if (verdict != SaveFile::Verdict::Good) return words.text(refusal(verdict));
  // `apply` stores values as it reads and reports no failure, so a snapshot with a field out of
  // bounds has to be turned away here.
  if (!GameSnapshot::check(game_, contents.snapshot, contents.version))
    return words.text(refusal(SaveFile::Verdict::Damaged));
  GameSnapshot::apply(game_, contents.snapshot, contents.version, picture);
  loaded = true;
  // This must follow `apply`, which sets the map path that `fingerprint` reads; before it, the map
  // being left would be compared. A difference only warns, as the game is already loaded.
  if (!(contents.fingerprint == fingerprint())) {
    return words.text(EngineWord::LoadedChanged);
  }
  return nullptr;
}
