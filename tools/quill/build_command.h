#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// `quill build SRC -o GAME`: a game's sources (PNG pictures in images/, Tiled maps in
// maps/, scripts in scripts/, music/ and sound/) become a game folder (data/, maps/,
// scripts/, music/, sound/), which is then checked as `quill check` would. Only what is
// missing or older than its source (or than quill itself) is made again; what an earlier
// build made from a source now gone is taken away.
class Translation;

class BuildCommand {
 public:
  BuildCommand();
  ~BuildCommand();

  // The files the last build made, one a line, relative to the game folder (the tool's
  // own record, not a file of the game).
  static constexpr char kManifest[] = ".quill-build";

  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

  // Builds `source` into `game` and checks it; what the check finds is named by its
  // source. The summary line names the game as `shownAs`; `tellMade` says how many files
  // were made. Returns the exit status.
  int make(const std::filesystem::path& source, const std::filesystem::path& game,
           const std::string& shownAs, bool tellMade, std::ostream& out, std::ostream& err);
  // Whether the folder has any of the sources' folders (images, maps, scripts).
  static bool isSourceFolder(const std::filesystem::path& folder);
  // Whether the folder holds a game's sources rather than a game: Tiled maps or PNG
  // pictures, and no game images in a data folder.
  static bool looksLikeSources(const std::filesystem::path& folder);

 private:
  struct Counts {
    int made = 0;
    int kept = 0;
    int removed = 0;
    bool failed = false;
  };

  void buildImages(const std::filesystem::path& source, const std::filesystem::path& game,
                   Counts& counts, std::ostream& err);
  void buildMaps(const std::filesystem::path& source, const std::filesystem::path& game,
                 Counts& counts, std::ostream& err);
  // The scripts, turned from the game maker's UTF-8 into the game's bytes; only what
  // differs from the game folder's copy is written.
  void copyScripts(const std::filesystem::path& source, const std::filesystem::path& game,
                   Counts& counts, std::ostream& out, std::ostream& err);
  // Copies the files of `folder` (music, sound) whose names end in `ending`, as they are.
  void copyFiles(const std::filesystem::path& source, const std::filesystem::path& game,
                 const char* folder, const char* ending, Counts& counts, std::ostream& err);
  // Whether `output` must be made again from `input` (or from files it reads, `newest`).
  bool stale(const std::filesystem::path& output, std::filesystem::file_time_type newest) const;
  // Removes what an earlier build made and this one did not, and notes what this one made.
  void removeStale(const std::filesystem::path& game, Counts& counts, std::ostream& out);

  std::filesystem::file_time_type toolTime_{};
  bool everything_ = false;
  std::string language_;                      // empty: the sources' own language
  std::unique_ptr<Translation> translation_;  // read before anything is built
  std::vector<std::filesystem::path> made_;
  // Each script copied into the game folder and its source: a problem found in the copy is
  // told at the source, where the game maker mends it.
  std::map<std::string, std::string> scriptSources_;
  // The same for the pictures and maps made from a source.
  std::map<std::string, std::string> madeFrom_;
};
