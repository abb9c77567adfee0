#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

class Host;

// A file of the game folder opened for reading, byte by byte through a buffer. In text
// mode it follows the DOS rules the game's files were written for: a carriage return is
// dropped and byte 26 ends the file.
class GameFile {
 public:
  enum class Mode { Raw, Text };

  GameFile() = default;
  ~GameFile();
  GameFile(const GameFile&) = delete;
  GameFile& operator=(const GameFile&) = delete;

  bool open(Host& host, std::string_view gamePath, Mode mode);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  // True once a read has met the end of the file (an empty token read before it was an
  // empty quoted one, not the end).
  bool atEnd() const { return file_ == nullptr || ended_; }

  // The next byte, or -1 at the end of the file.
  int get();
  // Reads up to `count` bytes; returns how many were read.
  std::size_t read(void* destination, std::size_t count);

 private:
  std::FILE* file_ = nullptr;
  Mode mode_ = Mode::Raw;
  bool ended_ = false;
};
