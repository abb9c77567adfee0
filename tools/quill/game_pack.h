#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A game folder as one gzipped file for the browser page, which unpacks it into the
// program's file system before the game starts: "BQPACK1\n", the game's name (u16 length,
// bytes), the file count (u32), then each file's path relative to the folder (u16 length,
// bytes, '/' between components) and its bytes (u32 length, bytes); numbers little-endian.
//
// Only regular files and folders go in, in name order so that the same folder makes the
// same pack; links are left out (the game never follows them).
class GamePack {
 public:
  struct Entry {
    std::string path;
    std::uint32_t size;
  };

  // Reads the folder, but not `leaveOut` inside it (the page's own folder, when it is
  // written there: packing it would grow every pack by the last), nor the record that
  // quill build keeps in it (the tool's, not the game's). On a fault, returns false with
  // a message.
  bool read(const std::filesystem::path& folder, std::string& error,
            const std::filesystem::path& leaveOut = {});
  // Writes the pack, gzipped.
  bool write(const std::filesystem::path& file, std::string& error) const;

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<std::string>& skipped() const { return skipped_; }
  std::uint64_t bytes() const { return data_.size(); }

  // The bytes before gzip.
  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  std::vector<Entry> entries_;
  std::vector<std::string> skipped_;
  std::vector<std::uint8_t> data_;
};
