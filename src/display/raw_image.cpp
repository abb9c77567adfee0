/*
 * Converts between byte triples and 16-bit pixels, and streams a game file through the decoder
 * chunk by chunk. loadRawImage passes on how many bytes it really got, so a missing or short file
 * turns white through the decoder's own padding.
 */
#include "display/raw_image.h"

#include <string>

#include "host/game_file.h"
#include "host/host.h"

void decodeRawImage(const std::uint8_t* bytes, std::size_t byteCount, Color16* destination,
                    std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i) {
    std::uint8_t rgb[3];
    for (std::size_t c = 0; c < 3; ++c) {
      std::size_t at = i * 3 + c;
      // Checked for each component, so a file ending inside a pixel keeps the components it has.
      rgb[c] = at < byteCount ? bytes[at] : 255;
    }
    destination[i] = colorFromRgb8(rgb[0], rgb[1], rgb[2]);
  }
}

std::vector<std::uint8_t> encodeRawImage(const Color16* pixels, std::size_t pixelCount) {
  std::vector<std::uint8_t> bytes(pixelCount * 3);
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const Rgb8 rgb = shiftedRgb8(pixels[i]);
    bytes[i * 3] = rgb.red;
    bytes[i * 3 + 1] = rgb.green;
    bytes[i * 3 + 2] = rgb.blue;
  }
  return bytes;
}

void loadRawImage(Host& host, std::string_view gamePath, Color16* destination,
                  std::size_t pixelCount) {
  GameFile file;
  if (!file.open(host, gamePath, GameFile::Mode::Raw)) {
    host.writeErr(std::string(gamePath) + ": the image file is missing; it is drawn white\n");
  }
  // Read in chunks; whatever the file does not reach decodes as 255 bytes.
  constexpr std::size_t kChunkPixels = 4096;
  // Needs no clearing: the decoder reads only the first `got` bytes.
  std::uint8_t chunk[kChunkPixels * 3];
  std::size_t total = 0;
  for (std::size_t done = 0; done < pixelCount; done += kChunkPixels) {
    // 76800 pixels take 18 full chunks and a last one of 3072.
    std::size_t pixels = pixelCount - done < kChunkPixels ? pixelCount - done : kChunkPixels;
    std::size_t got = file.isOpen() ? file.read(chunk, pixels * 3) : 0;
    total += got;
    decodeRawImage(chunk, got, destination + done, pixels);
  }
  // A file that did not open has already been reported above.
  if (file.isOpen() && total < pixelCount * 3) {
    host.writeErr(std::string(gamePath) + ": the image file is too short (" +
                  std::to_string(total) + " of " + std::to_string(pixelCount * 3) +
                  " bytes); the rest is drawn white\n");
  }
}
