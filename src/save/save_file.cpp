/*
 * Packs a snapshot into the bytes of a save and takes such bytes apart again. `encode` appends its
 * fields in one fixed order through `put`, and `decode` reads them back in the same order through
 * Cursor, so the two must change together. The checksum comes last and covers all the bytes before
 * it. `decode` fills `contents` as it goes, so a verdict other than Good can leave it partly
 * filled.
 */
#include "save/save_file.h"

#include <cstring>

#include "host/zlib_codec.h"

namespace {

constexpr std::size_t kNameBytes = sizeof SaveFile::kFormatName - 1;
static_assert(kNameBytes == 16);

// Writes the low byte first on any host: 3 in two bytes becomes 03 00. Bits above the given width
// are dropped, so the value has to fit.
void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// Takes values from the front of the bytes; once short, every later take fails too.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool take(std::uint64_t& value, int bytes) {
    value = 0;
    // `at_` never passes the size, so this subtraction cannot wrap, while a sum of position and
    // count could.
    if (!ok_ || bytes_.size() - at_ < static_cast<std::size_t>(bytes)) return ok_ = false;
    for (int k = 0; k < bytes; ++k) value |= std::uint64_t{bytes_[at_ + k]} << (8 * k);
    at_ += static_cast<std::size_t>(bytes);
    return true;
  }
  // Gives a view into the same bytes, not a copy. An empty view is also the right answer for a
  // count of 0, so only `ok()` tells a failure.
  std::span<const std::uint8_t> takeBytes(std::size_t count) {
    if (!ok_ || bytes_.size() - at_ < count) {
      ok_ = false;
      return {};
    }
    auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  bool ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace

std::vector<std::uint8_t> SaveFile::encode(std::string_view gameName, const SaveSummary& summary,
                                           const SaveFingerprint& fingerprint,
                                           std::span<const std::uint8_t> snapshot, int version) {
  std::vector<std::uint8_t> packed;
  if (!packBytes(snapshot, packed)) return {};
  // Besides matching what `decode` compares, the cut keeps the length within the single byte
  // written for it below.
  if (gameName.size() > kMaxGameName) gameName = gameName.substr(0, kMaxGameName);
  std::vector<std::uint8_t> out(kFormatName, kFormatName + kNameBytes);
  put(out, static_cast<std::uint64_t>(version), 2);
  put(out, gameName.size(), 1);
  out.insert(out.end(), gameName.begin(), gameName.end());
  put(out, summary.playHundredths, 4);
  put(out, static_cast<std::uint64_t>(summary.savedAt), 8);
  out.insert(out.end(), summary.mapHeader, summary.mapHeader + sizeof summary.mapHeader);
  // The last byte is still the header's own here, so this ends the text within its 50 bytes even
  // if the summary filled them all.
  out.back() = 0;
  put(out, fingerprint.map, 4);
  put(out, fingerprint.items, 4);
  put(out, fingerprint.players, 4);
  put(out, snapshot.size(), 4);
  put(out, packed.size(), 4);
  out.insert(out.end(), packed.begin(), packed.end());
  // The checksum is worked out before `put` appends anything, so it does not cover its own four
  // bytes.
  put(out, checksum32(out), 4);
  return out;
}

SaveFile::Verdict SaveFile::decode(std::span<const std::uint8_t> bytes, std::string_view gameName,
                                   bool unpack, Contents& contents) {
  // Field by field: the snapshot's storage is kept for the next unpacking.
  contents.version = kVersion;
  contents.summary = SaveSummary{};
  contents.fingerprint = SaveFingerprint{};
  contents.snapshot.clear();
  if (bytes.size() > kMaxFileBytes) return Verdict::TooLarge;
  Cursor cursor(bytes);
  auto format = cursor.takeBytes(kNameBytes);
  if (!cursor.ok() || std::memcmp(format.data(), kFormatName, kNameBytes) != 0)
    return Verdict::Damaged;
  std::uint64_t version = 0;
  if (!cursor.take(version, 2) || version == 0) return Verdict::Damaged;
  // A later version may lay out everything after its number differently.
  if (version > kVersion) return Verdict::NewerVersion;
  contents.version = static_cast<std::uint16_t>(version);

  // At least 16 + 2 + 4 = 22 bytes, so that the checksum cannot overlap the version and the
  // `subspan` below starts within the body.
  if (bytes.size() < kNameBytes + 2 + 4) return Verdict::Damaged;
  const auto body = bytes.first(bytes.size() - 4);
  std::uint64_t stored = 0;
  Cursor tail(bytes.last(4));
  tail.take(stored, 4);
  if (checksum32(body) != stored) return Verdict::Damaged;

  Cursor fields(body.subspan(kNameBytes + 2));
  std::uint64_t nameLength = 0;
  fields.take(nameLength, 1);
  auto name = fields.takeBytes(static_cast<std::size_t>(nameLength));
  if (!fields.ok()) return Verdict::Damaged;
  // A save keeps the first kMaxGameName bytes of a longer name: compare those.
  if (std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) !=
      gameName.substr(0, kMaxGameName))
    return Verdict::OtherGame;

  std::uint64_t value = 0;
  // These takes go untested one by one: a failed take gives 0 and makes the later ones fail, so
  // the next test of `ok()` catches it.
  fields.take(value, 4);
  contents.summary.playHundredths = static_cast<std::uint32_t>(value);
  fields.take(value, 8);
  contents.summary.savedAt = static_cast<std::int64_t>(value);
  auto header = fields.takeBytes(sizeof contents.summary.mapHeader);
  if (!fields.ok()) return Verdict::Damaged;
  std::memcpy(contents.summary.mapHeader, header.data(), header.size());
  contents.summary.mapHeader[sizeof contents.summary.mapHeader - 1] = '\0';
  fields.take(value, 4);
  contents.fingerprint.map = static_cast<std::uint32_t>(value);
  fields.take(value, 4);
  contents.fingerprint.items = static_cast<std::uint32_t>(value);
  fields.take(value, 4);
  contents.fingerprint.players = static_cast<std::uint32_t>(value);
  std::uint64_t rawSize = 0;
  std::uint64_t packedSize = 0;
  fields.take(rawSize, 4);
  fields.take(packedSize, 4);
  // The packed bytes must fill the body exactly, with nothing after them. The size they claim to
  // unpack to is limited before any unpacking starts.
  if (!fields.ok() || packedSize != fields.left() || rawSize > kMaxSnapshotBytes)
    return Verdict::Damaged;
  // Without `unpack` the snapshot stays empty, and Good then says nothing about whether the packed
  // bytes can be unpacked.
  if (unpack && !unpackBytes(fields.takeBytes(static_cast<std::size_t>(packedSize)),
                             static_cast<std::size_t>(rawSize), contents.snapshot))
    return Verdict::Damaged;
  return Verdict::Good;
}
