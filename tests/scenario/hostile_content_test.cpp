// Hostile game data: each case is a small game folder with one planted fault, played on
// the headless host. Whatever the data says, the program must not crash, hang, corrupt
// memory or reach outside the game folder; the player sees the map and, where the data is
// at fault, a message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include "host/player_folders.h"
#include "scenario_support.h"
#include "support/save_fixture.h"
#include "world/map_file.h"

namespace {

using mapfile::MapData;

template <std::size_t N>
void copyName(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// A map whose cells are all background tile 1 (a solid colour), with "No Event" events.
std::unique_ptr<MapData> plainMap(const char* scriptName) {
  auto map = std::make_unique<MapData>();
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    map->backgroundLayer[i] = 1;
    std::memcpy(map->cellEvents[i], "No Event", 9);
  }
  copyName(map->mapScriptName, std::string(scriptName));
  return map;
}

void writeMap(const TempGameFolder& game, const std::string& name, const MapData& map) {
  game.write("maps/" + name, mapfile::encodeMap(map));
}

std::vector<std::uint8_t> readBytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string script(const std::string& commands) {
  return "!Brightquill\nHeaderList FlagNeeded NONE end\nFlagNeeded NONE\n" + commands + "\nend\n";
}

// The base game: tiles of known colours, the items and players files, and a start script
// that warps to maps\test.map at (20, 20).
void writeBaseGame(const TempGameFolder& game) {
  std::vector<std::uint8_t> tiles(307200 * 3);
  for (std::size_t i = 0; i < 307200; ++i) {
    int tile = static_cast<int>((i / 320 / 16) * 20 + (i % 320) / 16);
    tiles[i * 3] = static_cast<std::uint8_t>(40 + tile % 200);
    tiles[i * 3 + 1] = 160;
    tiles[i * 3 + 2] = static_cast<std::uint8_t>(tile / 5);
  }
  game.write("data/tiles.raw", tiles);
  game.write("scripts/items.bqs", "!Brightquill\nItem Apple end\nEND!\n");
  game.write("scripts/players.bqs", "!Brightquill\nPlayer Name Arin HP 10 end\nEND!\n");
  game.write("scripts/start.bqs", script("AddPlayer Arin\nWarp 20 20 test.map down"));
  writeMap(game, "test.map", *plainMap("test.map"));
}

struct HostileCase {
  const char* name;
  std::function<void(const TempGameFolder&)> plant;
  const char* consoleHas = nullptr;  // what a game maker is told, if anything
  int status = 0;
  bool plainTiles = true;       // the test map's own tiles are on the screen
  const char* replayAlso = "";  // more replay lines, such as holding S
  // What the game folder holds afterwards, where the case is about a file.
  std::function<void(const TempGameFolder&)> leaves = nullptr;
  // The player asks to go on from save slot 1 (in the folder's "saves").
  bool loadsSlot1 = false;
};

// Space every 300 ms (dismissing any message), a capture of the settled screen, escape;
// with the case's own lines put in time order among them.
std::string answeringReplay(const std::string& also) {
  std::vector<std::pair<int, std::string>> lines;
  for (int t = 3000; t <= 60000; t += 300) lines.emplace_back(t, "tap space");
  lines.emplace_back(61000, "capture shot.raw");
  lines.emplace_back(61100, "press escape");
  std::istringstream extra(also);
  int time = 0;
  std::string action;
  while (extra >> time && std::getline(extra, action)) lines.emplace_back(time, action);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string replay;
  for (const auto& [t, line] : lines) replay += std::to_string(t) + " " + line + "\n";
  return replay;
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileContent : public testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileContent, PlaysOnSafely) {
  const HostileCase& c = GetParam();
  TempGameFolder game;
  writeBaseGame(game);
  c.plant(game);
  auto work = std::filesystem::path(BRIGHTQUILL_WORK) / "hostile" / c.name;
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  std::ofstream(work / "run.replay") << answeringReplay(c.replayAlso);
  ProgramRun run = runProgram(
      work, "--headless --mode 1 --seed 3 --max-time 120000 --game " +
                shellQuote(game.root().string()) + " --input run.replay" + " --save-dir " +
                shellQuote((game.root() / "saves").string()) + (c.loadsSlot1 ? " --load 1" : ""));
  EXPECT_EQ(run.status, c.status) << run.err;
  if (c.leaves) c.leaves(game);
  if (c.consoleHas != nullptr) {
    EXPECT_NE((run.out + run.err).find(c.consoleHas), std::string::npos) << run.out << run.err;
  }
  if (c.status != 0) return;
  std::vector<Color16> shot = readRawCapture(work / "shot.raw");
  ASSERT_EQ(shot.size(), 76800u) << "no capture: the run ended early";
  if (c.plainTiles) {
    // Away from the party and the text window, every pixel is background tile 1.
    const Color16 tile1 = packColor(41 >> 3, 160 >> 2, 0);
    for (int y = 150; y < 240; y += 7) {
      for (int x = 0; x < 130; x += 5) {
        ASSERT_EQ(shot[y * 320 + x], tile1)
            << "the test map is not on the screen at " << x << "," << y;
      }
    }
  }
}

namespace {

void setLayers(MapData& map, std::int16_t value) {
  for (std::size_t i = 0; i < mapfile::kCells; ++i) {
    map.backgroundLayer[i] = value;
    map.animatedLayer[i] = value;
    map.objectLayer[i] = value;
    map.foregroundLayer[i] = value;
  }
}

void plantMap(const TempGameFolder& game, const std::function<void(MapData&)>& change) {
  auto map = plainMap("test.map");
  change(*map);
  writeMap(game, "test.map", *map);
}

void plantStart(const TempGameFolder& game, const std::string& commands) {
  game.write("scripts/test/test.bqs", script(commands));
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A sound save of another small game, made this game's, changed by `change`: a save that
// is refused leaves the game to start anew on the test map.
void plantSave(const TempGameFolder& game,
               const std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>,
                                                             const std::string&)>& change) {
  TempGameFolder other;
  SaveFixture fixture(other);
  // Loaded, this save would show background tile 50 everywhere.
  for (std::int16_t& tile : fixture.game->worldMap.backgroundLayer) tile = 50;
  ASSERT_EQ(fixture.game->saveSlots.save(1, fixture.game->pixels.backBuffer), nullptr);
  const std::string name = gameNameFromFolder(game.root());
  const std::vector<std::uint8_t> good =
      renamedSave(readBytesOf(fixture.slotPath(1)), fixture.host->gameName(), name);
  ASSERT_FALSE(good.empty());
  game.write("saves/slot1.save", change(good, name));
}

const HostileCase kCases[] = {
    {"TruncatedMap",
     [](const TempGameFolder& g) {
       auto bytes = mapfile::encodeMap(*plainMap("test.map"));
       bytes.resize(1000);
       g.write("maps/test.map", bytes);
     },
     nullptr, 0, false},
    {"TileNumbers32767",
     [](const TempGameFolder& g) { plantMap(g, [](MapData& m) { setLayers(m, 32767); }); },
     "test.map", 0, false},
    {"TileNumbersMinus1",
     [](const TempGameFolder& g) { plantMap(g, [](MapData& m) { setLayers(m, -1); }); }, "test.map",
     0, false},
    {"OccupancyOutsideThePersons",
     [](const TempGameFolder& g) {
       plantMap(g, [](MapData& m) {
         m.occupancyLayer[mapfile::kCells / 2] = 100;
         m.occupancyLayer[20 * 256 + 21] = 200;
         m.occupancyLayer[21 * 256 + 20] = 255;
       });
     }},
    {"PersonsOffTheMap",
     [](const TempGameFolder& g) {
       plantMap(g, [](MapData& m) {
         m.personX[3] = -5;
         m.personY[3] = 300;
         m.occupancyLayer[22 * 256 + 20] = 3;
       });
     }},
    {"TextsWithoutTheirZeroByte",
     [](const TempGameFolder& g) {
       plantMap(g, [](MapData& m) {
         std::memset(m.cellEvents, 'E', sizeof m.cellEvents);
         std::memset(m.mapScriptName, 'T', sizeof m.mapScriptName);
         std::memset(m.personLabels, 'L', sizeof m.personLabels);
       });
     }},
    {"BackdropThatNeverWraps",
     [](const TempGameFolder& g) {
       plantMap(g, [](MapData& m) {
         for (auto& b : m.backgroundLayer) b = 0;
         m.backdropEnabled = 1;
         m.backdropStepX = 3;
         m.backdropWrapX = 16;
         m.backdropStepY = -7;
         m.backdropWrapY = 100;
         m.backdropTile = 5;
       });
     },
     nullptr, 0, false},
    {"WarpToTheCorner00",
     [](const TempGameFolder& g) { g.write("scripts/start.bqs", script("Warp 0 0 test.map up")); }},
    {"WarpToTheCorner255",
     [](const TempGameFolder& g) {
       g.write("scripts/start.bqs", script("Warp 255 255 test.map up"));
     }},
    // The lowest and highest numbers a command can be given: nothing overflows on the way.
    {"NumbersAtTheEndsOfTheirRange",
     [](const TempGameFolder& g) {
       g.write("scripts/start.bqs",
               script("AddPlayer Arin\nWarp -2147483648 -99999999999 test.map up"));
       plantStart(g,
                  "CheckPosition -2147483648 2147483647 SetFlag Odd end\n"
                  "BackgroundTile -2147483648 2147483647 -2147483648\n"
                  "MovePersonLeft -2147483648\nLookUp 2147483647\n"
                  "Warp 2147483647 -2147483648 test.map down\nScrollDown\nScrollRight");
     },
     "too near the map's edge"},
    // A cell set to a tile outside the set draws tile 0 (the colour of tile 1 here), also
    // after a scroll put it where a cell of tile 100 was composed before.
    {"ABackgroundTileOutsideTheSet",
     [](const TempGameFolder& g) {
       plantStart(g,
                  "BackgroundTile 13 25 100\nBackgroundTile 12 25 5000\nScrollLeft\n"
                  "BackgroundTile 13 25 1");
     },
     ".\\scripts\\test\\test.bqs:5: BackgroundTile: tile 5000 is not in the set 0..1199"},
    {"ScrollingOffTheEdge",
     [](const TempGameFolder& g) {
       plantStart(g, repeated("ScrollUp\n", 30) + repeated("ScrollLeft\n", 30));
     }},
    {"AMillionNestedBlocks",
     [](const TempGameFolder& g) { plantStart(g, repeated("FlagNeeded NONE\n", 1000000)); }},
    {"AnAutomaticScriptThatMoves",
     [](const TempGameFolder& g) {
       plantMap(g, [](MapData& m) {
         m.occupancyLayer[22 * 256 + 20] = 4;
         m.personX[4] = 22;
         m.personY[4] = 20;
       });
       g.write("scripts/test/a04.bqs", script("MovePersonRight 4\nMove"));
     }},
    {"StartScriptsThatWarpToEachOther",
     [](const TempGameFolder& g) {
       writeMap(g, "other.map", *plainMap("other.map"));
       plantStart(g, "Warp 20 20 other.map down");
       g.write("scripts/other/other.bqs", script("Warp 20 20 test.map down"));
     }},
    {"AMegabyteToken",
     [](const TempGameFolder& g) {
       plantStart(g, "TextWindow [" + std::string(1 << 20, 'x') + "]");
     }},
    {"ThreeThousandFlags",
     [](const TempGameFolder& g) {
       std::string commands;
       for (int i = 0; i < 3000; ++i) commands += "SetFlag F" + std::to_string(i) + "\n";
       plantStart(g, commands);
     }},
    {"SixHundredItems",
     [](const TempGameFolder& g) {
       std::string items = "!Brightquill\n";
       for (int i = 0; i < 600; ++i) items += "Item I" + std::to_string(i) + " end\n";
       g.write("scripts/items.bqs", items + "END!\n");
       plantStart(g, repeated("AddItem I599\n", 250));
     }},
    {"ThirtyPlayersAndTenJoining",
     [](const TempGameFolder& g) {
       std::string players = "!Brightquill\n";
       for (int i = 0; i < 30; ++i) players += "Player Name P" + std::to_string(i) + " end\n";
       g.write("scripts/players.bqs", players + "END!\n");
       plantStart(g, repeated("AddPlayer P25\n", 10));
     }},
    {"AChoiceOfFiftyAnswers",
     [](const TempGameFolder& g) {
       plantStart(g, "ChoiceWindow [Pick one]" + repeated(" A", 50) + " end");
     }},
    {"MapNamesThatLeaveTheFolder",
     [](const TempGameFolder& g) { plantStart(g, "Warp 20 20 ..\\..\\secret down"); },
     "File missing: .\\maps\\..\\..\\secret", 1, false},
    {"AnAbsoluteMapName",
     [](const TempGameFolder& g) { plantStart(g, "Warp 20 20 /etc/passwd down"); },
     "File missing: .\\maps\\/etc/passwd", 1, false},
    {"EmptyImageFiles",
     [](const TempGameFolder& g) {
       for (const char* f : {"tiles", "atiles", "otiles", "ftiles", "gfx", "textwin", "hand",
                             "menu", "item", "title"}) {
         g.write(std::string("data/") + f + ".raw", "");
       }
     },
     ".\\data\\tiles.raw: the image file is too short (0 of 921600 bytes)", 0, false},
    {"ImagesTenTimesTheirSize",
     [](const TempGameFolder& g) {
       g.write("data/gfx.raw", std::string(76800 * 3 * 10, '\x7f'));
       g.write("data/textwin.raw", std::string(20736 * 3 * 10, '\x40'));
     }},
    {"APlayersFileOfRandomBytes",
     [](const TempGameFolder& g) {
       std::mt19937 random(11);
       std::string bytes(20000, '\0');
       for (char& b : bytes) b = static_cast<char>(random());
       g.write("scripts/players.bqs", bytes);
     }},
    // S held through the title message and the messages after it: the screenshot is
    // written on every pass of their waiting loops.
    {"AScreenshotNamedPipe",
     [](const TempGameFolder& g) {
       ASSERT_EQ(::mkfifo((g.root() / "sshot.raw").c_str(), 0600), 0);
     },
     "Screenshot sshot.raw not written: it exists and is not a regular file", 0, true,
     "1500 press s\n6000 release s\n",
     [](const TempGameFolder& g) {
       EXPECT_TRUE(std::filesystem::is_fifo(g.root() / "sshot.raw"));
     }},
    // A hard link (a tar archive can carry one) is replaced by a file of its own, written
    // to a temporary name and renamed, so the linked game file keeps its text.
    {"AScreenshotHardLinkedToAGameFile",
     [](const TempGameFolder& g) {
       std::filesystem::create_hard_link(g.root() / "scripts/items.bqs", g.root() / "sshot.raw");
     },
     nullptr, 0, true, "1500 press s\n6000 release s\n",
     [](const TempGameFolder& g) {
       EXPECT_EQ(readWholeFile(g.root() / "scripts/items.bqs"),
                 "!Brightquill\nItem Apple end\nEND!\n");
       EXPECT_EQ(std::filesystem::hard_link_count(g.root() / "scripts/items.bqs"), 1u);
       EXPECT_EQ(std::filesystem::file_size(g.root() / "sshot.raw"), 230400u);
       for (const auto& entry : std::filesystem::directory_iterator(g.root()))
         EXPECT_EQ(entry.path().extension(), entry.path().filename() == "sshot.raw" ? ".raw" : "")
             << "left behind: " << entry.path();
     }},
    // Saves loaded at start with --load 1: each is refused and the game starts anew.
    {"ASaveCutShort",
     [](const TempGameFolder& g) {
       plantSave(g, [](auto s, auto&) {
         s.resize(s.size() / 3);
         return s;
       });
     },
     nullptr, 0, true, "", nullptr, true},
    {"ASaveWithFlippedBytes",
     [](const TempGameFolder& g) {
       plantSave(g, [](auto s, auto&) {
         for (std::size_t i = 40; i < s.size(); i += 997) s[i] ^= 0x5A;
         return s;
       });
     },
     nullptr, 0, true, "", nullptr, true},
    {"AnotherGamesSave",
     [](const TempGameFolder& g) {
       plantSave(g, [](auto s, auto& name) { return renamedSave(s, name, "Another Game"); });
     },
     nullptr, 0, true, "", nullptr, true},
    {"AHugeSave",
     [](const TempGameFolder& g) {
       plantSave(g, [](auto s, auto&) {
         s.resize(SaveFile::kMaxFileBytes * 2, 0xAB);
         return s;
       });
     },
     nullptr, 0, true, "", nullptr, true},
    // The checksum fits; the persons stand off the map.
    {"ACraftedSaveWithPersonsOffTheMap",
     [](const TempGameFolder& g) {
       plantSave(g, [](auto s, auto& name) {
         return craftedSave(s, name, [](std::vector<std::uint8_t>& snap) {
           for (std::size_t i = snap.size() / 2; i < snap.size() / 2 + 4000; ++i) snap[i] = 0xEE;
         });
       });
     },
     nullptr, 0, true, "", nullptr, true},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, HostileContent, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& test) {
                           return std::string(test.param.name);
                         });
