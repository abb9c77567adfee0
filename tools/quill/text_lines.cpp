/*
 * Finds a line by binary search in a table of line starts, built once.
 */
#include "text_lines.h"

#include <algorithm>

TextLines::TextLines(std::string_view text) {
  lineStarts_.push_back(0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') lineStarts_.push_back(i + 1);
  }
}

// The line is the number of starts at or before the offset.
int TextLines::lineAt(std::ptrdiff_t offset) const {
  if (offset < 0) return 0;
  auto it =
      std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
  return static_cast<int>(it - lineStarts_.begin());
}
