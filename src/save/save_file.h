#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// What the slots panel shows of a save without loading it.
struct SaveSummary {
  std::uint32_t playHundredths = 0;
  std::int64_t savedAt = 0;  // calendar seconds
  char mapHeader[50] = {};
  bool operator==(const SaveSummary&) const = default;
};

// Checksums of the game's files a save depends on, to tell the player when they changed.
struct SaveFingerprint {
  std::uint32_t map = 0;
  std::uint32_t items = 0;
  std::uint32_t players = 0;
  bool operator==(const SaveFingerprint&) const = default;
};

// The save file: a format name and version, the game's name, the summary, the
// fingerprint, the packed snapshot, and a checksum of all of it. A file is hostile: it
// is taken apart only after its format, version, checksum and game are known good, and
// never makes more than kMaxSnapshotBytes when unpacked.
class SaveFile {
 public:
  static constexpr char kFormatName[] = "Brightquill save";  // 16 bytes, no zero
  // The snapshot's layout. 1: the first. 2: the script runner's label after the picture.
  // 3: the music after the label, written only where music plays (GameSnapshot::layoutFor).
  // A save of an older version loads; what it lacks is as a new game has it.
  static constexpr std::uint16_t kVersion = 3;
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  static constexpr std::size_t kMaxSnapshotBytes = 8u << 20;
  // A save keeps this much of the game's name.
  static constexpr std::size_t kMaxGameName = 100;

  enum class Verdict { Good, Damaged, NewerVersion, OtherGame, TooLarge };

  struct Contents {
    std::uint16_t version = kVersion;
    SaveSummary summary;
    SaveFingerprint fingerprint;
    std::vector<std::uint8_t> snapshot;  // only when asked to unpack
  };

  // The bytes of a save; empty if the snapshot cannot be packed.
  // The snapshot is in the layout of `version` (see GameSnapshot::layoutFor).
  static std::vector<std::uint8_t> encode(std::string_view gameName, const SaveSummary& summary,
                                          const SaveFingerprint& fingerprint,
                                          std::span<const std::uint8_t> snapshot, int version);
  static Verdict decode(std::span<const std::uint8_t> bytes, std::string_view gameName, bool unpack,
                        Contents& contents);
};
