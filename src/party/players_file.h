#pragma once

#include <string_view>

#include "script/token_reader.h"

class GameFile;

// The players file as the game reads it: "!Brightquill", then records "Player KEY VALUE
// ... end" up to "END!". A known key takes the next token as its value; an unknown key
// takes none, so the next token is read as a key. An empty token is the end only when the
// file has ended. The party and the content tool's check both read through here.
class PlayersFile {
 public:
  enum class Key { Name, HP, MP, Level, FaceGfx, Gfx, Class, Experience, NextLevel };
  enum class End { NotBrightquill, EndMark, InRecord, BetweenRecords };

  // Names and classes are kept in 20-byte fields: 19 characters and the zero byte.
  static constexpr int kFieldSize = 20;

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void recordBegins(int /*line*/) {}
    virtual void field(Key key, const Token& value, int line) = 0;
    virtual void unknownKey(const Token& key, int line) = 0;
    // `closed` is false when the file ended inside the record (no "end").
    virtual void recordEnds(bool /*closed*/) {}
    virtual void notBrightquill(const Token& /*first*/, int /*line*/) {}
  };

  // `lines`, when given, counts lines for the content tool; `endLine` is where the file
  // ended (or where the record cut short by it began).
  static End read(GameFile& file, Listener& listener, TokenLines* lines = nullptr,
                  int* endLine = nullptr);

  // A player is known by the first 19 characters of its name, in any letter case.
  static bool nameEquals(const char* field, std::string_view name);
};
