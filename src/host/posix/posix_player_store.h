#pragma once

#include <filesystem>

#include "host/player_store.h"

// A player store in a folder of the file system, made when the first file is written.
// A file is replaced by writing a temporary file beside it, flushing it to the disk,
// keeping the old file as a hard link "<name>.bak", then renaming the new one over it.
class PosixPlayerStore : public PlayerStore {
 public:
  explicit PosixPlayerStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  Result read(std::string_view name, std::vector<std::uint8_t>& bytes,
              std::size_t maxBytes) override;
  Result replace(std::string_view name, std::span<const std::uint8_t> bytes) override;
  std::string where() const override { return folder_.string(); }

  // Called after each step of a replacement, for the test that stops the program there.
  void (*afterStep)(int step) = nullptr;

 private:
  void stepDone(int step) const {
    if (afterStep != nullptr) afterStep(step);
  }

  std::filesystem::path folder_;
};
