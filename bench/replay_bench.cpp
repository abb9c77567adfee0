// The demo's walkthrough (title to the lit lantern, two minutes of game clock) replayed on the
// headless host, in game-clock frames (retraces) and in frames drawn per second of real time.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench_pairs.h"
#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/program_exit.h"
#include "host/replay.h"

namespace {

// The console lines of the game are not part of the figure. Counts the frames drawn: the
// retraces at which the screen held a new picture (a wait in a message draws none).
class QuietHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void writeOut(std::string_view) override {}
  void writeErr(std::string_view) override {}
  int framesDrawn = 0;

 protected:
  void screenReady() override { ++framesDrawn; }
};

// The walkthrough without its capture (the test of its last picture is elsewhere).
const Replay* walkthrough() {
  static const Replay* replay = [] {
    std::ifstream in(BRIGHTQUILL_WALKTHROUGH, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string kept;
    std::string line;
    while (std::getline(text, line)) {
      if (line.find("capture") == std::string::npos) kept += line + "\n";
    }
    auto* parsed = new Replay;
    ReplayError error;
    if (!parseReplay(kept, *parsed, error)) return static_cast<Replay*>(nullptr);
    return parsed;
  }();
  return replay;
}

void BM_HeadlessWalkthrough(benchmark::State& state) {
  const Replay* replay = walkthrough();
  if (replay == nullptr) {
    state.SkipWithError("cannot read the walkthrough");
    return;
  }
  double frames = 0;
  double drawn = 0;
  double gameSeconds = 0;
  int status = -1;
  for (auto _ : state) {
    HostOptions hostOptions;
    hostOptions.gameRoot = BRIGHTQUILL_DEMO_GAME;
    hostOptions.maxTimeMs = 600000;
    QuietHost host(hostOptions);
    host.queueReplay(*replay);
    GameOptions options;
    options.seed = replay->seed;
    options.mode = replay->mode.value_or(1);
    auto game = std::make_unique<Game>(host, options);
    try {
      status = game->run();
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    // Every retrace wait ends on a 1/60 s boundary of the game clock.
    frames += static_cast<double>(host.clockMicros()) * 60 / 1e6;
    drawn += host.framesDrawn;
    gameSeconds += static_cast<double>(host.clockMicros()) / 1e6;
  }
  if (status != 0) state.SkipWithError("the walkthrough did not end normally");
  state.counters["game_frames_per_second"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["frames_drawn_per_second"] =
      benchmark::Counter(drawn, benchmark::Counter::kIsRate);
  state.counters["frames_drawn"] = drawn / static_cast<double>(state.iterations());
  state.counters["game_seconds_per_second"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessWalkthrough)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCH_COUNTER("headless walkthrough, game frames per second", "BM_HeadlessWalkthrough",
              "game_frames_per_second");
BENCH_COUNTER("headless walkthrough, frames drawn per second", "BM_HeadlessWalkthrough",
              "frames_drawn_per_second");
BENCH_COUNTER("headless walkthrough, frames drawn", "BM_HeadlessWalkthrough", "frames_drawn");
BENCH_COUNTER("headless walkthrough, game seconds per second", "BM_HeadlessWalkthrough",
              "game_seconds_per_second");

}  // namespace
