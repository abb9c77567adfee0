#include "menu/inventory.h"

#include <cstdio>
#include <cstring>

#include "base/fixed_field.h"
#include "frame/game.h"
#include "menu/item_catalog.h"

Inventory::Inventory(Game& game) : game_(game) {
  add("Herbal Potion");
  add("Healing Potion");
  add("Chocolate Candybar");
}

void Inventory::startWith(const std::vector<std::string>& items) {
  // Every entry, not just the count: the list draws any entry that holds a name.
  std::memset(names, 0, sizeof names);
  std::memset(amounts, 0, sizeof amounts);
  count = 0;
  for (const std::string& item : items) add(item);
}

void Inventory::add(std::string_view name) {
  for (int i = 0; i < count; ++i) {
    if (names[i][0] == '\0') {
      copyField(names[i], kNameSize, name);
      amounts[i] = 1;
      return;
    }
  }
  if (count >= kMaxEntries) {
    // The list has 200 places; a script that gives more loses the item, and the player is
    // told the first time it happens.
    if (!reportedFull_) {
      reportedFull_ = true;
      int shown = name.size() < kNameSize ? static_cast<int>(name.size()) : kNameSize - 1;
      std::snprintf(message_, sizeof message_, "No room for more items!`%.*s was not added.", shown,
                    name.data());
      game_.scriptTrace.fault(message_);
      game_.textWindow.showMessage(message_);
    }
    return;
  }
  copyField(names[count], kNameSize, name);
  amounts[count] = 1;
  ++count;
}

bool Inventory::contains(std::string_view name) const {
  for (int i = 0; i < count; ++i) {
    if (itemNameEquals(names[i], name)) return true;
  }
  return false;
}

void Inventory::drawList(std::uint8_t first) {
  TextPen& pen = game_.textPen;
  pen.setSpacing(2);
  pen.setPresentEachGlyph(0);
  for (int row = 0; row < kListRows; ++row) {
    int entry = first + row;
    // Rows below the end of the list stay empty, like rows of empty entries.
    if (entry >= kMaxEntries || names[entry][0] == '\0') continue;
    int y = 58 + 15 * row;
    pen.drawText(30, y, names[entry]);
    char amount[8];
    std::snprintf(amount, sizeof amount, ":%i", amounts[entry]);
    pen.drawText(190, y, amount);
  }
  pen.setPresentEachGlyph(1);
  pen.setSpacing(2);
}
