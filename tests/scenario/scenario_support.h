/*
 * Runs the game through the shell as a separate process and hands a test its exit status and
 * output. The streams travel through files in the work directory: input is written first, then
 * both outputs are read back once the command ends. Runs sharing a directory overwrite these
 * files, so they must not overlap.
 */
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/color16.h"
#include "support/temp_game_folder.h"

// Runs the brightquill program and collects what a player or a game maker would see.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, not an exception.
inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so a quote closes them, adds an escaped one and
    // reopens: a'b becomes 'a'\''b'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// `arguments` are passed as they are (quote them yourself); `input` feeds standard input.
inline ProgramRun runProgram(const std::filesystem::path& workDir, const std::string& arguments,
                             const std::string& input = "") {
  std::filesystem::create_directories(workDir);
  auto in = workDir / "stdin.txt";
  auto out = workDir / "stdout.txt";
  auto err = workDir / "stderr.txt";
  std::ofstream(in, std::ios::binary) << input;
  // The redirections open after the cd, so workDir must be absolute.
  std::string command = "cd " + shellQuote(workDir.string()) + " && " +
                        shellQuote(BRIGHTQUILL_PROGRAM) + " " + arguments + " <" +
                        shellQuote(in.string()) + " >" + shellQuote(out.string()) + " 2>" +
                        shellQuote(err.string());
  int raw = std::system(command.c_str());
  ProgramRun run;
  // A shell that could not start or was killed by a signal gives -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readWholeFile(out);
  run.err = readWholeFile(err);
  return run;
}

// A capture written as RawImage (.raw): the 320x240 picture as pixels.
inline std::vector<Color16> readRawCapture(const std::filesystem::path& path) {
  std::string bytes = readWholeFile(path);
  std::vector<Color16> pixels;
  // Three bytes make a pixel; an incomplete last one is dropped.
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    auto r = static_cast<std::uint8_t>(bytes[i]);
    auto g = static_cast<std::uint8_t>(bytes[i + 1]);
    auto b = static_cast<std::uint8_t>(bytes[i + 2]);
    // Keeps the top 5, 6 and 5 bits: 255, 255, 255 becomes 31, 63, 31.
    pixels.push_back(packColor(r >> 3, g >> 2, b >> 3));
  }
  return pixels;
}
