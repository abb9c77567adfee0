// The replay parser over any text.
#include <string_view>

#include "host/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Replay replay;
  ReplayError error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (parseReplay(text, replay, error)) {
    for (const ReplayEvent& event : replay.events) {
      // An accepted press or release must hold a key from 1 to 255; 0 or 256 trips the trap.
      if (event.kind == ReplayEvent::Kind::Press || event.kind == ReplayEvent::Kind::Release) {
        if (event.key < 1 || event.key > 255) __builtin_trap();
      }
    }
  } else if (error.line < 1) {
    // A refusal has to name a line, counted from 1.
    __builtin_trap();
  }
  return 0;
}
