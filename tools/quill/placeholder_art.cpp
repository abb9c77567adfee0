/*
 * Draws a new game's starting pictures in memory as RGBA pixels, from rectangles and the game's
 * own font. Each picture is painted on a Canvas, where later strokes cover earlier ones, and is
 * then moved out with take(). Tile sheets share one layout, 20 tiles of 16 pixels a row, and the
 * tile numbers from the header decide where each tile lands. all() runs the builders and collects
 * the results; nothing is written to disk here.
 */
#include "placeholder_art.h"

#include <algorithm>

#include "text/font.h"

namespace {

// A colour without alpha: whatever is painted with it becomes fully opaque.
struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kInkWhite{255, 255, 255};
constexpr Rgb kInkDark{24, 24, 32};

// A picture being painted. Frames and letters are all made of fill() calls, so the clipping there
// covers every kind of drawing.
class Canvas {
 public:
  Canvas(std::string file, int width, int height) {
    picture_.file = std::move(file);
    picture_.width = width;
    picture_.height = height;
    // Four bytes a pixel, row after row, all zero: a pixel nobody paints stays fully transparent.
    // The object, foreground and person sheets rely on it.
    picture_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  }

  void fill(int x, int y, int w, int h, Rgb c) {
    // Clipped to the picture on all four sides, because set() does not check its position. A shape
    // partly outside shows the part that fits, and a width or height of zero or less draws
    // nothing.
    for (int j = std::max(0, y); j < std::min(picture_.height, y + h); ++j) {
      for (int i = std::max(0, x); i < std::min(picture_.width, x + w); ++i) set(i, j, c);
    }
  }
  void frame(int x, int y, int w, int h, Rgb c) {
    // The lines are one pixel thick and lie inside the w by h area, so a frame of a fill's size
    // covers that fill's outermost pixels.
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
  }
  // Text in the game's own font, `scale` pixels a font pixel; returns the width drawn.
  int text(int x, int y, const std::string& words, Rgb c, int scale = 1) {
    int at = x;
    // The unsigned char matters: a byte above 127 in a plain char could reach fontGlyph as a
    // negative number. Each byte is drawn as one glyph, and there is no line wrapping.
    for (unsigned char ch : words) {
      const FontGlyph& glyph = fontGlyph(ch);
      for (int gy = 0; gy < glyph.height; ++gy) {
        for (int gx = 0; gx < glyph.width; ++gx) {
          // Empty font pixels are left alone, so the background shows between the strokes.
          if (glyph.pixels[gy * glyph.width + gx] == 0) continue;
          fill(at + gx * scale, y + gy * scale, scale, scale, c);
        }
      }
      at += (glyph.width + 1) * scale;
    }
    return at - x;
  }
  // Must add up as text() does, or right-aligned and centred words would shift. The gap after the
  // last letter is counted as well: three glyphs 5 wide at scale 2 give 3 * (5 + 1) * 2 = 36.
  static int textWidth(const std::string& words, int scale = 1) {
    int w = 0;
    for (unsigned char ch : words) w += (fontGlyph(ch).width + 1) * scale;
    return w;
  }
  void centredText(int x, int y, int w, const std::string& words, Rgb c, int scale = 1) {
    // Words wider than `w` start to the left of x. With w 320 and a text of 400 the start is x -
    // 40, and on a picture 320 wide both ends are cut off.
    text(x + (w - textWidth(words, scale)) / 2, y, words, c, scale);
  }

  // The last call on a canvas: it moves the pixels out but leaves the size behind, so a later
  // fill() would write into an empty vector.
  PlaceholderArt::Picture take() { return std::move(picture_); }

 private:
  void set(int x, int y, Rgb c) {
    // The position must lie inside the picture, which fill() ensures. In a picture 320 wide, x 2
    // and y 1 give byte (320 + 2) * 4 = 1288.
    std::uint8_t* p = &picture_.rgba[(static_cast<std::size_t>(y) * picture_.width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }

  PlaceholderArt::Picture picture_;
};

std::string sizeLabel(const std::string& file, int w, int h) {
  return file + "  " + std::to_string(w) + "x" + std::to_string(h);
}

// A plain panel with its name and size, for the pictures the game draws text over.
PlaceholderArt::Picture panel(const std::string& file, int w, int h, Rgb back, Rgb edge,
                              const std::string& note) {
  Canvas c(file, w, h);
  c.fill(0, 0, w, h, back);
  c.frame(0, 0, w, h, edge);
  c.frame(2, 2, w - 4, h - 4, edge);
  // Right-aligned to end 8 pixels from the edge and kept at the bottom, with the note 12 pixels
  // higher, which leaves the upper left free for the game's text.
  c.text(w - 8 - Canvas::textWidth(sizeLabel(file, w, h)), h - 16, sizeLabel(file, w, h), edge);
  if (!note.empty()) c.text(w - 8 - Canvas::textWidth(note), h - 28, note, edge);
  return c.take();
}

// The 16x16 tile at number n of a sheet 20 tiles wide.
void tile(Canvas& c, int n, Rgb back, const std::string& label, Rgb ink) {
  // Tile 25 is column 5 of row 1, so x is 80 and y is 16. The square is painted whole, which makes
  // the tile opaque, and a label too long for it would run on into the next one.
  int x = (n % 20) * 16, y = (n / 20) * 16;
  c.fill(x, y, 16, 16, back);
  c.text(x + 1, y + 4, label, ink);
}

PlaceholderArt::Picture backgroundTiles() {
  // 960 pixels are 60 rows of 20, the 1200 tiles that the loop below paints.
  Canvas c("tiles.png", 320, 960);
  // Unused tiles: a dim grid, so that a tile number's place can be counted.
  for (int n = 0; n < 1200; ++n) {
    int x = (n % 20) * 16, y = (n / 20) * 16;
    // Column plus row, odd or even, gives a checkerboard, so neighbours differ both across and
    // down.
    c.fill(x, y, 16, 16, ((n % 20) + (n / 20)) % 2 ? Rgb{52, 52, 60} : Rgb{44, 44, 52});
  }
  tile(c, 0, {70, 70, 80}, "0", kInkWhite);
  tile(c, PlaceholderArt::kGrass, {72, 160, 64}, "", kInkDark);
  // Details are placed at 16 times the number with y counted from 0, which holds just for tiles 0
  // to 19. A tile moved to a later row needs its y worked out as tile() does.
  c.fill(16 * PlaceholderArt::kGrass + 4, 5, 1, 2, {56, 130, 50});
  c.fill(16 * PlaceholderArt::kGrass + 11, 10, 1, 2, {56, 130, 50});
  // A wall of bricks.
  tile(c, PlaceholderArt::kWall, {120, 110, 100}, "", kInkWhite);
  // Four courses of 4 pixels, each with mortar in its lowest row. The upright joint switches
  // between x 11 and x 3, half a tile apart, so the bricks overlap from course to course.
  for (int row = 0; row < 4; ++row) {
    int x = 16 * PlaceholderArt::kWall, y = row * 4;
    c.fill(x, y + 3, 16, 1, {80, 72, 66});
    c.fill(x + (row % 2 ? 3 : 11), y, 1, 3, {80, 72, 66});
  }
  tile(c, PlaceholderArt::kPath, {200, 170, 110}, "", kInkDark);
  tile(c, PlaceholderArt::kFlowers, {72, 160, 64}, "", kInkDark);
  for (int f = 0; f < 3; ++f) {
    // The flowers land at x 3, 8 and 13, with the middle one at y 10 and the others at y 3.
    c.fill(16 * PlaceholderArt::kFlowers + 3 + f * 5, 3 + (f % 2) * 7, 2, 2, {240, 220, 60});
  }
  tile(c, PlaceholderArt::kChestShut, {72, 160, 64}, "", kInkDark);
  c.fill(16 * PlaceholderArt::kChestShut + 2, 4, 12, 10, {150, 90, 40});
  c.fill(16 * PlaceholderArt::kChestShut + 2, 8, 12, 1, {90, 50, 20});
  c.fill(16 * PlaceholderArt::kChestShut + 7, 7, 2, 3, {240, 210, 80});
  tile(c, PlaceholderArt::kChestOpen, {72, 160, 64}, "", kInkDark);
  // The order makes the chest look open: the raised lid, then the dark inside over y 6 to 13, then
  // the front over y 9 to 13, which leaves a dark strip three pixels high.
  c.fill(16 * PlaceholderArt::kChestOpen + 2, 2, 12, 4, {120, 70, 30});
  c.fill(16 * PlaceholderArt::kChestOpen + 2, 6, 12, 8, {40, 24, 12});
  c.fill(16 * PlaceholderArt::kChestOpen + 2, 9, 12, 5, {150, 90, 40});
  // The numbers of the first tiles, under them, so a tile's number can be read off.
  for (int n = 0; n < 20; ++n) c.text((n % 20) * 16 + 1, 20, std::to_string(n), {200, 200, 210});
  // Written from y 900, in row 56, far from the named tiles in row 0.
  c.text(4, 900, "tiles.png 320x960: background tiles,", kInkWhite);
  c.text(4, 912, "20 a row, numbered from 0 at the top left", kInkWhite);
  return c.take();
}

PlaceholderArt::Picture animatedTiles() {
  Canvas c("atiles.png", 320, 240);
  for (int n = 0; n < 300; ++n) {
    int x = (n % 20) * 16, y = (n / 20) * 16;
    c.fill(x, y, 16, 16, ((n % 20) + (n / 20)) % 2 ? Rgb{52, 52, 60} : Rgb{44, 44, 52});
  }
  // Water: four frames, the wave a row lower each time.
  for (int f = 0; f < 4; ++f) {
    // The four frames put the wave at y 3, 6, 9 and 12 of the tile, so it moves down as they play.
    int n = PlaceholderArt::kWater + f;
    tile(c, n, {48, 96, 200}, "", kInkWhite);
    int x = (n % 20) * 16, y = (n / 20) * 16;
    c.fill(x + 2, y + 3 + f * 3, 12, 1, {160, 200, 255});
  }
  c.text(4, 200, "atiles.png 320x240: animated tiles; an animation", kInkWhite);
  c.text(4, 212, "is four numbers in a row (water is 4 to 7)", kInkWhite);
  return c.take();
}

// Transparent sheets: object and foreground tiles are drawn over the background.
PlaceholderArt::Picture objectTiles() {
  Canvas c("otiles.png", 320, 240);
  // Painted with fill() and not tile(), which would make the whole square opaque and hide the
  // background around the trunk and the sign.
  c.fill(16 * PlaceholderArt::kTrunk + 6, 0, 4, 16, {110, 70, 30});
  c.fill(16 * PlaceholderArt::kTrunk + 2, 12, 12, 4, {90, 56, 24});
  c.fill(16 * PlaceholderArt::kSign + 7, 8, 2, 8, {110, 70, 30});
  // The board comes after the post and covers its top row; the question mark goes on last.
  c.fill(16 * PlaceholderArt::kSign + 1, 1, 14, 8, {210, 180, 120});
  c.text(16 * PlaceholderArt::kSign + 2, 1, "?", kInkDark);
  c.text(4, 200, "otiles.png 320x240: object tiles, drawn over the", kInkWhite);
  c.text(4, 212, "background; clear pixels show it (tile 0 is never drawn)", kInkWhite);
  return c.take();
}

PlaceholderArt::Picture foregroundTiles() {
  Canvas c("ftiles.png", 320, 240);
  int x = 16 * PlaceholderArt::kTreeTop;
  c.fill(x + 2, 2, 12, 14, {40, 120, 48});
  // A narrow block over a wide one leaves the upper corners clear, for a rounder crown. Both reach
  // the tile's lowest row, so the crown joins a trunk in the tile below.
  c.fill(x + 4, 0, 8, 16, {40, 120, 48});
  c.text(x + 4, 4, "T", kInkWhite);
  c.text(4, 200, "ftiles.png 320x240: foreground tiles, drawn over", kInkWhite);
  c.text(4, 212, "the party and the persons (tile 0 is never drawn)", kInkWhite);
  return c.take();
}

// A figure for every pose of a look: head, body in the look's colour, and the pose's
// letter, so a game maker sees which column is which.
PlaceholderArt::Picture personSheet() {
  Canvas c("gfx.png", 320, 240);
  // Four looks and twelve poses, as many as the loops below count. A new entry in either list
  // needs its loop's limit raised too.
  const Rgb looks[] = {{60, 90, 220}, {200, 60, 60}, {60, 170, 80}, {200, 160, 40}};
  const char* poses[] = {"U", "U", "D", "D", "L", "L", "R", "R", "h", "h", "n", "n"};
  for (int look = 0; look < 4; ++look) {
    for (int column = 0; column < 12; ++column) {
      int x = column * 16, y = look * 16;
      // The second frame of a pose draws the feet one pixel closer together, at 5 and 8 instead of
      // 4 and 9, which gives a simple step.
      int step = column % 2;
      c.fill(x + 5, y + 1, 6, 5, {240, 200, 160});
      c.fill(x + 3, y + 6, 10, 7, looks[look]);
      c.fill(x + 4 + step, y + 13, 3, 3, kInkDark);
      c.fill(x + 9 - step, y + 13, 3, 3, kInkDark);
      c.text(x + 6, y + 5, poses[column], kInkWhite);
    }
  }
  c.text(4, 140, "gfx.png 320x240: one row a look (a person's \"look\",", kInkWhite);
  c.text(4, 152, "a player's Gfx), two frames a pose: 0-1 up (U), 2-3 down (D),", kInkWhite);
  c.text(4, 164, "4-5 left (L), 6-7 right (R), 8-9 laughing (h), 10-11 no (n).", kInkWhite);
  c.text(4, 176, "Clear pixels show what is behind.", kInkWhite);
  return c.take();
}

// One flat colour over the whole picture. Each empty bar in all() has the same size as its full
// ones.
PlaceholderArt::Picture bar(const std::string& file, int w, int h, Rgb colour) {
  Canvas c(file, w, h);
  c.fill(0, 0, w, h, colour);
  return c.take();
}

}  // namespace

std::vector<PlaceholderArt::Picture> PlaceholderArt::all(const std::string& gameName) {
  std::vector<Picture> pictures;

  Canvas title("title.png", 320, 135);
  title.fill(0, 0, 320, 135, {30, 40, 80});
  title.frame(0, 0, 320, 135, {120, 140, 220});
  // At scale 2 the name takes twice its usual width, so a long one loses letters at both ends.
  title.centredText(0, 30, 320, gameName, kInkWhite, 2);
  title.centredText(0, 90, 320, "title.png 320x135: the title picture", {160, 180, 240});
  title.centredText(0, 104, 320, "(the title message is in scripts/game.bqs)", {160, 180, 240});
  pictures.push_back(title.take());

  pictures.push_back(panel("textwin.png", 288, 72, {20, 30, 90}, {150, 170, 255}, ""));
  pictures.push_back(
      panel("menu.png", 320, 240, {24, 36, 90}, {150, 170, 255}, "the main menu (M)"));
  pictures.push_back(panel("item.png", 320, 240, {24, 60, 70}, {150, 220, 220}, "the item list"));

  Canvas hand("hand.png", 16, 16);
  hand.fill(2, 6, 10, 4, {250, 250, 250});
  hand.fill(10, 4, 2, 8, {250, 250, 250});
  hand.fill(12, 6, 2, 4, {250, 250, 250});
  // Drawn last on purpose: its right side at x 12 covers half of the fingertip and leaves the
  // column at x 13 sticking out.
  hand.frame(1, 5, 12, 6, {60, 60, 60});
  pictures.push_back(hand.take());

  pictures.push_back(backgroundTiles());
  pictures.push_back(animatedTiles());
  pictures.push_back(objectTiles());
  pictures.push_back(foregroundTiles());
  pictures.push_back(personSheet());

  Canvas face("face0.png", 48, 48);
  face.fill(0, 0, 48, 48, {70, 80, 120});
  face.fill(14, 8, 20, 22, {240, 200, 160});
  // The body starts at y 30, right where the head ends, and the label is written over it.
  face.fill(12, 30, 24, 18, {60, 90, 220});
  face.text(3, 38, "face0", kInkWhite);
  pictures.push_back(face.take());

  pictures.push_back(bar("emptym.png", 60, 2, {60, 60, 60}));
  pictures.push_back(bar("hpfullm.png", 60, 2, {220, 60, 60}));
  pictures.push_back(bar("mpfullm.png", 60, 2, {60, 110, 230}));
  pictures.push_back(bar("expempty.png", 63, 8, {60, 60, 60}));
  pictures.push_back(bar("expfullm.png", 63, 8, {230, 200, 60}));
  return pictures;
}
