#pragma once

#include <ostream>
#include <string>
#include <vector>

// `quill image`: PNG pictures to the game's RawImage files and back.
class ImageCommand {
 public:
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 private:
  int toRaw(const std::string& pngPath, const std::string& rawPath, std::ostream& out,
            std::ostream& err);
  int toPng(const std::string& rawPath, const std::string& pngPath, const std::string& size,
            std::ostream& out, std::ostream& err);
};
