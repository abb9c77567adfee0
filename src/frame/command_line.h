#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/game_options.h"
#include "host/host.h"

// The program's command line.
struct CommandLine {
  HostOptions host;
  GameOptions game;
  bool headless = false;
  bool help = false;
  bool version = false;
  std::optional<std::filesystem::path> inputFile;
};

// Parses the arguments after the program name. On a fault, returns false with a message.
bool parseCommandLine(const std::vector<std::string>& arguments, CommandLine& line,
                      std::string& error);

extern const char kUsageText[];
