/*
 * Lets a game replace the program's own words while keeping their values and layout intact. For
 * each named entry, use asks check for a verdict, which counts the markers, then measures the text
 * with sample values filled in, as a wrapped page or as one line. An accepted text is stored in
 * texts_ and flagged in own_; text falls back to the English word where no flag is set, and filled
 * builds on text.
 */
#include "text/engine_words.h"

#include <algorithm>

#include "text/text_pen.h"

namespace {

int count(std::string_view text, char mark) {
  return static_cast<int>(std::count(text.begin(), text.end(), mark));
}

// The values markers are measured with: as wide as the program's usual ones.
std::string sample(std::string_view text, char marker) {
  if (marker == '\0') return std::string(text);
  const std::string_view value = marker == 'd' ? "88" : "Space";
  return fillEngineWord(text, {value, value});
}

// Counts each % directly followed by the marker; a % at the very end is not one. In '%%d' the
// second % counts and the first does not, so this gives 1 where a plain count of % gives 2.
int markers(std::string_view text, char marker) {
  int found = 0;
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
    found += at + 1 < text.size() && text[at + 1] == marker;
  return found;
}

// The pen is shared with the caller, so its spacing is put back after measuring.
int widthAt(TextPen& pen, const std::string& text, int spacing) {
  const std::uint8_t kept = pen.spacing;
  pen.setSpacing(static_cast<std::uint8_t>(spacing));
  const int width = pen.measure(text.c_str());
  pen.setSpacing(kept);
  return width;
}

int pageLines(TextPen& pen, const std::string& text) {
  // wrapText takes a writable buffer, so it works on a copy. The zeros from resize end the text
  // and leave it room to grow: 10 characters get 22 bytes.
  std::vector<char> wrapped(text.begin(), text.end());
  wrapped.resize(text.size() * 2 + 2, '\0');
  const std::uint8_t kept = pen.spacing;
  pen.setSpacing(2);
  const int lines = pen.wrapText(wrapped.data(), wrapped.size());
  pen.setSpacing(kept);
  return lines;
}

}  // namespace

EngineWords::Verdict EngineWords::check(EngineWord word, std::string_view text, TextPen& pen,
                                        bool cut) {
  const EngineWordInfo& info = engineWordInfo(word);
  Verdict verdict;
  verdict.text.assign(text);
  auto refuse = [&](std::string why) {
    verdict.refused = true;
    verdict.why = std::move(why);
    return verdict;
  };
  if (text.empty()) return refuse("is empty");
  for (char c : text) {
    // Without the cast, bytes from 128 up would be negative where char is signed, and accented
    // letters would be refused as control characters.
    if (static_cast<unsigned char>(c) < 32) return refuse("holds a control character");
  }
  // The program puts the value in itself: a text is never a format.
  const int percents = count(text, '%');
  if (info.marker == '\0' && percents != 0)
    return refuse("holds %, which this word has no use for");
  if (info.marker != '\0') {
    const std::string marker = std::string("%") + info.marker;
    // Both counts must match, so that no stray % is left over: with one value, '%d of 100%' has
    // one marker but two % and is refused.
    if (percents != info.values || markers(text, info.marker) != info.values)
      return refuse("must hold " + marker + (info.values == 1 ? " once" : " twice") +
                    ", where the program puts the " +
                    (info.marker == 'd' ? "number"
                     : info.values == 1 ? "name"
                                        : "names"));
  }
  const std::string measured = sample(text, info.marker);
  if (info.room.kind == WordRoom::Kind::Page) {
    const std::string_view english = info.english;
    for (char mark : {'^', '*'}) {
      if (count(text, mark) != count(english, mark))
        return refuse("has " + std::to_string(count(text, mark)) + " " + mark +
                      " marks where the question has " + std::to_string(count(english, mark)));
    }
    const int lines = pageLines(pen, measured);
    if (lines > TextPen::pageLines)
      return refuse("takes " + std::to_string(lines) + " lines; the window's page holds " +
                    std::to_string(TextPen::pageLines));
    return verdict;
  }
  const int width = widthAt(pen, measured, info.room.spacing);
  // Returning with why empty is how use knows there is nothing to tell.
  if (width <= info.room.width) return verdict;
  const std::string wide = "is " + std::to_string(width) + " pixels wide; its place has " +
                           std::to_string(info.room.width);
  if (!cut) return refuse(wide);
  // The longest beginning that fits, the marker kept whole.
  std::size_t keep = text.size();
  // Tries ever shorter beginnings, from one character less than the whole, which is known to be
  // too wide. A cut just after a % would split a marker, and one that loses a marker would lose
  // its value, so both are passed over: 'Take %d coins' can shrink to 'Take %d' and no further. If
  // nothing fits, keep ends at 0 and the text is refused.
  while (keep > 0) {
    --keep;
    if (keep > 0 && text[keep - 1] == '%') continue;
    const std::string_view head = text.substr(0, keep);
    if (info.marker != '\0' && markers(head, info.marker) != info.values) continue;
    if (widthAt(pen, sample(head, info.marker), info.room.spacing) <= info.room.width) break;
  }
  verdict.text.assign(text.substr(0, keep));
  if (keep == 0) return refuse(wide);
  // A reason without the refused flag means the text is used, but shortened; use reports it with
  // true where a refusal has false.
  verdict.why = wide + ": it is cut to \"" + verdict.text + "\"";
  return verdict;
}

void EngineWords::use(const std::vector<Named>& named, TextPen& pen,
                      std::vector<Problem>& problems) {
  for (const Named& entry : named) {
    const std::optional<EngineWord> word = engineWordNamed(entry.name);
    if (!word) {
      problems.push_back(
          {entry.line, false,
           "Words: there is no engine word '" + entry.name + "' (quill strings lists them all)"});
      continue;
    }
    const Verdict verdict = check(*word, entry.text, pen, true);
    const std::string shown = "Words: " + std::string(engineWordInfo(*word).name) + " ";
    if (verdict.refused) {
      problems.push_back(
          {entry.line, false,
           shown + verdict.why + "; it stays \"" + engineWordInfo(*word).english + "\""});
      continue;
    }
    if (!verdict.why.empty()) problems.push_back({entry.line, true, shown + verdict.why});
    const std::size_t i = static_cast<std::size_t>(*word);
    // A word named twice ends with the later accepted text; a refused entry changes nothing here.
    texts_[i] = verdict.text;
    own_[i] = true;
  }
}

// The pointer to a game's own text lasts until use replaces that text.
const char* EngineWords::text(EngineWord word) const {
  const std::size_t i = static_cast<std::size_t>(word);
  if (i >= texts_.size() || !own_[i]) return engineWordInfo(word).english;
  return texts_[i].c_str();
}

std::string EngineWords::filled(EngineWord word,
                                std::initializer_list<std::string_view> values) const {
  return fillEngineWord(text(word), values);
}
