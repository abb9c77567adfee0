#pragma once

// The benchmarks' busy maps (support/busy_map.h), one for each count of persons with or
// without their automatic scripts, made once and kept.

#include <chrono>
#include <map>
#include <thread>
#include <utility>

#include "support/busy_map.h"

namespace benchmap {

// A busy map with this many persons in view, each with an automatic script file or none,
// made once for each choice and kept: benchmarks run interleaved, and one map switched back
// and forth would wait for its files to settle again at every switch.
inline BusyMap& mapWithScripts(int persons, bool scripts) {
  static auto* maps = new std::map<std::pair<int, bool>, BusyMap*>;
  BusyMap*& map = (*maps)[{persons, scripts}];
  if (map == nullptr) {
    map = new BusyMap(true, persons);
    map->writeAutomaticScripts(scripts);
    // A game's files were written long before it runs: where folders are checked by
    // their times, a listing or a file is trusted once it is two seconds old.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  return *map;
}

}  // namespace benchmap
