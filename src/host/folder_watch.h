#pragma once

#include <memory>
#include <string>

// The system's news of changes in folders, where it can watch them: an entry created,
// removed or renamed, or a file written, is told by the time the call that made it
// returns. Each platform's folder starts its own.
class FolderWatch {
 public:
  struct News {
    bool listings = false;  // entries came or went
    bool files = false;     // files were written
    bool lost = false;      // the watch can no longer be read: news may be missing
  };

  virtual ~FolderWatch() = default;
  // Starts watching the folder at `path` (not through a link); false when it cannot.
  virtual bool watch(const std::string& path) = 0;
  // The news since the last call, without waiting.
  virtual News take() = 0;

  // A watch, or null where the system cannot watch folders.
  static std::unique_ptr<FolderWatch> start();
};
