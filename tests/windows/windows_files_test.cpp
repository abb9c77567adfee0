// The game folder and the player's files on Windows' own rules: names the system takes
// for devices or streams, links and junctions (reparse points), letters beyond ASCII,
// and a file replaced while another program holds it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/folder_player_store.h"
#include "host/game_path_cache.h"
#include "host/game_paths.h"
#include "host/path_text.h"
#include "host/player_file.h"
#include "host/png_codec.h"
#include "host/read_only_file.h"
#include "support/temp_game_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(utf8Of(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// The folder with links that the build made beside the tests (a program under wine
// cannot make them): game/maps/link leads to outside/, where secret.map lies.
const fs::path kLinkFixture = pathFromUtf8(BRIGHTQUILL_LINK_FIXTURE);

}  // namespace

// --- game paths ---

TEST(WindowsGamePaths, ANameThatLeavesTheFolderOrMeansSomethingElseNamesNothing) {
  TempGameFolder folder;
  folder.write("maps/town.map", "x");
  folder.write("scripts/town/p07.bqs", "x");
  GamePathCache cache(folder.root(), GamePathCache::Checking::Times);
  const char* paths[] = {
      // out of the folder
      "..\\town.map", "maps\\..\\..\\town.map", "C:\\Windows\\win.ini", "C:maps\\town.map",
      "c:town.map", "\\maps\\town.map", "\\\\server\\share\\town.map", "//server/share/town.map",
      "\\\\?\\C:\\town.map", "\\\\.\\pipe\\town",
      // devices, whatever their case or extension
      "CON", "maps\\NUL", "maps\\nul.map", "maps\\Com1", "maps\\LPT9.txt", "maps\\con .map",
      "maps\\CONIN$", "maps\\aux.bqs",
      // streams, and names whose trailing dots or spaces the system would drop
      "maps\\town.map:hidden", "maps\\town.map::$DATA", "maps\\town.map.", "maps\\town.map ",
      "maps\\town.map...", "scripts\\town.\\p07.bqs", "scripts\\town \\p07.bqs",
      // characters no Windows name holds
      "maps\\to<wn.map", "maps\\town?.map", "maps\\town*.map", "maps\\\"town\".map",
      "maps\\to|wn.map"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(resolveGamePath(folder.root(), path));
    EXPECT_FALSE(resolveGamePath(folder.root(), path, true)) << "refused for writing";
    EXPECT_EQ(cache.findForReading(path), nullptr);
  }
}

TEST(WindowsGamePaths, ANameIsFoundAsTheFolderListsItWhateverTheCaseAsked) {
  TempGameFolder folder;
  folder.write("Story/Town.map", "x");
  GamePathCache cache(folder.root(), GamePathCache::Checking::Times);
  // The system's own answer to a name ignores case and gives it back as asked; the game
  // folder's lookup gives the name the folder holds.
  const std::optional<fs::path> walked = resolveGamePath(folder.root(), "STORY\\TOWN.MAP");
  ASSERT_TRUE(walked);
  EXPECT_EQ(utf8Of(walked->parent_path().filename()), "Story");
  EXPECT_EQ(utf8Of(walked->filename()), "Town.map");
  const char* cached = cache.findForReading("story\\town.MAP");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(utf8Of(pathFromUtf8(cached).filename()), "Town.map");
  // A new name for writing keeps the case it was given, in the folder as it is named.
  const std::optional<fs::path> fresh = resolveGamePath(folder.root(), "story\\Shot.RAW", true);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(*fresh, folder.root() / "Story" / "Shot.RAW");
}

TEST(WindowsGamePaths, ALinkOrJunctionInsideTheGameFolderIsNotFollowed) {
  const fs::path game = kLinkFixture / "game";
  ASSERT_TRUE(fs::exists(kLinkFixture / "outside" / "secret.map"));
  GamePathCache cache(game, GamePathCache::Checking::Times);
  for (const char* path : {"maps\\link\\secret.map", "maps\\LINK\\secret.map", "maps\\link"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(resolveGamePath(game, path));
    EXPECT_FALSE(resolveGamePath(game, path, true));
    EXPECT_EQ(cache.findForReading(path), nullptr);
  }
  EXPECT_NE(cache.findForReading("maps\\inside.map"), nullptr) << "the folder itself is read";
  // Nor is a player file written through one, or a link read as one.
  std::string why;
  EXPECT_EQ(writePlayerFile(game / "maps" / "link", bytesOf("x"), {}, &why),
            PlayerFileResult::NotAFile);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(readPlayerFile(game / "maps" / "link", bytes, 1024), PlayerFileResult::NotAFile);
  EXPECT_EQ(namesIn(game / "maps"), (std::vector<std::string>{"inside.map", "link"}));
}

TEST(WindowsGamePaths, AGameFolderWithLettersBeyondAsciiIsReadWhole) {
  TempGameFolder base;
  const fs::path game = base.root() / pathFromUtf8("\xC3\xBCn\xC3\xAF") / "game";
  fs::create_directories(game / "data");
  fs::create_directories(game / pathFromUtf8("maps") /
                         pathFromUtf8("st\xC3\xA4"
                                      "dte"));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(encodePngRgb(2, 1, {255, 0, 0, 0, 0, 255}, png));
  std::ofstream(game / "data" / "title.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(game / "maps" /
                    pathFromUtf8("st\xC3\xA4"
                                 "dte") /
                    "a.map",
                std::ios::binary)
      << "map";

  GamePathCache cache(game, GamePathCache::Checking::Times);
  const char* picture = cache.findForReading("data\\TITLE.PNG");
  ASSERT_NE(picture, nullptr);
  PngImage image;
  std::string error;
  ASSERT_TRUE(readPng(picture, image, error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.rgba[0], 255);
  EXPECT_EQ(image.rgba[6], 255);

  // Letters beyond ASCII match only as they are (as on every system the game runs on).
  const char* map = cache.findForReading(
      "maps\\ST\xC3\x84"
      "DTE\\a.map");
  EXPECT_EQ(map, nullptr);
  map = cache.findForReading(
      "maps\\st\xC3\xA4"
      "dte\\A.MAP");
  ASSERT_NE(map, nullptr);
  ReadOnlyFile file;
  ASSERT_TRUE(file.open(map));
  char text[8] = {};
  EXPECT_EQ(file.read(text, sizeof text), 3);
  EXPECT_STREQ(text, "map");
}

// --- player files ---

TEST(WindowsPlayerFiles, ASecondSaveReplacesTheFirstInAFolderBeyondAscii) {
  TempGameFolder base;
  FolderPlayerStore store(base.root() / pathFromUtf8("s\xC3\xA4v\xC3\xA9"));
  ASSERT_EQ(store.replace("slot1.save", bytesOf("first")), PlayerFileResult::Ok);
  // The C runtime's rename fails over an existing file: the second save is the test.
  ASSERT_EQ(store.replace("slot1.save", bytesOf("second")), PlayerFileResult::Ok);
  ASSERT_EQ(store.replace("slot1.save", bytesOf("third")), PlayerFileResult::Ok);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(store.read("slot1.save", bytes, 1024), PlayerFileResult::Ok);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "third");
  ASSERT_EQ(store.read("slot1.save.bak", bytes, 1024), PlayerFileResult::Ok);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
  EXPECT_EQ(namesIn(base.root() / pathFromUtf8("s\xC3\xA4v\xC3\xA9")),
            (std::vector<std::string>{"slot1.save", "slot1.save.bak"}));
  EXPECT_EQ(store.where(), utf8Of(base.root() / pathFromUtf8("s\xC3\xA4v\xC3\xA9")));
}

namespace {

fs::path steppedFile;
std::vector<std::string> seenAtSteps;

void lookAtTheFile(int) { seenAtSteps.push_back(readText(steppedFile)); }

}  // namespace

TEST(WindowsPlayerFiles, AtEveryStepOfAReplacementTheFileIsTheOldOrTheNewWhole) {
  TempGameFolder folder;
  steppedFile = folder.root() / "settings";
  const std::string before(70000, 'o'), after(50000, 'n');
  ASSERT_EQ(writePlayerFile(steppedFile, bytesOf(before)), PlayerFileResult::Ok);
  seenAtSteps.clear();
  PlayerFileWrite how;
  how.keepBackup = true;
  how.afterStep = lookAtTheFile;
  ASSERT_EQ(writePlayerFile(steppedFile, bytesOf(after), how), PlayerFileResult::Ok);
  ASSERT_EQ(seenAtSteps.size(), 4u);
  EXPECT_EQ(seenAtSteps[0], before) << "the new file written beside it";
  EXPECT_EQ(seenAtSteps[1], before) << "the old one kept";
  EXPECT_EQ(seenAtSteps[2], after) << "renamed into place";
  EXPECT_EQ(seenAtSteps[3], after);
  EXPECT_EQ(readText(folder.root() / "settings.bak"), before);
}

TEST(WindowsPlayerFiles, OnlyARegularFileIsReadOrReplaced) {
  TempGameFolder folder;
  fs::create_directories(folder.root() / "saves" / "slot1.save");
  std::string why;
  EXPECT_EQ(writePlayerFile(folder.root() / "saves" / "slot1.save", bytesOf("x"), {}, &why),
            PlayerFileResult::NotAFile);
  EXPECT_EQ(why, "it exists and is not a regular file");
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(readPlayerFile(folder.root() / "saves" / "slot1.save", bytes, 1024),
            PlayerFileResult::NotAFile);
  // Names that are devices or streams are refused before anything is opened, and no
  // device is read as a file.
  for (const char* name : {"NUL", "con", "COM1.save", "slot1.save:stream", "slot1.save."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(writePlayerFile(folder.root() / "saves" / name, bytesOf("x"), {}, &why),
              PlayerFileResult::NotAFile);
  }
  EXPECT_NE(readPlayerFile(folder.root() / "saves" / "NUL", bytes, 1024), PlayerFileResult::Ok);
  EXPECT_EQ(readPlayerFile(folder.root() / "saves" / "none.save", bytes, 1024),
            PlayerFileResult::Missing);
  EXPECT_EQ(namesIn(folder.root() / "saves"), (std::vector<std::string>{"slot1.save"}));
}

TEST(WindowsPlayerFiles, AFileHeldOpenByAnotherProgramKeepsItsBytesAndTheWriteSaysSo) {
  TempGameFolder folder;
  fs::create_directories(folder.root() / "saves");
  const fs::path file = folder.root() / "saves" / "slot1.save";
  ASSERT_EQ(writePlayerFile(file, bytesOf("old")), PlayerFileResult::Ok);
  // Opened as most programs open a file, without sharing its deletion: it cannot be
  // replaced while it is held.
  const HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string why;
  const PlayerFileResult result = writePlayerFile(file, bytesOf("new"), {}, &why);
  ::CloseHandle(held);
  EXPECT_NE(result, PlayerFileResult::Ok);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(readText(file), "old");
  EXPECT_EQ(namesIn(folder.root() / "saves"), (std::vector<std::string>{"slot1.save"}));
  // Let go, it is replaced as ever.
  EXPECT_EQ(writePlayerFile(file, bytesOf("new")), PlayerFileResult::Ok);
  EXPECT_EQ(readText(file), "new");
}

TEST(WindowsPlayerFiles, TwoWritersOfOneFileAtOnceEachWriteWhole) {
  TempGameFolder folder;
  fs::create_directories(folder.root() / "saves");
  const fs::path file = folder.root() / "saves" / "slot1.save";
  const std::string a(40000, 'a'), b(60000, 'b');
  std::atomic<int> failures{0};
  auto writer = [&](const std::string& text) {
    for (int i = 0; i < 40; ++i) {
      PlayerFileWrite how;
      how.keepBackup = true;
      if (writePlayerFile(file, bytesOf(text), how) != PlayerFileResult::Ok) ++failures;
    }
  };
  std::thread first(writer, a), second(writer, b);
  first.join();
  second.join();
  EXPECT_EQ(failures, 0);
  const std::string now = readText(file);
  EXPECT_TRUE(now == a || now == b) << now.size() << " bytes";
  const std::string backup = readText(folder.root() / "saves" / "slot1.save.bak");
  EXPECT_TRUE(backup == a || backup == b) << backup.size() << " bytes";
  EXPECT_EQ(namesIn(folder.root() / "saves"),
            (std::vector<std::string>{"slot1.save", "slot1.save.bak"}));
}
