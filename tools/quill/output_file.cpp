/*
 * Brings bytes, text and copied files down to one byte span for writePlayerFile, so all three
 * share the same way of replacing a file.
 */
#include "output_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "host/player_file.h"

bool replaceOutputFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                       std::string* whyNot) {
  PlayerFileWrite how;
  how.flush = false;
  return writePlayerFile(file, bytes, how, whyNot) == PlayerFileResult::Ok;
}

bool replaceOutputFile(const std::filesystem::path& file, std::string_view text,
                       std::string* whyNot) {
  return replaceOutputFile(
      file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), whyNot);
}

bool copyOutputFile(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string* whyNot) {
  // Binary mode keeps the bytes as they are where text mode would convert line ends, as on
  // Windows.
  std::ifstream in(from, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A failed open sets failbit without eofbit; an empty source opens well and is copied as an
  // empty file.
  if (!in && !in.eof()) {
    if (whyNot != nullptr) *whyNot = "cannot read it";
    return false;
  }
  if (in.bad()) {
    if (whyNot != nullptr) *whyNot = "cannot read it";
    return false;
  }
  return replaceOutputFile(to, bytes, whyNot);
}
