#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The commands of the event scripts: what each is called and what it reads after its
// name, a block included. The script commands carry them out from this table, the
// block skip counts blocks by it, and the content tool checks scripts against it.
enum class Command : std::uint8_t {
  FlagNeeded,
  CheckPosition,
  TextWindow,
  SetFlag,
  RemoveFlag,
  MoveRandomly,
  Laugh,
  SayNo,
  ScrollLeft,
  ScrollRight,
  ScrollUp,
  ScrollDown,
  Warp,
  Counter,
  BackgroundTile,
  ChoiceWindow,
  Choice1,
  Choice2,
  Choice3,
  AddItem,
  CheckItem,
  AddPlayer,
  MovePersonLeft,
  MovePersonRight,
  MovePersonUp,
  MovePersonDown,
  LookLeft,
  LookRight,
  LookUp,
  LookDown,
  ShowLook,
  Move,
  // Sound and music: heard only, nothing the game does depends on them.
  PlayMusic,
  StopMusic,
  PlaySound,
};

// What one argument token stands for.
enum class Argument : std::uint8_t {
  None,       // no further argument
  X,          // a map column, 0..255
  Y,          // a map row, 0..255
  Tile,       // a background tile number
  Person,     // a person number (its low 8 bits), 0 the person last talked to
  Flag,       // a story flag's name
  Text,       // text for the window
  Item,       // an item's name from the catalogue
  Player,     // a player's name from the players file
  MapName,    // a map file under maps
  Direction,  // up, down, left or right
  Music,      // a piece of music, music\NAME.ogg
  Sound,      // a sound effect, sound\NAME.wav
  Answers,    // the choice window's answers, up to an "end"
  Block,      // commands up to an "end", run or passed over
};

struct CommandForm {
  Command command;
  std::string_view name;
  std::array<Argument, 4> arguments;

  // Whether an "end" further on closes what this command opens (its block, or the
  // choice window's answers).
  constexpr bool opensBlock() const {
    for (Argument a : arguments) {
      if (a == Argument::Block || a == Argument::Answers) return true;
    }
    return false;
  }
};

// Every command, in the order of `Command`.
std::span<const CommandForm> commandForms();

// The form of the command a token names (without regard to letter case), or null.
const CommandForm* findCommand(std::string_view token);

// Whether a token names a command that opens a block. The block skip counts every such
// token, whatever it stands for in the script.
bool opensBlock(std::string_view token);
