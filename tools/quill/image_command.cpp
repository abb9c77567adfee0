/*
 * Converts pictures between PNG and a headerless file of 8-bit red, green, blue triples. run sorts
 * the arguments and hands over to toRaw or toPng, and both look up the raw file's name to learn
 * the size it must have and whether the value 0 in it means transparent. In both directions the
 * pixels pass through an array of Color16, so colours are held to 5-6-5 bits. A wrong command line
 * leaves as a UsageError, while trouble with a file is gathered in a Diagnostics, printed on err
 * and answered with 1.
 */
#include "image_command.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "base/color16.h"
#include "diagnostics.h"
#include "display/raw_image.h"
#include "host/path_text.h"
#include "host/png_codec.h"
#include "known_images.h"
#include "output_file.h"
#include "usage_error.h"

namespace {

constexpr char kHelp[] =
    "usage: quill image to-raw PNG RAW\n"
    "       quill image to-png RAW PNG [--size WxH]\n"
    "\n"
    "to-raw  converts a PNG picture into the game's RawImage file (8-bit red, green, blue\n"
    "        triples, no header). Colours are cut to 5-6-5 bits as the game's loader cuts\n"
    "        them, and written with the dropped bits as zero. When RAW is named like one of\n"
    "        the game's files (title.raw, tiles.raw, hand.raw, ...) the picture must have\n"
    "        that file's size. In the pictures where the game draws the value 0 as\n"
    "        transparent (hand, otiles, ftiles, gfx, textwin) a pixel of alpha 0 becomes 0,\n"
    "        and an opaque pixel whose colour would cut to 0 becomes the nearest colour\n"
    "        that is not 0 (0x0020, 0x0800 or 0x0001), so that it stays visible.\n"
    "to-png  converts a RawImage file into a PNG picture. The size comes from the file's\n"
    "        name for the game's files (sshot.raw is 320x240); other files need --size.\n"
    "        Each 5-6-5 colour is widened back to 8 bits; in the transparent-aware\n"
    "        pictures the value 0 becomes alpha 0, so to-raw gives the same file back.\n"
    "\n"
    "Errors are printed as file:line: message; the exit status is 0, 1 on errors or 2\n"
    "for a wrong command line.\n";

// The value 0 means "nothing drawn" in some pictures: an opaque colour must not become it.
// Of the three smallest visible values, the one nearest to the colour as given.
Color16 nearestVisible(int r, int g, int b) {
  // r, g and b are the candidate's colour on the 0 to 255 scale of the picture, so that distances
  // are measured before any bits are cut.
  struct Candidate {
    Color16 value;
    int r, g, b;
  };
  // The lowest step of a 5-bit channel is 8 on the 8-bit scale, and that of the 6-bit green is 4.
  constexpr Candidate kCandidates[] = {
      {packColor(0, 1, 0), 0, 4, 0}, {packColor(1, 0, 0), 8, 0, 0}, {packColor(0, 0, 1), 0, 0, 8}};
  Color16 best = kCandidates[0].value;
  // A negative distance means that nothing has been compared yet. For (7,3,0) the squared
  // distances are 50 to green, 10 to red and 122 to blue, so red, 0x0800, wins. Pure black is
  // nearest to green (16 against 64 and 64) and becomes 0x0020. On a tie the earlier candidate
  // stays, because only a smaller distance replaces it.
  int bestDistance = -1;
  for (const Candidate& c : kCandidates) {
    int d = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = c.value;
    }
  }
  return best;
}

// Splits at the first x, in either case, and wants a number that fills each half: "320x240x2"
// fails because stoi stops after 240 with two characters left. On false, width and height may
// already have been changed, so the caller must not use them.
bool parseSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  try {
    std::size_t used = 0;
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    height = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
  } catch (...) {
    // stoi throws when a half does not begin with a number or when the number does not fit an int;
    // both count as a bad size.
    return false;
  }
  // The upper bound keeps the picture at 2^28 pixels or fewer, so its byte count at three or four
  // bytes a pixel stays within 2^30.
  return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return replaceOutputFile(pathFromUtf8(path), bytes);
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// The arguments begin after the word "image". Options may stand before, between or after the file
// names, and --help ends the run as soon as it is reached.
int ImageCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string size;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << kHelp;
      return 0;
    }
    if (args[i] == "--size") {
      if (i + 1 >= args.size()) {
        throw UsageError("quill image: --size needs a value such as 320x240");
      }
      size = args[++i];
    } else if (args[i].rfind("--size=", 0) == 0) {
      // 7 is the length of "--size=". With nothing after the sign the size stays empty, which
      // counts as not given.
      size = args[i].substr(7);
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      // A lone "-" is not taken for an option and goes on to the positional words.
      throw UsageError("quill image: unknown option " + args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() == 3 && positional[0] == "to-raw") {
    if (!size.empty()) {
      throw UsageError("quill image to-raw: --size is taken from the PNG picture");
    }
    return toRaw(positional[1], positional[2], out, err);
  }
  if (positional.size() == 3 && positional[0] == "to-png") {
    return toPng(positional[1], positional[2], size, out, err);
  }
  throw UsageError(kHelp);
}

// Makes the raw file from a PNG. The checks that can refuse the picture come before the writing,
// so a refused picture leaves an existing raw file as it was.
int ImageCommand::toRaw(const std::string& pngPath, const std::string& rawPath,
                        std::ostream& /*out*/, std::ostream& err) {
  Diagnostics report;
  PngImage png;
  std::string why;
  // The size is checked from the header, before a pixel is decoded.
  int width = 0, height = 0;
  std::optional<KnownImage> known = findKnownImage(rawPath);
  bool ok = readPngSize(pngPath, width, height, why);
  if (ok && known && (width != known->width || height != known->height)) {
    report.error(pngPath, 0,
                 "the picture is " + sizeText(width, height) + ", but " + known->name +
                     " must be " + sizeText(known->width, known->height));
    report.print(err);
    return 1;
  }
  // When the header could not be read, the pixels are not tried, and `why` still holds the reason
  // from readPngSize.
  if (!ok || !readPng(pngPath, png, why)) {
    report.error(pngPath, 0, "cannot read the PNG picture: " + why);
    report.print(err);
    return 1;
  }
  bool zeroIsTransparent = known && known->zeroIsTransparent;
  std::size_t pixelCount =
      static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height);
  std::vector<Color16> pixels(pixelCount);
  std::size_t nudged = 0, halfTransparent = 0, firstNudged = 0;
  for (std::size_t i = 0; i < pixelCount; ++i) {
    // The decoded picture has four bytes a pixel: red, green, blue, alpha.
    const std::uint8_t* p = &png.rgba[i * 4];
    // The colour under a fully transparent pixel is dropped. In pictures where 0 is an ordinary
    // value the alpha is not looked at, and the colour is written as it is.
    if (zeroIsTransparent && p[3] == 0) {
      pixels[i] = 0;
      continue;
    }
    if (zeroIsTransparent && p[3] != 255) ++halfTransparent;
    Color16 c = colorFromRgb8(p[0], p[1], p[2]);
    if (zeroIsTransparent && c == 0) {
      // Remembers only the first such pixel, for the note below, while counting them all.
      if (nudged++ == 0) firstNudged = i;
      c = nearestVisible(p[0], p[1], p[2]);
    }
    pixels[i] = c;
  }
  if (nudged > 0) {
    std::size_t w = static_cast<std::size_t>(png.width);
    report.note(pngPath, 0,
                std::to_string(nudged) + " opaque pixel(s) (the first at " +
                    std::to_string(firstNudged % w) + "," + std::to_string(firstNudged / w) +
                    ") are so dark that they would be the transparent value 0 in " + known->name +
                    "; they were made the nearest visible colour instead");
  }
  if (halfTransparent > 0) {
    report.warning(pngPath, 0,
                   std::to_string(halfTransparent) +
                       " pixel(s) are partly transparent; the game has only fully transparent "
                       "(alpha 0) and opaque pixels, so they were made opaque");
  }
  if (!writeWholeFile(rawPath, encodeRawImage(pixels.data(), pixelCount))) {
    report.error(rawPath, 0, "cannot write the file");
  }
  report.print(err);
  return report.hasErrors() ? 1 : 0;
}

// Makes a PNG from a raw file. The file has no header, so the size must be settled by --size or by
// the file's name before its length can be checked.
int ImageCommand::toPng(const std::string& rawPath, const std::string& pngPath,
                        const std::string& size, std::ostream& /*out*/, std::ostream& err) {
  Diagnostics report;
  std::optional<KnownImage> known = findKnownImage(rawPath);
  int width = 0, height = 0;
  if (!size.empty()) {
    if (!parseSize(size, width, height)) {
      throw UsageError("quill image to-png: --size must be WIDTHxHEIGHT, such as 320x240, not " +
                       size);
    }
    // For a known file --size may only repeat the size in the table; it does not override it.
    if (known && (width != known->width || height != known->height)) {
      report.error(rawPath, 0,
                   std::string(known->name) + " is " + sizeText(known->width, known->height) +
                       ", not " + sizeText(width, height));
      report.print(err);
      return 1;
    }
  } else if (known) {
    width = known->width;
    height = known->height;
  } else {
    report.error(rawPath, 0, "the size of this file is not known by its name; give --size WxH");
    report.print(err);
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(rawPath, bytes)) {
    report.error(rawPath, 0, "cannot read the file");
    report.print(err);
    return 1;
  }
  std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The length is the only check on the size: 320x240 needs exactly 230400 bytes. Another shape
  // with the same number of pixels would pass too.
  if (bytes.size() != pixelCount * 3) {
    report.error(rawPath, 0,
                 "the file holds " + std::to_string(bytes.size()) + " bytes, but a " +
                     sizeText(width, height) + " picture needs " + std::to_string(pixelCount * 3));
    report.print(err);
    return 1;
  }
  std::vector<Color16> pixels(pixelCount);
  decodeRawImage(bytes.data(), bytes.size(), pixels.data(), pixelCount);
  // Only pictures where 0 means transparent get an alpha channel; the others are written as plain
  // RGB with three bytes a pixel.
  bool withAlpha = known && known->zeroIsTransparent;
  int channels = withAlpha ? 4 : 3;
  std::vector<std::uint8_t> picture(pixelCount * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < pixelCount; ++i) {
    std::uint8_t* p = &picture[i * static_cast<std::size_t>(channels)];
    const Rgb8 colour = widenedRgb8(pixels[i]);
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
    // The test is on the 5-6-5 value, so every 0 becomes alpha 0, which toRaw turns into 0 again.
    if (withAlpha) p[3] = pixels[i] == 0 ? 0 : 255;
  }
  bool written = withAlpha ? writePngRgba(pngPath, width, height, picture)
                           : writePngRgb(pngPath, width, height, picture);
  if (!written) {
    report.error(pngPath, 0, "cannot write the PNG picture");
    report.print(err);
    return 1;
  }
  return 0;
}
