/*
 * Keeps the one table that ties each script command to its name and the arguments it takes, and
 * looks names up in it. `findCommand` searches the table without regard to case, and `opensBlock`
 * puts its question to the form found. The rows stand in the order of Command, which is checked
 * when the program is built.
 */
#include "script/command_table.h"

#include "base/ascii_case.h"

namespace {

using enum Argument;
// The arguments stand in the order listed, and {} means none. The `$` is part of a choice's name,
// so "$choice1" is found but "Choice1" is not.
constexpr CommandForm kForms[] = {
    {Command::FlagNeeded, "FlagNeeded", {Flag, Block}},
    {Command::CheckPosition, "CheckPosition", {X, Y, Block}},
    {Command::TextWindow, "TextWindow", {Text}},
    {Command::SetFlag, "SetFlag", {Flag}},
    {Command::RemoveFlag, "RemoveFlag", {Flag}},
    {Command::MoveRandomly, "MoveRandomly", {}},
    {Command::Laugh, "Laugh", {}},
    {Command::SayNo, "SayNo", {}},
    {Command::ScrollLeft, "ScrollLeft", {}},
    {Command::ScrollRight, "ScrollRight", {}},
    {Command::ScrollUp, "ScrollUp", {}},
    {Command::ScrollDown, "ScrollDown", {}},
    {Command::Warp, "Warp", {X, Y, MapName, Direction}},
    {Command::Counter, "Counter", {}},
    {Command::BackgroundTile, "BackgroundTile", {X, Y, Tile}},
    {Command::ChoiceWindow, "ChoiceWindow", {Text, Answers}},
    {Command::Choice1, "$Choice1", {Block}},
    {Command::Choice2, "$Choice2", {Block}},
    {Command::Choice3, "$Choice3", {Block}},
    {Command::AddItem, "AddItem", {Item}},
    {Command::CheckItem, "CheckItem", {Item, Block}},
    {Command::AddPlayer, "AddPlayer", {Player}},
    {Command::MovePersonLeft, "MovePersonLeft", {Person}},
    {Command::MovePersonRight, "MovePersonRight", {Person}},
    {Command::MovePersonUp, "MovePersonUp", {Person}},
    {Command::MovePersonDown, "MovePersonDown", {Person}},
    {Command::LookLeft, "LookLeft", {Person}},
    {Command::LookRight, "LookRight", {Person}},
    {Command::LookUp, "LookUp", {Person}},
    {Command::LookDown, "LookDown", {Person}},
    {Command::ShowLook, "ShowLook", {}},
    {Command::Move, "Move", {}},
    {Command::PlayMusic, "PlayMusic", {Music}},
    {Command::StopMusic, "StopMusic", {}},
    {Command::PlaySound, "PlaySound", {Sound}},
};

constexpr bool inCommandOrder() {
  for (std::size_t i = 0; i < std::size(kForms); ++i) {
    if (static_cast<std::size_t>(kForms[i].command) != i) return false;
  }
  // The loop cannot notice rows missing at the end, so the count is compared too. PlaySound stands
  // for the last command: a row added after it fails the build until this line names the new one.
  return std::size(kForms) == static_cast<std::size_t>(Command::PlaySound) + 1;
}
static_assert(inCommandOrder(), "one form for each command, in the order of Command");

}  // namespace

std::span<const CommandForm> commandForms() { return kForms; }

// The result points into the constant table, so it stays valid and is not the caller's to free;
// null means the token is no command.
const CommandForm* findCommand(std::string_view token) {
  for (const CommandForm& form : kForms) {
    if (equalsNoCase(token, form.name)) return &form;
  }
  return nullptr;
}

// False for an unknown token as well as for a command without a block; `findCommand` tells the two
// apart.
bool opensBlock(std::string_view token) {
  const CommandForm* form = findCommand(token);
  return form != nullptr && form->opensBlock();
}
