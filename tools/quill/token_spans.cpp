/*
 * Splits a script into tokens in one pass, keeping byte offsets and line numbers so that a caller
 * can replace single tokens, and writes texts back in bracketed form.
 */
#include "token_spans.h"

std::vector<TokenSpan> tokenSpans(std::string_view file) {
  std::vector<TokenSpan> spans;
  // Without a byte 26 find gives npos, the largest value, so the file's size is taken.
  const std::size_t size = std::min(file.size(), file.find('\x1A'));
  int line = 1;
  std::size_t at = 0;
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (at < size) {
    const char c = file[at];
    if (c == '\r') {
      ++at;
      continue;
    }
    if (isBlank(c)) {
      if (c == '\n') ++line;
      ++at;
      continue;
    }
    if (c == '#') {
      while (at < size && file[at] != '\n') ++at;
      continue;
    }
    TokenSpan span;
    span.begin = at;
    span.line = line;
    if (c == '[' || c == '"') {
      span.opener = c;
      ++at;
      // Either closing character ends the token, whichever opened it; an unclosed one runs to the
      // end.
      while (at < size && file[at] != ']' && file[at] != '"') {
        if (file[at] == '\n') ++line;
        if (file[at] != '\r') span.text += file[at];
        ++at;
      }
      if (at < size) ++at;  // the closing character
    } else {
      // Only a blank ends a plain token: a#b is one token, not a comment.
      while (at < size && !isBlank(file[at])) {
        if (file[at] != '\r') span.text += file[at];
        ++at;
      }
    }
    span.end = at;
    spans.push_back(std::move(span));
  }
  return spans;
}

bool quoteToken(std::string_view text, std::string& written) {
  if (text.find_first_of("]\"") != std::string_view::npos) return false;
  written = std::string("[").append(text).append("]");
  return true;
}
