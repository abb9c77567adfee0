#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/read_only_file.h"

class Host;

// A file of the game folder opened for reading, byte by byte. A small file is read from
// the bytes the host keeps of it (so a script opened on every frame costs no system call
// while it is unchanged), a larger one through a buffer of its own; neither allocates. In
// text mode it follows the DOS rules the game's files were written for: a carriage return
// is dropped and byte 26 ends the file.
class GameFile {
 public:
  enum class Mode { Raw, Text };
  static constexpr std::size_t kBufferBytes = 2048;

  GameFile() = default;
  ~GameFile();
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;

  bool open(Host& host, std::string_view gamePath, Mode mode);
  // Reads these bytes as the file's contents.
  void openBytes(std::shared_ptr<const std::string> bytes, Mode mode);
  void close();
  bool isOpen() const { return open_; }
  // True once a read has met the end of the file (an empty token read before it was an
  // empty quoted one, not the end).
  bool atEnd() const { return !open_ || ended_; }
  // The line reached (from 1), and where the token reader last began a token: where a
  // script's command stands, for the messages that name it.
  int line() const { return line_; }
  int tokenLine() const { return tokenLine_; }
  void markTokenStart() { tokenLine_ = line_; }

  // The next byte, or -1 at the end of the file.
  int get() {
    if (next_ < filled_ && !ended_) {
      const int c = data_[next_];
      if (mode_ == Mode::Raw || (c != '\r' && c != 26)) {
        ++next_;
        line_ += c == '\n';
        return c;
      }
    }
    return getSlow();
  }
  // Reads up to `count` bytes; returns how many were read.
  std::size_t read(void* destination, std::size_t count);

  // The whole of a game file of at most `limit` bytes; false, with the reason, when it
  // is missing or larger.
  static bool readWhole(Host& host, std::string_view gamePath, std::size_t limit,
                        std::vector<std::uint8_t>& bytes, std::string& why);

 private:
  int getSlow();
  // Refills the buffer; false at the end of the file or on an error.
  bool fill();

  bool open_ = false;
  ReadOnlyFile file_;  // not open when reading kept bytes
  std::shared_ptr<const std::string> kept_;
  const unsigned char* data_ = buffer_;  // the kept bytes, or the buffer
  Mode mode_ = Mode::Raw;
  bool ended_ = false;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  int line_ = 1;
  int tokenLine_ = 1;
  unsigned char buffer_[kBufferBytes];
};
