/*
 * Walks the text once, byte by byte, noting which doubtful signs it meets, and then turns the
 * notes into sentences. The findings come in a fixed order, whatever the order in the text, with
 * one at most for each kind of sign. A text with nothing doubtful gives an empty list.
 */
#include "window_text_checks.h"

#include <cstdio>
#include <set>

std::vector<std::string> windowTextFindings(std::string_view t, bool choice, bool latin1) {
  std::vector<std::string> found;
  std::string blanks;
  std::set<unsigned char> unshown;
  bool ellipsis = false, hand = false;
  char breakMark = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Unsigned, so that a byte such as 0xE9 compares as 233 below; as a negative char it would
    // count as under 32 and be reported even with `latin1`.
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (std::string_view("#$%&=@_").find(static_cast<char>(c)) != std::string_view::npos) {
      // Each sign is kept once, in order of first use: "5% & 10%" gives "% &".
      if (blanks.find(static_cast<char>(c)) == std::string::npos) blanks += static_cast<char>(c);
    } else if ((c < 32 && c != '\n' && c != '\t') || (c >= 142 && (c < 160 || !latin1))) {
      unshown.insert(c);  // no glyph at all: the game draws a space
    } else if (c >= '{' && c <= '~') {
      ellipsis = true;  // typed as a sign; the codes after them are the ellipsis meant
    } else if (c == '*') {
      hand = true;
    } else if (c == '+' || c == '^') {
      // A mark between digits or standing alone between blanks reads as arithmetic.
      const char before = i > 0 ? t[i - 1] : ' ', after = i + 1 < t.size() ? t[i + 1] : ' ';
      auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
      // "3+4" and "a + b" are caught, "one^two" is not. The ends of the text count as blanks, and
      // the last mark caught is the one named.
      if (digit(before) || digit(after) || (before == ' ' && after == ' '))
        breakMark = static_cast<char>(c);
    }
  }
  if (!blanks.empty()) {
    std::string shown;
    for (char c : blanks) shown += std::string(shown.empty() ? "" : " ") + c;
    found.push_back("the text has " + shown +
                    ", which the font draws as blank space; spell it out");
  }
  if (!unshown.empty()) {
    std::string codes;
    for (unsigned char c : unshown) {
      char code[8];
      // Six bytes at most with the blank and the closing zero, as in " 0x8E".
      std::snprintf(code, sizeof code, "%s0x%02X", codes.empty() ? "" : " ", c);
      codes += code;
    }
    found.push_back("the text has the bytes " + codes +
                    ", which the font has no letter for and draws as blank space" +
                    (latin1 ? "" : " (Latin-1 letters need Letters Latin1 in the game's file)"));
  }
  if (ellipsis) found.emplace_back("the text has { | } or ~, which the font draws as an ellipsis");
  for (const char* sign : {"(c)", "(C)", "(r)", "(R)"}) {
    if (t.find(sign) != std::string_view::npos) {
      found.push_back(
          std::string("the text has ") + sign +
          ", which the font draws as a letter in curly quotes; write the word out (Copyright)");
      // One finding is enough, for the first sign in the list's order and not the text's.
      break;
    }
  }
  if (breakMark != 0) {
    found.push_back(std::string("the ") + breakMark + " in the text starts a new line " +
                    (breakMark == '+' ? "8" : "32") +
                    " pixels in and is not drawn; spell the sign out if it is meant");
  }
  if (hand) {
    found.emplace_back(choice ? "the * in the text puts a second place for the hand; the choice "
                                "window places the hand itself"
                              : "the * in the text marks where a choice's hand stands and draws "
                                "nothing in a message");
  }
  return found;
}
