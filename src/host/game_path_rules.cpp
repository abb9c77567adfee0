#include "host/game_path_rules.h"

#include <algorithm>

namespace gamepath {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view nextComponent(std::string_view path, std::size_t& at) {
  while (at < path.size()) {
    std::size_t end = at;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    const std::string_view component = path.substr(at, end - at);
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
  return any;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

bool lessName(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = folded(a[i]), y = folded(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

}  // namespace gamepath
