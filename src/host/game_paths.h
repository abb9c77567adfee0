#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Resolves a path as the game writes it (".\scripts\town\p07.bqs") inside the game
// folder: backslashes and slashes separate components, each component is matched without
// regard to letter case, and a path that would leave the folder (absolute, a drive letter,
// "..") does not exist. For reading, every component must exist; for writing, the last
// one may be new.
std::optional<std::filesystem::path> resolveGamePath(const std::filesystem::path& root,
                                                     std::string_view gamePath,
                                                     bool forWriting = false);
