#pragma once

#include <cstdint>
#include <string_view>

class TextWindow;

// The story flags: a flag is set while its name is in the list. Names keep the letter
// case in which they were first set and are compared without regard to it. "NONE" is set
// from the start so that a script can name a case that always applies.
class FlagList {
 public:
  static constexpr int kSlots = 2000;
  static constexpr int kNameSize = 30;  // 29 characters and the zero byte

  explicit FlagList(TextWindow& textWindow);

  // A name longer than 29 characters is known by its first 29, for all three operations,
  // so a long name set by one script is found and removed by another that spells it out
  // in full. The empty name is no flag: it is never set and never found.
  void setFlag(std::string_view name);
  bool testFlag(std::string_view name) const;
  void removeFlag(std::string_view name);

  // After the slots were written as a whole (a saved game put back): the index is made
  // anew from them. A name written twice keeps only its first slot.
  void rebuildIndex();

  // Slots 0 to used - 1 hold a name or the empty string of a removed flag; the slots from
  // `used` on have never held a name. Written through the operations above, which keep
  // the index beside them, or as a whole followed by rebuildIndex.
  char names[kSlots][kNameSize] = {};
  std::int32_t used = 0;

 private:
  // Each operation costs the same however many flags are set: an index by name (open
  // addressing on the upper-case form, slot number + 1, 0 for none) finds a slot, and a
  // bit per slot finds the first emptied one.
  static constexpr int kIndexSize = 4096;  // a power of two, over twice the slots
  static constexpr int kWords = (kSlots + 63) / 64;

  static unsigned hashOf(std::string_view key);
  int find(std::string_view key) const;
  void addToIndex(int slot);
  void removeFromIndex(int slot);
  int firstEmptied() const;

  std::int16_t index_[kIndexSize] = {};
  std::uint64_t emptied_[kWords] = {};

  TextWindow& textWindow_;
  bool reportedFull_ = false;
};
