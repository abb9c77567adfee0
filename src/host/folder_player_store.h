#pragma once

#include <filesystem>

#include "host/path_text.h"
#include "host/player_store.h"

// A player store in a folder of the file system, made when the first file is written.
// Each file is replaced by the one writer (see player_file.h), flushed, the old one kept
// as "<name>.bak".
class FolderPlayerStore : public PlayerStore {
 public:
  explicit FolderPlayerStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  Result read(std::string_view name, std::vector<std::uint8_t>& bytes,
              std::size_t maxBytes) override;
  Result replace(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::string where() const override { return utf8Of(folder_); }

  // Called after each step of a replacement, for the tests that stop the program there.
  void (*afterStep)(int step) = nullptr;

 private:
  std::filesystem::path folder_;
};
