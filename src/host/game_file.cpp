/*
 * Serves a game file's bytes from one of two places, the bytes the host keeps or a buffer refilled
 * from the open file, through the same data_, next_ and filled_. The inline get takes the plain
 * bytes and leaves the rest to getSlow, which refills, applies the text rules and notes the end.
 * Opening closes whatever was open before, so one object can serve many files in turn.
 */
#include "host/game_file.h"

#include <algorithm>
#include <cstring>

#include "host/host.h"

GameFile::~GameFile() { close(); }

bool GameFile::open(Host& host, std::string_view gamePath, Mode mode) {
  close();
  const char* path = host.findForReading(gamePath, &kept_);
  if (path == nullptr) return false;
  if (kept_) {
    // The move empties kept_ into the parameter before openBytes calls close, which resets kept_;
    // the bytes live on in the parameter.
    openBytes(std::move(kept_), mode);
    return true;
  }
  mode_ = mode;
  ended_ = false;
  next_ = 0;
  line_ = tokenLine_ = 1;
  if (!file_.open(path)) return false;
  data_ = buffer_;
  filled_ = 0;
  open_ = true;
  return true;
}

void GameFile::openBytes(std::shared_ptr<const std::string> bytes, Mode mode) {
  close();
  if (!bytes) return;
  kept_ = std::move(bytes);
  mode_ = mode;
  ended_ = false;
  next_ = 0;
  line_ = tokenLine_ = 1;
  data_ = reinterpret_cast<const unsigned char*>(kept_->data());
  filled_ = kept_->size();
  open_ = true;
}

void GameFile::close() {
  file_.close();
  kept_.reset();
  // data_ may have pointed into the kept bytes just released, so it goes back to the buffer.
  data_ = buffer_;
  next_ = filled_ = 0;
  open_ = false;
}

bool GameFile::fill() {
  if (!file_.isOpen()) return false;  // kept bytes: all of them are there already
  next_ = filled_ = 0;
  const std::ptrdiff_t got = file_.read(buffer_, sizeof buffer_);
  if (got <= 0) return false;
  filled_ = static_cast<std::size_t>(got);
  return true;
}

int GameFile::getSlow() {
  if (!open_ || ended_) return -1;
  for (;;) {
    if (next_ >= filled_ && !fill()) {
      ended_ = true;
      return -1;
    }
    const int c = data_[next_++];
    // The text "a", 13, 10, "b" comes out as "a", 10, "b", with line_ at 2 after the 10. Byte 26
    // sets ended_, so later calls give -1 even with bytes left in the buffer.
    if (mode_ == Mode::Text) {
      if (c == '\r') continue;
      if (c == 26) {
        ended_ = true;
        return -1;
      }
    }
    line_ += c == '\n';
    return c;
  }
}

std::size_t GameFile::read(void* destination, std::size_t count) {
  if (!open_ || count == 0) return 0;
  auto* bytes = static_cast<unsigned char*>(destination);
  if (mode_ == Mode::Text) {
    std::size_t n = 0;
    while (n < count) {
      const int c = get();
      if (c < 0) break;
      bytes[n++] = static_cast<unsigned char>(c);
    }
    return n;
  }
  // What the buffer holds first, then straight into the destination.
  std::size_t n = 0;
  // With 100 bytes buffered and 300 asked for, 100 are copied here and 200 come from the file
  // below. Kept bytes are served by this step alone.
  if (next_ < filled_) {
    n = std::min(count, filled_ - next_);
    std::memcpy(bytes, data_ + next_, n);
    next_ += n;
  }
  // A read may give fewer bytes than asked, so it goes on until the count is met or nothing more
  // comes.
  while (file_.isOpen() && n < count) {
    const std::ptrdiff_t got = file_.read(bytes + n, count - n);
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  return n;
}

bool GameFile::readWhole(Host& host, std::string_view gamePath, std::size_t limit,
                         std::vector<std::uint8_t>& bytes, std::string& why) {
  bytes.clear();
  GameFile file;
  if (!file.open(host, gamePath, Mode::Raw)) {
    why = "it is missing";
    return false;
  }
  // A byte past the limit says the file is larger, without reading the rest of it.
  constexpr std::size_t kStep = 64 * 1024;
  for (;;) {
    const std::size_t at = bytes.size();
    // With a limit of 1 MB, sixteen full steps leave room for 1 byte more: getting it means the
    // file is too large, getting none means it fits exactly. Since size never passes the limit
    // here, want is at least 1.
    const std::size_t want = std::min(kStep, limit + 1 - at);
    bytes.resize(at + want);
    const std::size_t got = file.read(bytes.data() + at, want);
    bytes.resize(at + got);
    if (bytes.size() > limit) {
      bytes.clear();
      why = "it is larger than " + std::to_string(limit >> 20) + " MB";
      return false;
    }
    if (got < want) return true;
  }
}
