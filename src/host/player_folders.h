#pragma once

#include <filesystem>
#include <string>

// Where the player's own files go: never into the game folder, which may be read-only or
// shared by several players.

// A stable name for the game: its folder's name and a short hash of the full path of its
// scripts folder, so that two games (even two copies of one) never share saves.
std::string gameNameFromFolder(const std::filesystem::path& gameRoot);

// The saves' folder is named by this many characters of the game's name at most.
constexpr std::size_t kSaveFolderNameMax = 64;

// <the user's data folder>/<game> (see user_folders.h).
std::filesystem::path defaultSaveFolder(const std::string& gameName);

// The user's settings folder (see user_folders.h).
std::filesystem::path defaultSettingsFolder();
