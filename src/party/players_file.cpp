#include "party/players_file.h"

#include <iterator>

#include "base/ascii_case.h"
#include "base/fixed_field.h"
#include "host/game_file.h"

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
  auto lineNow = [lines] { return lines ? lines->tokenLine : 0; };
  auto ended = [&file](const Token& t) { return t.empty() && file.atEnd(); };
  auto finish = [endLine](End end, int line) {
    if (endLine) *endLine = line;
    return end;
  };
  Token token = readToken(file, lines);
  if (!equalsNoCase(token.view(), "!Brightquill")) {
    listener.notBrightquill(token, lineNow());
    return finish(End::NotBrightquill, lineNow());
  }
  for (;;) {
    token = readToken(file, lines);
    if (ended(token)) return finish(End::BetweenRecords, lineNow());
    if (equalsNoCase(token.view(), "END!")) return finish(End::EndMark, lineNow());
    if (!equalsNoCase(token.view(), "Player")) continue;
    const int recordLine = lineNow();
    listener.recordBegins(recordLine);
    for (;;) {
      token = readToken(file, lines);
      if (ended(token)) {
        listener.recordEnds(false);
        return finish(End::InRecord, recordLine);
      }
      if (equalsNoCase(token.view(), "end")) break;
      const auto* known = std::begin(kKeys);
      while (known != std::end(kKeys) && !equalsNoCase(token.view(), known->word)) ++known;
      if (known == std::end(kKeys)) {
        listener.unknownKey(token, lineNow());
        continue;
      }
      Token value = readToken(file, lines);
      listener.field(known->key, value, lineNow());
    }
    listener.recordEnds(true);
  }
}

bool PlayersFile::nameEquals(const char* field, std::string_view name) {
  constexpr std::size_t kLongest = kFieldSize - 1;
  if (name.size() > kLongest) name = name.substr(0, kLongest);
  return equalsNoCase(fieldText(field, kFieldSize), name);
}
