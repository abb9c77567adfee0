#pragma once

#include <optional>

#include "script/token_reader.h"

class GameFile;

// The frame the game's record files share (the items file, the players file):
// "!Brightquill", then records opened by one word, up to "END!". An empty token is the end
// only when the file has ended, so an empty quoted token ([] or "") is an ordinary token.
class RecordFileScan {
 public:
  enum class Next { Record, EndMark, FileEnded };

  RecordFileScan(GameFile& file, TokenLines* lines) : file_(file), lines_(lines) {}

  // Reads the whole file. When the first token is not "!Brightquill", `notBrightquill` is
  // told it and its line. Otherwise every record opened by `word` goes to `record`, with
  // the line that opened it, which reads it through next() up to its "end" and gives
  // nothing, or how the file ended inside it. The result is how the file ended (`End` has
  // NotBrightquill, EndMark and BetweenRecords); `endLine`, when given, is where it ended,
  // or where the record cut short by the end began.
  template <class End, class NotBrightquill, class Record>
  End readRecords(const char* word, int* endLine, NotBrightquill notBrightquill, Record record) {
    auto finish = [endLine](End end, int at) {
      if (endLine) *endLine = at;
      return end;
    };
    if (!header()) {
      notBrightquill(token(), line());
      return finish(End::NotBrightquill, line());
    }
    for (;;) {
      switch (nextRecord(word)) {
        case Next::FileEnded: return finish(End::BetweenRecords, line());
        case Next::EndMark: return finish(End::EndMark, line());
        case Next::Record: break;
      }
      const int recordLine = line();
      if (const std::optional<End> inside = record(recordLine)) return finish(*inside, recordLine);
    }
  }

  // Reads the first token; false when it is not "!Brightquill" (`token()` then holds it).
  bool header();
  // Passes over tokens up to the next `word` that opens a record, "END!" or the end.
  Next nextRecord(const char* word);
  // Reads the next token; `ended()` then says whether the file ended instead.
  const Token& next();
  bool ended() const;
  const Token& token() const { return token_; }
  // The line of the last token read, 0 unless lines are counted.
  int line() const { return lines_ ? lines_->tokenLine : 0; }

 private:
  GameFile& file_;
  TokenLines* lines_;
  Token token_;
};
