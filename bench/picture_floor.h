#pragma once

// The least work of a redraw: each byte of the map canvas and of the picture written once,
// in pieces of one cell (512 bytes) from a source that stays in the first-level cache, into
// buffers of their sizes; for a frame, the present copy of the picture too. The same code
// is the floor of the native benchmarks and of the browser's build.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/screen_geometry.h"

namespace benchfloor {

constexpr std::size_t kCanvasBytes = screen::kCanvasWidth * screen::kCanvasHeight * 2;
constexpr std::size_t kPictureBytes = screen::kPixels * 2;

class PictureFloor {
 public:
  // `piece` is 512, passed in so that the compiler cannot see the size and calls the
  // library's memcpy, as a copy of unknown length would.
  explicit PictureFloor(std::size_t piece)
      : piece_(piece),
        tile_(8192, 1),
        canvas_(kCanvasBytes),
        picture_(kPictureBytes),
        screen_(kPictureBytes) {}

  // Returns a byte of what it wrote, so that the copies cannot be left out.
  std::uint8_t run(bool present) {
    fill(canvas_);
    fill(picture_);
    if (present) std::memcpy(screen_.data(), picture_.data(), screen_.size());
    return static_cast<std::uint8_t>(canvas_[kCanvasBytes / 2] + screen_[kPictureBytes / 2]);
  }

  static std::size_t bytes(bool present) {
    return kCanvasBytes + kPictureBytes + (present ? kPictureBytes : 0);
  }

 private:
  void fill(std::vector<std::uint8_t>& to) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < to.size(); at += piece_) {
      std::memcpy(to.data() + at, tile_.data() + from, std::min(piece_, to.size() - at));
      from = (from + piece_) % (tile_.size() - piece_);
    }
  }

  std::size_t piece_;
  std::vector<std::uint8_t> tile_, canvas_, picture_, screen_;
};

}  // namespace benchfloor
