/*
 * Works out the player's folders from the environment, without creating them or testing that they
 * exist. Data and settings come from baseFolder, which turns to the current folder when HOME is
 * unset or empty. Pictures go through homeFolder instead, where a missing home gives an empty path
 * that the caller can recognise.
 */
#include "host/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/player_pictures.h"

namespace {

// An XDG base folder: the variable when it names an absolute path, else ~/<fallback>.
std::filesystem::path baseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  std::filesystem::path base = home != nullptr && home[0] != '\0' ? home : ".";
  return base / fallback;
}

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::path();
}

// XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path) from user-dirs.dirs.
std::filesystem::path fromUserDirs(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path file =
      config != nullptr && *config == '/' ? std::filesystem::path(config) : home / ".config";
  // A missing file needs no test: the first getline fails and the result is empty.
  std::ifstream in(file / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // The slash goes with the prefix: "$HOME/Images" leaves "Images", while joining "/Images"
    // would discard `home`.
    if (value.compare(0, 6, "$HOME/") == 0 && !home.empty()) return home / value.substr(6);
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

// $XDG_DATA_HOME/brightquill, or ~/.local/share/brightquill.
std::filesystem::path userDataFolder() {
  return baseFolder("XDG_DATA_HOME", ".local/share") / "brightquill";
}

// $XDG_CONFIG_HOME/brightquill, or ~/.config/brightquill.
std::filesystem::path userSettingsFolder() {
  return baseFolder("XDG_CONFIG_HOME", ".config") / "brightquill";
}

// The variable comes first, then the line in user-dirs.dirs, then ~/Pictures; empty if none of
// them gives a folder.
std::filesystem::path playerPicturesFolder() {
  const char* asked = std::getenv("XDG_PICTURES_DIR");
  if (asked != nullptr && *asked == '/') return asked;
  const std::filesystem::path home = homeFolder();
  std::filesystem::path listed = fromUserDirs(home);
  if (!listed.empty()) return listed;
  return home.empty() ? home : home / "Pictures";
}
