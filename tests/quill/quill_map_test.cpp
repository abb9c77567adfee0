/*
 * Runs the quill tool's map build, map export and map info commands through runQuill and checks
 * the exit status, the messages and the map files they write. Source maps come from fixtures, from
 * JSON put together by jsonMap and nestedJsonMap, or from XML written inline. A built map is then
 * compared byte for byte with another build, or read back by decode and looked up cell by cell.
 * Files go into a TempGameFolder made inside the test, so the tests do not depend on each other's
 * order. Tests that need libzstd or the map editor skip themselves where it is absent.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <cstring>

#include "host/png_codec.h"
#ifdef QUILL_HAVE_ZSTD
#include <zstd.h>
#endif

#include "layer_data.h"
#include "quill_run.h"
#include "support/temp_game_folder.h"
#include "world/map_file.h"

namespace {

// A map file is close to 4 MB, so the decoded fields live on the heap; as a local variable they
// could overflow the stack. fieldTargets tells decodeFields where in the new MapData the values
// go.
std::unique_ptr<mapfile::MapData> decode(const std::vector<std::uint8_t>& bytes) {
  auto map = std::make_unique<mapfile::MapData>();
  mapfile::decodeFields(bytes.data(), bytes.size(), mapfile::fieldTargets(*map));
  return map;
}

// Cells are stored column by column: (x,y) is at x * 256 + y, so (7,9) is entry 1801. The tile and
// occupancy layers use the same order. Returning a std::string makes EXPECT_EQ compare the text
// rather than an address. Both x and y must be 0 to 255; nothing here checks them.
std::string eventAt(const mapfile::MapData& map, int x, int y) {
  return map.cellEvents[x * 256 + y];
}

TEST(QuillMapBuild, EveryTiledFormBuildsTheSameMap) {
  TempGameFolder dir;
  const char* forms[] = {"town_csv.tmx", "town_base64.tmx", "town_zlib.tmx", "town_gzip.tmx",
                         "town_csv.tmj", "town_base64.tmj", "town_zlib.tmj", "town_gzip.tmj"};
  std::vector<std::uint8_t> first;
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    // The form is part of the output name (town_csv.tmx.map and so on), so the byte comparison
    // below also requires that the output's name leaves no trace in maps built from these
    // fixtures.
    auto out = (dir.root() / (std::string(form) + ".map")).string();
    QuillRun run = runQuill({"map", "build", fixture(std::string("maps/") + form), "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::uint8_t> bytes = readBytes(out);
    // A map file has one fixed size, whatever the size of the source map. Being an ASSERT, this
    // also guarantees that `first` is no longer empty after the first round.
    ASSERT_EQ(bytes.size(), 3939412u);
    // An empty `first` marks the first round: its bytes become the reference for the seven other
    // forms. EXPECT_TRUE on == is used so that a mismatch does not print millions of bytes.
    if (first.empty()) {
      first = bytes;
    } else {
      EXPECT_TRUE(bytes == first) << "differs from " << forms[0];
    }
  }
}

TEST(QuillMapBuild, TheConventionsPlaceEverythingWhereTheGameLooks) {
  TempGameFolder dir;
  auto out = (dir.root() / "town.map").string();
  QuillRun run = runQuill({"map", "build", fixture("maps/town_zlib.tmx"), "-o", out});
  ASSERT_EQ(run.status, 0) << run.err;
  // The object of an unknown class is named, with its line, and left out.
  EXPECT_NE(run.err.find("town_zlib.tmx:74: warning: object 5 \"tree\""), std::string::npos)
      << run.err;
  auto map = decode(readBytes(out));
  const mapfile::MapData& m = *map;
  // The text fields are char arrays, so they need EXPECT_STREQ; EXPECT_EQ would compare two
  // addresses.
  EXPECT_STREQ(m.mapScriptName, "town.map");
  EXPECT_STREQ(m.headerTextA, "Town");
  EXPECT_EQ(m.backdropEnabled, 1);
  EXPECT_EQ(m.backdropTile, 8);
  EXPECT_EQ(m.backdropStepX, 1);
  EXPECT_EQ(m.backdropWrapX, 16);
  EXPECT_EQ(m.backdropWrapY, 0);
  // The 20x15 map lies at (5,7); around it the fill tile 3, and no events.
  EXPECT_EQ(m.backgroundLayer[0 * 256 + 0], 3);
  // Column 4 is the last one left of the map, which covers columns 5 to 24 and rows 7 to 21.
  EXPECT_EQ(m.backgroundLayer[4 * 256 + 7], 3);
  // Column 25 is the first one right of the map, in its last row 21. Together with the cell on the
  // left this catches an offset or a width that is wrong by one.
  EXPECT_EQ(m.backgroundLayer[25 * 256 + 21], 3);
  EXPECT_EQ(eventAt(m, 0, 0), "No Event");
  // Tiled (0,0) is empty: tile 0; (1,1) is tile 1100; (2,2) carries the 0x10000000 bit.
  EXPECT_EQ(m.backgroundLayer[5 * 256 + 7], 0);
  EXPECT_EQ(m.backgroundLayer[6 * 256 + 8], 1100);
  // Map cell (2,2) lands on (7,9). The flag bit must be taken off the gid before it is turned into
  // a tile number, which leaves plain tile 3.
  EXPECT_EQ(m.backgroundLayer[7 * 256 + 9], 3);
  // Map cell (3,0) plus the offset (5,7) is (8,7), and the expected tile is 21. The sums in the
  // indexes below read the same way: offset plus map column, times 256, then offset plus map row.
  EXPECT_EQ(m.backgroundLayer[(5 + 3) * 256 + 7 + 0], (3 * 7) % 40);
  // Other layers: tile id = tile number, empty cells 0; the layers go to their own fields.
  EXPECT_EQ(m.animatedLayer[(5 + 3) * 256 + 7 + 12], 4);
  EXPECT_EQ(m.objectLayer[(5 + 6) * 256 + 7 + 2], 10);
  EXPECT_EQ(m.objectLayer[(5 + 7) * 256 + 7 + 2], 11);
  EXPECT_EQ(m.foregroundLayer[(5 + 6) * 256 + 7 + 1], 7);
  // The same cell holds foreground tile 7, so a 0 here shows that the foreground layer did not
  // leak into the object layer.
  EXPECT_EQ(m.objectLayer[(5 + 6) * 256 + 7 + 1], 0);
  // Blocking flags from the tilesets' tile properties (a number is kept as it is).
  EXPECT_EQ(m.backgroundBlocks[2], 1);
  // The 2 must survive as 2. A build that reduced the property to true or false would give 1.
  EXPECT_EQ(m.animatedBlocks[4], 2);
  EXPECT_EQ(m.objectBlocks[10], 1);
  // Object tiles 10 and 11 both lie on the map, one above the other, but only 10 blocks. The flag
  // belongs to the tile number, not to the cell.
  EXPECT_EQ(m.objectBlocks[11], 0);
  // Person 3 from a rectangle at pixel (48,64): cell (3,4) + offset.
  EXPECT_EQ(m.personX[3], 8);
  EXPECT_EQ(m.personY[3], 11);
  // A person's place is stored twice: as personX and personY under the person's number, and as
  // that number in the occupancy cell. The two must agree, here as (8,11) and 3.
  EXPECT_EQ(m.occupancyLayer[8 * 256 + 11], 3);
  EXPECT_EQ(m.personLook[3], 1);
  EXPECT_EQ(m.personFacing[3], 4);
  EXPECT_EQ(m.personWanderChance[3], 20);
  EXPECT_EQ(m.personAnimates[3], 1);
  EXPECT_STREQ(m.personLabels[3], "guard");
  // Person 7 is a tile object: it stands on its bottom-left corner (160,96) -> cell (10,5).
  EXPECT_EQ(m.personX[7], 15);
  // For a tile object y is the bottom edge, so 96 / 16 = 6 is the row below it and the person
  // stands in row 5; with the offset 7 that is 12. Reading y as the top edge would give 13.
  EXPECT_EQ(m.personY[7], 12);
  EXPECT_EQ(m.occupancyLayer[15 * 256 + 12], 7);
  EXPECT_EQ(m.personFacing[7], 2);
  EXPECT_STREQ(m.personLabels[7], "the cook");
  // Events: a point named door; a 32x16 rectangle with an empty text covers two cells.
  EXPECT_EQ(eventAt(m, 7, 9), "door");
  // An empty text is still an event; a cell without one says "No Event". The 32-pixel width covers
  // map columns 4 and 5, which are 9 and 10 with the offset, so column 11 must be untouched.
  EXPECT_EQ(eventAt(m, 9, 13), "");
  EXPECT_EQ(eventAt(m, 10, 13), "");
  EXPECT_EQ(eventAt(m, 11, 13), "No Event");
  // This is the cell person 3 stands in: placing a person must not create an event there.
  EXPECT_EQ(eventAt(m, 8, 11), "No Event");
  // Text fields are zero after their text, so built maps compare byte for byte.
  for (int i = 9; i < 51; ++i) ASSERT_EQ(m.cellEvents[0][i], 0);
}

// Goes from map file to JSON and back to a map file. The second build writes to again.map rather
// than town.map, so the script name has to travel inside the export; taken from the output's name
// it would change the bytes.
TEST(QuillMapExport, BuildingTheExportGivesTheSameBytes) {
  TempGameFolder dir;
  auto built = (dir.root() / "town.map").string();
  ASSERT_EQ(runQuill({"map", "build", fixture("maps/town_csv.tmj"), "-o", built}).status, 0);
  auto exported = (dir.root() / "town.tmj").string();
  QuillRun ex = runQuill({"map", "export", built, "-o", exported});
  ASSERT_EQ(ex.status, 0) << ex.err;
  // An export that loses nothing says nothing. A warning here would mean some value had no place
  // in the JSON.
  EXPECT_EQ(ex.err, "");
  auto rebuilt = (dir.root() / "again.map").string();
  QuillRun again = runQuill({"map", "build", exported, "-o", rebuilt});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(readBytes(rebuilt) == readBytes(built));
}

TEST(QuillMapExport, UnusualMapsRoundTripOrSayWhatIsLost) {
  TempGameFolder dir;
  // make_unique<MapData>() value-initializes the map, which gives the zeroed start the values
  // below are set on.
  auto map = std::make_unique<mapfile::MapData>();
  // Every cell an event of empty text (a zeroed map), tiles at their limits, negative
  // backdrop values, a blocking value other than 1, a person at the map's corner.
  map->backgroundLayer[255 * 256 + 255] = 1199;
  map->animatedLayer[3] = 299;
  // Index 256 is cell (1,0), the first cell of the second column, while index 3 above is cell
  // (0,3). An export that swapped x and y would move both.
  map->foregroundLayer[256] = 299;
  map->backdropStepY = -3;
  map->backgroundBlocks[299] = 7;
  // Person 99 has the highest number allowed. The position and the occupancy cell at 255 * 256,
  // which is (255,0), are set together, because a person the map does not hold is reported by the
  // export.
  map->personX[99] = 255;
  map->personY[99] = 0;
  map->occupancyLayer[255 * 256] = 99;
  std::strcpy(map->cellEvents[5], "in the corner");
  std::strcpy(map->mapScriptName, "caves");
  dir.write("odd.map", mapfile::encodeMap(*map));
  auto odd = (dir.root() / "odd.map").string();
  auto exported = (dir.root() / "odd.tmj").string();
  QuillRun ex = runQuill({"map", "export", odd, "-o", exported});
  ASSERT_EQ(ex.status, 0) << ex.err;
  EXPECT_EQ(ex.err, "");
  auto rebuilt = (dir.root() / "again.map").string();
  QuillRun again = runQuill({"map", "build", exported, "-o", rebuilt});
  ASSERT_EQ(again.status, 0) << again.err;
  // The script name "caves" matches neither odd.map nor again.map, so equal bytes also prove that
  // the name was carried by the export.
  EXPECT_TRUE(readBytes(rebuilt) == readBytes(odd));

  // What the conventions cannot hold is named, and the export still happens.
  map->objectLayer[2 * 256 + 3] = 300;
  map->occupancyLayer[4 * 256 + 4] = 254;
  // Person 42 gets a look but no occupancy cell, so there is no place on the map to hang the value
  // on.
  map->personLook[42] = 1;
  // Entry 6 is cell (0,6). The words are matched without regard to case: written as an event, this
  // text would be read back as no event at all.
  std::strcpy(map->cellEvents[6], "NO EVENT");
  dir.write("lossy.map", mapfile::encodeMap(*map));
  QuillRun lossy = runQuill({"map", "export", (dir.root() / "lossy.map").string(), "-o", exported});
  // A loss is a warning and not a failure: the status stays 0 and the export is still written.
  EXPECT_EQ(lossy.status, 0);
  EXPECT_NE(lossy.err.find("object layer cell (2,3): tile 300 is outside the tileset"),
            std::string::npos)
      << lossy.err;
  EXPECT_NE(lossy.err.find("cell (4,4): the occupant 254 (the party's mark)"), std::string::npos)
      << lossy.err;
  EXPECT_NE(lossy.err.find("person 42 is not on the map"), std::string::npos) << lossy.err;
  EXPECT_NE(lossy.err.find("cell (0,6): the event text \"NO EVENT\" means no event"),
            std::string::npos)
      << lossy.err;
}

// Checks the readable summary of a built map: the script folder taken from the script name, the
// event script named after its cell with three digits for each coordinate, so (7,9) gives
// 007009.bqs, and the persons with their cells.
TEST(QuillMapInfo, ShowsWhatTheGameWillUse) {
  TempGameFolder dir;
  auto built = (dir.root() / "town.map").string();
  ASSERT_EQ(runQuill({"map", "build", fixture("maps/town_csv.tmx"), "-o", built}).status, 0);
  QuillRun info = runQuill({"map", "info", built});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("scripts\\town\\ (start script town.bqs)"), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("(7,9) 007009.bqs \"door\""), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("3 at (8,11) look 1 facing 4"), std::string::npos) << info.out;
  // 1000 zero bytes are far fewer than the 3939412 of a full map file. A short file is still
  // shown, with a warning and status 0, while a file that does not exist gives status 1.
  dir.write("short.map", std::string(1000, '\0'));
  QuillRun shortMap = runQuill({"map", "info", (dir.root() / "short.map").string()});
  EXPECT_EQ(shortMap.status, 0);
  EXPECT_NE(shortMap.err.find("short.map: warning: the file holds 1000 bytes"), std::string::npos)
      << shortMap.err;
  EXPECT_EQ(runQuill({"map", "info", (dir.root() / "missing.map").string()}).status, 1);
}

// A JSON map of 4x3 cells around the given pieces.
std::string jsonMap(const std::string& extraMap, const std::string& background,
                    const std::string& objects, const std::string& tilesets = "") {
  // An empty `tilesets` selects the usual pair: background with gids 1 to 1200 and foreground with
  // 1201 to 1500. A gid minus its set's firstgid is the tile number, so gid 1202 is foreground
  // tile 1.
  std::string ts = tilesets.empty()
                       ? R"([{"firstgid":1,"name":"background","tilecount":1200,"tiles":[]},
                            {"firstgid":1201,"name":"foreground","tilecount":300,"tiles":[]}])"
                       : tilesets;
  // The pieces are pasted in as raw JSON. `extraMap` must start with a comma, because it follows a
  // finished member. `background` is the value of "data" and may carry further members such as
  // "encoding" after it. `objects` is a comma-separated list without brackets.
  return R"({"type":"map","orientation":"orthogonal","width":4,"height":3,"tilewidth":16,
    "tileheight":16,"infinite":false )" +
         extraMap + R"(,"tilesets":)" + ts + R"(,
    "layers":[{"type":"tilelayer","name":"background","width":4,"height":3,"data":)" +
         background + R"(},{"type":"objectgroup","name":"things","objects":[)" + objects + "]}]}";
}

// Twelve gids for 4x3 cells, row by row. With firstgid 1 they are background tiles 0 to 11, so a
// map using them builds without a complaint about its tiles.
const std::string kPlain = "[1,2,3,4,5,6,7,8,9,10,11,12]";

// The 4x3 map with its background layer inside `depth` group layers.
std::string nestedJsonMap(int depth) {
  // The groups are numbered from 0 on the outside, so depth 101 has g100 as its innermost group
  // and depth 100 ends at g99. `close` needs no names: it is the same two brackets for each level.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"type":"group","name":"g)" + std::to_string(i) + R"(","layers":[)";
    close += "]}";
  }
  return R"({"type":"map","orientation":"orthogonal","width":4,"height":3,"tilewidth":16,"tileheight":16,
    "tilesets":[{"firstgid":1,"name":"background","tilecount":1200}],"layers":[)" +
         open + R"({"type":"tilelayer","name":"background","width":4,"height":3,"data":)" + kPlain +
         "}" + close + "]}";
}

// Builds one bad map after another and expects status 1, no output file and a message that names
// the file and the place. The values just inside the limits are built at the end, so a limit set
// too tight fails as well.
TEST(QuillMapBuild, EachErrorNamesTheFileAndThePlace) {
  TempGameFolder dir;
  // Tileset sources that are no plain file: a folder, a pipe (opening it would wait for
  // ever), a device without end, and a file far larger than any tileset.
  std::filesystem::create_directories(dir.root() / "folder.tsj");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((dir.root() / "pipe.tsj").c_str(), 0600), 0);
#endif
  // The temporary stream closes at the end of this statement, so the file is complete before
  // resize_file grows it to one byte past 64 MB.
  std::ofstream(dir.root() / "huge.tsj").put('{');
  std::filesystem::resize_file(dir.root() / "huge.tsj", (std::uintmax_t{64} << 20) + 1);
  // The source goes into the JSON text unescaped, so it must hold no quote or backslash.
  auto withTileset = [](const std::string& source) {
    return jsonMap("", kPlain, "", R"([{"firstgid":1,"source":")" + source + R"("}])");
  };
  // Each text in `expected` must occur in the error output, in any order. An example of the
  // numbers: gid 2147483654 is 2147483648, a flip bit, plus 6. It is entry 5 of a row-by-row list
  // 4 cells wide, which makes it cell (1,1), or (101,51) once the offset (100,50) is added.
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> expected;
  } cases[] = {
      {"flipped tile",
       jsonMap("", "[1,2,3,4,5,2147483654,7,8,9,10,11,12]", ""),
       {"layer \"background\" cell (1,1): the tile is flipped or rotated"}},
      {"a layer error and an object error on a map with an offset, both in the game's cells",
       jsonMap(
           R"(,"properties":[{"name":"offsetX","type":"int","value":100},{"name":"offsetY","type":"int","value":50}])",
           "[1,2,3,4,5,2147483654,7,8,9,10,11,12]",
           R"({"id":4,"name":"bob","type":"person","x":16,"y":16})"),
       {"layer \"background\" cell (101,51): the tile is flipped",
        "object 4 \"bob\" (person) at cell (101,51)"}},
      {"an object whose template is missing",
       jsonMap("", kPlain, R"({"id":7,"template":"nowhere.tj","x":16,"y":32})"),
       {"nowhere.tj: error: cannot read the file", "object 7: its template could not be read"}},
      {"infinite map",
       R"({"orientation":"orthogonal","width":4,"height":3,"tilewidth":16,"tileheight":16,"infinite":true,"layers":[]})",
       {"the map is infinite"}},
      {"tile of another tileset",
       jsonMap("", "[1,2,3,4,5,6,1202,8,9,10,11,12]", ""),
       {"layer \"background\" cell (2,1): the tile (gid 1202) is from the tileset \"foreground\" "
        "(gids 1201 to 1500), "
        "not from \"background\""}},
      {"tile past its own tileset",
       jsonMap("", "[1,2,3,4,5,6,86,8,9,10,11,12]", "",
               R"([{"firstgid":1,"name":"background","tilecount":28},
                {"firstgid":112,"name":"foreground","tilecount":19}])"),
       {"layer \"background\" cell (2,1): the tile (gid 86) is past the end of the tileset "
        "\"background\" (gids 1 to 28)"}},
      {"tile between two tilesets of another layer",
       jsonMap("", "[1,2,3,4,5,6,140,8,9,10,11,12]", "",
               R"([{"firstgid":1,"name":"background","tilecount":28},
                {"firstgid":112,"name":"foreground","tilecount":19}])"),
       {"the tile (gid 140) is past the end of the tileset \"foreground\" (gids 112 to 130), not "
        "from \"background\""}},
      {"wrong tile count",
       jsonMap("", "[1,2,3]", ""),
       {"layer \"background\": the layer data holds 3 tiles, but the layer has 12"}},
      {"person without number",
       jsonMap("", kPlain, R"({"id":4,"name":"bob","type":"person","x":16,"y":32})"),
       {"object 4 \"bob\" (person) at cell (1,2): no \"number\" property"}},
      {"person number out of range",
       jsonMap(
           "", kPlain,
           R"({"id":4,"name":"bob","class":"person","x":16,"y":32,"properties":[{"name":"number","type":"int","value":100}]})"),
       {"object 4 \"bob\" (person) at cell (1,2): property \"number\" is 100; it must be a whole "
        "number from 1 to 99"}},
      {"person look past the sheet",
       jsonMap(
           "", kPlain,
           R"({"id":4,"type":"person","x":16,"y":32,"properties":[{"name":"number","type":"int","value":5},{"name":"look","type":"int","value":15}]})"),
       {"object 4 (person) at cell (1,2): property \"look\" is 15; it must be a whole number "
        "from 0 to 14"}},
      {"two persons of one number",
       jsonMap(
           "", kPlain,
           R"({"id":4,"type":"person","x":16,"y":32,"properties":[{"name":"number","type":"int","value":5}]},
                            {"id":6,"type":"person","x":32,"y":32,"properties":[{"name":"number","type":"int","value":5}]})"),
       {"object 6 (person) at cell (2,2): person number 5 is already object 4"}},
      {"event that says no event",
       jsonMap("", kPlain, R"({"id":9,"name":"no EVENT","type":"event","x":0,"y":0})"),
       {"object 9 \"no EVENT\" (event) at cell (0,0): the event text \"No Event\" means the cell "
        "has no event"}},
      {"object off the map",
       jsonMap("", kPlain, R"({"id":3,"type":"event","x":64,"y":0})"),
       {"object 3: at pixel (64,0), outside the map"}},
      {"object far beyond the map",
       jsonMap("", kPlain, R"({"id":3,"type":"person","x":1e300,"y":-1e300,"gid":-5})"),
       {"object 3: at pixel", "outside the map"}},
      {"event text too long",
       jsonMap(
           "", kPlain,
           R"({"id":3,"type":"event","x":0,"y":0,"properties":[{"name":"text","type":"string","value":")" +
               std::string(51, 'x') + R"("}]})"),
       {"object 3 (event) at cell (0,0): property \"text\" has 51 characters; at most 50 fit"}},
      {"fill tile past the background set",
       jsonMap(R"(,"properties":[{"name":"fillTile","type":"int","value":1200}])", kPlain, ""),
       {"map property \"fillTile\" is 1200; it must be a whole number from 0 to 1199"}},
      {"offset past the edge",
       jsonMap(R"(,"properties":[{"name":"offsetX","type":"int","value":253}])", kPlain, ""),
       {"the map is 4x3 at offset (253,0), which reaches past the game's 256x256 cells"}},
      {"script name as a number",
       jsonMap(R"(,"properties":[{"name":"script","type":"int","value":3}])", kPlain, ""),
       {"map property \"script\" must be a text"}},
      {"foreground tile that blocks",
       jsonMap("", kPlain, "", R"([{"firstgid":1,"name":"background","tilecount":1200},
                {"firstgid":1201,"name":"foreground","tilecount":300,"tiles":[{"id":3,"properties":[{"name":"blocks","type":"bool","value":true}]}]}])"),
       {"tileset \"foreground\" tile 3: foreground tiles never block walking"}},
      {"blocking tile past 299",
       jsonMap(
           "", kPlain, "",
           R"([{"firstgid":1,"name":"background","tilecount":1200,"tiles":[{"id":300,"properties":[{"name":"blocks","type":"bool","value":true}]}]}])"),
       {"tileset \"background\" tile 300: only tiles 0 to 299 can block walking"}},
      {"unknown compression",
       jsonMap("", R"("AAAA","encoding":"base64","compression":"lzma")", ""),
       {"layer \"background\": unknown layer compression \"lzma\""}},
      {"zlib data that inflates past the layer",
       jsonMap("",
               "\"" + LayerData::encodeBase64Zlib(std::vector<std::uint32_t>(13, 1)) +
                   "\",\"encoding\":\"base64\",\"compression\":\"zlib\"",
               ""),
       {"layer \"background\": the layer data inflates to more than the 12 tiles the layer has"}},
      {"damaged zlib data",
       jsonMap("", R"("eJzLSM3J","encoding":"base64","compression":"zlib")", ""),
       {"layer \"background\": the compressed data is damaged"}},
      {"missing external tileset",
       jsonMap("", kPlain, "", R"([{"firstgid":1,"source":"nowhere.tsj"}])"),
       {"the tileset file nowhere.tsj does not exist"}},
      {"empty tileset source", withTileset(""), {"a tileset's source is empty"}},
      {"tileset source that is this folder",
       withTileset("."),
       {"the tileset source . is not a regular file"}},
      {"tileset source that is a folder",
       withTileset("folder.tsj"),
       {"the tileset source folder.tsj is not a regular file"}},
#ifndef _WIN32
      {"tileset source that is a pipe",
       withTileset("pipe.tsj"),
       {"the tileset source pipe.tsj is not a regular file"}},
      {"tileset source that never ends",
       withTileset("/dev/zero"),
       {"the tileset source /dev/zero is not a regular file"}},
#else
      // A device's name is no file of a folder on Windows: missing.
      {"tileset source that is a device",
       withTileset("NUL"),
       {"the tileset file NUL does not exist"}},
#endif
      {"tileset source too large",
       withTileset("huge.tsj"),
       {"the tileset file huge.tsj is larger than 64 MB"}},
      {"groups nested past the limit",
       nestedJsonMap(101),
       {"group layer \"g100\" is nested deeper than 100 groups"}},
      {"groups nested ten thousand deep",
       nestedJsonMap(10000),
       {"is nested deeper than 100 groups"}},
      {"broken JSON", "{\"width\":4,\n\"height\":", {".tmj:2: error: not a valid JSON file"}},
      {"a number too large for any type",
       "{\"width\":1e999999999}",
       {"not a valid JSON file", "number overflow"}},
  };
  // The checks inside are EXPECTs, so one failing case does not hide those after it, and
  // SCOPED_TRACE adds the case's description to a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source is written next to folder.tsj, pipe.tsj and huge.tsj, because the tileset sources
    // in the cases are given relative to the map.
    auto path = (dir.root() / "bad.tmj").string();
    writeText(path, c.json);
    auto out = (dir.root() / "bad.map").string();
    // The cases share one output name. A file left by an earlier round would make the check for no
    // output fail in the wrong case. Removing a file that is not there is no error.
    std::filesystem::remove(out);
    QuillRun run = runQuill({"map", "build", path, "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    for (const std::string& e : c.expected)
      EXPECT_NE(run.err.find(e), std::string::npos) << run.err;
  }
  // The last values that pass: 100 nested groups, person 99, fill tile 1199, tile 299 blocking.
  auto deep = (dir.root() / "deep.tmj").string();
  // One level fewer than the failing case with 101 groups, so the limit of 100 is pinned from both
  // sides.
  writeText(deep, nestedJsonMap(100));
  QuillRun run = runQuill({"map", "build", deep, "-o", (dir.root() / "deep.map").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  auto edges = (dir.root() / "edges.tmj").string();
  // Each value is one below one that fails above: person 99 against 100, fill tile 1199 against
  // 1200, blocking tile 299 against 300. They share one map because none of them should raise an
  // error.
  writeText(
      edges,
      jsonMap(
          R"(,"properties":[{"name":"fillTile","type":"int","value":1199}])", kPlain,
          R"({"id":4,"type":"person","x":16,"y":32,"properties":[{"name":"number","type":"int","value":99}]})",
          R"([{"firstgid":1,"name":"background","tilecount":1200,"tiles":[{"id":299,"properties":[{"name":"blocks","type":"bool","value":true}]}]}])"));
  run = runQuill({"map", "build", edges, "-o", (dir.root() / "edges.map").string()});
  EXPECT_EQ(run.status, 0) << run.err;
}

// A tile layer the game has no place for is left out; a slip of its name says which layer
// was meant.
TEST(QuillMapBuild, AMisnamedTileLayerIsIgnoredWithTheLayerItWasMeantToBe) {
  TempGameFolder dir;
  std::string json = jsonMap("", kPlain, "");
  // The match includes the layer's type because the tileset is called background too; searching
  // for the name alone would find the tileset first.
  const std::string layer = R"({"type":"tilelayer","name":"background",)";
  json.replace(json.find(layer), layer.size(), R"({"type":"tilelayer","name":"backgound",)");
  // The four characters close the object list, its layer, the layer list and the map. With no
  // objects given they occur only at the very end. The new text closes the object layer, adds two
  // tile layers and then closes the list and the map again.
  json.replace(json.find("]}]}"), 4,
               R"(]},{"type":"tilelayer","name":"objects","width":4,"height":3,"data":)" + kPlain +
                   R"(},{"type":"tilelayer","name":"clouds","width":4,"height":3,"data":)" +
                   kPlain + "}]}");
  const auto path = (dir.root() / "slip.tmj").string();
  writeText(path, json);
  QuillRun run = runQuill({"map", "build", path, "-o", (dir.root() / "slip.map").string()});
  // Leaving out a layer is only a warning, even though this map ends up with no background layer
  // at all.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("tile layer \"backgound\" ignored (did you mean background?)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("tile layer \"objects\" ignored (did you mean object?)"),
            std::string::npos)
      << run.err;
  // "clouds" is not close to a layer name the game knows, so the message lists the names instead
  // of suggesting one.
  EXPECT_NE(run.err.find("tile layer \"clouds\" ignored; the game's layers are"), std::string::npos)
      << run.err;
}

// Objects made from templates take the class, the tile, the size and the properties the
// object leaves to its template, in either file form of the map and of the template.
TEST(QuillMapBuild, ObjectsFromTemplatesArePlacedWithWhatTheTemplateGives) {
  TempGameFolder dir;
  // The template gives the number 5, the look 2, the name and the tile. Its gid makes object 4 a
  // tile object, although the map's own entry has no gid; that changes how its y is read.
  writeText(dir.root() / "templates/guard.tj",
            R"({"type":"template","tileset":{"firstgid":1,"source":"../object.tsj"},
                "object":{"type":"person","gid":3,"width":16,"height":16,"name":"Guard",
                "properties":[{"name":"number","type":"int","value":5},{"name":"look","type":"int","value":2}]}})");
  // This template is XML without a gid, so the object it makes is a plain rectangle and its y is
  // the top edge. Both maps below use one template of each form.
  writeText(dir.root() / "templates/gate.tx", R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="gate" type="event" width="32" height="16"/>
</template>
)");
  // Object 4 sets only the look and leaves the number to its template; without the inherited
  // number the build would fail. Object 6 brings nothing but its position.
  const std::string objects =
      R"({"id":4,"template":"templates/guard.tj","x":32,"y":48,"properties":[{"name":"look","type":"int","value":3}]},
         {"id":6,"template":"templates/gate.tx","x":0,"y":0})";
  writeText(dir.root() / "town.tmj", jsonMap("", kPlain, objects));
  writeText(dir.root() / "town.tmx", R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="background" tilecount="1200"/>
 <layer name="background" width="4" height="3"><data encoding="csv">1,2,3,4,5,6,7,8,9,10,11,12</data></layer>
 <objectgroup name="things">
  <object id="4" template="templates/guard.tj" x="32" y="48">
   <properties><property name="look" type="int" value="3"/></properties>
  </object>
  <object id="6" template="templates/gate.tx" x="0" y="0"/>
 </objectgroup>
</map>
)");
  for (const char* name : {"town.tmj", "town.tmx"}) {
    SCOPED_TRACE(name);
    auto out = (dir.root() / "town.map").string();
    QuillRun run = runQuill({"map", "build", (dir.root() / name).string(), "-o", out});
    // Both rounds write to the same town.map. Stopping here when a build fails keeps the checks
    // below from reading the map of the round before.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto map = decode(readBytes(out));
    // A tile object stands on its bottom-left corner: y 48 is the foot of cell row 2.
    EXPECT_EQ(map->occupancyLayer[2 * 256 + 2], 5);
    // The template says look 2 and the object says 3. The index 5 is the number that came from the
    // template, so the two sets of properties are merged one by one and not swapped as a whole.
    EXPECT_EQ(map->personLook[5], 3) << "the object's own property wins";
    EXPECT_STREQ(map->personLabels[5], "Guard");
    EXPECT_EQ(eventAt(*map, 0, 0), "gate");
    EXPECT_EQ(eventAt(*map, 1, 0), "gate") << "the template's 32-pixel width covers two cells";
    EXPECT_EQ(eventAt(*map, 2, 0), "No Event");
  }
}

TEST(QuillMapBuild, XmlErrorsCarryTheirLine) {
  TempGameFolder dir;
  auto path = (dir.root() / "bad.tmx").string();
  writeText(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="background" tilecount="1200"/>
 <layer name="background" width="2" height="2">
  <data encoding="csv">1,2,
3,1073741825</data>
 </layer>
 <objectgroup name="o">
  <object id="1" class="person" x="0" y="0"/>
 </objectgroup>
</map>
)");
  QuillRun run = runQuill({"map", "build", path, "-o", (dir.root() / "bad.map").string()});
  EXPECT_EQ(run.status, 1);
  // The line given is that of the layer tag, not of the row of data with the bad value. The
  // object's error comes from the same run, so the build must go on after the first error.
  EXPECT_NE(run.err.find(path + ":4: error: layer \"background\" cell (1,1): the tile is flipped"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(path + ":9: error: object 1 (person) at cell (0,0): no \"number\""),
            std::string::npos)
      << run.err;
  std::string groups;
  for (int i = 0; i < 10000; ++i) groups += "<group name=\"g" + std::to_string(i) + "\">";
  for (int i = 0; i < 10000; ++i) groups += "</group>";
  writeText(path,
            "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" "
            "tileheight=\"16\">\n" +
                groups + "\n</map>\n");
  QuillRun deep = runQuill({"map", "build", path, "-o", (dir.root() / "bad.map").string()});
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(
      deep.err.find(path + ":2: error: group layer \"g100\" is nested deeper than 100 groups"),
      std::string::npos)
      << deep.err;
  writeText(path, "<map>\n<layer>\n</map>\n");
  QuillRun broken = runQuill({"map", "build", path, "-o", (dir.root() / "bad.map").string()});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find(path + ":3: error: not a valid XML file"), std::string::npos)
      << broken.err;
}

TEST(QuillMapBuild, ZstdLayerDataReadsLikeTheOthers) {
#ifndef QUILL_HAVE_ZSTD
  GTEST_SKIP() << "built without libzstd";
#else
  std::vector<std::uint8_t> raw;
  // Twelve gids for the 4x3 map. The last is the highest background gid, 1200, which needs two
  // bytes and so shows a wrong byte order.
  const std::uint32_t gids[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1200};
  for (std::uint32_t g : gids) {
    // Layer data holds each gid as four bytes, lowest first: 1200 is 0x4B0 and becomes B0 04 00
    // 00.
    for (int b = 0; b < 4; ++b) raw.push_back(static_cast<std::uint8_t>(g >> (8 * b)));
  }
  // ZSTD_compressBound gives the largest size the result can have. The buffer starts at that size
  // and is then cut to what was really written, so no spare bytes reach the base64 text.
  std::vector<std::uint8_t> packed(ZSTD_compressBound(raw.size()));
  packed.resize(ZSTD_compress(packed.data(), packed.size(), raw.data(), raw.size(), 3));
  // The text closes its own quote and adds two members, because jsonMap pastes it in directly
  // after "data":.
  std::string data = "\"" + LayerData::base64Encode(packed) +
                     "\",\"encoding\":\"base64\",\"compression\":\"zstd\"";
  TempGameFolder dir;
  auto zstdMap = (dir.root() / "z.tmj").string(), csvMap = (dir.root() / "c.tmj").string();
  writeText(zstdMap, jsonMap("", data, ""));
  writeText(csvMap, jsonMap("", "[1,2,3,4,5,6,7,8,9,10,11,1200]", ""));
  // The same output name: the script name comes from it.
  std::filesystem::create_directories(dir.root() / "z");
  std::filesystem::create_directories(dir.root() / "c");
  auto a = (dir.root() / "z" / "x.map").string(), b = (dir.root() / "c" / "x.map").string();
  QuillRun run = runQuill({"map", "build", zstdMap, "-o", a});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(runQuill({"map", "build", csvMap, "-o", b}).status, 0);
  EXPECT_TRUE(readBytes(a) == readBytes(b));
  // Gid 1200 minus firstgid 1 is tile 1199, in the last cell (3,2); this map has no offset. The
  // check also rules out two builds that agree on the same wrong tiles.
  EXPECT_EQ(decode(readBytes(a))->backgroundLayer[3 * 256 + 2], 1199);

  // One tile too many is told as what it is.
  for (int i = 0; i < 4; ++i) raw.push_back(static_cast<std::uint8_t>(i == 0 ? 1 : 0));
  // The buffer was cut to the first result's size, so it has to be brought back to full room
  // before compressing again.
  packed.assign(ZSTD_compressBound(raw.size()), 0);
  packed.resize(ZSTD_compress(packed.data(), packed.size(), raw.data(), raw.size(), 3));
  writeText(zstdMap, jsonMap("",
                             "\"" + LayerData::base64Encode(packed) +
                                 "\",\"encoding\":\"base64\",\"compression\":\"zstd\"",
                             ""));
  QuillRun tooMany = runQuill({"map", "build", zstdMap, "-o", a});
  EXPECT_EQ(tooMany.status, 1);
  EXPECT_NE(tooMany.err.find("the layer data inflates to more than the 12 tiles the layer has"),
            std::string::npos)
      << tooMany.err;
#endif
}

// Where the map editor itself is installed, its own JSON export of the XML map must build
// to the same bytes.
TEST(QuillMapBuild, TheEditorsOwnJsonExportBuildsTheSame) {
  // Both programs are needed: the editor itself and xvfb-run, which gives it a virtual display so
  // the test can run without a screen.
  if (std::system("command -v tiled >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "the map editor is not installed";
  }
  TempGameFolder dir;
  // The map is copied together with tileset files it refers to, and the pictures and the export go
  // beside them, so nothing is written into the fixtures folder.
  for (const char* f : {"town_csv.tmx", "background.tsx", "animated.tsj"}) {
    std::filesystem::copy_file(fixture(std::string("maps/") + f), dir.root() / f);
  }
  // The editor counts a tileset's tiles from its picture: without the pictures it would
  // renumber the tilesets in its export.
  const std::pair<const char*, int> pictures[] = {{"background.png", 960},
                                                  {"animated.png", 240},
                                                  {"object.png", 240},
                                                  {"foreground.png", 240},
                                                  {"persons.png", 240}};
  // Tiles are 16 pixels square, so a width of 320 is 20 tiles a row. A height of 960 gives 60 rows
  // and 1200 tiles; 240 gives 15 rows and 300. Only the size matters, so the pictures are plain
  // grey.
  for (const auto& [name, height] : pictures) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(320) * height * 3, 128);
    ASSERT_TRUE(writePngRgb((dir.root() / name).string(), 320, height, rgb));
  }
  auto tmx = (dir.root() / "town_csv.tmx").string();
  auto tmj = (dir.root() / "town.tmj").string();
  // The paths are in single quotes so that a space in the temporary folder's name does not split
  // them. The -a lets xvfb-run pick a free display number, so runs side by side do not collide.
  std::string command =
      "xvfb-run -a tiled --export-map json '" + tmx + "' '" + tmj + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto a = (dir.root() / "a.map").string(), b = (dir.root() / "b.map").string();
  ASSERT_EQ(runQuill({"map", "build", tmx, "-o", a}).status, 0);
  QuillRun run = runQuill({"map", "build", tmj, "-o", b});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(readBytes(a) == readBytes(b));
}

// Every export opens in the map editor and survives a save in either of its formats: the
// map built from what the editor writes is the map exported, byte for byte.
TEST(QuillMapExport, EveryExportSurvivesASaveInTheEditor) {
  if (std::system("command -v tiled >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "the map editor is not installed";
  }
  TempGameFolder dir;
  auto town = (dir.root() / "town.map").string();
  // The town map is the ordinary case. The edge map below adds the highest tile numbers, which the
  // editor keeps only if the exported tilesets are large enough.
  ASSERT_EQ(runQuill({"map", "build", fixture("maps/town_csv.tmj"), "-o", town}).status, 0);
  // A map of every set's last tile, and one in a game folder whose tile sets draw it.
  auto edges = std::make_unique<mapfile::MapData>();
  edges->backgroundLayer[255 * 256 + 255] = 1199;
  edges->animatedLayer[3] = 299;
  edges->objectLayer[4] = 299;
  edges->foregroundLayer[256] = 299;
  edges->objectBlocks[299] = 1;
  std::strcpy(edges->mapScriptName, "edges");
  // The same map is written to two places. Beside game/maps there is a data folder with the tile
  // sets; the folder odd has none.
  dir.write("odd/edges.map", mapfile::encodeMap(*edges));
  dir.write("game/maps/edges.map", mapfile::encodeMap(*edges));
  // The raw sheet is three bytes a pixel with no header: 320 x 960 pixels for the 1200 background
  // tiles. The three other sheets are 240 high, for 300 tiles each.
  std::vector<std::uint8_t> tiles(320 * 960 * 3, 0);
  tiles[0] = 0xF8;  // tile 0's first pixel red
  dir.write("game/data/tiles.raw", tiles);
  for (const char* set : {"atiles.raw", "otiles.raw", "ftiles.raw"}) {
    dir.write(std::string("game/data/") + set, std::vector<std::uint8_t>(320 * 240 * 3, 0x40));
  }
  struct Case {
    std::string map;
    std::string folder;  // where the export goes
  } cases[] = {{town, "plain"},
               {(dir.root() / "odd/edges.map").string(), "odd"},
               {(dir.root() / "game/maps/edges.map").string(), "game/tiled"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // The game map is exported to game/tiled, a folder that exists only once this line has made
    // it.
    std::filesystem::create_directories(dir.root() / c.folder);
    auto exported = (dir.root() / c.folder / "export.tmj").string();
    QuillRun ex = runQuill({"map", "export", c.map, "-o", exported});
    ASSERT_EQ(ex.status, 0) << ex.err;
    EXPECT_EQ(ex.err, "");
    for (const char* format : {"json", "tmx"}) {
      SCOPED_TRACE(format);
      // The editor's file is saved in the same folder as the export, so that relative links to
      // tilesets and pictures still lead to the same files. Its ending follows the format: tmj for
      // json, tmx for tmx.
      auto saved =
          (dir.root() / c.folder / (std::string("saved.") + (format[0] == 'j' ? "tmj" : "tmx")))
              .string();
      std::string command = "xvfb-run -a tiled --export-map " + std::string(format) + " '" +
                            exported + "' '" + saved + "' >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0);
      auto rebuilt = (dir.root() / c.folder / "edges.map").string();
      QuillRun build = runQuill({"map", "build", saved, "-o", rebuilt});
      ASSERT_EQ(build.status, 0) << build.err;
      EXPECT_TRUE(readBytes(rebuilt) == readBytes(c.map));
    }
  }
  // In the game folder the tileset pictures are the game's own tile sets.
  PngImage sheet;
  std::string why;
  // readPng puts its reason for failing into `why`. This must be an ASSERT, since the pixel checks
  // below index into the picture.
  ASSERT_TRUE(readPng((dir.root() / "game/tiled/tiles.png").string(), sheet, why)) << why;
  ASSERT_EQ(sheet.width, 320);
  ASSERT_EQ(sheet.height, 960);
  // The raw red value 0xF8 is 248 but is expected as 255, so the export stretches colour values to
  // the full range instead of copying them. Entry 1 is the same pixel's green, and entry 4 is the
  // red of the second pixel, which is still black.
  EXPECT_EQ(sheet.rgba[0], 255);
  EXPECT_EQ(sheet.rgba[1], 0);
  EXPECT_EQ(sheet.rgba[4], 0);

  // A file in the way of a sheet is never overwritten.
  writeText(dir.root() / "plain" / "atiles.png", "my own notes");
  QuillRun blocked =
      runQuill({"map", "export", town, "-o", (dir.root() / "plain" / "again.tmj").string()});
  // Unlike a value that cannot be held, which only warns, a file in the way makes the export fail.
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("atiles.png: error: is in the way"), std::string::npos) << blocked.err;
  // "my own notes" is 12 characters long, so an unchanged size shows that the file was left alone.
  EXPECT_EQ(readBytes(dir.root() / "plain" / "atiles.png").size(), 12u);
}

}  // namespace
