/*
 * Saves a 320 by 240 picture as a PNG named by a stem and the local time, and once more enlarged
 * when the scale is above 1. savePlayerPicture widens the 16-bit pixels to RGB for each size in
 * turn, and writeWhole encodes and writes the result. Problems come back as text in the returned
 * SavedPicture, beside the files already written.
 */
#include "host/player_pictures.h"

#include <algorithm>

#include "base/color16.h"
#include "host/path_text.h"
#include "host/player_file.h"
#include "host/png_codec.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool writeWhole(const std::filesystem::path& file, int width, int height,
                const std::vector<std::uint8_t>& rgb, std::string& error) {
  std::vector<std::uint8_t> png;
  std::string why;
  if (!encodePngRgb(width, height, rgb, png)) {
    why = "cannot encode it";
  } else if (writePlayerFile(file, png, PlayerFileWrite{}, &why) == PlayerFileResult::Ok) {
    return true;
  }
  error = "cannot write " + utf8Of(file) + ": " + why;
  return false;
}

}  // namespace

// Runs of spaces and dashes become one dash, with none left at either end, and whatever else is
// not a letter, digit or '_' is dropped: "My Game!  2" gives "My-Game-2".
std::string pictureStem(const std::string& gameName) {
  std::string stem;
  for (char c : gameName) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    const bool dash = c == ' ' || c == '-';
    if (dash && !stem.empty() && stem.back() != '-') stem += '-';
    if (keep && !dash) stem += c;
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  return stem.empty() ? std::string("brightquill") : stem;
}

SavedPicture savePlayerPicture(const std::filesystem::path& folder, const std::string& stem,
                               std::time_t when, const std::vector<std::uint16_t>& picture,
                               int scale) {
  SavedPicture saved;
  if (folder.empty()) {
    saved.error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
    return saved;
  }
  if (picture.size() != static_cast<std::size_t>(kWidth) * kHeight) {
    saved.error = "no picture to save";
    return saved;
  }
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, writing the first file
  // fails and reports it.
  std::filesystem::create_directories(folder, ec);
  std::tm local{};
  // Only the game's own thread asks for local times.
  if (const std::tm* found = std::localtime(&when)) local = *found;
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string base = stem + "-" + stamp;
  // Two pictures in one second keep both.
  for (int n = 2; std::filesystem::exists(folder / (base + ".png"), ec); ++n) {
    base = stem + "-" + stamp + "-" + std::to_string(n);
  }

  scale = std::max(scale, 1);
  const int width = kWidth * scale;
  const int height = kHeight * scale;
  // Sized for the largest pass and used by both; the first fills only the leading 320 * 240 * 3 =
  // 230400 bytes.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int pass = 0; pass < (scale > 1 ? 2 : 1); ++pass) {
    const int s = pass == 0 ? 1 : scale;
    for (int y = 0; y < kHeight * s; ++y) {
      for (int x = 0; x < kWidth * s; ++x) {
        // Whole-number division repeats each pixel s times both ways: at s = 3, x = 7 and y = 4
        // read column 2 of row 1, which is picture[322].
        const std::uint16_t p = picture[static_cast<std::size_t>(y / s) * kWidth + x / s];
        std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * kWidth * s + x) * 3];
        const Rgb8 c = widenedRgb8(p);
        out[0] = c.red;
        out[1] = c.green;
        out[2] = c.blue;
      }
    }
    const std::filesystem::path file =
        folder / (base + (s == 1 ? std::string() : "-" + std::to_string(s) + "x") + ".png");
    // When the enlarged copy fails, the small one stays in saved.files, so an error does not mean
    // that nothing was saved.
    if (!writeWhole(file, kWidth * s, kHeight * s, rgb, saved.error)) return saved;
    saved.files.push_back(file);
  }
  return saved;
}
