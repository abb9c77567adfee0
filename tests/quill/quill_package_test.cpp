/*
 * Runs quill package on small temporary folders and reads the archive it wrote back with
 * libarchive, so that a test judges the names, bytes and modes an unpacking tool would meet. The
 * fixture lays out a built game, an engine file for each system and a downloads folder before a
 * test body starts. A test of a good download asserts the command's status first and only then
 * opens the archive, as a list where order counts or else by name. The refusals are judged by
 * status, message and what is left on disk.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <map>

#include "quill_run.h"
#include "source_folder.h"
#include "support/temp_game_folder.h"

namespace {

namespace fs = std::filesystem;

// An archive's entries as a player's unpacking tool reads them: each name with its bytes
// and its mode, in order.
struct Entry {
  std::string name;
  std::string bytes;
  int mode;
};

// One reader takes both kinds of download, since libarchive tells a zip from a gzipped tar by its
// bytes and not by its file name. The open is checked with EXPECT because ASSERT returns without a
// value, which does not compile in a function that has a result.
std::vector<Entry> entriesOf(const fs::path& file) {
  // libarchive reads straight from this buffer without copying it, so it must live until
  // archive_read_free.
  const std::vector<std::uint8_t> packed = readBytes(file);
  std::vector<Entry> entries;
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  archive_read_support_format_tar(reader);
  archive_read_support_filter_gzip(reader);
  EXPECT_EQ(archive_read_open_memory(reader, packed.data(), packed.size()), ARCHIVE_OK)
      << archive_error_string(reader);
  archive_entry* entry = nullptr;
  while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
    // The entry and its path belong to the reader, which reuses them for the next header, so the
    // name is copied here. The mode carries the file type bits as well as the permissions.
    Entry e{archive_entry_pathname(entry), {}, static_cast<int>(archive_entry_mode(entry))};
    char chunk[65536];
    // A read gives at most 65536 bytes, 0 at the end of the entry and a negative number on an
    // error, hence the signed type. A folder has no data, so its bytes stay empty.
    for (la_ssize_t got; (got = archive_read_data(reader, chunk, sizeof chunk)) > 0;)
      e.bytes.append(chunk, static_cast<std::size_t>(got));
    entries.push_back(std::move(e));
  }
  archive_read_free(reader);
  return entries;
}

// Order is lost here, and of two entries with one name the later wins. Looking up a missing name
// with [] adds an empty entry with mode 0: a comparison then fails instead of crashing, but a
// count() of that name must come before such a lookup.
std::map<std::string, Entry> byName(const std::vector<Entry>& entries) {
  std::map<std::string, Entry> named;
  for (const Entry& e : entries) named[e.name] = e;
  return named;
}

// The length is spelled out because the fourth byte is zero: from the bare literal the string
// would end after three bytes.
const std::string kWindowsEngine = std::string("MZ\x90\0 a Windows program", 22);
// The literal is cut after 7f because \x takes every hex digit that follows, and the E of ELF is
// one.
const std::string kLinuxEngine = std::string(
    "\x7f"
    "ELF\2\1\1 a Linux program",
    24);

class QuillPackage : public ::testing::Test {
 protected:
  QuillPackage() {
    game_.write("scripts/game.bqs", "!Brightquill\nName [Lantern]\n");
    game_.write("maps/town.map", std::string(5000, '\x07'));
    game_.write("data/title.raw", std::string("\xff\x00\x80", 3));
    // The fourth file in the folder, yet the tests expect "3 game files": the build's record is
    // neither counted nor packed.
    game_.write(".quill-build", "data/title.raw\n");
    engines_.write("brightquillw.exe", kWindowsEngine);
    engines_.write("brightquill", kLinuxEngine);
    // Made up front because the refusal test calls fs::is_empty on this folder, which throws if it
    // does not exist.
    fs::create_directories(out(""));
  }
  // With no engine given, the one in engines_ that fits the system is used. That folder has no
  // lib/, so a test about libraries has to pass an engine from a folder of its own.
  QuillRun package(const std::string& system, const fs::path& output,
                   const std::string& engine = {}) {
    const std::string program =
        engine.empty()
            ? (engines_.root() / (system == "--windows" ? "brightquillw.exe" : "brightquill"))
                  .string()
            : engine;
    return runQuill(
        {"package", game_.root().string(), system, "-o", output.string(), "--engine", program});
  }
  // An empty name gives the folder with a separator at its end, so a file name can also be joined
  // to it as plain text.
  fs::path out(const std::string& name) const { return output_.root() / "downloads" / name; }

  TempGameFolder game_;
  TempGameFolder engines_;
  TempGameFolder output_;
};

}  // namespace

TEST_F(QuillPackage, AWindowsDownloadIsOneFolderWithTheProgramTheGameAndAReadme) {
  const QuillRun run = package("--windows", out("Lantern.zip"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Lantern.exe and 3 game files"), std::string::npos) << run.out;
  const std::vector<Entry> entries = entriesOf(out("Lantern.zip"));
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.name);
  // Everything inside one folder, the game's files in name order, the build's record and
  // nothing else left out.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Lantern/", "Lantern/Lantern.exe", "Lantern/README.txt", "Lantern/game/",
                       "Lantern/game/data/", "Lantern/game/data/title.raw", "Lantern/game/maps/",
                       "Lantern/game/maps/town.map", "Lantern/game/scripts/",
                       "Lantern/game/scripts/game.bqs"}));
  auto named = byName(entries);
  EXPECT_EQ(named["Lantern/Lantern.exe"].bytes, kWindowsEngine);
  EXPECT_EQ(named["Lantern/game/maps/town.map"].bytes, std::string(5000, '\x07'));
  EXPECT_EQ(named["Lantern/game/data/title.raw"].bytes, std::string("\xff\x00\x80", 3));
  const std::string& readme = named["Lantern/README.txt"].bytes;
  // rfind from position 0 can match only at the very start, so this asks whether the text begins
  // so.
  EXPECT_EQ(readme.rfind("Lantern\r\n\r\nDouble-click Lantern.exe.\r\n", 0), 0u) << readme;
  EXPECT_NE(readme.find("%APPDATA%\\Brightquill"), std::string::npos) << readme;
  // With "\r\n" endings a blank line reads "\n\r\n", so "\n\n" turns up only where a blank line
  // lacks its "\r".
  EXPECT_EQ(readme.find("\n\n"), std::string::npos) << "every line ends as Notepad reads it";
}

TEST_F(QuillPackage, ALinuxDownloadKeepsTheProgramRunnableAndHasADesktopEntry) {
  const QuillRun run = package("--linux", out("Lantern.tar.gz"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto named = byName(entriesOf(out("Lantern.tar.gz")));
  // Asserted before the lookups below, which would add the name themselves.
  ASSERT_EQ(named.count("Lantern/Lantern"), 1u);
  EXPECT_EQ(named["Lantern/Lantern"].bytes, kLinuxEngine);
  // 0100000 marks a regular file and 0755 lets everyone run it; the game's files get 0644, without
  // the right to run.
  EXPECT_EQ(named["Lantern/Lantern"].mode, 0100755);
  EXPECT_EQ(named["Lantern/game/maps/town.map"].mode, 0100644);
  EXPECT_EQ(named["Lantern/game/maps/town.map"].bytes, std::string(5000, '\x07'));
  // Started from the menu wherever the folder was unpacked: the entry finds the program
  // beside its own file.
  const std::string& desktop = named["Lantern/Lantern.desktop"].bytes;
  // Four backslashes here are two in the file. The desktop entry's string rule turns those into
  // one, and its quoting rule uses that one up to protect the quote or dollar after it. The shell
  // is left with exec "$(dirname "$1")/Lantern", where the word sh fills $0 and %k, the entry's
  // own path, fills $1.
  EXPECT_NE(
      desktop.find(
          "\nExec=sh -c \"exec \\\\\"\\\\$(dirname \\\\\"\\\\$1\\\\\")/Lantern\\\\\"\" sh %k\n"),
      std::string::npos)
      << desktop;
  // The line break on either side makes this match a whole line, not the tail of a key such as
  // GenericName.
  EXPECT_NE(desktop.find("\nName=Lantern\n"), std::string::npos) << desktop;
  EXPECT_NE(named["Lantern/README.txt"].bytes.find("run ./Lantern"), std::string::npos);
  // An engine without its libraries beside it uses the system's.
  EXPECT_NE(named["Lantern/README.txt"].bytes.find("It needs SDL2"), std::string::npos);
  EXPECT_EQ(named.count("Lantern/lib/"), 0u);
  EXPECT_EQ(named.count("Lantern/game/.quill-build"), 0u);
}

TEST_F(QuillPackage, ALinuxDownloadBringsTheLibrariesBesideItsEngine) {
  TempGameFolder player;
  player.write("brightquill", kLinuxEngine);
  player.write("lib/libSDL2-2.0.so.0", std::string("\x7f"
                                                   "ELF a library",
                                                   14));
  player.write("lib/libsdl2-2.0-0.copyright", "zlib licence\n");
#ifndef _WIN32
  // (Windows, and wine, make no such links without the right to.)
  fs::create_symlink("/etc/passwd", player.root() / "lib" / "libz.so.1");
#endif
  const QuillRun run =
      package("--linux", out("Lantern.tar.gz"), (player.root() / "brightquill").string());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Lantern, 2 files in lib/ and 3 game files"), std::string::npos)
      << run.out;
#ifndef _WIN32
  // A link there is never followed: what it leads to is not the engine's to give away.
  EXPECT_NE(run.err.find("libz.so.1: warning: a link, left out"), std::string::npos) << run.err;
#endif
  auto named = byName(entriesOf(out("Lantern.tar.gz")));
  EXPECT_EQ(named.count("Lantern/lib/"), 1u);
  EXPECT_EQ(named.count("Lantern/lib/libz.so.1"), 0u);
  EXPECT_EQ(named["Lantern/lib/libSDL2-2.0.so.0"].bytes, std::string("\x7f"
                                                                     "ELF a library",
                                                                     14));
  EXPECT_EQ(named["Lantern/lib/libSDL2-2.0.so.0"].mode, 0100644);
  EXPECT_EQ(named["Lantern/lib/libsdl2-2.0-0.copyright"].bytes, "zlib licence\n");
  const std::string& readme = named["Lantern/README.txt"].bytes;
  EXPECT_NE(readme.find("It needs only a desktop with X11 or Wayland"), std::string::npos)
      << readme;
  EXPECT_EQ(readme.find("libsdl2-2.0-0)"), std::string::npos) << readme;
  // The Windows engine is whole in itself: a lib/ beside it is not its.
  player.write("brightquillw.exe", kWindowsEngine);
  // The same folder is used again with its lib/ still in place, so the libraries stay out because
  // of the system asked for and not because there were none.
  ASSERT_EQ(package("--windows", out("Lantern.zip"), (player.root() / "brightquillw.exe").string())
                .status,
            0);
  // byName copies the entries, so the loop does not depend on the temporary list from entriesOf,
  // which is gone before the first round.
  for (const auto& [name, entry] : byName(entriesOf(out("Lantern.zip"))))
    EXPECT_EQ(name.rfind("Lantern/lib", 0), std::string::npos) << name;
}

TEST_F(QuillPackage, ADownloadWrittenInsideTheGameFolderIsNotPackedIntoTheNext) {
  // This run has to succeed, or the second would find no earlier download in the game folder and
  // the test would prove nothing.
  ASSERT_EQ(package("--windows", game_.root() / "Lantern.zip").status, 0);
  const QuillRun again = package("--windows", game_.root() / "Lantern.zip");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(byName(entriesOf(game_.root() / "Lantern.zip")).count("Lantern/game/Lantern.zip"), 0u);
}

TEST_F(QuillPackage, WhatCannotMakeADownloadSaysSoAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;  // after the game folder
    int status;
    std::string message;
  };
  const std::string windowsEngine = (engines_.root() / "brightquillw.exe").string();
  const std::string linuxEngine = (engines_.root() / "brightquill").string();
  const std::string missing = (engines_.root() / "none.exe").string();
  const fs::path output = out("Lantern.zip");
  // Status 2 goes with a command line that is wrong in itself, such as a bad name or switch;
  // status 1 with a well-formed one whose engine is missing or of the wrong kind.
  const Case cases[] = {
      {{"--windows", "-o", out("CON.zip").string()}, 2, "cannot name a program on every system"},
      {{"--windows", "-o", out(".hidden.zip").string()}, 2, "cannot name a program"},
      // Joined as text: on Windows "a:" would start a path on drive A.
      {{"--windows", "-o", out("").string() + "a:b.zip"}, 2, "cannot name a program"},
      {{"--windows", "-o", out("Lantern.tar.gz").string()}, 2, "the Windows download is a .zip"},
      {{"--linux", "-o", output.string()}, 2, "the Linux download is a .tar.gz"},
      {{"--windows", "--linux", "-o", output.string()}, 2, "--windows or --linux, once"},
      {{"-o", output.string()}, 2, "usage: quill package"},
      {{"--windows", "-o", output.string(), "--engine", linuxEngine}, 1, "not a Windows program"},
      {{"--windows", "-o", output.string(), "--engine", missing},
       1,
       "the Windows engine is not built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"package", game_.root().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A case without an engine of its own gets a good Windows one, so that it is refused for the
    // reason it names.
    if (std::find(args.begin(), args.end(), "--engine") == args.end()) {
      args.push_back("--engine");
      args.push_back(windowsEngine);
    }
    const QuillRun run = runQuill(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The whole folder is checked, not just the output's name, so a partly written file under
    // another name would show too.
    EXPECT_TRUE(fs::is_empty(out(""))) << "nothing written";
  }
  // A folder that holds no game.
  TempGameFolder empty;
  // remove_all accepts a path that does not exist, so the folder surely has no scripts/ after
  // this.
  fs::remove_all(empty.root() / "scripts");
  const QuillRun run = runQuill({"package", empty.root().string(), "--windows", "-o",
                                 output.string(), "--engine", windowsEngine});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no game folder here"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(output));
}

TEST_F(QuillPackage, WithALanguageTheDownloadHoldsTheSourcesBuiltInIt) {
  SourceFolder src;
  writeText(src.path("lang/fr.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"Halt!\"\nmsgstr \"Halte \xC3\xA0 la porte!\"\n");
  // Called directly because the fixture's package() works on the built game in game_, while this
  // one starts from sources.
  const QuillRun run =
      runQuill({"package", src.path("").string(), "--windows", "-o", out("Lanterne.zip").string(),
                "--engine", (engines_.root() / "brightquillw.exe").string(), "--lang", "fr"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto named = byName(entriesOf(out("Lanterne.zip")));
  // The letter is two bytes, C3 A0, in the UTF-8 translation but the single byte E0 in the built
  // script, which is its Latin-1 code. The game's own file has to declare those letters, as
  // checked next.
  EXPECT_NE(
      named["Lanterne/game/scripts/town/p03.bqs"].bytes.find("TextWindow [Halte \xE0 la porte!]"),
      std::string::npos);
  EXPECT_NE(named["Lanterne/game/scripts/game.bqs"].bytes.find("Letters Latin1"),
            std::string::npos);
  // A built game has no translations to build from.
  const QuillRun built =
      runQuill({"package", game_.root().string(), "--windows", "-o", out("Other.zip").string(),
                "--engine", (engines_.root() / "brightquillw.exe").string(), "--lang", "fr"});
  EXPECT_EQ(built.status, 1);
  EXPECT_FALSE(fs::exists(out("Other.zip")));
}
