/*
 * Keeps a fixed table of image files and finds a row by file name, whatever the folder or letter
 * case. The lookup searches the whole table, but the range between begin and end leaves out its
 * last row.
 */
#include "known_images.h"

#include <iterator>

#include "base/ascii_case.h"

namespace {

// The data folder's images, then the screenshot the game writes.
constexpr KnownImage kImages[] = {
    {"title.raw", 320, 135, false}, {"textwin.raw", 288, 72, true}, {"menu.raw", 320, 240, false},
    {"item.raw", 320, 240, false},  {"hand.raw", 16, 16, true},     {"tiles.raw", 320, 960, false},
    {"otiles.raw", 320, 240, true}, {"ftiles.raw", 320, 240, true}, {"atiles.raw", 320, 240, false},
    {"gfx.raw", 320, 240, true},    {"face0.raw", 48, 48, false},   {"emptym.raw", 60, 2, false},
    {"hpfullm.raw", 60, 2, false},  {"mpfullm.raw", 60, 2, false},  {"expempty.raw", 63, 8, false},
    {"expfullm.raw", 63, 8, false}, {"sshot.raw", 320, 240, false},
};
// Holds only while sshot.raw stays last: of 17 rows, 16 are in the range.
constexpr std::size_t kDataImages = std::size(kImages) - 1;

}  // namespace

std::optional<KnownImage> findKnownImage(std::string_view fileName) {
  std::size_t slash = fileName.find_last_of("/\\");
  // Either slash ends the folder part.
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  for (const KnownImage& image : kImages) {
    if (equalsNoCase(fileName, image.name)) return image;
  }
  return std::nullopt;
}

const KnownImage* knownImagesBegin() { return kImages; }
const KnownImage* knownImagesEnd() { return kImages + kDataImages; }
