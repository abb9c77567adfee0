#include "host/game_file.h"

#include "host/host.h"

GameFile::~GameFile() { close(); }

bool GameFile::open(Host& host, std::string_view gamePath, Mode mode) {
  close();
  auto path = host.resolve(gamePath);
  if (!path) return false;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return false;
  file_ = std::fopen(path->c_str(), "rb");
  mode_ = mode;
  ended_ = false;
  return file_ != nullptr;
}

void GameFile::close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

int GameFile::get() {
  if (file_ == nullptr || ended_) return -1;
  for (;;) {
    int c = std::getc(file_);
    if (c == EOF) {
      ended_ = true;
      return -1;
    }
    if (mode_ == Mode::Text) {
      if (c == '\r') continue;
      if (c == 26) {
        ended_ = true;
        return -1;
      }
    }
    return c;
  }
}

std::size_t GameFile::read(void* destination, std::size_t count) {
  if (file_ == nullptr || count == 0) return 0;
  if (mode_ == Mode::Raw) return std::fread(destination, 1, count, file_);
  auto* bytes = static_cast<unsigned char*>(destination);
  std::size_t n = 0;
  while (n < count) {
    int c = get();
    if (c < 0) break;
    bytes[n++] = static_cast<unsigned char>(c);
  }
  return n;
}
