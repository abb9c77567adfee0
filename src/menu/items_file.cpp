/*
 * Walks the items file record by record, passing each name to the listener and skipping the rest
 * of the record up to its "end".
 */
#include "menu/items_file.h"

#include "base/ascii_case.h"
#include "script/record_file_scan.h"

ItemsFile::End ItemsFile::read(GameFile& file, Listener& listener, TokenLines* lines,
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
    switch (scan.nextRecord("Item")) {
      case RecordFileScan::Next::FileEnded: return finish(End::BetweenRecords, scan.line());
      case RecordFileScan::Next::EndMark: return finish(End::EndMark, scan.line());
      case RecordFileScan::Next::Record: break;
    }
    const int recordLine = scan.line();
    const Token& name = scan.next();
    if (scan.ended()) return finish(End::InName, recordLine);
    // The name is reported before the record's "end" is seen, so an item cut off by the end of the
    // file still reaches the listener.
    listener.item(name, recordLine, scan.line());
    // Moves off the name before testing, so an item that is itself called "end" does not close its
    // record.
    do {
      scan.next();
    } while (!scan.ended() && !equalsNoCase(scan.token().view(), "end"));
    if (scan.ended()) return finish(End::InRecord, recordLine);
  }
}
