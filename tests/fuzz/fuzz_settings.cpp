// The player's settings file over any bytes: read, written back, read again, which must
// give the same settings and no complaint; what is said of a bad line is printable.
// Nothing may read or write outside a field, or loop without end.
#include <cstdint>
#include <string>
#include <vector>

#include "host/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> problems;
  const PlayerSettings read =
      PlayerSettings::fromText(std::string(reinterpret_cast<const char*>(data), size), problems);
  for (const std::string& problem : problems) {
    for (const char c : problem) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        __builtin_trap();
    }
  }
  std::vector<std::string> again;
  const PlayerSettings back = PlayerSettings::fromText(read.toText(), again);
  if (!(back == read) || !again.empty()) __builtin_trap();
  return 0;
}
