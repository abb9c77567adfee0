/*
 * Turns a game folder into one block of bytes in memory and writes that block out gzipped. read()
 * walks the folder, sorts what it found and then appends the header and each file to data_;
 * write() only compresses data_, so it needs a read() that returned true. After a failed read(),
 * data_ and entries_ may hold part of a pack.
 */
#include "game_pack.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "build_command.h"
#include "host/path_text.h"
#include "output_file.h"

namespace fs = std::filesystem;

namespace {

// Low byte first: 300 is written as 2C 01.
void putU16(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void putU32(std::vector<std::uint8_t>& out, std::size_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// The length has two bytes, so callers must keep the text to 65535 bytes; read() shortens the
// game's name and refuses a longer path.
void putText(std::vector<std::uint8_t>& out, const std::string& text) {
  putU16(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// The folder's name as people see it ("game" for build/game/).
std::string packName(const fs::path& folder) {
  std::string name = folderName(folder);
  return name.empty() ? std::string("game") : name;
}

}  // namespace

bool GamePack::read(const fs::path& folder, std::string& error, const fs::path& leaveOut) {
  entries_.clear();
  skipped_.clear();
  data_.clear();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = utf8Of(folder) + ": not a game folder (no such directory)";
    return false;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path relative = it->path().lexically_relative(folder);
    // Links are tested first because is_directory and is_regular_file look through a link at its
    // target, and a linked file would otherwise be packed.
    if (it->is_symlink(ec)) {
      skipped_.push_back(genericUtf8Of(relative));
      it.disable_recursion_pending();
      continue;
    }
    std::error_code same;
    // equivalent() compares the folders themselves, not their spelling, so a relative and an
    // absolute path to the same place match. A leaveOut that does not exist matches nothing.
    if (!leaveOut.empty() && it->is_directory(ec) && fs::equivalent(it->path(), leaveOut, same)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = genericUtf8Of(relative);
    // name is the path from the top of the folder, so a file called the same in a subfolder is
    // still packed.
    if (name == BuildCommand::kManifest || name == std::string(BuildCommand::kManifest) + ".new")
      continue;
    if (it->is_regular_file(ec)) files.push_back(relative);
  }
  // A walk that broke off is refused, since the files found so far would make a pack that looks
  // whole.
  if (ec) {
    error = utf8Of(folder) + ": cannot read the folder: " + ec.message();
    return false;
  }
  // Directory order is not fixed, so it is sorted away. Paths compare part by part: a/b comes
  // before a.txt.
  std::sort(files.begin(), files.end());

  const std::string magic = "BQPACK1\n";
  data_.insert(data_.end(), magic.begin(), magic.end());
  const std::string name = packName(folder);
  putText(data_, name.substr(0, 0xFFFF));
  // The count is written ahead of the files, so from here on a file may not be skipped; each fault
  // below gives up the whole pack.
  putU32(data_, files.size());
  for (const fs::path& relative : files) {
    const std::string path = genericUtf8Of(relative);
    std::ifstream in(folder / relative, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and would otherwise be packed as an empty one.
    if (!in.eof() && in.fail()) {
      error = utf8Of(folder / relative) + ": cannot read";
      return false;
    }
    if (path.size() > 0xFFFF || bytes.size() > 0xFFFFFFFFu) {
      error = utf8Of(folder / relative) + ": too large for a game pack";
      return false;
    }
    putText(data_, path);
    putU32(data_, bytes.size());
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    entries_.push_back({path, static_cast<std::uint32_t>(bytes.size())});
  }
  return true;
}

bool GamePack::write(const fs::path& file, std::string& error) const {
  // The zeroed fields make zlib use its own default memory functions.
  z_stream stream{};
  // 16 + 15: a gzip wrapper, which the browser's DecompressionStream("gzip") reads.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    error = "cannot start compressing";
    return false;
  }
  // deflateBound gives the largest size the result can have, so one deflate call with Z_FINISH is
  // enough. The buffer is then cut to the bytes really written.
  std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(data_.size())));
  stream.next_in = const_cast<Bytef*>(data_.data());
  stream.avail_in = static_cast<uInt>(data_.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int status = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) {
    error = "cannot compress the game pack";
    return false;
  }
  std::string whyNot;
  if (!replaceOutputFile(file, packed, &whyNot)) {
    error = utf8Of(file) + ": cannot write: " + whyNot;
    return false;
  }
  return true;
}
