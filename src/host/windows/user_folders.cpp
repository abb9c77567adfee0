#include "host/user_folders.h"

#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include "host/player_pictures.h"

namespace {

std::filesystem::path knownFolder(const KNOWNFOLDERID& which) {
  wchar_t* found = nullptr;
  std::filesystem::path folder;
  if (::SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &found) == S_OK) folder = found;
  ::CoTaskMemFree(found);
  return folder;
}

// The roaming application data (%APPDATA%): saves and settings are small, and follow a
// player who signs in on another machine of the same network.
std::filesystem::path programFolder() {
  const std::filesystem::path base = knownFolder(FOLDERID_RoamingAppData);
  return base.empty() ? std::filesystem::path() : base / L"Brightquill";
}

}  // namespace

// %APPDATA%\Brightquill: each game's saves in a folder of its own below it.
std::filesystem::path userDataFolder() { return programFolder(); }

// %APPDATA%\Brightquill, holding the settings file beside the games' folders.
std::filesystem::path userSettingsFolder() { return programFolder(); }

std::filesystem::path playerPicturesFolder() { return knownFolder(FOLDERID_Pictures); }
