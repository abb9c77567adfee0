#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Turns byte offsets into a text into 1-based line numbers.
class TextLines {
 public:
  explicit TextLines(std::string_view text);
  int lineAt(std::ptrdiff_t offset) const;

 private:
  std::vector<std::size_t> lineStarts_;
};
