// A game file's Words list over any bytes: read, judged and cut as start-up does, then
// every word drawn where the menus draw it, with its values put in. Nothing may read or
// write outside the texts, the font or the back buffer.
#include <string>
#include <vector>

#include "frame/game_info.h"
#include "fuzz_support.h"
#include "text/engine_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string file = "!Brightquill\nWords\n";
  file.append(reinterpret_cast<const char*>(data), size);
  writeFuzzFile("scripts/game.bqs", reinterpret_cast<const std::uint8_t*>(file.data()),
                file.size());
  Game& game = fuzzGame();
  GameInfo info;
  std::vector<GameInfoProblem> problems;
  readGameInfo(fuzzHost(), info, problems);
  EngineWords words;
  std::vector<EngineWords::Problem> faults;
  TextPen& pen = game.textPen;
  pen.setLatin1(size > 0 && data[0] % 2 == 1);
  words.use(info.words, pen, faults);
  for (int i = 0; i < kEngineWordCount; ++i) {
    const auto word = static_cast<EngineWord>(i);
    const std::string shown = words.filled(word, {"88", "Screenshot"});
    pen.drawText(10, 31, shown.c_str());
    pen.drawTextRight(314, 226, shown.c_str());
  }
  pen.setLatin1(false);
  return 0;
}
