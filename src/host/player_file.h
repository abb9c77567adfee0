#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// The one writer and reader of the player's own files (saves, settings, pictures, the
// screenshot). Every platform keeps the same promises:
//
// - A file is written whole under a fresh temporary name beside it, created so that it
//   cannot be a file or a link that was already there, then renamed over the old file. A
//   reader, a kill at any instant or a full disk finds the old file or the new one, never
//   a part of one and never nothing; two copies of the game writing one file at once each
//   write whole, and the file holds the one renamed last.
// - Only a regular file (or no file) is replaced, and only a regular file is read: a pipe,
//   a device, a folder or a link under the name is refused at once, never waited on and
//   never followed.
enum class PlayerFileResult { Ok, Missing, TooLarge, DiskFull, ReadOnly, Failed, NotAFile };

struct PlayerFileWrite {
  // Flushed to the disk before it takes the old file's place, and the folder after, so
  // that a power cut too leaves one of the two whole.
  bool flush = true;
  // The old file, if there is one, is kept as "<name>.bak" (replaced whole too).
  bool keepBackup = false;
  // For the tests that stop the program between steps: called after each of them, 1 the
  // new file written (and flushed), 2 the old one kept, 3 renamed into place, 4 the folder
  // flushed.
  void (*afterStep)(int step) = nullptr;
};

// Replaces `file` (whose folder must exist) with `bytes`. When it fails, `whyNot` (if
// given) says why in a few words, and the old file is as it was.
PlayerFileResult writePlayerFile(const std::filesystem::path& file,
                                 std::span<const std::uint8_t> bytes,
                                 const PlayerFileWrite& how = {}, std::string* whyNot = nullptr);

// The whole file, if it is a regular file of at most maxBytes.
PlayerFileResult readPlayerFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes);
