#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"
#include "world/map_file.h"

class HeadlessHost;
class Host;

// What `quill check` knows of a game folder while it reads it: the folder as the game
// resolves its paths, the item and player names, and the maps, each read once.
class GameFacts {
 public:
  explicit GameFacts(const std::filesystem::path& root);
  ~GameFacts();
  GameFacts(const GameFacts&) = delete;
  GameFacts& operator=(const GameFacts&) = delete;

  // The file a game path names (".\scripts\town\p03.bqs"), as the game would find it.
  std::optional<std::filesystem::path> resolve(std::string_view gamePath) const;
  // How a file is named in reports: its path under the game folder.
  std::string shown(const std::filesystem::path& file) const;
  Host& host();
  const std::filesystem::path& root() const { return root_; }

  bool itemsKnown = false;  // the items file was read
  std::vector<std::string> items;
  bool playersKnown = false;
  std::vector<std::string> players;
  // The game's file turns on the font's Latin-1 letters (codes 160 to 255).
  bool latin1 = false;

  // Whether the game knows a name as it compares names: by what fits the catalogue's or
  // the template's field, in any letter case.
  bool knowsItem(std::string_view name) const;
  bool knowsPlayer(std::string_view name) const;

  // Why a sound effect (sound\NAME.wav) or a piece of music (music\NAME.ogg) would not
  // play, or empty when it plays; each file is read once.
  const std::string& soundProblem(bool music, std::string_view name);

  // The map ".\maps\NAME", read on first use; null when there is no such file.
  const mapfile::MapData* map(const std::string& name);
  // The names of every map asked for, in the order first asked (the warps' targets).
  const std::vector<std::string>& mapsAskedFor() const { return asked_; }
  // Forgets the maps read and asked for, for many checks over one folder whose maps change.
  void forgetMaps() {
    maps_.clear();
    asked_.clear();
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<HeadlessHost> host_;
  std::map<std::string, std::unique_ptr<mapfile::MapData>> maps_;
  std::vector<std::string> asked_;
  std::map<std::string, std::string> soundProblems_;
};
