/*
 * Turns what the running scripts do into single lines on the host's error output. Progress reports
 * return at once unless enabled is set, while fault and tell do not look at it. Text goes out
 * through write; command, condition, flag, fault and tell take their place from the script runner,
 * so they must be called while the script concerned is still the innermost one.
 */
#include "script/script_trace.h"

#include <algorithm>
#include <string>

#include "frame/game.h"
#include "host/host.h"
#include "script/command_table.h"

ScriptTrace::ScriptTrace(Game& game) : game_(game) {}

void ScriptTrace::write(std::string_view path, int line, std::string_view text) {
  std::string out;
  if (!path.empty()) {
    out.append(path);
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
  }
  for (char c : text) out += c == '`' ? ' ' : c;
  out += '\n';
  game_.host.writeErr(out);
}

void ScriptTrace::scriptRun(std::string_view path, int line, std::string_view section,
                            std::string_view headerList) {
  if (!enabled) return;
  write(path, line,
        "run, section " + std::string(section) + " (HeaderList: " +
            (headerList.empty() ? std::string("no flag") : std::string(headerList)) + ")");
}

void ScriptTrace::runEnded(std::string_view path, int line, std::string_view why) {
  if (!enabled) return;
  write(path, line, "run ends: " + std::string(why));
}

void ScriptTrace::command(std::string_view name) {
  if (!enabled) return;
  // A name the table lacks gives null and is still written, so an unknown command shows in the
  // trace before it fails.
  const CommandForm* form = findCommand(name);
  if (form != nullptr && std::find(form->arguments.begin(), form->arguments.end(),
                                   Argument::Block) != form->arguments.end())
    return;
  write(game_.scriptRunner.currentPath(), game_.scriptRunner.currentLine(), name);
}

void ScriptTrace::condition(std::string_view what, std::string_view state, bool held) {
  if (!enabled) return;
  write(game_.scriptRunner.currentPath(), game_.scriptRunner.currentLine(),
        std::string(what) + ": " + std::string(state) +
            (held ? ", so the block runs" : ", so the block is passed over"));
}

void ScriptTrace::flagFromCommandLine(std::string_view name) {
  if (!enabled) return;
  write({}, 0, "--flag " + std::string(name) + ": flag " + std::string(name) + " set");
}

void ScriptTrace::flag(std::string_view name, bool set, bool changed) {
  if (!enabled) return;
  std::string text = "flag " + std::string(name) + (set ? " set" : " removed");
  if (!changed) text += set ? " (it was set)" : " (it was not set)";
  write(game_.scriptRunner.currentPath(), game_.scriptRunner.currentLine(), text);
}

void ScriptTrace::fault(std::string_view message) {
  write(game_.scriptRunner.currentPath(), game_.scriptRunner.currentLine(), message);
}

void ScriptTrace::tell(std::string_view message) {
  const std::string_view path = game_.scriptRunner.currentPath();
  const int line = game_.scriptRunner.currentLine();
  // Two messages of one place (a warp's facing and its cell) are both told.
  std::string place = std::string(path) + ":" + std::to_string(line) + ":" + std::string(message);
  // The size is tested before the insert, so the set stops growing at 1001 entries. The message
  // that makes it 1001 is replaced by the closing notice, and later ones return here.
  if (told_.size() > kMostPlaces || !told_.insert(std::move(place)).second) return;
  if (told_.size() > kMostPlaces) {
    write({}, 0, "(more such messages are not shown)");
    return;
  }
  write(path, line, message);
}
