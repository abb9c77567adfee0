#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// One game folder per fuzz process, reused for every input.
inline const std::filesystem::path& fuzzGameFolder() {
  static const std::filesystem::path root = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("bq-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(path / "data");
    std::filesystem::create_directories(path / "maps");
    std::filesystem::create_directories(path / "scripts");
    return path;
  }();
  return root;
}

inline void writeFuzzFile(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  auto path = fuzzGameFolder() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
