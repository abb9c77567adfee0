#pragma once

// Figures that the bench program prints after its run, each beside the floor it is
// measured against in the same run (the medians of the repetitions).

#include <vector>

namespace benchfigures {

struct Pair {
  const char* figure;   // what the line says
  const char* subject;  // benchmark names, as registered
  const char* floor;
};

// A counter of one benchmark, printed as it is (its median over the repetitions).
struct Counter {
  const char* figure;
  const char* benchmark;
  const char* counter;
};

// A time printed alone, where no floor would mean anything.
struct Time {
  const char* figure;
  const char* benchmark;
};

inline std::vector<Pair>& pairs() {
  static std::vector<Pair> list;
  return list;
}
inline std::vector<Counter>& counters() {
  static std::vector<Counter> list;
  return list;
}
inline std::vector<Time>& times() {
  static std::vector<Time> list;
  return list;
}
inline bool addTime(const Time& time) {
  times().push_back(time);
  return true;
}
inline bool addPair(const Pair& pair) {
  pairs().push_back(pair);
  return true;
}
inline bool addCounter(const Counter& counter) {
  counters().push_back(counter);
  return true;
}

}  // namespace benchfigures

#define BENCH_JOIN2(a, b) a##b
#define BENCH_JOIN(a, b) BENCH_JOIN2(a, b)
// BENCH_PAIR("idle pass", "BM_IdlePass", "BM_IdlePassFloor");
#define BENCH_PAIR(...) \
  static const bool BENCH_JOIN(benchPair_, __LINE__) = benchfigures::addPair({__VA_ARGS__})
#define BENCH_TIME(...) \
  static const bool BENCH_JOIN(benchTime_, __LINE__) = benchfigures::addTime({__VA_ARGS__})
#define BENCH_COUNTER(...) \
  static const bool BENCH_JOIN(benchCounter_, __LINE__) = benchfigures::addCounter({__VA_ARGS__})
