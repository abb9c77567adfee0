/*
 * Walks a players file token by token and tells a listener what it meets, keeping no record data
 * itself. After the header, each turn of the outer loop handles one record, while the inner loop
 * takes keys and their values until "end". Whichever way a record is left, its recordBegins is
 * answered by one recordEnds.
 */
#include "party/players_file.h"

#include <iterator>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "script/record_file_scan.h"

namespace {

constexpr struct {
  const char* word;
  PlayersFile::Key key;
} kKeys[] = {{"Name", PlayersFile::Key::Name},
             {"HP", PlayersFile::Key::HP},
             {"MP", PlayersFile::Key::MP},
             {"Level", PlayersFile::Key::Level},
             {"FaceGfx", PlayersFile::Key::FaceGfx},
             {"Gfx", PlayersFile::Key::Gfx},
             {"Class", PlayersFile::Key::Class},
             {"Experience", PlayersFile::Key::Experience},
             {"NextLevel", PlayersFile::Key::NextLevel}};

}  // namespace

PlayersFile::End PlayersFile::read(GameFile& file, Listener& listener, TokenLines* lines,
                                   int* endLine) {
  RecordFileScan scan(file, lines);
  auto finish = [endLine](End end, int line) {
    if (endLine) *endLine = line;
    return end;
  };
  if (!scan.header()) {
    listener.notBrightquill(scan.token(), scan.line());
    return finish(End::NotBrightquill, scan.line());
  }
  for (;;) {
    switch (scan.nextRecord("Player")) {
      case RecordFileScan::Next::FileEnded: return finish(End::BetweenRecords, scan.line());
      case RecordFileScan::Next::EndMark: return finish(End::EndMark, scan.line());
      case RecordFileScan::Next::Record: break;
    }
    const int recordLine = scan.line();
    listener.recordBegins(recordLine);
    for (;;) {
      const Token& token = scan.next();
      if (scan.ended()) {
        listener.recordEnds(false);
        return finish(End::InRecord, recordLine);
      }
      if (equalsNoCase(token.view(), "end")) break;
      const auto* known = std::begin(kKeys);
      while (known != std::end(kKeys) && !equalsNoCase(token.view(), known->word)) ++known;
      if (known == std::end(kKeys)) {
        listener.unknownKey(token, scan.line());
        continue;
      }
      // The value is taken whatever it says: in "Level end" the word end is the value, and the
      // record stays open.
      const Token& value = scan.next();
      listener.field(known->key, value, scan.line());
    }
    listener.recordEnds(true);
  }
}

bool PlayersFile::nameEquals(const char* field, std::string_view name) {
  constexpr std::size_t kLongest = kFieldSize - 1;
  // A name field holds at most 19 characters, so a longer name is cut to that length first; uncut,
  // a 25-character name could never equal the field made from it.
  if (name.size() > kLongest) name = name.substr(0, kLongest);
  return equalsNoCase(fieldText(field, kFieldSize), name);
}
