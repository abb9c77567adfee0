// The save reader over any bytes, as a save file in a slot would hold them: the file is
// taken apart, its snapshot checked and, when sound, put into the game, whose map and
// status are then drawn. Each input is tried as it is and with its checksum made to fit.
// Most mutations are made to the unpacked snapshot of a save (packed again, with sizes and
// checksum that fit), so that the fuzzer works on the fields and their checks rather than
// dying in the inflater. Nothing may read or write outside a table, a field or a buffer,
// unpack without bound, or loop without end.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/zlib_codec.h"
#include "save/game_snapshot.h"
#include "save/save_file.h"

// libFuzzer's own mutation, for a part of the input.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// The corpus's saves are of the game named "fuzz".
constexpr char kGameName[] = "fuzz";

void readSave(Game& game, const std::vector<std::uint8_t>& bytes) {
  static std::vector<Color16> picture(GameSnapshot::kPicturePixels);
  // Kept from one input to the next, so that its storage is not made anew each time.
  static SaveFile::Contents contents;
  if (SaveFile::decode(bytes, game.host.gameName(), true, contents) != SaveFile::Verdict::Good)
    return;
  if (!GameSnapshot::check(game, contents.snapshot, contents.version)) return;
  GameSnapshot::apply(game, contents.snapshot, contents.version, picture.data());
  game.worldMap.setAutoScripts(0);
  game.mapView.redrawMap();
  game.mainMenu.drawStatus();
}

void fitChecksum(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 4) return;
  const std::uint32_t crc =
      checksum32(std::span<const std::uint8_t>(bytes.data(), bytes.size() - 4));
  for (int k = 0; k < 4; ++k)
    bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
}

// Where the snapshot's small fields lie (view, tables, persons, party, flags, items,
// counters): after the map's layers and event texts, before the picture; the label of a
// later version follows the picture.
constexpr std::size_t kSmallFieldsAt = 50 + 40 + 4 * 131072 + 65536 + 3342336;
constexpr std::size_t kPictureBytes = GameSnapshot::kPicturePixels * 2;

// A change to a few bytes of the snapshot: mostly among the small fields, sometimes
// anywhere, now and then at its end (cut or grown).
void mutateSnapshot(std::vector<std::uint8_t>& snapshot, std::minstd_rand& random) {
  const std::size_t size = snapshot.size();
  const unsigned choice = random() % 16;
  if (choice == 0 && size > 0) {
    snapshot.resize(size - 1 - random() % std::min<std::size_t>(size, 64));
    return;
  }
  if (choice == 1) {
    snapshot.resize(size + 1 + random() % 64, static_cast<std::uint8_t>(random()));
    return;
  }
  std::size_t from = 0;
  std::size_t to = size;
  if (choice < 12 && size > kSmallFieldsAt + kPictureBytes) {
    from = kSmallFieldsAt;
    to = size - kPictureBytes;
  }
  if (to <= from) return;
  const std::size_t window = std::min<std::size_t>(to - from, 1 + random() % 32);
  const std::size_t at = from + random() % (to - from - window + 1);
  LLVMFuzzerMutate(snapshot.data() + at, window, window);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
  std::minstd_rand random(seed);
  static SaveFile::Contents contents;
  if (random() % 8 == 0 || SaveFile::decode(std::span<const std::uint8_t>(data, size), kGameName,
                                            true, contents) != SaveFile::Verdict::Good) {
    return LLVMFuzzerMutate(data, size, maxSize);
  }
  mutateSnapshot(contents.snapshot, random);
  std::vector<std::uint8_t> bytes = SaveFile::encode(
      kGameName, contents.summary, contents.fingerprint, contents.snapshot, contents.version);
  if (bytes.size() < 18 || bytes.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  fitChecksum(bytes);
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& game = fuzzGame();
  game.host.setGameName(kGameName);
  std::vector<std::uint8_t> bytes(data, data + size);
  readSave(game, bytes);
  // Once more with a checksum that fits, where it did not.
  if (bytes.size() >= 4) {
    const std::vector<std::uint8_t> given(bytes.end() - 4, bytes.end());
    fitChecksum(bytes);
    if (!std::equal(given.begin(), given.end(), bytes.end() - 4)) readSave(game, bytes);
  }
  return 0;
}
