// The content tool's script check over any bytes: it reads to the end and never runs away.
#include "diagnostics.h"
#include "fuzz_support.h"
#include "game_facts.h"
#include "script_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/town/p01.bqs", data, size);
  GameFacts facts(fuzzGameFolder());
  facts.itemsKnown = true;
  facts.items = {"Nothing", "Key"};
  facts.playersKnown = true;
  facts.players = {"Ayla"};
  Diagnostics report;
  ScriptChecker(facts, report).check(".\\scripts\\town\\p01.bqs");
  for (const Diagnostics::Entry& entry : report.entries()) {
    if (entry.line < 0 || static_cast<std::size_t>(entry.line) > size + 1) __builtin_trap();
  }
  return 0;
}
