#include <gtest/gtest.h>

#include <string>

#include "host/program_exit.h"
#include "support/test_game.h"

namespace {

struct CatalogFixture {
  explicit CatalogFixture(const std::string& items) {
    folder.write("scripts/items.bqs", items);
    test = std::make_unique<TestGame>(folder.root());
    testing::internal::CaptureStderr();
    test->game->itemCatalog.load();
    err = testing::internal::GetCapturedStderr();
  }
  ItemCatalog& catalog() { return test->game->itemCatalog; }

  TempGameFolder folder;
  std::unique_ptr<TestGame> test;
  std::string err;
};

}  // namespace

TEST(ItemCatalog, HeaderAndEndOnlyHoldsNothingAlone) {
  CatalogFixture f("!Brightquill\nEND!\n");
  EXPECT_EQ(f.catalog().count, 1);
  EXPECT_STREQ(f.catalog().names[0], "Nothing");
  EXPECT_TRUE(f.catalog().contains("NOTHING"));
  EXPECT_FALSE(f.catalog().contains("Herbal Potion"));
  EXPECT_EQ(f.err, "");
}

TEST(ItemCatalog, NamesAreFoundInAnyCaseAndKeptOnceAsFirstSpelled) {
  CatalogFixture f(
      "!Brightquill\n"
      "Item [Herbal Potion] Description [Heals a little.] end\n"
      "ITEM \"herbal POTION\" end\n"
      "# a comment: Item Ghost end\n"
      "loose tokens Description Lamp\n"
      "item Lamp Value 3 Description \"Item\" Rope end\n"
      "END!\n"
      "Item Late end\n");
  ItemCatalog& c = f.catalog();
  ASSERT_EQ(c.count, 3);
  EXPECT_STREQ(c.names[1], "Herbal Potion");
  EXPECT_STREQ(c.names[2], "Lamp");
  struct Case {
    const char* name;
    bool known;
  };
  const Case cases[] = {{"herbal potion", true}, {"HERBAL POTION", true}, {"Herbal Potio", false},
                        {"lamp", true},          {"Rope", false},         {"Heals a little.", false},
                        {"Ghost", false},        {"Late", false},         {"", false}};
  for (const Case& k : cases) EXPECT_EQ(c.contains(k.name), k.known) << k.name;
}

TEST(ItemCatalog, MissingItemsFileEndsTheProgramWithAFailure) {
  TempGameFolder folder;
  TestGame test(folder.root());
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    test.game->itemCatalog.load();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error couldn't load items!\n");
  EXPECT_EQ(status, 1);
}

TEST(ItemCatalog, WrongHeaderOrMissingEndKeepsWhatWasRead) {
  struct Case {
    const char* text;
    int count;
    const char* err;
  };
  const Case cases[] = {
      {"Item Lamp end END!", 1, "Not a Brightquill file"},
      {"!Brightquill Item Lamp end Item Rope end", 3, "ends without"},
      {"!Brightquill Item Lamp end Item Rope", 3, "ends without"},
      {"!Brightquill Item Lamp END! Item Rope end END!", 2, ""},  // END! inside a record
      {"!Brightquill Item", 1, "ends without"},
  };
  for (const Case& k : cases) {
    CatalogFixture f(k.text);
    EXPECT_EQ(f.catalog().count, k.count) << k.text;
    EXPECT_NE(f.err.find(k.err), std::string::npos) << k.text << ": " << f.err;
  }
}

TEST(ItemCatalog, KeepsFiveHundredNamesAndSaysSoOnce) {
  std::string text = "!Brightquill\n";
  for (int i = 0; i < 520; ++i) text += "Item I" + std::to_string(i) + " end\n";
  text += "END!\n";
  CatalogFixture f(text);
  EXPECT_EQ(f.catalog().count, 500);
  EXPECT_TRUE(f.catalog().contains("I498"));
  EXPECT_FALSE(f.catalog().contains("I499"));
  EXPECT_EQ(f.err, "More than 500 item names; ignored from: I499\n");
}

TEST(ItemCatalog, LongNameIsKnownByItsFirstTwentyNineCharacters) {
  CatalogFixture f("!Brightquill Item [The Very Long Lantern Of The North] end END!");
  ASSERT_EQ(f.catalog().count, 2);
  EXPECT_STREQ(f.catalog().names[1], "The Very Long Lantern Of The ");
  EXPECT_TRUE(f.catalog().contains("the very long lantern of the north"));
  EXPECT_TRUE(f.catalog().contains("The Very Long Lantern Of The South"));
  EXPECT_FALSE(f.catalog().contains("The Very Long Lantern Of The"));
  EXPECT_NE(f.err.find("longer than 29 characters"), std::string::npos);
}

TEST(Inventory, StartsWithThreeItemsAndGivesEveryItemItsOwnEntry) {
  TempGameFolder folder;
  TestGame test(folder.root());
  Inventory& inv = test.game->inventory;
  ASSERT_EQ(inv.count, 3);
  EXPECT_STREQ(inv.names[0], "Herbal Potion");
  EXPECT_STREQ(inv.names[1], "Healing Potion");
  EXPECT_STREQ(inv.names[2], "Chocolate Candybar");
  inv.add("Healing Potion");
  ASSERT_EQ(inv.count, 4);
  EXPECT_STREQ(inv.names[3], "Healing Potion");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(inv.amounts[i], 1);
  EXPECT_TRUE(inv.contains("chocolate CANDYBAR"));
  EXPECT_FALSE(inv.contains("Chocolate"));
  EXPECT_EQ(inv.names[4][0], '\0');
  EXPECT_EQ(inv.amounts[4], 0);
}

TEST(Inventory, TwoHundredEntriesAtMost) {
  TempGameFolder folder;
  TestGame test(folder.root());
  test.openScreen();
  test.tapSpaceEvery(10000, 3);
  Inventory& inv = test.game->inventory;
  for (int i = 3; i < 205; ++i) inv.add("Stone " + std::to_string(i));
  EXPECT_EQ(test.host->gameClockMs() / 10000, 1) << "one message for the lost items";
  EXPECT_EQ(inv.count, 200);
  EXPECT_TRUE(inv.contains("Stone 199"));
  EXPECT_FALSE(inv.contains("Stone 200"));
}
