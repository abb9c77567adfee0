/*
 * Splits a game path into components and judges it before a lookup: staysInside steps with the
 * same nextComponent as the lookups, so both agree on what a component is.
 */
#include "host/game_path_rules.h"

#include "base/ascii_case.h"

namespace gamepath {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string_view nextComponent(std::string_view path, std::size_t& at) {
  while (at < path.size()) {
    std::size_t end = at;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const std::string_view component = path.substr(at, end - at);
    // Steps over the separator too: for "a/b", `at` goes from 0 to 2 to 3, and the call after that
    // returns the empty view.
    at = end < path.size() ? end + 1 : end;
    if (!component.empty() && component != ".") return component;
  }
  return {};
}

bool staysInside(std::string_view path) {
  if (path.empty() || isSeparator(path.front())) return false;  // absolute
  if (path.size() >= 2 && path[1] == ':') return false;         // drive letter
  if (path.find('\0') != std::string_view::npos) return false;
  bool any = false;
  std::size_t at = 0;
  for (std::string_view c = nextComponent(path, at); !c.empty(); c = nextComponent(path, at)) {
    if (c == "..") return false;
    any = true;
  }
  // "./" passes the tests above but has no component.
  return any;
}

bool sameName(std::string_view a, std::string_view b) { return equalsNoCase(a, b); }

bool lessName(std::string_view a, std::string_view b) { return lessNoCase(a, b); }

}  // namespace gamepath
