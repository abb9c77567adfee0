#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/engine_word.h"

class TextPen;

// The engine's words as one game shows them: each its English text, unless the game's
// file gives it another that is sound and fits its place.
class EngineWords : public EngineWordTexts {
 public:
  // A word as a game's file names it, with the line it stands on.
  struct Named {
    std::string name;
    std::string text;
    int line = 0;
  };
  struct Problem {
    int line = 0;
    bool warning = false;
    std::string message;
  };
  // What a text for a word comes to: refused (with why), or kept, cut to its room when
  // `cut` allows (with why, a warning).
  struct Verdict {
    bool refused = false;
    std::string text;
    std::string why;
  };

  // Judges `text` (the game's 8-bit form) for `word`, measured with `pen`'s font.
  static Verdict check(EngineWord word, std::string_view text, TextPen& pen, bool cut);

  // Takes the game file's words over the English ones; each fault in `problems`, and
  // the word it touches keeps its English text.
  void use(const std::vector<Named>& named, TextPen& pen, std::vector<Problem>& problems);

  const char* text(EngineWord word) const override;
  // The word with `values` put where its markers stand.
  std::string filled(EngineWord word, std::initializer_list<std::string_view> values) const;
  std::string filled(EngineWord word, std::string_view value) const {
    return filled(word, {value});
  }

 private:
  std::array<std::string, kEngineWordCount> texts_{};
  std::array<bool, kEngineWordCount> own_{};
};
