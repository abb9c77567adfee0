#include "script/flag_list.h"

#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "frame/game.h"

namespace {

// The part of a name that a slot can hold: up to its first zero byte, at most 29 bytes.
std::string_view flagKey(std::string_view name) {
  std::size_t zero = name.find('\0');
  if (zero != std::string_view::npos) name = name.substr(0, zero);
  if (name.size() > FlagList::kNameSize - 1) name = name.substr(0, FlagList::kNameSize - 1);
  return name;
}

}  // namespace

FlagList::FlagList(Game& game) : game_(game) { setFlag("NONE"); }

int FlagList::find(std::string_view key) const {
  for (int i = 0; i < used; ++i) {
    if (equalsNoCase(fieldText(names[i], kNameSize), key)) return i;
  }
  return -1;
}

void FlagList::setFlag(std::string_view name) {
  std::string_view key = flagKey(name);
  if (key.empty() || find(key) >= 0) return;
  for (int i = 0; i < used; ++i) {
    if (names[i][0] == '\0') {
      copyField(names[i], kNameSize, key);
      return;
    }
  }
  if (used < kSlots) {
    copyField(names[used], kNameSize, key);
    ++used;
    return;
  }
  // Every slot holds a flag. The list keeps its size; the player is told once, since a
  // script that keeps setting the flag would otherwise stop play with the same message.
  if (reportedFull_) return;
  reportedFull_ = true;
  char message[96];
  std::snprintf(message, sizeof message, "Too many story flags!`%.*s was not set.",
                static_cast<int>(key.size()), key.data());
  game_.textWindow.showMessage(message);
}

bool FlagList::testFlag(std::string_view name) const {
  std::string_view key = flagKey(name);
  return !key.empty() && find(key) >= 0;
}

void FlagList::removeFlag(std::string_view name) {
  std::string_view key = flagKey(name);
  if (key.empty()) return;
  int slot = find(key);
  if (slot >= 0) std::memset(names[slot], 0, kNameSize);
}
