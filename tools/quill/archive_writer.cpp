/*
 * Wraps libarchive's writer so that the finished archive collects in bytes_ instead of a file. The
 * constructor picks the format and opens the stream, each entry then goes through add, and finish
 * closes the archive. The first fault is kept in error_ and makes later calls return false at
 * once, so a caller may test only finish.
 */
#include "archive_writer.h"

#include <archive.h>
#include <archive_entry.h>

namespace {

// libarchive calls this with each block of output; data is the bytes_ handed to
// archive_write_open. Returning the full length says that the whole block was taken.
la_ssize_t append(struct archive*, void* data, const void* buffer, size_t length) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(data);
  const auto* from = static_cast<const std::uint8_t*>(buffer);
  bytes.insert(bytes.end(), from, from + length);
  return static_cast<la_ssize_t>(length);
}

constexpr int kFolderMode = 0040755;
constexpr int kFileMode = 0100644;
constexpr int kProgramMode = 0100755;

}  // namespace

ArchiveWriter::ArchiveWriter(Format format) {
  archive_ = archive_write_new();
  if (archive_ == nullptr) {
    error_ = "out of memory";
    return;
  }
  const bool ok =
      format == Format::Zip
          ? archive_write_set_format_zip(archive_) == ARCHIVE_OK
          : archive_write_set_format_pax_restricted(archive_) == ARCHIVE_OK &&
                archive_write_add_filter_gzip(archive_) == ARCHIVE_OK &&
                // Without the time in the gzip header, the same game makes the same file.
                archive_write_set_filter_option(archive_, "gzip", "timestamp", nullptr) ==
                    ARCHIVE_OK;
  // A tar's blocks padded only to its own end, not to 10 KiB.
  if (!ok || archive_write_set_bytes_in_last_block(archive_, 1) != ARCHIVE_OK ||
      archive_write_open(archive_, &bytes_, nullptr, append, nullptr) != ARCHIVE_OK) {
    // Recorded rather than thrown: a constructor has no result, so the fault shows at the first
    // add or finish.
    failed("cannot start the archive");
  }
}

ArchiveWriter::~ArchiveWriter() {
  // Freeing an archive that is still open closes it, which can call append once more; bytes_
  // outlives this body, so the write has somewhere to go.
  if (archive_ != nullptr) archive_write_free(archive_);
}

bool ArchiveWriter::failed(const std::string& what) {
  if (error_.empty()) {
    error_ = what;
    // libarchive has no text when the fault is not its own.
    if (archive_ != nullptr && archive_error_string(archive_) != nullptr)
      error_ += std::string(": ") + archive_error_string(archive_);
  }
  return false;
}

bool ArchiveWriter::add(const std::string& name, std::string_view bytes, std::time_t modified,
                        int mode) {
  // This also keeps a null archive_ from being used, since a failed constructor leaves error_ set.
  if (!error_.empty()) return false;
  archive_entry* entry = archive_entry_new();
  if (entry == nullptr) return failed("out of memory");
  // The names are UTF-8 whatever the system's code page.
  archive_entry_set_pathname_utf8(entry, name.c_str());
  archive_entry_set_mode(entry, static_cast<mode_t>(mode));
  // The size goes into the header, so it must be set before archive_write_header.
  archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  archive_entry_set_mtime(entry, modified, 0);
  bool ok = archive_write_header(archive_, entry) == ARCHIVE_OK;
  if (ok && !bytes.empty()) {
    ok = archive_write_data(archive_, bytes.data(), bytes.size()) ==
         static_cast<la_ssize_t>(bytes.size());
  }
  archive_entry_free(entry);
  return ok || failed("cannot add " + name);
}

bool ArchiveWriter::addFolder(const std::string& name, std::time_t modified) {
  // The trailing slash marks a folder: "maps" is stored as "maps/", with no bytes.
  return add(name + "/", {}, modified, kFolderMode);
}

bool ArchiveWriter::addFile(const std::string& name, std::string_view bytes, std::time_t modified,
                            bool runs) {
  return add(name, bytes, modified, runs ? kProgramMode : kFileMode);
}

bool ArchiveWriter::finish() {
  if (!error_.empty()) return false;
  // Closing writes the archive's end and whatever is still buffered, so bytes_ is complete only
  // after this.
  if (archive_write_close(archive_) != ARCHIVE_OK) return failed("cannot end the archive");
  return true;
}
