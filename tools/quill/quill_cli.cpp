/*
 * Picks the subcommand named by the first argument and turns the way it ends into an exit status.
 * run wraps dispatch, which answers help and version itself and hands the arguments after the
 * command's name to a command object made for that one call. The command's own result passes
 * through unchanged, while exceptions become a message on err and a status.
 */
#include "quill_cli.h"

#include <exception>
#include <filesystem>
#include <new>

#include "build_command.h"
#include "check_command.h"
#include "host/program_file.h"
#include "image_command.h"
#include "map_command.h"
#include "new_command.h"
#include "package_command.h"
#include "strings_command.h"
#include "usage_error.h"
#include "web_command.h"

namespace {

constexpr char kHelp[] =
    "usage: quill <command> [arguments]   (each command has --help)\n"
    "\n"
    "  image to-raw PNG RAW             a PNG picture to a game image file\n"
    "  image to-png RAW PNG [--size WxH] a game image file to a PNG picture\n"
    "  map build MAP.tmx|MAP.tmj -o FILE.map   a Tiled map to a game map file\n"
    "  map export FILE.map -o MAP.tmj   a game map file to a Tiled JSON map\n"
    "  map info FILE.map                what a game map file holds\n"
    "  map render FILE.map --game DIR -o PNG   a map drawn as the game draws it\n"
    "  check [GAME_DIR]                 what would go wrong when the game is played\n"
    "  build SRC -o GAME [--lang L]     a game's sources to a game folder, checked\n"
    "  strings SRC -o FILE.pot          the texts a player reads, for translators\n"
    "  new DIR                          the sources of a small game to start from\n"
    "  web GAME -o DIR                  a folder of static files that plays it in a browser\n"
    "  package GAME --windows|--linux -o FILE   a download for players: .zip or .tar.gz\n"
    "\n"
    "Problems are printed as file:line: message; the exit status is 0, 1 on errors,\n"
    "or 2 when the command line is wrong.\n";

}  // namespace

// Only a UsageError gives 2. The other handlers print their message and fall through to the return
// of 1 at the end. Their order matters: bad_alloc is itself a std::exception and would otherwise
// be caught as one.
int QuillCli::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Whatever a command meets that it did not report itself ends here, as a message and a
  // status, never as an abort.
  try {
    return dispatch(args, out, err);
  } catch (const UsageError& e) {
    std::string message = e.what();
    // The help text ends in a newline while a short message may not; this leaves the output ending
    // in one either way.
    if (message.empty() || message.back() != '\n') message += '\n';
    err << message;
    return 2;
  } catch (const std::bad_alloc&) {
    err << "quill: error: out of memory\n";
  } catch (const std::exception& e) {
    err << "quill: error: " << e.what() << "\n";
  } catch (...) {
    err << "quill: error: an unexpected failure\n";
  }
  return 1;
}

int QuillCli::dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // No command at all is a wrong command line: the help goes to err with status 2, whereas --help
  // prints the same text to out with status 0.
  if (args.empty()) throw UsageError(kHelp);
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kHelp;
    return 0;
  }
  if (command == "--version") {
    out << "quill 0.1.0\n";
    return 0;
  }
  if (command == "image") return ImageCommand().run(rest, out, err);
  if (command == "map") return MapCommand().run(rest, out, err);
  if (command == "check") return CheckCommand().run(rest, out, err);
  if (command == "build") return BuildCommand().run(rest, out, err);
  if (command == "new") return NewCommand().run(rest, out, err);
  if (command == "strings") return StringsCommand().run(rest, out, err);
  if (command == "web") return WebCommand(BRIGHTQUILL_WEB_ENGINE).run(rest, out, err);
  if (command == "package") {
    // An engine beside quill (as a release of both puts them), else this tree's build.
    const std::filesystem::path beside = programFile().parent_path();
    // Takes the engine next to quill when a regular file of that name is there, else the path
    // fixed at build time, which is not tested here. An empty `beside` is refused because the bare
    // name would then be looked up in the current directory. The error_code keeps a failed lookup
    // from throwing.
    const auto choose = [&](const char* name, const char* built) {
      std::error_code ec;
      const std::filesystem::path near = beside / name;
      return !beside.empty() && std::filesystem::is_regular_file(near, ec)
                 ? near
                 : std::filesystem::path(built);
    };
    // The Windows engine comes first and the Linux one second; both are chosen whichever package
    // is asked for.
    return PackageCommand({choose("brightquillw.exe", BRIGHTQUILL_WINDOWS_ENGINE),
                           choose("brightquill", BRIGHTQUILL_LINUX_ENGINE)})
        .run(rest, out, err);
  }
  throw UsageError("quill: unknown command " + command + "\n" + kHelp);
}
