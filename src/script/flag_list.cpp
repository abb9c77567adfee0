#include "script/flag_list.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "text/text_window.h"

namespace {

// The part of a name that a slot can hold: up to its first zero byte, at most 29 bytes.
std::string_view flagKey(std::string_view name) {
  std::size_t zero = name.find('\0');
  if (zero != std::string_view::npos) name = name.substr(0, zero);
  if (name.size() > FlagList::kNameSize - 1) name = name.substr(0, FlagList::kNameSize - 1);
  return name;
}

}  // namespace

FlagList::FlagList(TextWindow& textWindow) : textWindow_(textWindow) { setFlag("NONE"); }

unsigned FlagList::hashOf(std::string_view key) {
  unsigned hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(upperAscii(c))) * 16777619u;
  return hash;
}

int FlagList::find(std::string_view key) const {
  for (unsigned at = hashOf(key);; ++at) {
    const int entry = index_[at & (kIndexSize - 1)];
    if (entry == 0) return -1;
    if (equalsNoCase(fieldText(names[entry - 1], kNameSize), key)) return entry - 1;
  }
}

void FlagList::addToIndex(int slot) {
  unsigned at = hashOf(fieldText(names[slot], kNameSize));
  while (index_[at & (kIndexSize - 1)] != 0) ++at;
  index_[at & (kIndexSize - 1)] = static_cast<std::int16_t>(slot + 1);
}

// Takes the slot's entry out and moves up the entries after it that could no longer be
// found past the gap (the slot still holds its name).
void FlagList::removeFromIndex(int slot) {
  constexpr unsigned kMask = kIndexSize - 1;
  unsigned gap = hashOf(fieldText(names[slot], kNameSize)) & kMask;
  while (index_[gap] != slot + 1) gap = (gap + 1) & kMask;
  index_[gap] = 0;
  for (unsigned next = (gap + 1) & kMask; index_[next] != 0; next = (next + 1) & kMask) {
    const unsigned home = hashOf(fieldText(names[index_[next] - 1], kNameSize)) & kMask;
    // The entry stays where it is when its home lies after the gap, up to it.
    const bool staysReachable =
        gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
    if (staysReachable) continue;
    index_[gap] = index_[next];
    index_[next] = 0;
    gap = next;
  }
}

void FlagList::rebuildIndex() {
  std::memset(index_, 0, sizeof index_);
  std::memset(emptied_, 0, sizeof emptied_);
  if (used < 0 || used > kSlots) used = used < 0 ? 0 : kSlots;
  for (int slot = 0; slot < used; ++slot) {
    names[slot][kNameSize - 1] = '\0';
    if (names[slot][0] != '\0' && find(fieldText(names[slot], kNameSize)) >= 0)
      std::memset(names[slot], 0, kNameSize);
    if (names[slot][0] == '\0') {
      emptied_[slot / 64] |= std::uint64_t{1} << (slot % 64);
    } else {
      addToIndex(slot);
    }
  }
}

int FlagList::firstEmptied() const {
  for (int word = 0; word < kWords; ++word) {
    if (emptied_[word] != 0) return word * 64 + std::countr_zero(emptied_[word]);
  }
  return -1;
}

void FlagList::setFlag(std::string_view name) {
  std::string_view key = flagKey(name);
  if (key.empty() || find(key) >= 0) return;
  if (const int slot = firstEmptied(); slot >= 0) {
    emptied_[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
    copyField(names[slot], kNameSize, key);
    addToIndex(slot);
    return;
  }
  if (used < kSlots) {
    copyField(names[used], kNameSize, key);
    addToIndex(used);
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
  textWindow_.showMessage(message);
}

bool FlagList::testFlag(std::string_view name) const {
  std::string_view key = flagKey(name);
  return !key.empty() && find(key) >= 0;
}

void FlagList::removeFlag(std::string_view name) {
  std::string_view key = flagKey(name);
  if (key.empty()) return;
  const int slot = find(key);
  if (slot < 0) return;
  removeFromIndex(slot);
  std::memset(names[slot], 0, kNameSize);
  emptied_[slot / 64] |= std::uint64_t{1} << (slot % 64);
}
