// The idle pass on the busy map (the redraw, nothing presented) in the browser's build,
// with each build of the blends it carries, beside the same floor as the native
// benchmarks, the repetitions of all of them interleaved. Prints the medians and the
// ratios to the floor's.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_floor.h"
#include "support/busy_map.h"
#include "world/blend_clone.h"

namespace {

// Nanoseconds of one run of `work`, from a timed batch of `count`.
template <class Work>
double timeOf(int count, Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) work();
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  return took.count() / count;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  benchmap::BusyMap busy;
  Game& g = *busy.w.game;
  volatile std::size_t piece = 512;  // a size the compiler cannot see
  benchfloor::PictureFloor floor(piece);
  volatile int sink = 0;

  struct Subject {
    std::string name;
    const BlendClone* clone;  // null: the floor
    std::vector<double> nanos;
  };
  std::vector<Subject> subjects{{"floor: canvas and picture once", nullptr, {}}};
  for (const BlendClone* clone : runnableBlendClones())
    subjects.push_back({std::string("idle pass, busy map, ") + clone->name, clone, {}});

  auto run = [&](Subject& s, int count) {
    if (s.clone == nullptr) return timeOf(count, [&] { sink = sink + floor.run(false); });
    useBlendClone(s.clone->name);
    return timeOf(count, [&] { g.mapView.redrawMap(); });
  };
  for (Subject& s : subjects) run(s, 50);  // warm
  for (int round = 0; round < rounds; ++round) {
    // A different order each round, so that no subject always follows another.
    for (std::size_t k = 0; k < subjects.size(); ++k) {
      Subject& s = subjects[(k + static_cast<std::size_t>(round)) % subjects.size()];
      s.nanos.push_back(run(s, 400));
    }
  }

  const double floorNanos = median(subjects[0].nanos);
  std::printf("%-40s %11s %11s %8s\n", ("figure (" + std::to_string(rounds) + " rounds)").c_str(),
              "median", "fastest", "ratio");
  for (const Subject& s : subjects) {
    const double m = median(s.nanos);
    std::printf("%-40s %8.1f us %8.1f us %7.2fx\n", s.name.c_str(), m / 1e3,
                *std::min_element(s.nanos.begin(), s.nanos.end()) / 1e3, m / floorNanos);
  }
  return 0;
}
