#pragma once

#include <filesystem>

#include "host/folder_player_store.h"

// The player's files in the browser: a folder of the page's file system that the page keeps
// in IndexedDB (mounted and read back before the game starts). A file is replaced as on
// the desktop, a temporary file renamed over it, then the folder is written through to
// IndexedDB before the call returns, so a save survives a reload from then on.
class WebPlayerStore : public PlayerStore {
 public:
  explicit WebPlayerStore(std::filesystem::path folder) : files_(std::move(folder)) {}

  Result read(std::string_view name, std::vector<std::uint8_t>& bytes,
              std::size_t maxBytes) override {
    return files_.read(name, bytes, maxBytes);
  }
  Result replace(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::string where() const override { return files_.where() + " (kept by the browser)"; }

 private:
  FolderPlayerStore files_;
};
