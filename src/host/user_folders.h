#pragma once

#include <filesystem>

// Where the platform keeps a user's own files for this program, whether the folders
// exist yet or not (each platform's folder says where): the one holding each game's saves
// folder, and the one holding the settings file.
std::filesystem::path userDataFolder();
std::filesystem::path userSettingsFolder();
