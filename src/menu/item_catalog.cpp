/*
 * Fills a fixed table of item names from the items file and tells whether a given name is in it.
 * Loading passes each record's name through a small listener to add, which enters a name only if
 * no match is found. Comparisons ignore case and look at 29 characters at most. Only entries below
 * count are in use, and the constructor puts "Nothing" in the first.
 */
#include "menu/item_catalog.h"

#include <string>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "host/game_file.h"
#include "host/host.h"
#include "host/program_exit.h"
#include "menu/items_file.h"
#include "script/token_reader.h"

namespace {

constexpr char kItemsFile[] = ".\\scripts\\items.bqs";

}  // namespace

bool itemNameEquals(const char* field, std::string_view name) {
  constexpr std::size_t kLongest = ItemCatalog::kNameSize - 1;
  if (name.size() > kLongest) name = name.substr(0, kLongest);
  return equalsNoCase(fieldText(field, ItemCatalog::kNameSize), name);
}

ItemCatalog::ItemCatalog(Host& host) : host_(host) { add("Nothing"); }

void ItemCatalog::load() {
  GameFile file;
  if (!file.open(host_, kItemsFile, GameFile::Mode::Text)) {
    host_.writeOut("Error couldn't load items!\n");
    // The game cannot run without its items; a failure must not end with status 0.
    throw ProgramExit{1};
  }
  struct Adder : ItemsFile::Listener {
    ItemCatalog& catalog;
    explicit Adder(ItemCatalog& c) : catalog(c) {}
    void item(const Token& name, int, int) override { catalog.add(name.view()); }
  } adder(*this);
  switch (ItemsFile::read(file, adder)) {
    // Unlike a file that cannot be opened, this does not end the program: the catalogue stays as
    // it was before the call.
    case ItemsFile::End::NotBrightquill:
      host_.writeErr(std::string(kItemsFile) +
                     ": not a Brightquill file (the first token is not !Brightquill); no items "
                     "are loaded\n");
      return;
    case ItemsFile::End::EndMark: return;
    default:
      // At the end the names read so far are kept.
      host_.writeErr(std::string(kItemsFile) +
                     ": ends without \"end\" or \"END!\"; the items read so far are kept\n");
  }
}

void ItemCatalog::add(std::string_view name) {
  // The flag limits the report to the first long name; the name is still entered, cut to fit.
  if (name.size() > kNameSize - 1 && !reportedLongName_) {
    reportedLongName_ = true;
    host_.writeErr(std::string(kItemsFile) + ": the item name " + std::string(name) +
                   " is longer than 29 characters; it is cut to 29\n");
  }
  // The scan stops at the first match or blank entry, so count grows only when it finds neither.
  for (int i = 0; i < count; ++i) {
    if (itemNameEquals(names[i], name)) return;
    if (names[i][0] == '\0') {
      copyField(names[i], kNameSize, name);
      return;
    }
  }
  // Reached only for a name that needs a new entry, so a duplicate in a full table is not
  // reported.
  if (count >= kMaxNames) {
    if (!reportedFull_) {
      reportedFull_ = true;
      host_.writeErr(std::string(kItemsFile) + ": more than 500 item names; those from " +
                     std::string(name) + " on are left out\n");
    }
    return;
  }
  copyField(names[count], kNameSize, name);
  ++count;
}

bool ItemCatalog::contains(std::string_view name) const {
  for (int i = 0; i < count; ++i) {
    if (itemNameEquals(names[i], name)) return true;
  }
  return false;
}
