/*
 * Builds the names and paths of the player's folders. gameNameFromFolder joins the cleaned name of
 * a game's folder to a hash of its scripts path, and defaultSaveFolder puts a cleaned name under
 * the user's data folder.
 */
#include "host/player_folders.h"

#include <cstdio>
#include <span>

#include "host/path_text.h"
#include "host/user_folders.h"
#include "host/zlib_codec.h"

namespace {

// Only letters, digits, '.', '-' and '_' in a folder name made from a game's.
std::string folderSafe(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  // A name of ".." would climb out of the data folder, so it becomes "_.."; an empty name becomes
  // "_".
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
  return safe.substr(0, kSaveFolderNameMax);
}

}  // namespace

std::string gameNameFromFolder(const std::filesystem::path& gameRoot) {
  std::error_code ec;
  // Links are resolved before hashing, so a link to the game's folder and the folder itself give
  // one name.
  std::filesystem::path root = std::filesystem::weakly_canonical(gameRoot, ec);
  if (ec) root = std::filesystem::absolute(gameRoot, ec).lexically_normal();
  const std::string scripts = utf8Of(root / "scripts");
  const std::uint32_t hash = checksum32(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(scripts.data()), scripts.size()));
  char tail[16];
  std::snprintf(tail, sizeof tail, "-%08x", static_cast<unsigned>(hash));
  std::string folder = folderName(root);
  if (folder.empty()) folder = "game";
  return folderSafe(folder) + tail;
}

std::filesystem::path defaultSaveFolder(const std::string& gameName) {
  return userDataFolder() / folderSafe(gameName);
}

std::filesystem::path defaultSettingsFolder() { return userSettingsFolder(); }
