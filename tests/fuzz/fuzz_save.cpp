// The save reader over any bytes, as a save file in a slot would hold them: the file is
// taken apart, its snapshot checked and, when sound, put into the game, whose map and
// status are then drawn. Each input is tried as it is and with its checksum made to fit,
// so that the fuzzer gets past the checksum. Nothing may read or write outside a table,
// a field or a buffer, unpack without bound, or loop without end.
#include <vector>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/zlib_codec.h"
#include "save/game_snapshot.h"
#include "save/save_file.h"

namespace {

void readSave(Game& game, const std::vector<std::uint8_t>& bytes) {
  static std::vector<Color16> picture(GameSnapshot::kPicturePixels);
  SaveFile::Contents contents;
  if (SaveFile::decode(bytes, game.host.gameName(), true, contents) != SaveFile::Verdict::Good)
    return;
  if (!GameSnapshot::check(game, contents.snapshot, contents.version)) return;
  GameSnapshot::apply(game, contents.snapshot, contents.version, picture.data());
  game.worldMap.setAutoScripts(0);
  game.mapView.redrawMap();
  game.mainMenu.drawStatus();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& game = fuzzGame();
  // The corpus's saves are of the game named "fuzz".
  game.host.setGameName("fuzz");
  std::vector<std::uint8_t> bytes(data, data + size);
  readSave(game, bytes);
  if (bytes.size() >= 4) {
    const std::uint32_t crc =
        checksum32(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 4));
    for (int k = 0; k < 4; ++k)
      bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    readSave(game, bytes);
  }
  return 0;
}
