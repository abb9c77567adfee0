#pragma once

#include "script/token_reader.h"

class GameFile;

// The items file as the game reads it: "!Brightquill", then records "Item NAME ... end"
// up to "END!". An empty token is the end only when the file has ended; an empty quoted
// token ([] or "") is an ordinary token. The catalogue and the content tool's check both
// read through here, so they cannot disagree on what the file holds.
class ItemsFile {
 public:
  enum class End {
    NotBrightquill,  // the first token is something else: nothing is read
    EndMark,         // "END!"
    InName,          // the file ends where an item's name belongs
    InRecord,        // the file ends inside a record, before its "end"
    BetweenRecords,  // the file ends without "END!"
  };

  class Listener {
   public:
    virtual ~Listener() = default;
    // Every record's name, in file order; the lines are 0 unless lines are counted.
    virtual void item(const Token& name, int recordLine, int nameLine) = 0;
    virtual void notBrightquill(const Token& /*first*/, int /*line*/) {}
  };

  // `lines`, when given, counts lines for the content tool. The result says how the file
  // ended; `endLine` is where the last record began (or where the file ended).
  static End read(GameFile& file, Listener& listener, TokenLines* lines = nullptr,
                  int* endLine = nullptr);
};
