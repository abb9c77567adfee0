#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// The folder a player's pictures go to: on Linux $XDG_PICTURES_DIR, else the pictures
// entry of the player's user-dirs.dirs, else ~/Pictures; on Windows the user's Pictures
// folder. Empty when there is no home to find. Each platform's folder finds it.
std::filesystem::path playerPicturesFolder();

// What savePlayerPicture wrote, or why it could not.
struct SavedPicture {
  std::vector<std::filesystem::path> files;
  std::string error;
};

// Writes the 320x240 RGB565 picture as PNG into `folder` (made when missing): at 1x as
// `<stem>-<YYYY-MM-DD-HHMMSS>.png` and, when `scale` is above 1, each pixel a square
// block as `...-<scale>x.png`. Each file is written by the player files' writer, so a
// picture is either whole or not there; a name already taken gets -2, -3, ...
SavedPicture savePlayerPicture(const std::filesystem::path& folder, const std::string& stem,
                               std::time_t when, const std::vector<std::uint16_t>& picture,
                               int scale);

// A game's name as part of a file name: letters, digits, '-' and '_' kept, spaces as '-',
// everything else left out; "brightquill" when nothing is left.
std::string pictureStem(const std::string& gameName);
