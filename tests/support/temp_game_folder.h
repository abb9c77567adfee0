/*
 * Gives a test a private directory tree on disk for as long as one object lives: the constructor
 * makes a randomly named root with three folders in it, the write calls fill it, and the
 * destructor deletes the whole tree.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A fresh, empty game folder under the system's temporary directory, removed afterwards.
class TempGameFolder {
 public:
  TempGameFolder() {
    std::random_device device;
    root_ = std::filesystem::temp_directory_path() /
            ("bq-test-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "maps");
    std::filesystem::create_directories(root_ / "scripts");
  }
  ~TempGameFolder() {
    // Passing an error code makes a failed removal (a file still open on Windows, say) go
    // unreported instead of throwing, since an exception leaving a destructor would end the test
    // program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes a file (its folders made as needed); `relative` uses slashes.
  void write(const std::string& relative, std::string_view bytes) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

 private:
  std::filesystem::path root_;
};
