/*
 * Reads the arguments of `quill map` and carries out one of four actions: building a game map,
 * exporting one, printing what one holds or drawing one. run() sorts the arguments into plain
 * words and option values and hands them to the action the first word names. Each action gathers
 * its problems in a Diagnostics of its own, prints them to err and returns 0 or 1, while a wrong
 * command line leaves as a UsageError. Build, export and info start from a blank map that is
 * filled in place; render passes the path on and gets pixels back.
 */
#include "map_command.h"

#include <filesystem>
#include <fstream>

#include "diagnostics.h"
#include "host/path_text.h"
#include "host/png_codec.h"
#include "map_builder.h"
#include "map_exporter.h"
#include "map_file_io.h"
#include "map_info.h"
#include "map_renderer.h"
#include "output_file.h"
#include "tile_sheets.h"
#include "tiled_files.h"
#include "usage_error.h"

namespace {

// Printed on --help and also the message of the UsageError for a command that fits no form, so a
// changed option or convention must be changed here too.
constexpr char kHelp[] =
    "usage: quill map build MAP.tmx|MAP.tmj -o FILE.map\n"
    "       quill map export FILE.map -o MAP.tmj [--images FOLDER/]\n"
    "       quill map info FILE.map\n"
    "       quill map render FILE.map --game DIR -o PNG [--cells X,Y,W,H]\n"
    "\n"
    "build   a map made in Tiled (XML .tmx or JSON .tmj; CSV or base64 layer data,\n"
    "        uncompressed, zlib, gzip or zstd; tilesets embedded or in .tsx/.tsj files)\n"
    "        becomes a game map file of 3,939,412 bytes. The conventions are in\n"
    "        tools/quill/README.md; in short:\n"
    "          tile layers   background, animated, object, foreground (by name), each\n"
    "                        taking its tiles from the tileset of the same name; the\n"
    "                        tile id in that tileset is the tile number; an empty cell\n"
    "                        is 0; flipped or rotated tiles are refused\n"
    "          objects       class (or type) \"person\": properties number (1-99), look,\n"
    "                        facing (0 up, 2 down, 4 left, 6 right, or the word),\n"
    "                        wanderChance, animates, label (else the object's name);\n"
    "                        the cell is (x/16, y/16); the person marks the cell taken\n"
    "                        class \"event\": the cell's event text, the property \"text\"\n"
    "                        or else the object's name; a rectangle marks every cell\n"
    "                        it covers; every other cell has the text \"No Event\"\n"
    "          map           script (default: the output file's name), headerTextA,\n"
    "                        headerTextB, backdropWrapX/Y, backdropStepX/Y,\n"
    "                        backdropEnabled, backdropTile, defaultEvent; a map smaller\n"
    "                        than 256x256 lies at offsetX, offsetY, the cells around it\n"
    "                        filled with background tile fillTile (default 0)\n"
    "          tileset tiles \"blocks\" (bool, or a number 0-255) fills the blocking\n"
    "                        table of the background, animated or object layer\n"
    "export  a game map file becomes a Tiled JSON map by the same conventions, so that\n"
    "        building the export gives the same file, also after the map editor saved\n"
    "        it. Tilesets point at tiles.png, atiles.png, otiles.png, ftiles.png: after\n"
    "        --images FOLDER/ as they are, else written beside the export (the game\n"
    "        folder's tile sets when the map lies in its maps folder, numbered\n"
    "        placeholders otherwise). What the conventions cannot carry is named in a\n"
    "        warning.\n"
    "info    prints what a map file holds: script, backdrop, layers, blocking tiles,\n"
    "        event cells and persons.\n"
    "render  draws the whole map (or the cell rectangle X,Y,W,H) with the game folder's\n"
    "        tile sets and person sprites, as the game draws it.\n"
    "\n"
    "Errors are printed as file:line: message; the exit status is 0, 1 on errors or 2\n"
    "for a wrong command line.\n";

// `count` whole numbers parted by commas, nothing else. Each is kept within a few digits,
// so that no sum of them can overflow before it is compared with the map's size.
bool parseNumberList(const std::string& text, long long* values, int count) {
  // The terminating zero is neither digit nor comma, so every test below stops at it and none
  // reads past the end.
  const char* at = text.c_str();
  for (int i = 0; i < count; ++i) {
    // The test itself consumes the comma: "1 ,2" fails here, while "1,,2" passes here and fails at
    // the digit test.
    if (i > 0 && *at++ != ',') return false;
    bool negative = *at == '-';
    if (negative) ++at;
    if (*at < '0' || *at > '9') return false;
    long long value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
      // From seven digits on, further digits are read but dropped: 123456789 becomes 1234567,
      // still far beyond any cell number, so the caller's range test refuses it.
      if (value < 1000000) value = value * 10 + (*at - '0');
    }
    values[i] = negative ? -value : value;
  }
  // Leftover text fails the list, as in "0,0,4,4,9" with a count of 4; `values` is already filled
  // by then, so it counts only when the result is true.
  return *at == '\0';
}

}  // namespace

// Options may stand anywhere among the words, and a repeated one keeps its last value. Help
// returns at once, without looking at the arguments after it.
int MapCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> positional;
  std::string output, images, gameDir, cells;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kHelp;
      return 0;
    }
    std::string* target = a == "-o" || a == "--output" ? &output
                          : a == "--images"            ? &images
                          : a == "--game"              ? &gameDir
                          : a == "--cells"             ? &cells
                                                       : nullptr;
    if (target) {
      // The next argument is taken as the value whatever it looks like, so "-o --help" names an
      // output file "--help".
      if (i + 1 >= args.size()) {
        throw UsageError("quill map: " + a + " needs a value");
      }
      *target = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("quill map: unknown option " + a);
    } else {
      // A lone "-" lands here too, since an option needs at least one character after the dash.
      positional.push_back(a);
    }
  }
  // Info is matched first because it alone needs no -o; for the others an empty output counts as
  // not given.
  if (positional.size() == 2 && positional[0] == "info") return info(positional[1], out, err);
  if (positional.size() == 2 && !output.empty()) {
    if (positional[0] == "build") return build(positional[1], output, out, err);
    if (positional[0] == "export") return exportMap(positional[1], output, images, out, err);
    if (positional[0] == "render") {
      if (gameDir.empty()) {
        throw UsageError(
            "quill map render: --game DIR names the game folder whose tiles draw the map");
      }
      return render(positional[1], output, gameDir, cells, out, err);
    }
  }
  throw UsageError(kHelp);
}

// Reading, building and saving each run only if the step before succeeded, so a map with errors
// never reaches save().
int MapCommand::build(const std::string& input, const std::string& output, std::ostream& /*out*/,
                      std::ostream& err) {
  Diagnostics report;
  TiledMap tiled;
  bool ok = TiledFiles::readMap(input, tiled, report);
  auto map = MapFileIo::blank();
  if (ok) {
    MapBuilder builder(tiled, report);
    // Only the file name of the output goes in, without its folders, as the script name for a map
    // that has no "script" property.
    ok = builder.build(*map, utf8Of(pathFromUtf8(output).filename()));
  }
  if (ok) ok = MapFileIo::save(output, *map, report);
  report.print(err);
  return ok && !report.hasErrors() ? 0 : 1;
}

// Warnings about what the export cannot carry still give status 0; only errors give 1.
int MapCommand::exportMap(const std::string& input, const std::string& output,
                          const std::string& images, std::ostream& /*out*/, std::ostream& err) {
  Diagnostics report;
  auto map = MapFileIo::blank();
  if (!MapFileIo::load(input, *map, report)) {
    report.print(err);
    return 1;
  }
  std::string json = MapExporter(*map, input, report).toJson(images);
  // Without a folder of the user's own pictures, the tilesets need pictures beside the map.
  if (images.empty() && !TileSheets::write(input, pathFromUtf8(output).parent_path(), report)) {
    report.print(err);
    return 1;
  }
  if (!replaceOutputFile(pathFromUtf8(output), json))
    report.error(output, 0, "cannot write the map");
  report.print(err);
  return report.hasErrors() ? 1 : 0;
}

int MapCommand::info(const std::string& input, std::ostream& out, std::ostream& err) {
  Diagnostics report;
  auto map = MapFileIo::blank();
  bool ok = MapFileIo::load(input, *map, report);
  report.print(err);
  if (!ok) return 1;
  MapInfo::print(*map, out);
  return 0;
}

// Without --cells the rectangle keeps the defaults of MapRenderer::Cells.
int MapCommand::render(const std::string& input, const std::string& output,
                       const std::string& gameDir, const std::string& cellText,
                       std::ostream& /*out*/, std::ostream& err) {
  Diagnostics report;
  MapRenderer::Cells cells;
  if (!cellText.empty()) {
    long long values[4];
    // Start and size are checked together: 250,0,6,1 ends exactly at column 256 and passes,
    // 250,0,7,1 does not. The `||` chain stops at a failed parse, so unset values are never read.
    if (!parseNumberList(cellText, values, 4) || values[0] < 0 || values[1] < 0 || values[2] < 1 ||
        values[3] < 1 || values[0] + values[2] > 256 || values[1] + values[3] > 256) {
      throw UsageError(
          "quill map render: --cells must be X,Y,WIDTH,HEIGHT within the 256x256 cells, not " +
          cellText);
    }
    cells = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
             static_cast<int>(values[3])};
  }
  std::error_code ec;
  // The error_code overload reports a path that cannot be examined as false instead of throwing,
  // so it ends as an ordinary error message.
  if (!std::filesystem::is_directory(gameDir, ec)) {
    report.error(gameDir, 0, "not a game folder (no such directory)");
    report.print(err);
    return 1;
  }
  std::vector<std::uint8_t> rgb;
  bool ok = MapRenderer::render(input, gameDir, cells, rgb, report);
  // A cell is 16 pixels square, so 20 by 10 cells make a picture of 320 by 160.
  if (ok && !writePngRgb(output, cells.width * 16, cells.height * 16, rgb)) {
    report.error(output, 0, "cannot write the PNG picture");
    ok = false;
  }
  report.print(err);
  return ok ? 0 : 1;
}
