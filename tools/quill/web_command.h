#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `quill web GAME_DIR -o DIR [--engine DIR]`: a folder of static files that plays the
// game in a browser: index.html, page.js, the program (brightquill.js, brightquill.wasm)
// from the engine folder the `web` preset builds, and the game folder as game.pack.
class WebCommand {
 public:
  // `defaultEngine` is where the browser build puts the engine when none is named.
  explicit WebCommand(std::filesystem::path defaultEngine)
      : defaultEngine_(std::move(defaultEngine)) {}
  int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

  static constexpr const char* kEngineFiles[] = {"index.html", "page.js", "brightquill.js",
                                                 "brightquill.wasm"};

 private:
  std::filesystem::path defaultEngine_;
};
