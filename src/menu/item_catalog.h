#pragma once

#include <cstdint>
#include <string_view>

class Host;

// The names of every item of the game, read once from the items file. Scripts may give
// or test only the items named here. Descriptions stay in the file (the item menu reads
// them when it needs them).
class ItemCatalog {
 public:
  static constexpr int kMaxNames = 500;
  static constexpr int kNameSize = 30;  // 29 characters and the zero byte

  explicit ItemCatalog(Host& host);

  // Reads ".\scripts\items.bqs". Without that file the game cannot run: the program ends.
  void load();
  // Enters a name unless it is there already (an empty entry below `count` is reused).
  void add(std::string_view name);
  bool contains(std::string_view name) const;

  char names[kMaxNames][kNameSize] = {};
  std::int32_t count = 0;

 private:
  Host& host_;
  bool reportedFull_ = false;
  bool reportedLongName_ = false;
};

// Names are stored in 30-byte fields, so an item is known by its first 29 characters:
// a longer name given by a file or a script matches the entry it was cut to.
bool itemNameEquals(const char* field, std::string_view name);
