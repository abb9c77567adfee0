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

// %APPDATA%\Brightquill\Settings: a folder of its own, so that no game's saves folder can
// stand where the settings file is (a game named "Settings" shares it, without a clash of
// file names).
std::filesystem::path userSettingsFolder() {
  const std::filesystem::path base = programFolder();
  return base.empty() ? base : base / L"Settings";
}

std::filesystem::path playerPicturesFolder() { return knownFolder(FOLDERID_Pictures); }
