#pragma once

// Where the picture goes in a window, in output pixels.
struct PixelRect {
  int x;
  int y;
  int w;
  int h;
};

// A width x height picture in an output of outWidth x outHeight: scaled by the largest
// whole factor that fits and centred, black around it. An output too small for even
// factor 1 gets the picture shrunk to fit, its proportions kept.
PixelRect placeScreen(int outWidth, int outHeight, int width, int height);

// What a window manager's frame (title bar and borders) may add to a window, allowed
// for before the window exists to say.
constexpr int kWindowFrameWidth = 16;
constexpr int kWindowFrameHeight = 48;

// The largest whole factor at which a width x height window, with its frame, fits the
// desktop's usable area (its size less the panels); at least 1.
int fittingWindowScale(int usableWidth, int usableHeight, int width, int height);

struct WindowSize {
  int w;
  int h;
  bool operator==(const WindowSize&) const = default;
};

// Whether a window of this size, with its frame, fits the desktop's usable area.
bool windowFits(WindowSize window, int usableWidth, int usableHeight);
