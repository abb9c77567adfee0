#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/zlib_codec.h"
#include "save/save_file.h"
#include "support/test_game.h"
#include "world/map_file.h"

// A headless host that does something once, when the game clock reaches a time: what
// another copy of the game does meanwhile.
class HookedHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void at(std::int64_t ms, std::function<void()> hook) {
    hookAt_ = ms;
    hook_ = std::move(hook);
  }
  // The calendar's seconds, when a test sets them.
  std::optional<std::uint32_t> calendar;
  std::uint32_t calendarSeconds() const override {
    return calendar ? *calendar : HeadlessHost::calendarSeconds();
  }

 protected:
  void clockPassed() override {
    HeadlessHost::clockPassed();
    if (hook_ && gameClockMs() >= hookAt_) std::exchange(hook_, nullptr)();
  }

 private:
  std::int64_t hookAt_ = 0;
  std::function<void()> hook_;
};

// A small game in memory on a map of its own, with folders of its own for the saves and
// the settings, for the tests of the player's files: what a save holds can be changed,
// saved, changed again and loaded back.
struct SaveFixture {
  struct Setup {
    // Every message the game shows is answered by a tap of space (else the test's keys).
    bool answerMessages = true;
    std::int64_t maxTimeMs = std::int64_t{1} << 40;
  };

  explicit SaveFixture(const TempGameFolder& folder) : SaveFixture(folder, Setup{}) {}
  SaveFixture(const TempGameFolder& folder, Setup setup) {
    folder.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nItem Pear end\nEND!\n");
    folder.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin HP 10 end\nEND!\n");
    auto map = std::make_unique<mapfile::MapData>();
    for (std::size_t i = 0; i < mapfile::kCells; ++i) {
      map->backgroundLayer[i] = 1;
      std::memcpy(map->cellEvents[i], "No Event", 9);
    }
    std::memcpy(map->mapScriptName, "test.map", 9);
    std::memcpy(map->headerTextA, "Test Field", 11);
    folder.write("maps/test.map", mapfile::encodeMap(*map));
    folder.write("scripts/test/test.bqs",
                 "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\nend\n");
    HostOptions options;
    options.gameRoot = folder.root();
    options.saveDir = folder.root() / "saves";
    options.configDir = folder.root() / "config";
    options.maxTimeMs = setup.maxTimeMs;
    host = std::make_unique<HookedHost>(options);
    GameOptions gameOptions;
    gameOptions.seed = 9;
    game = std::make_unique<Game>(*host, gameOptions);
    game->allocateBuffers();
    game->openScreen(1);
    game->pointDrawersAtBackBuffer();
    game->itemCatalog.load();
    game->party.loadPlayers();
    game->party.addPlayer("Arin");
    if (setup.answerMessages) {
      std::string taps;
      for (int t = 100; t < 3000000; t += 200) taps += std::to_string(t) + " tap space\n";
      queueKeys(taps);
    }
    game->worldMap.loadMap(".\\maps\\test.map");
  }

  // Replay lines ("500 tap space\n"), delivered as in play.
  void queueKeys(const std::string& lines) {
    Replay replay;
    ReplayError error;
    parseReplay(lines, replay, error);
    host->queueReplay(replay);
  }

  std::filesystem::path slotPath(int slot) const {
    return *host->options().saveDir / ("slot" + std::to_string(slot) + ".save");
  }

  std::unique_ptr<HookedHost> host;
  std::unique_ptr<Game> game;
};

// The bytes of a save with another game's name, its summary and snapshot kept.
inline std::vector<std::uint8_t> renamedSave(const std::vector<std::uint8_t>& save,
                                             const std::string& oldName,
                                             const std::string& newName) {
  SaveFile::Contents contents;
  if (SaveFile::decode(save, oldName, true, contents) != SaveFile::Verdict::Good) return {};
  return SaveFile::encode(newName, contents.summary, contents.fingerprint, contents.snapshot,
                          contents.version);
}

// The save with its snapshot changed and everything around it (sizes, checksum) made to
// fit, as a crafted file would be.
template <class Change>
std::vector<std::uint8_t> craftedSave(const std::vector<std::uint8_t>& save,
                                      const std::string& gameName, Change change) {
  SaveFile::Contents contents;
  if (SaveFile::decode(save, gameName, true, contents) != SaveFile::Verdict::Good) return {};
  change(contents.snapshot);
  return SaveFile::encode(gameName, contents.summary, contents.fingerprint, contents.snapshot,
                          contents.version);
}

// The checksum at the end made right again after a change to the bytes before it.
inline void fixChecksum(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) return;
  const std::uint32_t crc =
      checksum32(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 4));
  for (int k = 0; k < 4; ++k)
    bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
}
