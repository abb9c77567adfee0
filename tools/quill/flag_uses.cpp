/*
 * Collects the flags that scripts set and test in two maps, then warns of each flag found in only
 * one of them. set() and tested() record places while the scripts are read; report() has to come
 * after the last of them, or a flag set in a later script would be called never set.
 */
#include "flag_uses.h"

#include <vector>

#include "base/ascii_case.h"
#include "near_names.h"
#include "script/flag_list.h"

namespace {

std::string keyOf(std::string_view flag) {
  return upperCopy(std::string(flag.substr(0, FlagList::kNameSize - 1)));
}

// ", did you mean X (set in file:line)?" for the nearest name among `others`, or nothing.
template <typename Places>
std::string meant(std::string_view name, const Places& others, const char* how) {
  std::vector<std::string_view> names;
  for (const auto& [key, place] : others) names.emplace_back(place.name);
  std::string_view near = nearestName(name, names);
  if (near.empty()) return "";
  // The names are kept as first written, so the match goes through keyOf to reach its entry. at()
  // finds it because add() made the key from that same name.
  const auto& place = others.at(keyOf(near));
  return " (did you mean " + std::string(near) + ", " + how + " in " + place.file + ":" +
         std::to_string(place.line) + "?)";
}

}  // namespace

void FlagUses::add(std::map<std::string, Place>& places, std::string_view flag,
                   const std::string& file, int line) {
  if (flag.empty()) return;
  // try_emplace leaves an existing entry alone, so a flag used ten times keeps the spelling, file
  // and line of its first use.
  places.try_emplace(keyOf(flag), Place{std::string(flag), file, line});
}

void FlagUses::set(std::string_view flag, const std::string& file, int line) {
  add(set_, flag, file, line);
}

void FlagUses::tested(std::string_view flag, const std::string& file, int line) {
  add(tested_, flag, file, line);
}

void FlagUses::report(Diagnostics& report) const {
  for (const auto& [key, place] : tested_) {
    // NONE is set from the start of every game.
    if (set_.count(key) || key == "NONE") continue;
    report.warning(place.file, place.line,
                   "the flag " + place.name + " is tested here, but no script sets it" +
                       meant(place.name, set_, "set") +
                       ": only --flag can set it, and what it guards never happens in play");
  }
  for (const auto& [key, place] : set_) {
    if (tested_.count(key)) continue;
    report.warning(place.file, place.line,
                   "the flag " + place.name + " is set here, but no script tests it" +
                       meant(place.name, tested_, "tested") + ": setting it changes nothing");
  }
}
