#pragma once

#include <string_view>
#include <vector>

// The name a misspelt word was probably meant to be: the nearest of `names` by letters
// swapped, left out, added or changed (each counting one, without regard to case), when
// it is near enough (two slips at most, and fewer than a third of the name's letters).
// Empty when none is.
std::string_view nearestName(std::string_view word, const std::vector<std::string_view>& names);
