#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct archive;

// A zip or gzipped tar file made in memory (libarchive), entry by entry: files with their
// bytes and whether they may run, folders. Names use '/' between components.
class ArchiveWriter {
 public:
  enum class Format { Zip, TarGz };

  explicit ArchiveWriter(Format format);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool addFolder(const std::string& name, std::time_t modified);
  bool addFile(const std::string& name, std::string_view bytes, std::time_t modified,
               bool runs = false);
  // Ends the archive: its bytes, or false (with error()) on a fault.
  bool finish();

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  const std::string& error() const { return error_; }

 private:
  bool add(const std::string& name, std::string_view bytes, std::time_t modified, int mode);
  bool failed(const std::string& what);

  archive* archive_ = nullptr;
  std::vector<std::uint8_t> bytes_;
  std::string error_;
};
