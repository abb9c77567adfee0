#pragma once

#include <cstddef>
#include <string_view>

// The rules every lookup of a game path follows, whether it walks the folders
// (resolveGamePath) or keeps their listings (GamePathCache):
// - backslashes and slashes separate components; empty and "." components are skipped;
// - a path that would leave the game folder names nothing: empty, absolute, with a drive
//   letter, with a ".." component, with a zero byte, or without any component;
// - a component matches an entry whose name is the same without regard to ASCII letter
//   case (which entry wins among several is the lookup's: the exact name first).
namespace gamepath {

// False for a path that would leave the game folder (see above).
bool staysInside(std::string_view path);

// The next component of `path` from `at` on (moving `at` past it), or an empty view when
// there is none left. Only meaningful for a path that staysInside.
std::string_view nextComponent(std::string_view path, std::size_t& at);

// Whether two names match without regard to ASCII letter case, and their order by that.
bool sameName(std::string_view a, std::string_view b);
bool lessName(std::string_view a, std::string_view b);

}  // namespace gamepath
