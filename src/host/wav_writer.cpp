/*
 * Streams frames to disk behind a 44-byte header that is written twice: at open with zero sizes,
 * to hold its place, and at close with the real ones. The first failure is kept in failure_ and
 * makes later writes return at once, until the next open clears it. The destructor closes the file
 * too, but the result is then lost.
 */
#include "host/wav_writer.h"

#include <algorithm>
#include <array>

#include "host/open_file.h"
#include "host/path_text.h"

namespace {

void putLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) at[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::filesystem::path& file) {
  close();
  failure_.clear();
  frames_ = 0;
  path_ = file;
  file_ = openFile(utf8Of(file), "wb");
  if (file_ == nullptr) {
    failure_ = "cannot write " + utf8Of(file);
    return false;
  }
  writeHeader();
  return failure_.empty();
}

void WavWriter::writeHeader() {
  // A frame is two 16-bit samples, 4 bytes; kMaxFrames keeps this, and the 36 added below, within
  // 32 bits.
  const auto dataBytes = static_cast<std::uint32_t>(frames_ * 4);
  std::array<std::uint8_t, 44> header{};
  auto tag = [&](int at, const char* four) {
    for (int k = 0; k < 4; ++k) header[static_cast<std::size_t>(at + k)] = std::uint8_t(four[k]);
  };
  tag(0, "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
  putLe(&header[4], 36 + dataBytes, 4);
  tag(8, "WAVE");
  tag(12, "fmt ");
  putLe(&header[16], 16, 4);
  putLe(&header[20], 1, 2);  // PCM
  putLe(&header[22], 2, 2);
  putLe(&header[24], 48000, 4);
  putLe(&header[28], 48000 * 4, 4);
  putLe(&header[32], 4, 2);
  putLe(&header[34], 16, 2);
  tag(36, "data");
  putLe(&header[40], dataBytes, 4);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failure_ = "cannot write " + utf8Of(path_);
}

void WavWriter::write(const std::int16_t* stereo, int frames) {
  if (file_ == nullptr || !failure_.empty() || frames <= 0) return;
  if (frames_ + frames > kMaxFrames) {
    failure_ = utf8Of(path_) + " is full: a WAV file holds at most " +
               std::to_string(kMaxFrames / 48000 / 60) + " minutes";
    return;
  }
  std::array<std::uint8_t, 4096> bytes;
  int done = 0;
  while (done < frames) {
    // At most 4096 / 4 = 1024 frames a pass, so 2500 frames go out as 1024, 1024 and 452.
    const int chunk = std::min<int>(frames - done, static_cast<int>(bytes.size() / 4));
    for (int i = 0; i < chunk * 2; ++i) {
      putLe(&bytes[static_cast<std::size_t>(i) * 2],
            static_cast<std::uint16_t>(stereo[static_cast<std::ptrdiff_t>(done) * 2 + i]), 2);
    }
    const auto size = static_cast<std::size_t>(chunk) * 4;
    if (std::fwrite(bytes.data(), 1, size, file_) != size) {
      failure_ = "cannot write " + utf8Of(path_);
      return;
    }
    done += chunk;
    frames_ += chunk;
  }
}

bool WavWriter::close() {
  if (file_ == nullptr) return failure_.empty();
  if (failure_.empty()) {
    // The final header replaces the placeholder, so writing must go back to the start.
    if (std::fseek(file_, 0, SEEK_SET) != 0) failure_ = "cannot write " + utf8Of(path_);
    if (failure_.empty()) writeHeader();
  }
  // Buffered bytes may reach the disk only now, so closing can fail too.
  if (std::fclose(file_) != 0 && failure_.empty()) failure_ = "cannot write " + utf8Of(path_);
  file_ = nullptr;
  return failure_.empty();
}
