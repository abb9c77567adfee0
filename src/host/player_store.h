#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/player_file.h"

// A folder of the player's own files (saves, settings), outside the game folder. Where it
// lies and how a file is kept safe belong to the platform; the game only names files.
class PlayerStore {
 public:
  using Result = PlayerFileResult;

  virtual ~PlayerStore() = default;

  // The whole file, if it is a regular file of at most maxBytes.
  virtual Result read(std::string_view name, std::vector<std::uint8_t>& bytes,
                      std::size_t maxBytes) = 0;
  // Replaces the file as one step: it holds either what it held or all of `bytes`, even
  // if the program is stopped in the middle or the disk fills; what it held is kept as
  // "<name>.bak".
  virtual Result replace(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
  // Where the files are, for the player.
  virtual std::string where() const = 0;
};
