#pragma once

#include <map>
#include <string>
#include <string_view>

#include "diagnostics.h"

// Where the game's scripts set story flags and where they test them, for the story's most
// common slip: a flag tested that no script sets (or set and never tested), usually a
// misspelling of one that is. Flags are known as the game knows them, by their first 29
// characters in any letter case.
class FlagUses {
 public:
  void set(std::string_view flag, const std::string& file, int line);
  void tested(std::string_view flag, const std::string& file, int line);

  // One warning for each flag only set or only tested, at its first place, with the
  // flag of the other kind it was probably meant to be. A tested flag may still be set
  // by the command line (--flag), so these are warnings.
  void report(Diagnostics& report) const;

 private:
  struct Place {
    std::string name;
    std::string file;
    int line;
  };
  static void add(std::map<std::string, Place>& places, std::string_view flag,
                  const std::string& file, int line);

  std::map<std::string, Place> set_;
  std::map<std::string, Place> tested_;
};
