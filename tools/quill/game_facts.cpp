/*
 * Answers questions about one game folder and remembers the costly answers. Paths are resolved by
 * a HeadlessHost rooted at the folder, while maps and sound verdicts are kept under names in
 * capitals, so that a second question in another letter case reads nothing again. Failures are
 * remembered like successes.
 */
#include "game_facts.h"

#include "base/ascii_case.h"
#include "frame/game_info.h"
#include "host/headless/headless_host.h"
#include "map_file_io.h"
#include "menu/item_catalog.h"
#include "party/players_file.h"
#include "sound/sound_player.h"

namespace {

HostOptions optionsFor(const std::filesystem::path& root) {
  HostOptions options;
  options.gameRoot = root;
  return options;
}

}  // namespace

GameFacts::GameFacts(const std::filesystem::path& root)
    : root_(root), host_(std::make_unique<HeadlessHost>(optionsFor(root))) {
  // Its faults are told by the check of the game's file.
  GameInfo info;
  std::vector<GameInfoProblem> problems;
  readGameInfo(*host_, info, problems);
  latin1 = info.letters == GameInfo::Letters::Latin1;
}

// Defined here, where HeadlessHost is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
GameFacts::~GameFacts() = default;

Host& GameFacts::host() { return *host_; }

std::optional<std::filesystem::path> GameFacts::resolve(std::string_view gamePath) const {
  auto path = host_->resolve(gamePath);
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  return path;
}

std::string GameFacts::shown(const std::filesystem::path& file) const {
  std::error_code ec;
  // relative() also works for a file that does not exist, which reports of missing files rely on.
  // With the root "." the result is maps/a.map, since normalising drops the "./".
  std::filesystem::path relative = std::filesystem::relative(file, root_, ec);
  if (ec || relative.empty()) return file.string();
  return (root_ / relative).lexically_normal().string();
}

bool GameFacts::knowsItem(std::string_view name) const {
  for (const std::string& known : items) {
    if (itemNameEquals(known.c_str(), name)) return true;
  }
  return false;
}

bool GameFacts::knowsPlayer(std::string_view name) const {
  for (const std::string& known : players) {
    if (PlayersFile::nameEquals(known.c_str(), name)) return true;
  }
  return false;
}

const mapfile::MapData* GameFacts::map(const std::string& name) {
  std::string key;
  for (char c : name) key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  auto found = maps_.find(key);
  if (found != maps_.end()) return found->second.get();
  // Noted before loading, so a name without a file is listed too. The null stored below keeps it
  // from being listed or looked for again.
  asked_.push_back(name);
  std::unique_ptr<mapfile::MapData> data;
  if (auto path = resolve(".\\maps\\" + name)) {
    // The check of the map itself tells a wrong size; here only its fields matter.
    Diagnostics quiet;
    data = std::make_unique<mapfile::MapData>();
    if (!MapFileIo::load(path->string(), *data, quiet)) data.reset();
  }
  return (maps_[key] = std::move(data)).get();
}

const std::string& GameFacts::soundProblem(bool music, std::string_view name) {
  const std::string path = music ? SoundPlayer::musicPath(name) : SoundPlayer::soundPath(name);
  const std::string key = upperCopy(path);
  auto found = soundProblems_.find(key);
  if (found != soundProblems_.end()) return found->second;
  std::string why;
  if (music ? SoundPlayer::musicPlays(*host_, name, why)
            : SoundPlayer::soundPlays(*host_, name, why))
    why.clear();
  // The reference stays good while other sounds are added, because std::map does not move its
  // elements.
  return soundProblems_[key] = why;
}
