#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "frame/command_line.h"
#include "frame/game.h"
#include "host/game_paths.h"
#include "host/headless/headless_host.h"
#include "host/path_text.h"
#include "host/program_arguments.h"
#include "host/program_exit.h"
#include "host/program_file.h"
#include "host/replay.h"
#ifdef BRIGHTQUILL_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif
#ifdef BRIGHTQUILL_HAVE_WEB
#include "host/web/web_host.h"
#endif

namespace {

constexpr char kVersion[] = "brightquill 0.1.0\n";
constexpr char kOutOfMemory[] = "brightquill: out of memory\n";

// Memory held back from the start, so that the first failed allocation still has room to
// throw its exception and to unwind to main (which says so and ends with status 1).
// Taken with malloc: even a nothrow new throws (and catches) inside, which itself needs
// memory for the exception.
void* memoryReserve = nullptr;

void outOfMemory() {
  if (memoryReserve != nullptr) {
    std::free(memoryReserve);
    memoryReserve = nullptr;
    throw std::bad_alloc();
  }
  // Not even the reserve is left: end here, without allocating anything more.
  std::fputs(kOutOfMemory, stderr);
  std::_Exit(1);
}

bool loadReplay(const std::filesystem::path& file, Replay& replay) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    std::cerr << "brightquill: cannot read " << utf8Of(file) << ": it is a directory\n";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "brightquill: cannot read " << utf8Of(file) << "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  ReplayError error;
  if (!parseReplay(text.str(), replay, error)) {
    std::cerr << utf8Of(file) << ":" << error.line << ": " << error.message << "\n";
    return false;
  }
  return true;
}

// A download holds the game's folder, named game, beside the program, which a player
// starts from anywhere: where the current folder holds no game, that one is played.
void findGameBesideProgram(HostOptions& options) {
  if (options.gameRoot != "." || resolveGamePath(options.gameRoot, "scripts")) return;
  const std::filesystem::path beside = programFile().parent_path() / "game";
  if (!programFile().empty() && resolveGamePath(beside, "scripts")) options.gameRoot = beside;
}

int run(int argc, char** argv) {
  std::vector<std::string> arguments = programArguments(argc, argv);
  CommandLine line;
  std::string error;
  if (!parseCommandLine(arguments, line, error)) {
    // The reason last, where it stays in view, after a one-line pointer to the options.
    std::cerr << "usage: brightquill [OPTION]... (brightquill --help lists them)\n"
              << "brightquill: " << error << "\n";
    return 2;
  }
  if (line.help) {
    std::cout << kUsageText;
    return 0;
  }
  if (line.version) {
    std::cout << kVersion;
    return 0;
  }
  findGameBesideProgram(line.host);
  Replay replay;
  if (line.inputFile && !loadReplay(*line.inputFile, replay)) return 2;
  if (line.headless && line.host.recordFile) {
    std::cerr << "brightquill: --record writes what is played in the window; with --headless "
                 "nothing is recorded\n";
  }
  // A recording names its seed and mode; the command line still wins.
  if (!line.game.seed && replay.seed) line.game.seed = replay.seed;
  if (line.game.mode == 0 && replay.mode) line.game.mode = *replay.mode;

  try {
    std::unique_ptr<Host> host;
#ifdef BRIGHTQUILL_HAVE_SDL
    if (!line.headless) host = std::make_unique<SdlHost>(line.host);
#endif
#ifdef BRIGHTQUILL_HAVE_WEB
    if (!line.headless) host = std::make_unique<WebHost>(line.host);
#endif
    if (!host) host = std::make_unique<HeadlessHost>(line.host);
    host->queueReplay(replay);
    auto game = std::make_unique<Game>(*host, line.game);
    host->setRunInfo(*game->options.seed);
    return game->run();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace

int main(int argc, char** argv) {
  memoryReserve = std::malloc(64 * 1024);
  std::set_new_handler(outOfMemory);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(kOutOfMemory, stderr);
    return 1;
  }
}
