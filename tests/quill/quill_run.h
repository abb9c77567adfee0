#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "quill_cli.h"

// One run of the tool, in-process: what it printed and its exit status.
struct QuillRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline QuillRun runQuill(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  QuillRun run;
  run.status = QuillCli().run(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes when this statement ends, so a program started next reads the
  // whole text.
  std::ofstream(path, std::ios::binary) << text;
}

// Backslashes as slashes, for comparing file names the system may write either way.
inline std::string withSlashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

inline std::string fixture(const std::string& relative) {
  return std::string(BRIGHTQUILL_FIXTURES) + "/quill/" + relative;
}
