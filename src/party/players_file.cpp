/*
 * Walks the records of a players file and hands each piece to a listener, keeping no record
 * itself. RecordFileScan supplies the tokens and the loop over records, and the second lambda in
 * read handles one record from recordBegins to recordEnds. nameEquals stands apart from reading
 * and compares a wanted name with a stored field.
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
  return scan.readRecords<End>(
      "Player", endLine,
      [&listener](const Token& first, int line) { listener.notBrightquill(first, line); },
      [&](int recordLine) -> std::optional<End> {
        listener.recordBegins(recordLine);
        for (;;) {
          const Token& token = scan.next();
          // Tested before the token is compared, because at the end of the file there is no real
          // token to look up.
          if (scan.ended()) {
            listener.recordEnds(false);
            return End::InRecord;
          }
          if (equalsNoCase(token.view(), "end")) break;
          const auto* known = std::begin(kKeys);
          while (known != std::end(kKeys) && !equalsNoCase(token.view(), known->word)) ++known;
          if (known == std::end(kKeys)) {
            listener.unknownKey(token, scan.line());
            continue;
          }
          const Token& value = scan.next();
          listener.field(known->key, value, scan.line());
        }
        listener.recordEnds(true);
        // No End value means that this record closed properly and the scan may go on to the next.
        return std::nullopt;
      });
}

bool PlayersFile::nameEquals(const char* field, std::string_view name) {
  constexpr std::size_t kLongest = kFieldSize - 1;
  // The stored name was already cut to 19 characters, so a 25-character name could never match
  // unless it is cut the same way.
  if (name.size() > kLongest) name = name.substr(0, kLongest);
  return equalsNoCase(fieldText(field, kFieldSize), name);
}
