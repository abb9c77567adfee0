// One idle pass of the map view (redrawMap: the view composed with its window written
// into the picture as it goes, then finishFrame, nothing presented) on a busy map, and
// the whole idle frame as played (with the automatic pass and the present copy), each
// beside the least work it needs: every byte of the map canvas and of the picture written
// once, copied in cache. Then the growth curve: whole frames with 0, 30 and 99 persons in
// view, with and without their automatic scripts.
//
// The pass, the frame and the 99-person frames run once with each build of the blends this
// machine runs (world/blend_clone.h), named by it ("BM_IdlePass/clone:sse2"), so that each
// meets the same floor in the same interleaved run.

#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "bench_pairs.h"
#include "busy_map.h"
#include "picture_floor.h"
#include "world/blend_clone.h"

namespace {

benchmap::BusyMap& busyMap() {
  static auto* map = new benchmap::BusyMap(true);
  return *map;
}

// Names and figures made at registration, kept for the whole run.
const char* kept(std::string text) {
  static auto* texts = new std::deque<std::string>;
  return texts->emplace_back(std::move(text)).c_str();
}

// The build a benchmark runs with, for its run; then the one chosen at load again.
class UsingClone {
 public:
  explicit UsingClone(const BlendClone* clone) { useBlendClone(clone->name); }
  ~UsingClone() { useBlendClone(runnableBlendClones().back()->name); }
  UsingClone(const UsingClone&) = delete;
  UsingClone& operator=(const UsingClone&) = delete;
};

void idlePass(benchmark::State& state, const BlendClone* clone) {
  const UsingClone using_(clone);
  Game& g = *busyMap().w.game;
  g.worldMap.autoScriptsEnabled = 0;
  g.worldMap.presentAfterDraw = 0;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::DoNotOptimize(g.pixels.backBuffer[0]);
    benchmark::ClobberMemory();
  }
}

// The idle frame as the main loop draws it: the automatic pass over the 30 persons in
// view (who have no script files), the pass, and the present copy to the screen.
void idleFrame(benchmark::State& state, const BlendClone* clone) {
  const UsingClone using_(clone);
  Game& g = *busyMap().w.game;
  g.worldMap.autoScriptsEnabled = 1;
  g.worldMap.presentAfterDraw = 1;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::ClobberMemory();
  }
  g.worldMap.autoScriptsEnabled = 0;
  g.worldMap.presentAfterDraw = 0;
}

// The least work of those (picture_floor.h).
void pictureFloor(benchmark::State& state, bool present) {
  std::size_t piece = 512;
  benchmark::DoNotOptimize(piece);
  benchfloor::PictureFloor floor(piece);
  for (auto _ : state) {
    benchmark::DoNotOptimize(floor.run(present));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(benchfloor::PictureFloor::bytes(present));
}

void BM_IdlePassFloor(benchmark::State& state) { pictureFloor(state, false); }
BENCHMARK(BM_IdlePassFloor);

void BM_IdleFrameFloor(benchmark::State& state) { pictureFloor(state, true); }
BENCHMARK(BM_IdleFrameFloor);

BENCH_COUNTER("idle pass floor, bytes written (canvas and picture once)", "BM_IdlePassFloor",
              "bytes");

// Whole frames as played (automatic pass, pass, present) with this many persons in view,
// each with an automatic script or none.
void frames(benchmark::State& state, int persons, bool scripts, const BlendClone* clone) {
  const UsingClone using_(clone);
  Game& g = *benchmap::mapWithScripts(persons, scripts).w.game;
  g.worldMap.autoScriptsEnabled = 1;
  g.worldMap.presentAfterDraw = 1;
  for (auto _ : state) {
    g.mapView.redrawMap();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::string frameName(int persons, bool scripts, const BlendClone* clone) {
  return "BM_Frame/persons:" + std::to_string(persons) + "/scripts:" + (scripts ? "1" : "0") +
         "/clone:" + clone->name;
}

void registerFrames(int persons, bool scripts, const BlendClone* clone) {
  const char* name = kept(frameName(persons, scripts, clone));
  benchmark::RegisterBenchmark(name, frames, persons, scripts, clone);
  benchfigures::addCounter(
      {kept("frames a second headless, " + std::to_string(persons) + " persons" +
            (persons == 0 ? ""
             : scripts    ? " with scripts"
                          : " without scripts") +
            ", " + clone->name),
       name, "frames_per_second"});
}

[[maybe_unused]] const bool registered = [] {
  for (const BlendClone* clone : runnableBlendClones()) {
    const std::string suffix = std::string("/clone:") + clone->name;
    const char* pass = kept("BM_IdlePass" + suffix);
    const char* frame = kept("BM_IdleFrame" + suffix);
    benchmark::RegisterBenchmark(pass, idlePass, clone);
    benchmark::RegisterBenchmark(frame, idleFrame, clone);
    benchfigures::addPair(
        {kept(std::string("idle pass, busy map, ") + clone->name + " / canvas and picture once"),
         pass, "BM_IdlePassFloor"});
    benchfigures::addPair({kept(std::string("idle frame, ") + clone->name + " / and present copy"),
                           frame, "BM_IdleFrameFloor"});
  }
  // The growth curve with the build chosen at load; 99 persons with each build.
  const BlendClone* chosen = runnableBlendClones().back();
  for (int persons : {0, 30}) {
    registerFrames(persons, false, chosen);
    if (persons != 0) registerFrames(persons, true, chosen);
  }
  for (const BlendClone* clone : runnableBlendClones()) {
    registerFrames(99, false, clone);
    registerFrames(99, true, clone);
  }
  return true;
}();

}  // namespace
