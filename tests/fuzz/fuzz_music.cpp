// A piece of music, as the game plays it for PlayMusic, over any bytes: the Ogg Vorbis
// decoder and the loop points of its comments. Opening, playing on across the loop and
// seeking may refuse the file but never read outside it, take more than the decoder's
// arena or loop without end.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sound/music_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MusicStream stream;
  std::string why;
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  if (!stream.open(bytes, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (stream.loopStart() < 0 || stream.loopEnd() <= stream.loopStart() ||
      stream.loopEnd() > stream.fileFrames())
    std::abort();
  std::array<std::int16_t, 2 * 4096> out{};
  // A few blocks from the start, then from places the loop reaches.
  for (std::int64_t at : {std::int64_t{0}, stream.fileFrames() - 1, stream.fileFrames() * 3 + 7}) {
    stream.seek(at);
    for (int block = 0; block < 3; ++block) stream.read(out.data(), 4096);
    if (stream.position() != at + 3 * 4096) std::abort();
  }
  return 0;
}
