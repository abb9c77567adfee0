/*
 * Walks the items file's records with a scanner, passing each name to the listener and skipping
 * the rest of the record up to its "end".
 */
#include "menu/items_file.h"

#include "base/ascii_case.h"
#include "script/record_file_scan.h"

ItemsFile::End ItemsFile::read(GameFile& file, Listener& listener, TokenLines* lines,
                               int* endLine) {
  RecordFileScan scan(file, lines);
  return scan.readRecords<End>(
      "Item", endLine,
      [&listener](const Token& first, int line) { listener.notBrightquill(first, line); },
      [&](int recordLine) -> std::optional<End> {
        const Token& name = scan.next();
        if (scan.ended()) return End::InName;
        // Reported before the rest is read, so a name counts even if the file stops inside its
        // record.
        listener.item(name, recordLine, scan.line());
        do {
          scan.next();
        } while (!scan.ended() && !equalsNoCase(scan.token().view(), "end"));
        if (scan.ended()) return End::InRecord;
        return std::nullopt;
      });
}
