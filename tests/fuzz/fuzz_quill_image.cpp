// The content tool's PNG reading over any bytes, as `quill image to-raw` reads a picture:
// for one of the game's files the size is taken from the header and checked before any
// pixel is decoded; for any other the decode is capped. No input may allocate without
// bound, read outside a row or end other than with a message.
#include <sstream>

#include "fuzz_support.h"
#include "image_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeFuzzFile("images/fuzz.png", data, size);
  const std::string png = (fuzzGameFolder() / "images" / "fuzz.png").string();
  for (const char* target : {"data/hand.raw", "data/any.raw"}) {
    std::ostringstream out, err;
    ImageCommand().run({"to-raw", png, (fuzzGameFolder() / target).string()}, out, err);
  }
  return 0;
}
