// The automatic pass over the busy map's persons in view (30, and the 99 a map can hold),
// with their script files, beside running the same scripts from text already in memory
// (no lookup, no file); and the pass when the persons have no script files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_pairs.h"
#include "busy_map.h"
#include "host/game_file.h"
#include "script/event_triggers.h"

namespace {

void automaticPass(benchmark::State& state, bool withFiles) {
  const int persons = static_cast<int>(state.range(0));
  Game& g = *benchmap::mapWithScripts(persons, withFiles).w.game;
  for (auto _ : state) {
    g.eventTriggers.runAutomaticScripts();
    benchmark::ClobberMemory();
  }
}

void BM_AutomaticPass(benchmark::State& state) { automaticPass(state, true); }
BENCHMARK(BM_AutomaticPass)->ArgName("persons")->Arg(30)->Arg(99);

void BM_AutomaticPassNoFiles(benchmark::State& state) { automaticPass(state, false); }
BENCHMARK(BM_AutomaticPassNoFiles)->ArgName("persons")->Arg(30)->Arg(99);

// The least work of the pass: the same persons' scripts run, in the same order, from
// their text already in memory.
void BM_AutomaticPassFloor(benchmark::State& state) {
  const int persons = static_cast<int>(state.range(0));
  benchmap::BusyMap& f = benchmap::mapWithScripts(persons, true);
  Game& g = *f.w.game;
  const auto text = std::make_shared<const std::string>(benchmap::kAutomaticScript);
  struct Run {
    std::uint8_t person;
    ScriptPath path;
  };
  std::vector<Run> runs;
  const WorldMap& map = g.worldMap;
  for (int i = 0; i < 17; ++i) {
    for (int j = 0; j < 22; ++j) {
      const int p = map.occupancyLayer[WorldMap::cellIndex(map.viewX + j, map.viewY + i)];
      if (p == 0 || p == WorldMap::kPartyMark) continue;
      runs.push_back({static_cast<std::uint8_t>(p),
                      mapScriptPath(g.mapGlobals, automaticScriptName(p).view())});
    }
  }
  for (auto _ : state) {
    for (const Run& run : runs) {
      g.personSet.currentPerson = run.person;
      GameFile file;
      file.openBytes(text, GameFile::Mode::Text);
      g.scriptRunner.runOpenScript(run.path.view(), file);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AutomaticPassFloor)->ArgName("persons")->Arg(30)->Arg(99);

BENCH_PAIR("automatic pass, 30 persons with scripts / the scripts run from memory",
           "BM_AutomaticPass/persons:30", "BM_AutomaticPassFloor/persons:30");
BENCH_PAIR("automatic pass, 99 persons with scripts / the scripts run from memory",
           "BM_AutomaticPass/persons:99", "BM_AutomaticPassFloor/persons:99");
BENCH_TIME("automatic pass, 30 persons, no script files", "BM_AutomaticPassNoFiles/persons:30");
BENCH_TIME("automatic pass, 99 persons, no script files", "BM_AutomaticPassNoFiles/persons:99");

}  // namespace
