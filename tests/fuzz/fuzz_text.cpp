// A dialogue text from a script, over any bytes: wrapped, paged and drawn as the text
// window does, and drawn on one line at places and spacings taken from the bytes. Nothing
// may read or write outside the font, the text or the back buffer.
#include <cstring>
#include <vector>

#include "frame/game.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"

namespace {

int signed16(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (at + 1 >= size) return 0;
  return static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game& game = fuzzGame();
  TextPen& pen = game.textPen;
  pen.setSpacing(size > 0 ? data[0] % 8 : 2);
  // The text exactly as long as the input (zero bytes end it early, as in a string), with
  // a little room to grow and none at all.
  std::vector<char> text(size + 1 + size / 8, 0);
  std::memcpy(text.data(), data, size);
  std::vector<char> tight(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size) + 1);
  const int lines = pen.wrapText(text.data(), text.size());
  pen.wrapText(tight.data());
  for (int page = 0; page * 4 < lines && page < 64; ++page) {
    pen.drawPage(24, 16, page * 4, text.data());
  }
  pen.drawPage(signed16(data, size, 1), signed16(data, size, 3), lines + 3, text.data());
  pen.drawText(signed16(data, size, 5), signed16(data, size, 7), tight.data());
  pen.drawTextCentred(signed16(data, size, 9), tight.data());
  pen.drawTextRight(signed16(data, size, 11), signed16(data, size, 13), tight.data());
  // The hand, wherever its fields say.
  HandCursor& hand = game.handCursor;
  hand.x = static_cast<std::int16_t>(signed16(data, size, 15));
  hand.y = static_cast<std::int16_t>(signed16(data, size, 17));
  hand.draw();
  hand.restoreBackground();
  pen.setSpacing(2);
  return 0;
}
