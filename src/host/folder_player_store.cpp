/*
 * Keeps the player's files in folder_, leaving the reading and writing themselves to the player
 * file functions; only replace creates the folder.
 */
#include "host/folder_player_store.h"

#include <system_error>

PlayerStore::Result FolderPlayerStore::read(std::string_view name, std::vector<std::uint8_t>& bytes,
                                            std::size_t maxBytes) {
  return readPlayerFile(folder_ / std::string(name), bytes, maxBytes);
}

PlayerStore::Result FolderPlayerStore::replace(std::string_view name,
                                               std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // A folder that is already there is no error. A full disk and a refused write are told apart
  // from other failures, and each returns before the file is touched.
  if (ec) {
    const std::errc error = static_cast<std::errc>(ec.value());
    if (error == std::errc::no_space_on_device) return Result::DiskFull;
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
        error == std::errc::operation_not_permitted)
      return Result::ReadOnly;
    return Result::Failed;
  }
  PlayerFileWrite how;
  how.keepBackup = true;
  how.afterStep = afterStep;
  return writePlayerFile(folder_ / std::string(name), bytes, how);
}
