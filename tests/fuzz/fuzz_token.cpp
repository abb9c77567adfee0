// The token reader over any bytes: every token fits its buffer and the file always ends.
#include <cstring>

#include "base/ascii_case.h"
#include "fuzz_support.h"
#include "host/game_file.h"
#include "host/headless/headless_host.h"
#include "script/token_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("scripts/fuzz.bqs", data, size);
  HostOptions options;
  options.gameRoot = fuzzGameFolder();
  static HeadlessHost host(options);
  GameFile file;
  if (!file.open(host, ".\\scripts\\fuzz.bqs", GameFile::Mode::Text)) return 0;
  std::size_t tokens = 0;
  for (;;) {
    Token token = readToken(file);
    // A token's text ends at its length: no zero byte inside, the zero byte after it.
    if (token.length > Token::kMaxLength ||
        std::strlen(token.text) != static_cast<std::size_t>(token.length)) {
      __builtin_trap();
    }
    equalsNoCase(token.view(), "FlagNeeded");
    tokenNumber(token.view());
    if (token.empty()) break;
    if (++tokens > size + 1) __builtin_trap();  // more tokens than bytes: it never ends
  }
  return 0;
}
