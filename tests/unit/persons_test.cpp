#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/raw_image.h"
#include "support/test_game.h"

namespace {

// The operations of a table of cases, as plain functions.
using PersonOp = void (*)(PersonSet&, int);
void moveLeft(PersonSet& s, int p) { s.movePersonLeft(p); }
void moveRight(PersonSet& s, int p) { s.movePersonRight(p); }
void moveUp(PersonSet& s, int p) { s.movePersonUp(p); }
void moveDown(PersonSet& s, int p) { s.movePersonDown(p); }
void lookLeft(PersonSet& s, int p) { s.lookPersonLeft(p); }
void lookRight(PersonSet& s, int p) { s.lookPersonRight(p); }
void lookUp(PersonSet& s, int p) { s.lookPersonUp(p); }
void lookDown(PersonSet& s, int p) { s.lookPersonDown(p); }
void laugh(PersonSet& s, int p) { s.laugh(p); }
void sayNo(PersonSet& s, int p) { s.sayNo(p); }

// Gives each test a fresh game with its screen open. Persons are then put on the map by hand, with
// no map file involved.
struct PersonsTest : testing::Test {
  PersonsTest() : test(folder.root()), game(*test.game), persons(game.personSet) {
    test.openScreen();
  }

  // Sets the cell in the tables and the mark in the layer together, since the two must agree. It
  // does not clear the mark of an earlier cell or touch the walking offset, so a test that places
  // the same person again clears the old mark itself. The cell must be on the map.
  void place(int p, int x, int y) {
    persons.personX[p] = x;
    persons.personY[p] = y;
    game.worldMap.occupancyLayer[WorldMap::cellIndex(x, y)] = static_cast<std::uint8_t>(p);
  }
  // Gives the person number marked on a cell, 0 for a free one and 254 for the party.
  std::uint8_t occupant(int x, int y) const {
    return game.worldMap.occupancyLayer[WorldMap::cellIndex(x, y)];
  }

  // The order of these members matters: the game needs the folder, and the two references are
  // bound to parts of the game, so each is built after what it depends on.
  TempGameFolder folder;
  TestGame test;
  Game& game;
  PersonSet& persons;
};

// The person tables and the occupancy layer, to show that an operation changed nothing.
struct Snapshot {
  // The layer's cells are single bytes, so its sizeof serves as the count of elements to copy.
  // That works because the layer is an array member; for a pointer, sizeof would give the
  // pointer's size.
  explicit Snapshot(const Game& game)
      : occupancy(game.worldMap.occupancyLayer,
                  game.worldMap.occupancyLayer + sizeof game.worldMap.occupancyLayer) {
    const PersonSet& s = game.personSet;
    // Appends a table's raw bytes. The tables go in by a fixed order and size, so equal bytes mean
    // equal tables.
    auto add = [this](const void* data, std::size_t size) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      tables.insert(tables.end(), bytes, bytes + size);
    };
    add(s.personFacing, sizeof s.personFacing);
    add(s.personFrame, sizeof s.personFrame);
    add(s.personOffsetX, sizeof s.personOffsetX);
    add(s.personOffsetY, sizeof s.personOffsetY);
    add(s.personX, sizeof s.personX);
    add(s.personY, sizeof s.personY);
    add(s.personFrameTimer, sizeof s.personFrameTimer);
    tables.push_back(s.currentPerson);
    tables.push_back(s.talkPerson);
  }
  // Compares both vectors. Looks, wander chances, the animation switch and the leader's fields are
  // not recorded, so a change to those goes unnoticed here.
  bool operator==(const Snapshot&) const = default;

  std::vector<std::uint8_t> occupancy;
  std::vector<std::uint8_t> tables;
};

}  // namespace

TEST_F(PersonsTest, StartsWithEverythingZeroAndTheLeaderFacingDown) {
  // Facing 2 is down. The persons' facing of 0 is up, so leader and persons start out facing
  // different ways.
  EXPECT_EQ(persons.leaderFacing, 2);
  EXPECT_EQ(persons.leaderLook, 0);
  EXPECT_EQ(persons.leaderFrame, 0);
  EXPECT_EQ(persons.currentPerson, 0);
  EXPECT_EQ(persons.talkPerson, 0);
  for (int p = 0; p < PersonSet::kPersons; ++p) {
    EXPECT_EQ(persons.personFacing[p], 0);
    EXPECT_EQ(persons.personOffsetX[p], 0);
    EXPECT_EQ(persons.personFrame[p], 0);
  }
}

TEST_F(PersonsTest, MovePersonTakesTheNewCellAtOnceAndWalksThereInSixteenFrames) {
  struct Case {
    const char* name;
    PersonOp move;
    int facing, dx, dy;
  };
  // The facing codes are even numbers, 0 up, 2 down, 4 left and 6 right; the odd number after each
  // is the second frame of that facing.
  const Case cases[] = {
      {"right", moveRight, 6, 1, 0},
      {"left", moveLeft, 4, -1, 0},
      {"up", moveUp, 0, 0, -1},
      {"down", moveDown, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int p = 7;
    // Facing 8 is none of the four directions, so each move has to change it. With frame and timer
    // at zero, the frame changes fall on updates 8 and 16.
    persons.personFacing[p] = 8;
    persons.personFrame[p] = 0;
    persons.personFrameTimer[p] = 0;
    place(p, 31, 40);
    c.move(persons, p);
    // On the new cell at once, drawn at the old one through the offset.
    EXPECT_EQ(persons.personX[p], 31 + c.dx);
    EXPECT_EQ(persons.personY[p], 40 + c.dy);
    EXPECT_EQ(occupant(31, 40), 0);
    EXPECT_EQ(occupant(31 + c.dx, 40 + c.dy), p);
    EXPECT_EQ(persons.personFacing[p], c.facing);
    // The offset points back to the old cell. A step right from column 31 gives column 32 with
    // offset -16, and 32 * 16 - 16 is the pixel where column 31 begins.
    EXPECT_EQ(persons.personOffsetX[p], -16 * c.dx);
    EXPECT_EQ(persons.personOffsetY[p], -16 * c.dy);

    int changes = 0;
    for (int frame = 1; frame <= 16; ++frame) {
      const std::uint8_t before = persons.personFrame[p];
      persons.updatePersons();
      if (persons.personFrame[p] != before) {
        ++changes;
        EXPECT_TRUE(frame == 8 || frame == 16) << "frame changed at update " << frame;
      }
      // One pixel goes with each update: after 5 updates 11 remain, after 16 none.
      const int left = 16 - frame;
      EXPECT_EQ(persons.personOffsetX[p], -left * c.dx) << "after update " << frame;
      EXPECT_EQ(persons.personOffsetY[p], -left * c.dy) << "after update " << frame;
    }
    // Two changes bring the frame back to 0 just as the walk ends.
    EXPECT_EQ(changes, 2);
    // Standing again: frame 0 from the next update on.
    persons.personFrame[p] = 1;
    // The frame was set to 1 by hand, so the 0 that follows comes from this update and is not left
    // over from the walk.
    persons.updatePersons();
    EXPECT_EQ(persons.personFrame[p], 0);
    // Frees the cell for the next direction; place will write the start cell anew but does not
    // know this one.
    game.worldMap.occupancyLayer[WorldMap::cellIndex(31 + c.dx, 40 + c.dy)] = 0;
  }
}

TEST_F(PersonsTest, MovePersonOverwritesATakenCellAndRestartsAWalkUnderWay) {
  place(3, 10, 10);
  place(4, 11, 10);
  persons.movePersonRight(3);
  EXPECT_EQ(occupant(11, 10), 3);  // 4's mark is gone: nothing is tested
  for (int i = 0; i < 5; ++i) persons.updatePersons();
  EXPECT_EQ(persons.personOffsetX[3], -11);
  // The second step starts with 11 pixels still to go. The offset is set to -16 again and not
  // added up to -27, so the picture jumps forward to the cell the person already held.
  persons.movePersonRight(3);
  EXPECT_EQ(persons.personX[3], 12);
  EXPECT_EQ(persons.personOffsetX[3], -16);
  EXPECT_EQ(occupant(11, 10), 0);
  EXPECT_EQ(occupant(12, 10), 3);
}

TEST_F(PersonsTest, MovePersonOffTheMapIsIgnored) {
  struct Case {
    const char* name;
    PersonOp move;
    int x, y;
  };
  const Case cases[] = {
      {"left from column 0", moveLeft, 0, 50},
      {"right from column 255", moveRight, 255, 50},
      {"up from row 0", moveUp, 50, 0},
      {"down from row 255", moveDown, 50, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(9, c.x, c.y);
    // Facing is part of the snapshot, so a refused step left, right or up that still turned the
    // person from 2 would be noticed.
    persons.personFacing[9] = 2;
    const Snapshot before(game);
    c.move(persons, 9);
    EXPECT_TRUE(Snapshot(game) == before);
    game.worldMap.occupancyLayer[WorldMap::cellIndex(c.x, c.y)] = 0;
  }
  // A person whose cell from the map file is off the map stays where it is.
  persons.personX[9] = 300;
  // Written straight into the tables, because place would turn these coordinates into an index
  // into the occupancy layer.
  persons.personY[9] = -4;
  const Snapshot before(game);
  persons.movePersonLeft(9);
  persons.movePersonDown(9);
  EXPECT_TRUE(Snapshot(game) == before);
}

TEST_F(PersonsTest, NumberZeroMeansThePersonLastTalkedTo) {
  place(5, 20, 20);
  place(12, 30, 30);
  // Sets both the current person and the one talked to; the number 0 in the calls below then
  // stands for 12.
  persons.setTalker(12);
  EXPECT_EQ(persons.currentPerson, 12);
  EXPECT_EQ(persons.talkPerson, 12);
  persons.movePersonLeft(0);
  EXPECT_EQ(persons.personX[12], 29);
  EXPECT_EQ(occupant(29, 30), 12);
  EXPECT_EQ(occupant(20, 20), 5);
  // The step left 12 facing left with code 4, so the 0 expected next is a real change.
  persons.lookPersonUp(0);
  EXPECT_EQ(persons.personFacing[12], 0);
  EXPECT_EQ(persons.personFacing[5], 0);
  persons.lookPersonRight(0);
  EXPECT_EQ(persons.personFacing[12], 6);
}

TEST_F(PersonsTest, NumbersThatNameNobodyAreIgnored) {
  // Persons 1 and 99 are the first and last valid numbers and stand in opposite corners, so that a
  // number just outside the range has neighbours whose entries could be changed by mistake.
  place(1, 0, 0);
  place(99, 255, 255);
  // Takes in both sides of the range and also 254 and 255, of which 254 is the party's mark in the
  // layer and no person.
  const int numbers[] = {-1, 100, 254, 255, 1000, -100000};
  for (int n : numbers) {
    SCOPED_TRACE(n);
    const Snapshot before(game);
    persons.movePersonLeft(n);
    persons.movePersonRight(n);
    persons.movePersonUp(n);
    persons.movePersonDown(n);
    persons.lookPersonLeft(n);
    persons.lookPersonRight(n);
    persons.lookPersonUp(n);
    persons.lookPersonDown(n);
    persons.moveRandomly(n);
    persons.setPersonFacing(n, 6);
    persons.setTalker(n);
    EXPECT_EQ(persons.getPersonFacing(n), 0);
    EXPECT_TRUE(Snapshot(game) == before);
  }
  // The laugh and the "no" of a number that names nobody take no time either.
  const std::int64_t clock = test.host->clockMicros();
  persons.laugh(100);
  persons.sayNo(-1);
  EXPECT_EQ(test.host->clockMicros(), clock);
}

// Number 0 before anyone was talked to (a start script, a map's start script, a position
// script): the commands keep their time and their draws, and move nobody on the map.
TEST_F(PersonsTest, NumberZeroWithNobodyTalkedToKeepsTheTimeAndTheDraws) {
  place(1, 0, 0);
  place(99, 255, 255);
  ASSERT_EQ(persons.talkPerson, 0);
  const std::vector<std::uint8_t> occupancy(game.worldMap.occupancyLayer,
                                            game.worldMap.occupancyLayer + 65536);
  for (PersonOp pose : {laugh, sayNo}) {
    const std::int64_t start = test.host->clockMicros();
    pose(persons, 0);
    EXPECT_EQ(test.host->clockMicros() - start, 1400000) << "84 retraces";
  }
  // The two ends of the chance: with 0 the call makes one draw, with 255 two, as a remainder of
  // 255 is at most 254.
  for (int chance : {0, 255}) {
    persons.personWanderChance[0] = static_cast<std::uint8_t>(chance);
    game.random.seed(5);
    RandomGenerator twin;
    twin.seed(5);
    for (int call = 0; call < 50; ++call) {
      persons.moveRandomly(0);
      // Repeats the rule for a standing person: a first draw against the chance, then one for the
      // direction when it passes. Skipping draws for number 0 would shift the random numbers that
      // come after.
      if (chance > twin.next() % 255) twin.next();
    }
    // The next number agrees when both made equally many draws, 50 for chance 0 and 100 for chance
    // 255.
    EXPECT_EQ(game.random.next(), twin.next()) << "chance " << chance;
  }
  // Just the map is compared. What the calls do to entry 0 of the person tables is left open.
  EXPECT_TRUE(std::equal(occupancy.begin(), occupancy.end(), game.worldMap.occupancyLayer));
}

TEST_F(PersonsTest, LookPersonTurnsOnlyAndBetweenTheFourCodes) {
  struct Case {
    PersonOp look;
    int facing;
  };
  const Case cases[] = {{lookLeft, 4}, {lookRight, 6}, {lookUp, 0}, {lookDown, 2}};
  place(40, 100, 100);
  for (const Case& c : cases) {
    c.look(persons, 40);
    EXPECT_EQ(persons.personFacing[40], c.facing);
    EXPECT_EQ(persons.getPersonFacing(40), c.facing);
    EXPECT_EQ(persons.personX[40], 100);
    EXPECT_EQ(persons.personOffsetX[40], 0);
    EXPECT_EQ(persons.personOffsetY[40], 0);
    EXPECT_EQ(occupant(100, 100), 40);
  }
}

TEST_F(PersonsTest, StandingPersonShowsFrameZeroUnlessItAnimates) {
  // Not animating: frame 0 whatever it was; the timer keeps its count.
  persons.personFrame[2] = 1;
  // Starts the timer in the middle of its count of 8. Standing must neither advance nor reset it,
  // so 5 is still there after the 41 updates below.
  persons.personFrameTimer[2] = 5;
  persons.updatePersons();
  EXPECT_EQ(persons.personFrame[2], 0);
  EXPECT_EQ(persons.personFrameTimer[2], 5);
  for (int i = 0; i < 40; ++i) {
    persons.updatePersons();
    ASSERT_EQ(persons.personFrame[2], 0);
  }
  // So the first change of a walk that starts now comes three updates in.
  place(2, 60, 60);
  persons.movePersonDown(2);
  persons.updatePersons();
  persons.updatePersons();
  // The count is now 5 + 2 = 7, one short of a change.
  EXPECT_EQ(persons.personFrame[2], 0);
  persons.updatePersons();
  EXPECT_EQ(persons.personFrame[2], 1);

  // Animating: steps in place, its frame changing every 8 updates.
  persons.personAnimates[6] = 1;
  std::vector<int> changedAt;
  for (int i = 1; i <= 32; ++i) {
    const std::uint8_t before = persons.personFrame[6];
    persons.updatePersons();
    if (persons.personFrame[6] != before) changedAt.push_back(i);
  }
  EXPECT_EQ(changedAt, (std::vector<int>{8, 16, 24, 32}));
  EXPECT_EQ(persons.personOffsetX[6], 0);
}

TEST_F(PersonsTest, MoveRandomlyFollowsTheWanderChanceAgainstTheFirstDraw) {
  // The person is walled in by others, so a passed test only turns it.
  place(50, 80, 80);
  // With the four neighbouring cells taken, no direction leads anywhere, and the position checks
  // below hold for each draw.
  place(51, 81, 80);
  place(52, 79, 80);
  place(53, 80, 79);
  place(54, 80, 81);
  struct Case {
    int chance;
  };
  const Case cases[] = {{0}, {1}, {100}, {254}, {255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chance);
    persons.personWanderChance[50] = static_cast<std::uint8_t>(c.chance);
    game.random.seed(77);
    RandomGenerator twin;
    twin.seed(77);
    int turns = 0;
    for (int call = 0; call < 600; ++call) {
      persons.personFacing[50] = 9;  // not a direction: shows whether it turned
      persons.moveRandomly(50);
      // The remainder runs from 0 to 254 and must be smaller than the chance. Chance 0 therefore
      // fails on each draw, 1 passes on remainder 0 alone, and 255 passes on each.
      const int first = twin.next() % 255;
      if (c.chance > first) {
        // The direction is drawn after a passed test and not before: remainders 0 to 3 become the
        // codes 0, 2, 4 and 6.
        const int facing = (twin.next() % 4) * 2;
        ASSERT_EQ(persons.personFacing[50], facing) << "call " << call;
        ++turns;
      } else {
        ASSERT_EQ(persons.personFacing[50], 9) << "call " << call;
      }
      ASSERT_EQ(occupant(80, 80), 50);
      ASSERT_EQ(persons.personX[50], 80);
      ASSERT_EQ(persons.personY[50], 80);
      ASSERT_EQ(persons.personOffsetX[50], 0);
      ASSERT_EQ(persons.personOffsetY[50], 0);
    }
    // Both generators drew the same numbers, so no draw was made or skipped wrongly.
    EXPECT_EQ(game.random.next(), twin.next());
    if (c.chance == 0) {
      EXPECT_EQ(turns, 0);
    }
    if (c.chance == 255) {
      EXPECT_EQ(turns, 600);
    }
  }
}

TEST_F(PersonsTest, MoveRandomlyDoesNotTurnAPersonStillWalking) {
  persons.personWanderChance[8] = 255;
  place(8, 40, 40);
  persons.personFacing[8] = 6;
  // A remaining offset on either axis counts as walking; here it is set by hand without a step.
  persons.personOffsetY[8] = 3;
  game.random.seed(5);
  persons.moveRandomly(8);
  EXPECT_EQ(persons.personFacing[8], 6);
  EXPECT_EQ(persons.personOffsetY[8], 3);
  // Only the chance was drawn.
  RandomGenerator twin;
  twin.seed(5);
  // One draw against the chance was made although the person could not turn. The second, for the
  // direction, was left out.
  twin.next();
  EXPECT_EQ(game.random.next(), twin.next());
}

TEST_F(PersonsTest, LaughAndSayNoTakeTwelvePicturesOfSevenRetracesAndRestore) {
  struct Case {
    const char* name;
    PersonOp pose;
  };
  const Case cases[] = {{"laugh", laugh}, {"sayNo", sayNo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(11, 15, 13);
    persons.personFacing[11] = 4;
    const std::int64_t start = test.host->clockMicros();
    // Twelve pictures of seven retraces make 84, and 84 / 60 s is 1.4 s.
    c.pose(persons, 11);
    // 84 retraces of 1/60 s.
    EXPECT_EQ(test.host->clockMicros() - start, 1400000);
    EXPECT_EQ(persons.personFacing[11], 4);
    EXPECT_EQ(persons.personFrame[11], 0);
    // Automatic scripts are switched off during a pose, so they have to be back on when it
    // returns.
    EXPECT_EQ(game.worldMap.autoScriptsEnabled, 1);
    EXPECT_EQ(occupant(15, 13), 11);
  }
}

TEST_F(PersonsTest, ShowLookIsOneRedrawAndLeavesTheAutomaticScriptsOn) {
  const std::int64_t start = test.host->clockMicros();
  persons.showLook();
  // One retrace of 1/60 s, 16666.7 microseconds, rounded up.
  EXPECT_EQ(test.host->clockMicros() - start, 16667);
  EXPECT_EQ(game.worldMap.autoScriptsEnabled, 1);
}

// --- Drawing, with a sheet whose pixels say which sprite and row they belong to ---

namespace {

// Its green part is 17, while the sheet's greens run from 1 to 10, so a canvas pixel with this
// value was not drawn from a sprite.
constexpr Color16 kFill = 0x1234;

// Sprite n, row r: red n mod 32, green 1 + n div 32, blue 1 + r. The sprites of odd
// looks have transparent rows 0, 1, 7 and 8, a transparent last pixel in row 10 and only
// columns 3..5 in row 12; the others are fully opaque.
std::vector<Color16> makeSheet() {
  // 320 by 240 pixels hold 20 sprites across and 15 down, 300 in all. Transparent pixels are 0; an
  // opaque one has at least 1 in green and blue and so cannot be mistaken for them.
  std::vector<Color16> sheet(76800, 0);
  for (int n = 0; n < 300; ++n) {
    // A row of the sheet is one look, so n / 20 is the look and its lowest bit decides on the
    // holes.
    const bool holes = (n / 20) % 2 == 1;
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 16; ++c) {
        bool opaque = true;
        if (holes) {
          if (r <= 1 || r == 7 || r == 8) opaque = false;
          if (r == 10 && c == 15) opaque = false;
          if (r == 12 && (c < 3 || c > 5)) opaque = false;
        }
        const int x = 16 * (n % 20) + c;
        const int y = 16 * (n / 20) + r;
        sheet[static_cast<std::size_t>(y * 320 + x)] =
            opaque ? packColor(n % 32, 1 + n / 32, 1 + r) : 0;
      }
    }
  }
  return sheet;
}

// Turns a colour back into its sprite number. Sprite 46 has red 14 and green 2, and (2 - 1) * 32 +
// 14 = 46. A pixel of 0 gives -32, which is no sprite.
int spriteOf(Color16 pixel) { return (colorGreen(pixel) - 1) * 32 + colorRed(pixel); }

struct DrawingTest : PersonsTest {
  DrawingTest() : sheet(makeSheet()) {
    folder.write("data/gfx.raw", encodeRawImage(sheet.data(), sheet.size()));
    persons.loadPersonSprites();
    game.worldMap.viewX = 100;
    game.worldMap.viewY = 50;
  }
  Color16 sheetPixel(int n, int r, int c) const {
    return sheet[static_cast<std::size_t>((16 * (n / 20) + r) * 320 + 16 * (n % 20) + c)];
  }
  void fillCanvas() { std::fill(game.pixels.mapCanvas, game.pixels.mapCanvas + 352 * 272, kFill); }
  Color16 canvas(int x, int y) const { return game.pixels.mapCanvas[y * 352 + x]; }
  // Where the canvas differs from the fill: the drawn box, or an empty one.
  struct Box {
    int left = 352, top = 272, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
  };
  Box drawnBox() const {
    Box box;
    for (int y = 0; y < 272; ++y) {
      for (int x = 0; x < 352; ++x) {
        if (canvas(x, y) == kFill) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }

  std::vector<Color16> sheet;
};

}  // namespace

TEST_F(DrawingTest, PersonIsDrawnAtItsCellPlusItsWalkingOffset) {
  const int p = 21;
  // Looks with an even number have no transparent pixels, so the drawn box spans the full 16 by 16
  // pixels.
  persons.personLook[p] = 2;
  place(p, 104, 55);  // composed column 4, row 5
  persons.movePersonRight(p);
  for (int i = 0; i < 5; ++i) persons.updatePersons();
  fillCanvas();
  persons.drawPersons();
  // Cell (105, 55) is canvas pixel (80, 80); 11 pixels of the walk remain.
  const Box box = drawnBox();
  // Column 105 begins at pixel 80, and 5 of 16 pixels are walked, so the left edge is 80 - 11 = 69
  // and the right one 84.
  EXPECT_EQ(box.left, 69);
  EXPECT_EQ(box.top, 80);
  EXPECT_EQ(box.right, 84);
  EXPECT_EQ(box.bottom, 95);
  // Look 2 and facing 6 give sprite 46. The frame is still 0, as its first change comes at update
  // 8.
  EXPECT_EQ(spriteOf(canvas(69, 80)), 2 * 20 + 6);
  EXPECT_EQ(canvas(69, 95), sheetPixel(46, 15, 0));
}

TEST_F(DrawingTest, TheLastPersonOfTheTableIsDrawnFacingTheWayItWasTurned) {
  place(99, 104, 55);  // composed column 4, row 5: canvas pixel (64, 80)
  persons.personLook[99] = 2;
  // Code 10 is no direction but the pose that sayNo uses; setPersonFacing takes it like any other.
  for (int facing : {2, 4, 10}) {
    persons.setPersonFacing(99, static_cast<std::uint8_t>(facing));
    fillCanvas();
    persons.drawPersons();
    EXPECT_EQ(spriteOf(canvas(64, 80)), 2 * 20 + facing) << facing;
  }
}

TEST_F(DrawingTest, PersonWalkingInIsDrawnOnlyOnceWhollyInsideTheCanvas) {
  struct Case {
    const char* name;
    PersonOp move;
    int fromJ, fromI;  // composed cell before the walk, outside the 22x17
  };
  const Case cases[] = {
      {"from the right", moveLeft, 22, 5},
      {"from the left", moveRight, -1, 5},
      {"from above", moveDown, 4, -1},
      {"from below", moveUp, 4, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int p = 33;
    // The walk starts one cell outside the composed area and ends on its edge. The mark is inside
    // from the first frame on, so the person is considered for drawing while its picture still
    // sticks out.
    place(p, 100 + c.fromJ, 50 + c.fromI);
    c.move(persons, p);
    // Read after the move, because the tables hold the target cell from then on.
    const int j = persons.personX[p] - 100;
    const int i = persons.personY[p] - 50;
    for (int frame = 1; frame <= 16; ++frame) {
      persons.updatePersons();
      fillCanvas();
      persons.drawPersons();
      const Box box = drawnBox();
      if (frame < 16) {
        // Coming from the right, the person heads for pixel 336. After 15 frames it is at 337 and
        // would reach 352, one pixel past the last column, so nothing may be drawn yet.
        EXPECT_TRUE(box.empty()) << "drawn partly outside after " << frame << " frames";
      } else {
        EXPECT_EQ(box.left, 16 * j);
        EXPECT_EQ(box.top, 16 * i);
        EXPECT_EQ(box.right, 16 * j + 15);
        EXPECT_EQ(box.bottom, 16 * i + 15);
      }
    }
    // Takes this person off the map; its mark would otherwise be drawn again in the next case.
    game.worldMap.occupancyLayer[WorldMap::cellIndex(persons.personX[p], persons.personY[p])] = 0;
  }
}

TEST_F(DrawingTest, PersonsAtTheCanvasCornersAreDrawnWhole) {
  place(1, 100, 50);                                                 // composed (0, 0)
  place(2, 121, 66);                                                 // composed (21, 16)
  game.worldMap.occupancyLayer[WorldMap::cellIndex(110, 58)] = 254;  // the party
  fillCanvas();
  persons.drawPersons();
  EXPECT_EQ(spriteOf(canvas(0, 0)), 0);
  EXPECT_EQ(canvas(0, 0), sheetPixel(0, 0, 0));
  EXPECT_EQ(canvas(351, 271), sheetPixel(0, 15, 15));
  EXPECT_EQ(canvas(16, 16), kFill);
  EXPECT_EQ(canvas(160, 128), kFill);  // nothing for the party's mark
}

TEST_F(DrawingTest, BadNumbersAndSpritesBeyondTheSheetDrawNothingAndAreNamedOnce) {
  game.worldMap.occupancyLayer[WorldMap::cellIndex(101, 51)] = 150;
  game.worldMap.occupancyLayer[WorldMap::cellIndex(102, 51)] = 255;
  game.worldMap.occupancyLayer[WorldMap::cellIndex(103, 51)] = 100;
  place(4, 104, 51);
  persons.personLook[4] = 15;  // row 15 is past the 15 rows of the sheet
  place(5, 105, 51);
  persons.personLook[5] = 14;
  persons.personFacing[5] = 200;  // a facing from the file that is no code
  place(6, 106, 51);
  persons.personLook[6] = 14;
  persons.personFacing[6] = 10;
  persons.personFrame[6] = 1;  // 291: the last row still draws
  std::strcpy(game.worldMap.mapPath, ".\\maps\\town.map");
  testing::internal::CaptureStderr();
  fillCanvas();
  persons.drawPersons();
  persons.drawPersons();
  const std::string err = testing::internal::GetCapturedStderr();
  const Box box = drawnBox();
  EXPECT_EQ(box.left, 96);
  EXPECT_EQ(box.right, 111);
  EXPECT_EQ(spriteOf(canvas(96, 16)), 291);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  // Each named by the map file it came from.
  EXPECT_NE(err.find(".\\maps\\town.map: the occupancy layer holds 150"), std::string::npos) << err;
  EXPECT_NE(err.find(".\\maps\\town.map: person 4 needs sprite 300"), std::string::npos) << err;
}

TEST_F(DrawingTest, LeaderIsDrawnInPlaceOverTheCentreCell) {
  struct Case {
    int look, facing, frame;
    bool drawn;
  };
  const Case cases[] = {
      {3, 2, 0, true},    // sprite 62: transparent rows at the top and in the middle
      {3, 6, 1, true},    // sprite 67
      {14, 4, 1, true},   // sprite 285, opaque
      {0, 0, 0, true},    // sprite 0
      {15, 0, 0, false},  // past the sheet
      {255, 6, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look * 20 + c.facing + c.frame);
    Color16* back = game.pixels.backBuffer;
    std::fill(back, back + 320 * 240, kFill);
    persons.leaderLook = static_cast<std::uint8_t>(c.look);
    persons.setLeaderFacing(static_cast<std::uint8_t>(c.facing));
    persons.setLeaderFrame(static_cast<std::uint8_t>(c.frame));
    testing::internal::CaptureStderr();
    persons.drawLeader();
    persons.drawLeader();
    const std::string err = testing::internal::GetCapturedStderr();
    // Named once, the first time it cannot be drawn.
    const bool firstPastTheSheet = c.look == 15;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), firstPastTheSheet ? 1 : 0) << err;
    // The leader's look is the first member's Gfx, from the players file.
    if (firstPastTheSheet) {
      EXPECT_EQ(err.rfind(".\\scripts\\players.bqs: the leader (Gfx 15) needs sprite 300", 0), 0u)
          << err;
    }
    const int n = c.look * 20 + c.facing + c.frame;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        Color16 want = kFill;
        const bool inside = x >= 144 && x < 160 && y >= 112 && y < 128;
        if (c.drawn && inside && sheetPixel(n, y - 112, x - 144) != 0)
          want = sheetPixel(n, y - 112, x - 144);
        ASSERT_EQ(back[y * 320 + x], want) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

// --- Whole frames: the map view composing, showing and presenting the persons ---

namespace {

// A headless host that lets a test look at every retrace.
class RecordingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  // Tests set this to a function that refers to their local variables, so they empty it again
  // before those go out of scope.
  std::function<void()> onRetrace;

 protected:
  void showScreen(bool retrace) override {
    // An empty std::function throws when called, hence the test. Screen updates that are no
    // retrace are not passed on.
    if (retrace && onRetrace) onRetrace();
  }
};

// Builds a game on a RecordingHost by hand, since TestGame brings its own host. The host is made
// before the game that refers to it and, by the order of the members, destroyed after it.
struct FrameTest : testing::Test {
  FrameTest() : sheet(makeSheet()) {
    HostOptions hostOptions;
    hostOptions.gameRoot = folder.root();
    host = std::make_unique<RecordingHost>(hostOptions);
    GameOptions options;
    // A fixed seed, so that whatever the redraws draw at random is the same in each run.
    options.seed = 1;
    gamePtr = std::make_unique<Game>(*host, options);
    Game& game = *gamePtr;
    game.allocateBuffers();
    game.openScreen(1);
    folder.write("data/gfx.raw", encodeRawImage(sheet.data(), sheet.size()));
    game.personSet.loadPersonSprites();
    game.worldMap.viewX = 100;
    game.worldMap.viewY = 50;
  }
  void place(int p, int x, int y) {
    gamePtr->personSet.personX[p] = x;
    gamePtr->personSet.personY[p] = y;
    gamePtr->worldMap.occupancyLayer[WorldMap::cellIndex(x, y)] = static_cast<std::uint8_t>(p);
  }
  // The sprite shown on the screen with its bottom-left pixel at (x, y).
  int spriteOnScreen(int x, int y) const {
    // Reads the picture the host is showing, which lags behind the back buffer until the next
    // retrace.
    return spriteOf(host->capturePicture()[static_cast<std::size_t>(y * 320 + x)]);
  }
  // Reads the back buffer, so a redraw can be checked at once, before a retrace has shown it.
  int spriteInBackBuffer(int x, int y) const {
    return spriteOf(gamePtr->pixels.backBuffer[y * 320 + x]);
  }

  TempGameFolder folder;
  std::vector<Color16> sheet;
  std::unique_ptr<RecordingHost> host;
  std::unique_ptr<Game> gamePtr;
};

}  // namespace

TEST_F(FrameTest, PersonWalksOneCellInSixteenRedrawsChangingItsFrameTwice) {
  Game& game = *gamePtr;
  PersonSet& persons = game.personSet;
  persons.personLook[30] = 2;
  place(30, 104, 55);
  persons.movePersonRight(30);
  // Cell (105, 55) is composed at canvas (80, 80): screen (64, 64).
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE(k);
    game.mapView.redrawMap();
    // The screen shows the canvas shifted by 16 pixels both ways. The redraw moves the person
    // before drawing it, so the first picture has it at 49 and the sixteenth at 64.
    const int left = 64 - 16 + k;
    const int frame = (k >= 8 && k < 16) ? 1 : 0;
    // Two opposite corners show the sprite and the pixels just left and right of it do not, which
    // fixes the position to the pixel.
    EXPECT_EQ(spriteInBackBuffer(left, 79), 2 * 20 + 6 + frame);
    EXPECT_EQ(spriteInBackBuffer(left + 15, 64), 2 * 20 + 6 + frame);
    EXPECT_NE(spriteInBackBuffer(left - 1, 79), 2 * 20 + 6 + frame);
    EXPECT_NE(spriteInBackBuffer(left + 16, 79), 2 * 20 + 6 + frame);
  }
  EXPECT_EQ(persons.personOffsetX[30], 0);
}

TEST_F(FrameTest, LaughAndSayNoShowTwelvePicturesForSevenRetracesEach) {
  struct Case {
    const char* name;
    PersonOp pose;
    int code;
  };
  const Case cases[] = {{"laugh", laugh, 8}, {"sayNo", sayNo, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& game = *gamePtr;
    PersonSet& persons = game.personSet;
    persons.personLook[12] = 4;
    persons.personFacing[12] = 6;
    place(12, 105, 55);  // on the screen at (64, 64)
    // Puts the person on the screen in its normal facing, so the first recorded retrace has a
    // known old picture to show.
    game.mapView.redrawMap();

    std::vector<int> shown;
    std::vector<int> autoScripts;
    // Notes at each retrace both what is on the screen and whether automatic scripts may run, so
    // the two lists share their indices.
    host->onRetrace = [&] {
      shown.push_back(spriteOnScreen(64, 79));
      autoScripts.push_back(game.worldMap.autoScriptsEnabled);
    };
    c.pose(persons, 12);
    game.display.waitRetrace();  // the last picture's seventh retrace
    host->onRetrace = nullptr;

    // The first retrace still shows the picture from before.
    ASSERT_EQ(shown.size(), 85u);
    EXPECT_EQ(shown[0], 4 * 20 + 6);
    for (int k = 0; k < 12; ++k) {
      // The pose and its second frame take turns over the first ten pictures: for the laugh,
      // sprites 88, 89, 88 and so on.
      int want = 4 * 20 + c.code + k % 2;
      if (k == 10) want = 4 * 20 + 2;  // facing down
      if (k == 11) want = 4 * 20 + 6;  // its own facing again
      // Index 0 is the old picture, so picture k fills indices 1 + 7k to 7 + 7k, and the last one
      // ends at 84.
      for (int r = 0; r < 7; ++r)
        EXPECT_EQ(shown[static_cast<std::size_t>(1 + 7 * k + r)], want) << "picture " << k;
    }
    // The automatic scripts are off for all pictures but the last.
    for (std::size_t s = 0; s < 77; ++s) EXPECT_EQ(autoScripts[s], 0) << "retrace " << s + 1;
    // The switch is one retrace ahead of the screen: at index 77 picture 10 still shows, but the
    // scripts are already on for picture 11, which appears at 78.
    for (std::size_t s = 77; s < 85; ++s) EXPECT_EQ(autoScripts[s], 1) << "retrace " << s + 1;
    EXPECT_EQ(persons.personFacing[12], 6);
    EXPECT_EQ(persons.personFrame[12], 0);
  }
}

TEST_F(FrameTest, PosingPersonKeepsWalkingButItsFrameFollowsThePose) {
  Game& game = *gamePtr;
  PersonSet& persons = game.personSet;
  persons.personLook[14] = 2;
  persons.personAnimates[14] = 1;
  place(14, 104, 55);
  persons.movePersonRight(14);
  std::vector<int> shownAt;
  // Watches the column where the person's left edge stands after 12 pixels of its walk, 48 + 12 =
  // 60, so the last picture is met at its bottom-left pixel.
  host->onRetrace = [&] { shownAt.push_back(spriteOnScreen(64 - 16 + 12, 79)); };
  persons.laugh(14);
  host->onRetrace = nullptr;
  // Twelve composed frames moved it 12 of its 16 pixels; the last picture is at -4.
  EXPECT_EQ(persons.personOffsetX[14], -4);
  EXPECT_EQ(shownAt.back(), 2 * 20 + 6);
  EXPECT_EQ(persons.personFrame[14], 0);
  // Afterwards it animates on its own again.
  for (int i = 0; i < 8; ++i) persons.updatePersons();
  // Eight updates hold exactly one frame change wherever the timer stood, so from frame 0 the
  // result is 1.
  EXPECT_EQ(persons.personFrame[14], 1);
}

TEST_F(FrameTest, LeaderStandsOnTheCentreCellOverThePersons) {
  Game& game = *gamePtr;
  PersonSet& persons = game.personSet;
  persons.leaderLook = 3;  // transparent rows at the top of its sprites
  persons.setLeaderFacing(4);
  // A person on the party's cell is hidden by the leader where the leader is opaque.
  persons.personLook[2] = 6;
  place(2, 110, 58);
  game.mapView.redrawMap();
  EXPECT_EQ(spriteOnScreen(144, 112), 6 * 20);  // a transparent row: the person shows
  EXPECT_EQ(spriteOnScreen(144, 112 + 2), 3 * 20 + 4);
  EXPECT_EQ(spriteOnScreen(159, 127), 3 * 20 + 4);
  EXPECT_EQ(spriteOnScreen(144, 112 + 7), 6 * 20);  // the gap between opaque rows
}

TEST_F(PersonsTest, WanderChance255WalksWheneverItStandsAndTheWayIsFree) {
  // An open field: every draw that passes starts a walk, at most one per 16 frames.
  place(60, 128, 128);
  persons.personWanderChance[60] = 255;
  game.random.seed(2024);
  RandomGenerator twin;
  twin.seed(2024);
  std::vector<int> startedAt;
  for (int frame = 0; frame < 64; ++frame) {
    // Taken before the call, because a step changes the tables at once and the old cell is needed
    // for the checks.
    const int x = persons.personX[60];
    const int y = persons.personY[60];
    const bool standing = persons.personOffsetX[60] == 0 && persons.personOffsetY[60] == 0;
    persons.moveRandomly(60);
    // The draw against the chance is made in each frame, walking or not; the one for the direction
    // is made by a standing person alone.
    twin.next();
    if (standing) {
      const int facing = (twin.next() % 4) * 2;
      const int dx = facing == 4 ? -1 : facing == 6 ? 1 : 0;
      const int dy = facing == 0 ? -1 : facing == 2 ? 1 : 0;
      ASSERT_EQ(persons.personFacing[60], facing);
      ASSERT_EQ(persons.personX[60], x + dx);
      ASSERT_EQ(persons.personY[60], y + dy);
      ASSERT_EQ(occupant(x, y), 0);
      ASSERT_EQ(occupant(x + dx, y + dy), 60);
      startedAt.push_back(frame);
    } else {
      ASSERT_EQ(persons.personX[60], x);
      ASSERT_EQ(persons.personY[60], y);
    }
    // Runs after the move, so the frame that starts a walk also takes its first pixel. The frames
    // 0 to 15 finish it, and at 16 the person stands again.
    persons.updatePersons();
  }
  EXPECT_EQ(startedAt, (std::vector<int>{0, 16, 32, 48}));
}

TEST_F(PersonsTest, WanderChanceZeroNeverWalks) {
  place(61, 128, 128);
  persons.personFacing[61] = 2;
  const Snapshot before(game);
  // A remainder is never below 0, so no draw passes, and neither the facing nor the cell may
  // change over the 1000 calls.
  for (int i = 0; i < 1000; ++i) persons.moveRandomly(61);
  EXPECT_TRUE(Snapshot(game) == before);
}

TEST_F(PersonsTest, RandomWalkStopsAtTheMapEdgeAndAtTheParty) {
  // In a corner, with the party below: two of the four ways are off the map, one taken.
  place(62, 0, 0);
  // Of the four ways, up and left leave the map and down is the party's cell, so the way right is
  // the one free step.
  game.worldMap.occupancyLayer[WorldMap::cellIndex(0, 1)] = 254;
  persons.personWanderChance[62] = 255;
  game.random.seed(9);
  RandomGenerator twin;
  twin.seed(9);
  for (int call = 0; call < 200; ++call) {
    const bool standing = persons.personOffsetX[62] == 0 && persons.personOffsetY[62] == 0;
    const int x = persons.personX[62];
    persons.moveRandomly(62);
    twin.next();
    if (standing) {
      const int facing = (twin.next() % 4) * 2;
      // The person turns even when the way is blocked, so the facing is checked before the step.
      ASSERT_EQ(persons.personFacing[62], facing);
      if (facing == 6 && x == 0) {
        ASSERT_EQ(persons.personX[62], 1);
        // No updatePersons runs here, so the offset would stay at its full 16 pixels. It is
        // cleared by hand so that the next call finds the person standing and draws a direction
        // again.
        persons.personOffsetX[62] = 0;  // back into the corner to try again
        game.worldMap.occupancyLayer[WorldMap::cellIndex(1, 0)] = 0;
        place(62, 0, 0);
        continue;
      }
    }
    ASSERT_EQ(persons.personX[62], 0);
    ASSERT_EQ(persons.personY[62], 0);
    // The party's mark has to survive each try to walk down onto it.
    ASSERT_EQ(game.worldMap.occupancyLayer[WorldMap::cellIndex(0, 1)], 254);
  }
}
