#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Game;

// The items the party carries, in the order they were received, each with an amount.
// It only grows: there is no way to drop an item or change an amount.
class Inventory {
 public:
  static constexpr int kMaxEntries = 200;
  static constexpr int kNameSize = 30;
  static constexpr int kListRows = 12;

  explicit Inventory(Game& game);

  // Empties the list, then gives `names` in order: what a game's own file starts with.
  void startWith(const std::vector<std::string>& names);

  // One more entry with amount 1, even for an item already carried.
  void add(std::string_view name);
  bool contains(std::string_view name) const;
  // Twelve list rows from entry `first`, names at x 30 and ":amount" at x 190, rows 15
  // pixels apart from y 58. Rows without an item are left as they are.
  void drawList(std::uint8_t first);

  char names[kMaxEntries][kNameSize] = {};
  std::uint8_t amounts[kMaxEntries] = {};
  std::int32_t count = 0;

 private:
  Game& game_;
  bool reportedFull_ = false;
  char message_[96] = {};
};
