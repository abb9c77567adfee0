#pragma once

#include <filesystem>
#include <string>

#include "host/player_store.h"

// The player's files in the browser, each kept on its own in the page's IndexedDB database
// (one a game: the page names it after its folder on the site), under its path as the
// desktop would have it. Every read asks the database, so what another tab of the game
// wrote since is seen; a replacement writes the one file (and its ".bak", the old bytes)
// in one transaction, committed before the call returns, so a save survives a reload and
// two tabs never undo each other's files. A browser that keeps nothing (some private
// windows) keeps the files in the page's memory, and the page says so.
class WebPlayerStore : public PlayerStore {
 public:
  explicit WebPlayerStore(std::filesystem::path folder);

  Result read(std::string_view name, std::vector<std::uint8_t>& bytes,
              std::size_t maxBytes) override;
  Result replace(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::string where() const override { return folder_.string() + " (kept by the browser)"; }

 private:
  std::string key(std::string_view name) const;

  std::filesystem::path folder_;
};
