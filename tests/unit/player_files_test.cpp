// The player's own files (saves, settings, pictures, the screenshot): written whole through
// a fresh temporary name, never through a planted link, never emptied by a second copy of
// the game, and read only when they are regular files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/folder_player_store.h"
#include "host/headless/headless_host.h"
#include "host/player_file.h"
#include "host/player_settings.h"
#include "support/test_game.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::span<const std::uint8_t> textBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool isPlainFile(const fs::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink <= 2;
}

// Runs `body` in a child process that is stopped after 5 s, so that a call which would
// wait for ever fails the test instead of hanging it. The exit status, or -1 if stopped.
int inChildWithin5s(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(5);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A link planted beside a player file, under any name a writer once used for its
// temporary file, is left alone: the file it points to keeps its bytes and the player
// file becomes a new file of its own.
TEST(PlayerFiles, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
  const struct {
    const char* file;
    const char* planted;
    bool hard;
  } cases[] = {
      {"slot1.save", "slot1.save.tmp", false},     {"slot1.save", "slot1.save.tmp", true},
      {"slot1.save", "slot1.save.bak.tmp", false}, {"slot1.save", "slot1.save.bak.tmp", true},
      {"settings", "settings.tmp", false},         {"settings", "settings.tmp", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.planted) + (c.hard ? " (hard link)" : " (symbolic link)"));
    TempGameFolder folder;
    const fs::path players = folder.root() / "player";
    fs::create_directories(players);
    const fs::path victim = folder.root() / "victim.txt";
    writeText(victim, "not the player's");
    writeText(players / c.file, "old");
    if (c.hard) {
      fs::create_hard_link(victim, players / c.planted);
    } else {
      fs::create_symlink(victim, players / c.planted);
    }
    FolderPlayerStore store(players);
    EXPECT_EQ(store.replace(c.file, textBytes("new")), PlayerStore::Result::Ok);
    EXPECT_EQ(readText(victim), "not the player's");
    EXPECT_EQ(readText(players / c.file), "new");
    EXPECT_TRUE(isPlainFile(players / c.file)) << "the player's file is a link";
    EXPECT_EQ(readText(players / (std::string(c.file) + ".bak")), "old");
  }
}

namespace {

// The second copy of the game, which saves while the first waits to rename.
PlayerStore* secondCopy = nullptr;

}  // namespace

// Two copies of the game save the same slot at once: the first has written and flushed
// its file and is about to rename it when the second saves whole. Both are told "saved",
// and the slot holds the save renamed last, whole, with the other kept as .bak.
TEST(PlayerFiles, TwoCopiesSavingOneSlotAtOnceBothSaveWhole) {
  TempGameFolder folder;
  const fs::path saves = folder.root() / "saves";
  fs::create_directories(saves);
  writeText(saves / "slot1.save", "the slot's old save");
  const std::string first(70000, 'A');
  const std::string second(50000, 'B');
  FolderPlayerStore firstCopy(saves);
  FolderPlayerStore other(saves);
  secondCopy = &other;
  static PlayerStore::Result secondSaid;
  static std::string secondBytes;
  secondBytes = second;
  secondSaid = PlayerStore::Result::Failed;
  firstCopy.afterStep = [](int step) {
    if (step == 1) secondSaid = secondCopy->replace("slot1.save", textBytes(secondBytes));
  };
  EXPECT_EQ(firstCopy.replace("slot1.save", textBytes(first)), PlayerStore::Result::Ok);
  EXPECT_EQ(secondSaid, PlayerStore::Result::Ok);
  EXPECT_TRUE(readText(saves / "slot1.save") == first) << "the slot holds the save renamed last";
  EXPECT_TRUE(readText(saves / "slot1.save.bak") == second) << "the other is kept as .bak";
  EXPECT_EQ(entriesOf(saves), (std::vector<std::string>{"slot1.save", "slot1.save.bak"}));
}

// What stands under a player file's name is read only when it is a regular file: a pipe
// is refused at once (no copy of the game waits for a writer that never comes).
TEST(PlayerFiles, OnlyARegularFileIsRead) {
  TempGameFolder folder;
  const fs::path saves = folder.root() / "saves";
  fs::create_directories(saves / "folder.save");
  writeText(saves / "good.save", "a save");
  ASSERT_EQ(::mkfifo((saves / "pipe.save").c_str(), 0600), 0);
  fs::create_symlink(saves / "good.save", saves / "link.save");
  const struct {
    const char* name;
    PlayerStore::Result result;
  } cases[] = {
      {"good.save", PlayerStore::Result::Ok},       {"missing.save", PlayerStore::Result::Missing},
      {"pipe.save", PlayerStore::Result::NotAFile}, {"folder.save", PlayerStore::Result::NotAFile},
      {"link.save", PlayerStore::Result::NotAFile},
  };
  for (const auto& c : cases) {
    const int status = inChildWithin5s([&] {
      FolderPlayerStore store(saves);
      std::vector<std::uint8_t> bytes;
      return static_cast<int>(store.read(c.name, bytes, 1000));
    });
    EXPECT_EQ(status, static_cast<int>(c.result)) << c.name << (status < 0 ? ": it waits" : "");
  }
}

TEST(PlayerFiles, ReplacesOnlyARegularFileAndLeavesNoTemporaryBehind) {
  TempGameFolder folder;
  const fs::path target = folder.root() / "shot.raw";
  const std::string bytes(1000, 'x');
  std::string why;
  ASSERT_EQ(writePlayerFile(target, textBytes(bytes), {}, &why), PlayerFileResult::Ok) << why;
  EXPECT_EQ(readText(target), bytes);
  ASSERT_EQ(writePlayerFile(target, textBytes("new"), {}, &why), PlayerFileResult::Ok) << why;
  EXPECT_EQ(readText(target), "new");

  // Whatever else stands under the name is left alone, unopened.
  const fs::path pipe = folder.root() / "pipe.raw";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path link = folder.root() / "link.raw";
  fs::create_symlink(target, link);
  const fs::path dir = folder.root() / "dir.raw";
  fs::create_directory(dir);
  for (const fs::path& refused : {pipe, link, dir}) {
    why.clear();
    EXPECT_EQ(writePlayerFile(refused, textBytes("abc"), {}, &why), PlayerFileResult::NotAFile)
        << refused;
    EXPECT_EQ(why, "it exists and is not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(readText(target), "new");
  EXPECT_EQ(entriesOf(folder.root()),
            (std::vector<std::string>{"data", "dir.raw", "link.raw", "maps", "pipe.raw", "scripts",
                                      "shot.raw"}));
}

// A write cut short, by a full disk or a file-size limit, leaves the previous file and
// no temporary file, and says so; the previous backup is kept too.
TEST(PlayerFiles, AWriteCutShortKeepsThePreviousFile) {
  TempGameFolder folder;
  const fs::path target = folder.root() / "slot1.save";
  writeText(target, "before");
  writeText(folder.root() / "slot1.save.bak", "older");
  const int status = inChildWithin5s([&] {
    // A child whose files may not grow past 100 kB stands in for a full disk.
    rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string save(230400, 'y');
    PlayerFileWrite how;
    how.keepBackup = true;
    return static_cast<int>(writePlayerFile(target, textBytes(save), how));
  });
  EXPECT_EQ(status, static_cast<int>(PlayerFileResult::DiskFull));
  EXPECT_EQ(readText(target), "before");
  EXPECT_EQ(readText(folder.root() / "slot1.save.bak"), "older");
  EXPECT_EQ(entriesOf(folder.root()),
            (std::vector<std::string>{"data", "maps", "scripts", "slot1.save", "slot1.save.bak"}));
}

// A folder left under the name a writer once used for its temporary file (or any other
// leftover of a killed writer) does not stand in the way of the next one.
TEST(PlayerFiles, LeftoversOfAnEarlierWriterDoNotBlockTheFile) {
  TempGameFolder folder;
  const fs::path saves = folder.root() / "saves";
  fs::create_directories(saves / "slot1.save.tmp");
  fs::create_directories(saves / "slot1.save.bak.tmp");
  writeText(saves / "slot1.save.4242-0-0000beef.tmp", "half a save");
  FolderPlayerStore store(saves);
  EXPECT_EQ(store.replace("slot1.save", textBytes("one")), PlayerStore::Result::Ok);
  EXPECT_EQ(store.replace("slot1.save", textBytes("two")), PlayerStore::Result::Ok);
  EXPECT_EQ(readText(saves / "slot1.save"), "two");
  EXPECT_EQ(readText(saves / "slot1.save.bak"), "one");
}

namespace {

// A headless host that keeps what it says on standard error.
class ListeningHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void writeErr(std::string_view text) override { said += text; }
  std::string said;
};

}  // namespace

// The settings file as the game finds it: whatever stands under its name, the game starts
// with the default settings and one line of standard error says why, in printable bytes.
TEST(PlayerFiles, SettingsThatCannotBeUsedKeepTheDefaultsAndSaySo) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* said;
  } cases[] = {
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "cannot be read"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "cannot be read"},
      {"too large", [](const fs::path& f) { writeText(f, std::string(65 * 1024, '#')); },
       "is too large (over 64 KB)"},
      {"a terminal's escapes",
       [](const fs::path& f) {
         static constexpr char kText[] = "\x1b]0;owned\x07 \x1b[2J\nkey \x1b[31m 3\nscale\0 2\n";
         writeText(f, std::string(kText, sizeof kText - 1));
       },
       "line 1: cannot be read: \\x1B]0;owned\\x07 \\x1B[2J\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameFolder folder;
    const fs::path config = folder.root() / "config";
    fs::create_directories(config);
    c.plant(config / "settings");
    std::string said;
    const int status = inChildWithin5s([&] {
      HostOptions options;
      options.gameRoot = folder.root();
      options.configDir = config;
      ListeningHost host(options);
      const bool defaults = host.playerSettings() == PlayerSettings{};
      std::ofstream(folder.root() / "said.txt") << host.said;
      return defaults ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "it waits" : "not the defaults");
    said = readText(folder.root() / "said.txt");
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\x1b'), 0) << said;
    EXPECT_EQ(said.find('\0'), std::string::npos) << said;
  }
}
