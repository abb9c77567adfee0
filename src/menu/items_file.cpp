#include "menu/items_file.h"

#include "base/ascii_case.h"
#include "host/game_file.h"

ItemsFile::End ItemsFile::read(GameFile& file, Listener& listener, TokenLines* lines,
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
    if (!equalsNoCase(token.view(), "Item")) continue;
    const int recordLine = lineNow();
    token = readToken(file, lines);
    if (ended(token)) return finish(End::InName, recordLine);
    listener.item(token, recordLine, lineNow());
    do {
      token = readToken(file, lines);
    } while (!ended(token) && !equalsNoCase(token.view(), "end"));
    if (ended(token)) return finish(End::InRecord, recordLine);
  }
}
