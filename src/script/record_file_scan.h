#pragma once

#include "script/token_reader.h"

class GameFile;

// The frame the game's record files share (the items file, the players file):
// "!Brightquill", then records opened by one word, up to "END!". An empty token is the end
// only when the file has ended, so an empty quoted token ([] or "") is an ordinary token.
class RecordFileScan {
 public:
  enum class Next { Record, EndMark, FileEnded };

  RecordFileScan(GameFile& file, TokenLines* lines) : file_(file), lines_(lines) {}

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
