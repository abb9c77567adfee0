/*
 * Reads a record file token by token, keeping the latest in token_ for the caller to inspect;
 * header() comes first, then nextRecord() for each record.
 */
#include "script/record_file_scan.h"

#include "base/ascii_case.h"
#include "host/game_file.h"

bool RecordFileScan::header() { return equalsNoCase(next().view(), "!Brightquill"); }

RecordFileScan::Next RecordFileScan::nextRecord(const char* word) {
  for (;;) {
    next();
    if (ended()) return Next::FileEnded;
    // Tested before `word`, so the end mark wins over a record word.
    if (equalsNoCase(token_.view(), "END!")) return Next::EndMark;
    if (equalsNoCase(token_.view(), word)) return Next::Record;
  }
}

const Token& RecordFileScan::next() {
  token_ = readToken(file_, lines_);
  return token_;
}

bool RecordFileScan::ended() const { return token_.empty() && file_.atEnd(); }
