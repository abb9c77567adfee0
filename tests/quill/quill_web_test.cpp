/*
 * Runs the tool's web command in-process on temporary folders and checks the exit status, the
 * messages and the folder it writes. The fixture supplies a game folder, an engine folder and an
 * output folder, and each test fills the game folder with what it needs. To check a pack, a test
 * reads game.pack, passes it through gunzip and then unpack, and compares the resulting list of
 * paths and contents with the expected one, so order counts as well as content. The failure tests
 * instead look for a message and for an output folder that was never created.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "quill_run.h"
#include "support/temp_game_folder.h"

namespace {

namespace fs = std::filesystem;

// A gzip file's contents.
std::vector<std::uint8_t> gunzip(const std::vector<std::uint8_t>& packed) {
  z_stream stream{};
  // Adding 16 to the window bits (15, the largest window) makes zlib expect a gzip header and
  // trailer; a bare zlib stream would be refused.
  EXPECT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[65536];
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  // Each pass unpacks at most one chunk and keeps only the part inflate filled. Input that stops
  // early ends the loop with a status other than Z_STREAM_END, which the check below reports.
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
  }
  EXPECT_EQ(status, Z_STREAM_END);
  inflateEnd(&stream);
  return out;
}

// The pack read as the page reads it: its name and each file's path and bytes, in order.
struct Unpacked {
  std::string name;
  std::vector<std::pair<std::string, std::string>> files;
};

Unpacked unpack(const std::vector<std::uint8_t>& bytes) {
  Unpacked result;
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    EXPECT_LE(at + n, bytes.size());
    std::string part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + n, bytes.size())));
    at += n;
    return part;
  };
  auto number = [&](int size) {
    std::string raw = take(static_cast<std::size_t>(size));
    std::uint32_t value = 0;
    // Numbers are stored lowest byte first, so the loop starts from the last byte. The length
    // 70000 is stored as 70 11 01 00 in hex and builds up as 0, 1, 273, 70000. The cast keeps
    // bytes from 0x80 up from counting as negative where char is signed.
    for (int i = size - 1; i >= 0; --i) value = value * 256 + static_cast<std::uint8_t>(raw[i]);
    return value;
  };
  EXPECT_EQ(take(8), "BQPACK1\n");
  result.name = take(number(2));
  const std::uint32_t count = number(4);
  for (std::uint32_t i = 0; i < count && at < bytes.size(); ++i) {
    // The path is taken in a statement of its own because C++ leaves the order of evaluating
    // function arguments open, and both reads move the same position.
    std::string path = take(number(2));
    result.files.emplace_back(path, take(number(4)));
  }
  // Bytes left over after the last counted file fail here.
  EXPECT_EQ(at, bytes.size());
  return result;
}

class QuillWeb : public ::testing::Test {
 protected:
  QuillWeb() {
    // Each engine file holds its own name, so a copy that mixed two of them up would show.
    for (const char* name : {"index.html", "page.js", "brightquill.js", "brightquill.wasm"}) {
      engine_.write(name, std::string("engine file ") + name);
    }
  }
  std::string engine() const { return engine_.root().string(); }
  // The fixture does not create this subfolder, so its existence shows that the tool wrote
  // something.
  fs::path out() const { return output_.root() / "site"; }

  TempGameFolder game_;
  TempGameFolder engine_;
  TempGameFolder output_;
};

TEST_F(QuillWeb, WritesThePageTheProgramAndEveryGameFileInNameOrder) {
  // Larger than gunzip's 65536-byte chunk, so unpacking takes more than one pass, and too long for
  // a two-byte length.
  const std::string map(70000, '\0');
  game_.write("maps/town.map", map);
  game_.write("scripts/start.bqs", "#Start\r\nend\r\n");
  game_.write("scripts/Town/p01.bqs", "x");
  // The explicit length keeps the zero byte and the one after it; built from the literal alone,
  // the string would end at the zero.
  game_.write("data/title.raw", std::string("\xff\x00\x80", 3));
  // What quill build made, as it keeps it: the tool's record, not a file of the game.
  game_.write(".quill-build", "data/title.raw\nmaps/town.map\n");
#ifndef _WIN32  // a program cannot make a link under wine
  // The link's target is a packed file itself, so the script must appear once, under its own name.
  fs::create_symlink(game_.root() / "scripts/start.bqs", game_.root() / "scripts/linked.bqs");
#endif

  QuillRun run =
      runQuill({"web", game_.root().string(), "-o", out().string(), "--engine", engine()});
  ASSERT_EQ(run.status, 0) << run.err;
#ifndef _WIN32
  EXPECT_NE(run.err.find("scripts/linked.bqs: warning: a link, left out"), std::string::npos)
      << run.err;
#endif
  for (const char* name : {"index.html", "page.js", "brightquill.js", "brightquill.wasm"}) {
    EXPECT_EQ(readBytes(out() / name), readBytes(engine_.root() / name)) << name;
  }
  const std::vector<std::uint8_t> packed = readBytes(out() / "game.pack");
  EXPECT_LT(packed.size(), 1000u) << "the zeros of a map pack small";
  Unpacked pack = unpack(gunzip(packed));
  EXPECT_EQ(pack.name, game_.root().filename().string());
  // Names sort by byte value, capitals first: "scripts/Town" comes before "scripts/start" although
  // T follows s in the alphabet. The build record and the link must not appear.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"data/title.raw", std::string("\xff\x00\x80", 3)},
      {"maps/town.map", map},
      {"scripts/Town/p01.bqs", "x"},
      {"scripts/start.bqs", "#Start\r\nend\r\n"},
  };
  EXPECT_EQ(pack.files, expected);
}

TEST_F(QuillWeb, TheSameFolderMakesTheSamePack) {
  game_.write("scripts/start.bqs", "end");
  game_.write("maps/a.map", "a");
  ASSERT_EQ(
      runQuill({"web", game_.root().string(), "-o", out().string(), "--engine", engine()}).status,
      0);
  // Read before the second run, which writes to the same place. The comparison covers the
  // compressed bytes, gzip header included, not just the unpacked files.
  const auto first = readBytes(out() / "game.pack");
  ASSERT_EQ(
      runQuill({"web", game_.root().string(), "-o", out().string(), "--engine", engine()}).status,
      0);
  EXPECT_EQ(readBytes(out() / "game.pack"), first);
}

TEST_F(QuillWeb, APageWrittenInsideTheGameFolderIsNotPackedIntoTheNextOne) {
  game_.write("scripts/start.bqs", "end");
  const fs::path site = game_.root() / "web";
  // The first pass leaves the page, the engine files and a pack inside the game folder; the second
  // then has them in front of it while packing.
  for (int i = 0; i < 2; ++i) {
    QuillRun run =
        runQuill({"web", game_.root().string(), "-o", site.string(), "--engine", engine()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  Unpacked pack = unpack(gunzip(readBytes(site / "game.pack")));
  std::vector<std::pair<std::string, std::string>> expected = {{"scripts/start.bqs", "end"}};
  EXPECT_EQ(pack.files, expected);
}

TEST_F(QuillWeb, AFolderTheGameCannotStartFromIsNoGame) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    int status;
  };
  const std::vector<Case> cases = {
      {{}, 1},
      // A game's sources, not built.
      {{{"images/tiles.png", "x"}, {"scripts/items.bqs", "x"}}, 1},
      {{{"scripts/start.bqs/x", "a folder of that name"}}, 1},
      // The game finds its files whatever their letters' case.
      {{{"scripts/Start.BQS", "end"}}, 0},
  };
  // Each case gets a fresh game folder but shares the output folder, which is removed at the end
  // of the pass so that one case's page cannot affect the next.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    TempGameFolder game;
    for (const auto& [name, bytes] : cases[i].files) game.write(name, bytes);
    QuillRun run =
        runQuill({"web", game.root().string(), "-o", out().string(), "--engine", engine()});
    EXPECT_EQ(run.status, cases[i].status) << i << run.err;
    if (cases[i].status != 0) {
      EXPECT_NE(run.err.find(": error: not a game folder (it has no scripts/start.bqs)"),
                std::string::npos)
          << run.err;
      EXPECT_FALSE(fs::exists(out())) << i;
    }
    fs::remove_all(out());
  }
}

TEST_F(QuillWeb, SaysWhatIsMissingAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
    int status;
  };
  fs::remove(engine_.root() / "brightquill.wasm");
  // Status 1 is for folders that cannot be used, 2 for a faulty command line. The game folder in
  // the first case is empty and the one in the second does not exist, yet the engine's message is
  // expected in both.
  const std::vector<Case> cases = {
      {{"web", game_.root().string(), "-o", out().string(), "--engine", engine()},
       "brightquill.wasm: error: the browser engine is not built",
       1},
      {{"web", (game_.root() / "nowhere").string(), "-o", out().string(), "--engine",
        (output_.root() / "none").string()},
       "the browser engine is not built",
       1},
      {{"web", game_.root().string()}, "usage: quill web", 2},
      {{"web", "-o", out().string()}, "usage: quill web", 2},
      {{"web", game_.root().string(), "-o"}, "-o needs a folder", 2},
      {{"web", game_.root().string(), "--fast", "-o", out().string()}, "unknown option --fast", 2},
  };
  for (const Case& c : cases) {
    QuillRun run = runQuill(c.args);
    EXPECT_EQ(run.status, c.status) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out()));
  }
}

}  // namespace
