// The content tool's script check over any bytes: it reads to the end and never runs away.
// One set of game facts serves every input: building one opens a folder watcher, which
// cost more than checking a script.
#include "diagnostics.h"
#include "flag_uses.h"
#include "fuzz_support.h"
#include "game_facts.h"
#include "script_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/town/p01.bqs", data, size);
  static GameFacts* facts = [] {
    auto* f = new GameFacts(fuzzGameFolder());
    f->itemsKnown = true;
    f->items = {"Nothing", "Key"};
    f->playersKnown = true;
    f->players = {"Ayla"};
    return f;
  }();
  facts->forgetMaps();  // each input's warps name maps of their own
  Diagnostics report;
  FlagUses flags;
  ScriptChecker(*facts, report, flags).check(".\\scripts\\town\\p01.bqs");
  flags.report(report);
  for (const Diagnostics::Entry& entry : report.entries()) {
    if (entry.line < 0 || static_cast<std::size_t>(entry.line) > size + 1) __builtin_trap();
  }
  return 0;
}
