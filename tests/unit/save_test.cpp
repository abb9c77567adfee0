// Saves: what a save brings back, what a damaged or hostile save is told and changes
// (nothing), and how a save survives a full disk, a read-only folder and a kill.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/fixed_field.h"
#include "host/folder_player_store.h"
#include "host/program_exit.h"
#include "support/save_fixture.h"

namespace {

// A file that cannot be opened reads as an empty vector, so a missing save compares unequal to a
// real one.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Gives each test its own folder and running game, with short calls that save from the game's back
// buffer and load into `picture`.
class SaveTest : public testing::Test {
 protected:
  Game& game() { return *f.game; }
  // Returns nullptr when the save was written, otherwise the message for the player.
  const char* save(int slot) { return game().saveSlots.save(slot, game().pixels.backBuffer); }
  // The message and `loaded` are separate answers: a load can succeed and still return a message,
  // as it does when the game's files have changed.
  const char* load(int slot, bool& loaded) {
    return game().saveSlots.load(slot, picture.data(), loaded);
  }

  TempGameFolder folder;
  // Built from `folder`, so it must stay declared after it; members are made in this order and
  // destroyed in reverse.
  SaveFixture f{folder};
  // 0x1234 marks pixels that no load has touched.
  std::vector<Color16> picture = std::vector<Color16>(320 * 240, 0x1234);
};

}  // namespace

TEST_F(SaveTest, ALoadBringsBackTheWorldThePartyAndThePlayTime) {
  Game& g = game();
  g.partyGlobals.gold = 777;
  g.flagList.setFlag("MetTheElder");
  g.inventory.add("Pear");
  g.worldMap.viewX = 30;
  g.worldMap.objectLayer[WorldMap::cellIndex(40, 38)] = 12;  // a script's change
  g.personSet.leaderFacing = FacingLeft;
  g.handCursor.choiceFlags[2] = 1;
  copyField(g.scriptRunner.entryLabel, sizeof g.scriptRunner.entryLabel, "MetTheElder");
  g.host.delayMs(65000);  // 1:05 of play
  const int randomNext = [&] {
    RandomGenerator copy = g.random;
    return copy.next();
  }();
  for (int i = 0; i < 100; ++i) g.pixels.backBuffer[i] = 0x0F0F;
  ASSERT_EQ(save(1), nullptr);

  g.partyGlobals.gold = 5;
  g.flagList.setFlag("Later");
  g.inventory.add("Apple");
  g.worldMap.viewX = 60;
  g.worldMap.objectLayer[WorldMap::cellIndex(40, 38)] = 0;
  g.personSet.leaderFacing = FacingDown;
  g.handCursor.clearChoiceFlags();
  copyField(g.scriptRunner.entryLabel, sizeof g.scriptRunner.entryLabel, "Later");
  g.random.next();
  g.host.delayMs(10000);

  bool loaded = false;
  EXPECT_EQ(load(1, loaded), nullptr);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(g.partyGlobals.gold, 777);
  EXPECT_TRUE(g.flagList.testFlag("MetTheElder"));
  EXPECT_FALSE(g.flagList.testFlag("Later"));
  EXPECT_EQ(g.inventory.count, 4);
  EXPECT_EQ(g.worldMap.viewX, 30);
  EXPECT_EQ(g.worldMap.objectAt(40, 38), 12);
  EXPECT_EQ(g.personSet.leaderFacing, FacingLeft);
  EXPECT_EQ(g.handCursor.choiceFlags[2], 1);
  EXPECT_STREQ(g.scriptRunner.entryLabel, "MetTheElder");
  EXPECT_EQ(g.random.next(), randomNext);
  EXPECT_EQ(picture[0], 0x0F0F) << "the screen under the menus comes back";
  char clock[16];
  formatPlayTime(g.host.programClock() - static_cast<std::uint32_t>(g.partyGlobals.playClockStart),
                 clock, sizeof clock);
  EXPECT_STREQ(clock, "0:01:05");

  const SaveSlots::Slot slot = g.saveSlots.describe(1);
  EXPECT_EQ(slot.state, SaveSlots::State::Good);
  EXPECT_STREQ(slot.summary.mapHeader, "Test Field");
  EXPECT_EQ(slot.summary.playHundredths / 100, 65u);
  EXPECT_EQ(g.saveSlots.describe(2).state, SaveSlots::State::Empty);
}

namespace {

struct HostileSave {
  const char* name;
  // Turns the good save (of game `gameName`) into the hostile one.
  std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&, const std::string&)>
      make;
  const char* message;
  SaveSlots::State shownAs;
};

constexpr const char* kDamaged = "This save is damaged`and cannot be loaded.";

// Offset of the snapshot's viewX: after the texts, the four layers of 2-byte cells, the
// occupancy and the event texts.
constexpr std::size_t kViewXAt = 50 + 40 + 4 * 131072 + 65536 + 3342336;

const HostileSave kHostileSaves[] = {
    {"CutShort",
     [](auto s, auto&) {
       s.resize(s.size() / 2);
       return s;
     },
     kDamaged, SaveSlots::State::Damaged},
    {"CutToTheFormatName",
     [](auto s, auto&) {
       s.resize(17);
       return s;
     },
     kDamaged, SaveSlots::State::Damaged},
    {"Empty", [](auto, auto&) { return std::vector<std::uint8_t>{}; }, kDamaged,
     SaveSlots::State::Damaged},
    {"AFlippedByte",
     [](auto s, auto&) {
       s[s.size() / 2] ^= 0x40;
       return s;
     },
     kDamaged, SaveSlots::State::Damaged},
    {"NotASave",
     [](auto s, auto&) {
       s[0] = 'X';
       return s;
     },
     kDamaged, SaveSlots::State::Damaged},
    {"AnotherGames", [](auto s, auto& name) { return renamedSave(s, name, "Some Other Game"); },
     "This save belongs to another game.", SaveSlots::State::OtherGame},
    {"ANewerVersion",
     [](auto s, auto&) {
       s[16] = SaveFile::kVersion + 1;
       return s;
     },
     "This save was made by a newer`version of Brightquill.", SaveSlots::State::NewerVersion},
    {"Huge",
     [](auto s, auto&) {
       s.resize(SaveFile::kMaxFileBytes + 1);
       return s;
     },
     "This save is far too large`to be one of this game; not loaded.", SaveSlots::State::Damaged},
    // Crafted: the checksum fits, the contents do not.
    {"AViewOffTheMap",
     [](auto s, auto& name) {
       return craftedSave(s, name, [](std::vector<std::uint8_t>& snap) { snap[kViewXAt] = 250; });
     },
     kDamaged, SaveSlots::State::Good},
    {"TileNumbersOutsideTheSets",
     [](auto s, auto& name) {
       return craftedSave(s, name, [](std::vector<std::uint8_t>& snap) { snap[91] = 0x7F; });
     },
     kDamaged, SaveSlots::State::Good},
    {"ATextWithoutItsZeroByte",
     [](auto s, auto& name) {
       return craftedSave(
           s, name, [](std::vector<std::uint8_t>& snap) { std::memset(snap.data(), 'A', 50); });
     },
     kDamaged, SaveSlots::State::Good},
    {"ASnapshotOneByteShort",
     [](auto s, auto& name) {
       return craftedSave(s, name, [](std::vector<std::uint8_t>& snap) { snap.pop_back(); });
     },
     kDamaged, SaveSlots::State::Good},
    // A size of 4 GB unpacked, with the checksum made right: refused before unpacking.
    {"ASnapshotSizeOf4GB",
     [](auto s, auto& name) {
       const std::size_t at = 16 + 2 + 1 + name.size() + 4 + 8 + 50 + 12;
       for (int k = 0; k < 4; ++k) s[at + k] = 0xFF;
       fixChecksum(s);
       return s;
     },
     kDamaged, SaveSlots::State::Damaged},
};

class HostileSaves : public SaveTest, public testing::WithParamInterface<HostileSave> {};

}  // namespace

// Runs once for each row of kHostileSaves. The good save holds 100 gold and the live game then
// gets 5, so even a load that stops halfway would show.
TEST_P(HostileSaves, AreRefusedWithAMessageAndChangeNothing) {
  const HostileSave& c = GetParam();
  Game& g = game();
  g.partyGlobals.gold = 100;
  ASSERT_EQ(save(1), nullptr);
  const std::vector<std::uint8_t> good = readBytes(f.slotPath(1));
  const std::vector<std::uint8_t> hostile = c.make(good, g.host.gameName());
  // Only the Empty case may produce no bytes; otherwise a failed make would pass as a test of an
  // empty file.
  ASSERT_TRUE(!hostile.empty() || std::string(c.name) == "Empty");
  writeBytes(f.slotPath(1), hostile);

  g.partyGlobals.gold = 5;
  g.flagList.setFlag("Later");
  g.worldMap.viewX = 44;
  const std::uint32_t clockStart = static_cast<std::uint32_t>(g.partyGlobals.playClockStart);
  // Starts as true, so the load itself has to set it to false.
  bool loaded = true;
  const char* message = load(1, loaded);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message, c.message);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(g.partyGlobals.gold, 5);
  EXPECT_TRUE(g.flagList.testFlag("Later"));
  EXPECT_EQ(g.worldMap.viewX, 44);
  EXPECT_EQ(static_cast<std::uint32_t>(g.partyGlobals.playClockStart), clockStart);
  EXPECT_EQ(picture[0], 0x1234) << "the picture under the menus is left alone";
  // The two size cases are left out here, so their shownAs is not checked.
  if (std::string(c.name) != "Huge" && std::string(c.name) != "ASnapshotSizeOf4GB") {
    // The slots panel shows what it can tell without unpacking.
    EXPECT_EQ(g.saveSlots.describe(1).state, c.shownAs);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSaves, testing::ValuesIn(kHostileSaves),
                         [](const testing::TestParamInfo<HostileSave>& test) {
                           return std::string(test.param.name);
                         });

TEST_F(SaveTest, AnEmptySlotSaysSo) {
  bool loaded = true;
  EXPECT_STREQ(load(3, loaded), "This slot is empty.");
  EXPECT_FALSE(loaded);
}

// A save remembers the game files it depends on: a change to any of them since, the map
// included, is told when it loads (the map as saved is what loads).
TEST(SaveFiles, ASaveOfChangedGameFilesLoadsAndSaysSo) {
  const struct {
    const char* file;
    const char* text;
  } changes[] = {
      {"scripts/items.bqs", "!Brightquill\nItem Apple end\nItem Plum end\nEND!\n"},
      {"scripts/players.bqs", "!Brightquill\nPlayer Name Arin HP 12 end\nEND!\n"},
      {"maps/test.map", "not the map it was"},
  };
  std::vector<Color16> picture(320 * 240);
  for (const auto& change : changes) {
    SCOPED_TRACE(change.file);
    TempGameFolder fresh;
    SaveFixture other(fresh);
    Game& h = *other.game;
    h.partyGlobals.gold = 321;
    ASSERT_EQ(h.saveSlots.save(2, h.pixels.backBuffer), nullptr);
    bool loaded = false;
    EXPECT_EQ(h.saveSlots.load(2, picture.data(), loaded), nullptr) << "nothing changed yet";
    fresh.write(change.file, change.text);
    h.partyGlobals.gold = 1;
    EXPECT_STREQ(h.saveSlots.load(2, picture.data(), loaded),
                 "Loaded. The game's files have changed`since this save was made.");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(h.partyGlobals.gold, 321);
  }
}

// A child process that is stopped, a file-size limit, a folder without write rights: the
// POSIX ways of failing a save (the Windows build has its own in tests/windows).
#ifndef _WIN32
namespace {

// Runs `body` in a child process and returns its exit status (or -1 for a signal).
int inChild(const std::function<int()>& body) {
  // The child works on a copy of the game's memory, so limits, user changes and sudden exits stay
  // out of the test process. _exit skips destructors and exit handlers, which would otherwise tear
  // down the fixture a second time. Failed checks in the child are not counted by the parent; only
  // the exit status comes back.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two real saves of the fixture's game: the slot's old one and a new one.
struct TwoSaves {
  std::vector<std::uint8_t> before, after;
};

// On return the slot holds the old save again, while the live game still has the newer state, 2
// gold and the flag Newer.
TwoSaves twoSaves(SaveTest& test, Game& g, const std::filesystem::path& slot) {
  TwoSaves saves;
  g.partyGlobals.gold = 1;
  EXPECT_EQ(g.saveSlots.save(1, g.pixels.backBuffer), nullptr);
  saves.before = readBytes(slot);
  g.partyGlobals.gold = 2;
  g.flagList.setFlag("Newer");
  EXPECT_EQ(g.saveSlots.save(1, g.pixels.backBuffer), nullptr);
  saves.after = readBytes(slot);
  writeBytes(slot, saves.before);
  (void)test;
  return saves;
}

}  // namespace

// The program stopped after each step of writing a save: the slot is the old save or the
// new one, whole, never a mixture and never missing.
TEST_F(SaveTest, AKillInTheMiddleOfASaveLeavesTheOldSaveOrTheNew) {
  const std::filesystem::path slot = f.slotPath(1);
  const TwoSaves saves = twoSaves(*this, game(), slot);
  ASSERT_NE(saves.before, saves.after);
  for (int stopAfter = 0; stopAfter <= 4; ++stopAfter) {
    writeBytes(slot, saves.before);
    std::filesystem::remove(slot.string() + ".bak");
    static int stopStep;
    stopStep = stopAfter;
    const int status = inChild([&] {
      FolderPlayerStore store(slot.parent_path());
      store.afterStep = [](int step) {
        if (step == stopStep) _exit(7);
      };
      // Step 0 is a kill while the temporary file is being written.
      if (stopStep == 0) {
        const std::string temporary = slot.string() + "." + std::to_string(::getpid()) + "-0.tmp";
        std::ofstream(temporary, std::ios::binary)
            .write(reinterpret_cast<const char*>(saves.after.data()), 1000);
        _exit(7);
      }
      store.replace("slot1.save", saves.after);
      return 0;
    });
    EXPECT_EQ(status, 7);
    const std::vector<std::uint8_t> now = readBytes(slot);
    EXPECT_TRUE(now == saves.before || now == saves.after) << "stopped after step " << stopAfter;
    EXPECT_EQ(now == saves.after, stopAfter >= 3) << "stopped after step " << stopAfter;
    // A later save goes through whatever the stopped one left behind.
    FolderPlayerStore store(slot.parent_path());
    EXPECT_EQ(store.replace("slot1.save", saves.after), PlayerStore::Result::Ok);
    EXPECT_EQ(readBytes(slot), saves.after);
    EXPECT_EQ(readBytes(slot.string() + ".bak"), now) << "the slot's previous save is kept";
  }
}

TEST_F(SaveTest, AFullDiskKeepsThePreviousSaveAndSaysSo) {
  const std::filesystem::path slot = f.slotPath(1);
  const TwoSaves saves = twoSaves(*this, game(), slot);
  // A file-size limit below the save's size fails its writing as a full disk does.
  const int status = inChild([&] {
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    Game& g = game();
    const char* message = g.saveSlots.save(1, g.pixels.backBuffer);
    return message != nullptr && std::string(message) ==
                                     "The disk is full: not saved.`The slot keeps what it held."
               ? 0
               : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readBytes(slot), saves.before);
  for (const auto& entry : std::filesystem::directory_iterator(slot.parent_path())) {
    EXPECT_TRUE(entry.path() == slot || entry.path() == slot.string() + ".bak")
        << "left behind: " << entry.path();
  }
}

TEST_F(SaveTest, AReadOnlySaveFolderKeepsThePreviousSaveAndSaysSo) {
  const std::filesystem::path slot = f.slotPath(1);
  const TwoSaves saves = twoSaves(*this, game(), slot);
  ::chmod(slot.parent_path().c_str(), 0555);
  const int status = inChild([&] {
    // The superuser writes anywhere: play as nobody.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
    Game& g = game();
    const char* message = g.saveSlots.save(1, g.pixels.backBuffer);
    return message != nullptr && std::string(message) ==
                                     "The save folder cannot be written:`not saved. The slot "
                                     "keeps what it held."
               ? 0
               : 1;
  });
  ::chmod(slot.parent_path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readBytes(slot), saves.before);
}
#endif  // _WIN32

// Saving in the slots panel asks before it replaces anything a slot holds, whatever that
// is, and by what the slot holds when the player confirms (another copy of the game may
// have saved there since the list was drawn). "No" leaves the slot as it was; "Yes" saves
// the game as it was, not the question's answer among its choice flags.
TEST(SlotPanel, SavingOverAnythingAsksFirstByWhatTheSlotHoldsNow) {
  using Bytes = std::vector<std::uint8_t>;
  // Keys after the panel opens: the first confirms slot 1.
  constexpr const char* kNo = "+3000 tap space\n+1000 tap down\n+500 tap space\n+1000 tap enter\n";
  constexpr const char* kYes = "+3000 tap space\n+1000 tap space\n+1500 tap enter\n";
  const struct {
    const char* name;
    // What slot 1 holds, made from a good save of this game; empty: nothing.
    std::function<Bytes(const Bytes&, const std::string&)> holds;
    bool savedMeanwhile;  // by another copy, after the panel drew the list
    const char* keys;
    bool replaced;
  } cases[] = {
      {"an empty slot", [](const Bytes&, auto&) { return Bytes{}; }, false,
       "+3000 tap space\n+1500 tap enter\n", true},
      {"a save made meanwhile, No", [](const Bytes& s, auto&) { return s; }, true, kNo, false},
      {"a save made meanwhile, Yes", [](const Bytes& s, auto&) { return s; }, true, kYes, true},
      {"a damaged save",
       [](Bytes s, auto&) {
         s[s.size() / 2] ^= 0x40;
         return s;
       },
       false, kNo, false},
      {"another game's save",
       [](const Bytes& s, const std::string& name) { return renamedSave(s, name, "Elsewhere"); },
       false, kNo, false},
      {"a newer version's save",
       [](Bytes s, auto&) {
         s[16] = 9;
         return s;
       },
       false, kNo, false},
      {"this game's save, Yes", [](const Bytes& s, auto&) { return s; }, false, kYes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    SaveFixture f(folder, {.answerMessages = false, .maxTimeMs = 60000});
    Game& g = *f.game;
    const std::filesystem::path slot = f.slotPath(1);
    g.partyGlobals.gold = 100;
    ASSERT_EQ(g.saveSlots.save(1, g.pixels.backBuffer), nullptr);
    const Bytes held = c.holds(readBytes(slot), g.host.gameName());
    std::filesystem::remove(slot);
    std::filesystem::remove(slot.string() + ".bak");
    if (c.savedMeanwhile) {
      f.host->at(g.host.gameClockMs() + 300, [&] { writeBytes(slot, held); });
    } else if (!held.empty()) {
      writeBytes(slot, held);
    }
    g.partyGlobals.gold = 777;
    g.handCursor.choiceFlags = {0, 0, 0, 1, 0};
    f.queueKeys(std::to_string(g.host.gameClockMs()) + " release space\n" + c.keys);
    try {
      g.slotMenu.run(SlotMenu::Purpose::Save);
    } catch (const ProgramExit&) {
      ADD_FAILURE() << "the panel was still open at 60 s";
      continue;
    }
    EXPECT_FALSE(std::filesystem::exists(f.slotPath(2))) << "saved in slot 2 instead";
    if (!c.replaced) {
      EXPECT_TRUE(readBytes(slot) == held) << "the slot was saved over without asking";
      continue;
    }
    std::vector<Color16> picture(320 * 240);
    bool loaded = false;
    g.partyGlobals.gold = 1;
    const char* message = g.saveSlots.load(1, picture.data(), loaded);
    EXPECT_EQ(message, nullptr) << message;
    EXPECT_TRUE(loaded);
    EXPECT_EQ(g.partyGlobals.gold, 777);
    // The panel's hand cleared the flags before the question; the answer is not saved.
    EXPECT_EQ(g.handCursor.choiceFlags, (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
  }
}

// A game's name of any length loads its own saves (a save keeps the first 100 bytes of
// it), and a name that differs within those is another game's.
TEST_F(SaveTest, AGameNamedAtAnyLengthLoadsItsOwnSaves) {
  Game& g = game();
  for (const std::size_t length : {1u, 100u, 101u, 300u}) {
    const std::string name(length, 'N');
    g.host.setGameName(name);
    g.partyGlobals.gold = static_cast<std::int32_t>(length);
    ASSERT_EQ(save(1), nullptr);
    g.partyGlobals.gold = 0;
    bool loaded = false;
    EXPECT_EQ(load(1, loaded), nullptr) << "a name of " << length;
    EXPECT_EQ(g.partyGlobals.gold, static_cast<std::int32_t>(length));
    EXPECT_EQ(g.saveSlots.describe(1).state, SaveSlots::State::Good) << "a name of " << length;
  }
  g.host.setGameName(std::string(50, 'N') + "X" + std::string(249, 'N'));
  bool loaded = true;
  EXPECT_STREQ(load(1, loaded), "This save belongs to another game.");
  EXPECT_FALSE(loaded);
}

// A save of the first version (made before saves kept the script label) still loads, with
// the label as a new game has it: none.
TEST_F(SaveTest, ASaveOfTheFirstVersionLoadsWithoutALabel) {
  Game& g = game();
  g.host.setGameName("Version One");
  std::filesystem::create_directories(f.slotPath(3).parent_path());
  std::filesystem::copy_file(BRIGHTQUILL_FIXTURES "/saves/version1.save", f.slotPath(3));
  EXPECT_EQ(g.saveSlots.describe(3).state, SaveSlots::State::Good);
  copyField(g.scriptRunner.entryLabel, sizeof g.scriptRunner.entryLabel, "Later");
  g.partyGlobals.gold = 1;
  bool loaded = false;
  EXPECT_EQ(load(3, loaded), nullptr);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(g.partyGlobals.gold, 4242);
  EXPECT_TRUE(g.flagList.testFlag("Arrived"));
  EXPECT_STREQ(g.scriptRunner.entryLabel, "");
}

// --- what is heard ---

namespace {

std::string soundFixture(const std::string& name) {
  std::ifstream in(std::string(BRIGHTQUILL_FIXTURES) + "/sound/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both stems, one after the other.
std::vector<std::int16_t> mixed(Game& g, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 4);
  g.soundPlayer.mixer().mixFrames(out.data(), out.data() + frames * 2, frames);
  return out;
}

}  // namespace

// Saved in the middle of a cross-fade: the loaded game has the same two pieces at the
// same frames and loudness, and plays on to the same samples.
TEST_F(SaveTest, ALoadPlaysOnTheMusicWhereTheSaveHeardIt) {
  folder.write("music/tone.ogg", soundFixture("tone48.ogg"));
  folder.write("music/other.ogg", soundFixture("tone22.ogg"));
  Game& g = game();
  g.soundPlayer.playMusic("tone");
  mixed(g, 30000);
  g.soundPlayer.playMusic("OTHER");
  mixed(g, 5000);
  ASSERT_EQ(save(1), nullptr);
  const std::vector<std::int16_t> heard = mixed(g, 40000);

  TempGameFolder otherFolder;
  otherFolder.write("music/tone.ogg", soundFixture("tone48.ogg"));
  otherFolder.write("music/other.ogg", soundFixture("tone22.ogg"));
  SaveFixture other(otherFolder);
  Game& h = *other.game;
  h.host.setGameName(g.host.gameName());
  std::filesystem::create_directories(other.slotPath(1).parent_path());
  std::filesystem::copy_file(f.slotPath(1), other.slotPath(1));
  h.soundPlayer.playMusic("tone");  // what plays before the load is gone after it
  bool loaded = false;
  ASSERT_EQ(h.saveSlots.load(1, picture.data(), loaded), nullptr);
  ASSERT_TRUE(loaded);
  const auto states = h.soundPlayer.musicStates();
  EXPECT_EQ(states[0].name, "OTHER");
  EXPECT_EQ(states[0].position, 5000);
  EXPECT_EQ(states[0].level, 5000);
  EXPECT_EQ(states[0].direction, 1);
  EXPECT_EQ(states[1].name, "tone");
  EXPECT_EQ(states[1].position, 35000);
  EXPECT_EQ(states[1].direction, -1);
  EXPECT_EQ(mixed(h, 40000), heard);
}

// A game without music is saved in the layout before saves kept it, which an older
// program loads too; with music, in the newest.
TEST_F(SaveTest, ASaveHoldsTheMusicLayoutOnlyWhenMusicPlays) {
  folder.write("music/tone.ogg", soundFixture("tone48.ogg"));
  Game& g = game();
  ASSERT_EQ(save(1), nullptr);
  g.soundPlayer.playMusic("tone");
  ASSERT_EQ(save(2), nullptr);
  for (const auto& [slot, version] : {std::pair{1, 2}, std::pair{2, 3}}) {
    const std::vector<std::uint8_t> bytes = readBytes(f.slotPath(slot));
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes[16] | bytes[17] << 8, version) << "slot " << slot;
    bool loaded = false;
    EXPECT_EQ(load(slot, loaded), nullptr);
    EXPECT_TRUE(loaded);
  }
  EXPECT_NE(g.soundPlayer.mixer().music(), nullptr) << "slot 2's music plays after its load";
}

// A save from before saves kept the music loads, and the game is silent after it.
TEST_F(SaveTest, ASaveOfTheSecondVersionLoadsWithoutMusic) {
  folder.write("music/tone.ogg", soundFixture("tone48.ogg"));
  Game& g = game();
  g.host.setGameName("Version Two");
  std::filesystem::create_directories(f.slotPath(3).parent_path());
  std::filesystem::copy_file(BRIGHTQUILL_FIXTURES "/saves/version2.save", f.slotPath(3));
  EXPECT_EQ(g.saveSlots.describe(3).state, SaveSlots::State::Good);
  g.soundPlayer.playMusic("tone");
  bool loaded = false;
  EXPECT_EQ(load(3, loaded), nullptr);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(g.partyGlobals.gold, 4343);
  EXPECT_STREQ(g.scriptRunner.entryLabel, "Arrived");
  EXPECT_EQ(g.soundPlayer.mixer().music(), nullptr);
  const std::vector<std::int16_t> after = mixed(g, 1000);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t s) { return s == 0; }));
}

// The date of a save is kept whole, past 2038 too (seconds above 2^31), and told by the
// slots panel's summary as it was saved.
TEST_F(SaveTest, TheDateOfASaveIsKeptPastTheYear2038) {
  for (const std::uint32_t when : {0u, 0x7FFFFFFFu, 0x80000000u, 4102444800u, 0xFFFFFFFFu}) {
    f.host->calendar = when;
    ASSERT_EQ(save(1), nullptr);
    const SaveSlots::Slot slot = game().saveSlots.describe(1);
    EXPECT_EQ(slot.state, SaveSlots::State::Good);
    EXPECT_EQ(slot.summary.savedAt, static_cast<std::int64_t>(when)) << when;
  }
}
