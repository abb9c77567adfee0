#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Game;

// Walking, scrolling, warps and the talk action. The party stands on the view's cell
// (viewX + 10, viewY + 8); walking moves the view.
class Walking {
 public:
  explicit Walking(Game& game);

  // Turn the leader to the direction, then test the party's next cell.
  bool canPartyMoveRight();
  bool canPartyMoveLeft();
  bool canPartyMoveUp();
  bool canPartyMoveDown();

  // Test the next cell of a person standing on (x, y); nobody turns.
  bool canPersonMoveRight(int x, int y);
  bool canPersonMoveLeft(int x, int y);
  bool canPersonMoveUp(int x, int y);
  bool canPersonMoveDown(int x, int y);

  // One cell in eight presented frames, without a test. A step that would take the view
  // past its bounds (only a script's scroll can ask for one) is refused.
  void stepPartyRight();
  void stepPartyLeft();
  void stepPartyUp();
  void stepPartyDown();

  // Loads ".\maps\<mapName>" with the party on (x, y) facing that way, fading out the old
  // view and scattering in the new one.
  void warp(int x, int y, std::string_view mapName, std::uint8_t facing);
  // Sixteen redraws, so that every walk started before is finished.
  void waitForMoves();
  // The person in front of the party turns to it and its talk script runs.
  void talkToFacing();
  // What keeps the party from walking onto cell (x, y) ("its object tile 5 blocks",
  // "person 3 stands there"), empty when nothing does.
  std::string whatBlocks(int x, int y) const;
  // The party's cell moved one cell in the leader's facing (the party's own cell for a
  // facing that is no direction): where the action key and "Counter" look.
  void cellAhead(int& x, int& y) const;
  // The same for the person one cell beyond (x, y) in the leader's facing.
  void talkAcrossCounter(int x, int y);

  struct Direction {
    std::uint8_t facing;
    int dx, dy;
    std::uint8_t opposite;
    const char* scroll;  // the script command that steps the party this way
  };

 private:
  bool canPartyMove(const Direction& direction);
  bool canPersonMove(const Direction& direction, int x, int y);
  bool blocked(int x, int y) const;
  void stepParty(const Direction& direction);
  // True (and the game maker told where the script asked for it) when a step in the
  // direction would take the view past its bounds.
  bool refusedPastEdge(const Direction& direction);
  void talkTo(int x, int y);

  Game& game_;
};
