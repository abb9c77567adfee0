/*
 * Finds the closest known name by filling a table of edit distances for each candidate.
 */
#include "near_names.h"

#include <algorithm>

#include "base/ascii_case.h"

namespace {

// d[i][j] is the cost of turning the first i letters of `a` into the first j of `b`. The swap step
// makes Wrap and Warp differ by 1, not 2.
int distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      int cost = upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && upperAscii(a[i - 1]) == upperAscii(b[j - 2]) &&
          upperAscii(a[i - 2]) == upperAscii(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

}  // namespace

std::string_view nearestName(std::string_view word, const std::vector<std::string_view>& names) {
  if (word.size() > 40) return {};
  std::string_view best;
  int bestDistance = 3;
  for (std::string_view name : names) {
    if (name.size() > 40) continue;
    const int dist = distance(word, name);
    // One slip needs a name of at least 4 letters, two need 7. Distance 0, the same word in any
    // case, is passed over, and the earlier name wins a tie.
    if (dist > 0 && dist < bestDistance && dist * 3 < static_cast<int>(name.size())) {
      best = name;
      bestDistance = dist;
    }
  }
  return best;
}
