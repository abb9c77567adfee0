#pragma once

// Where the emulated screen goes in a window, in output pixels.
struct PixelRect {
  int x;
  int y;
  int w;
  int h;
};

// A width x height screen in an output of outWidth x outHeight: scaled by the largest
// whole factor that fits and centred, black around it. An output too small for even
// factor 1 gets the screen shrunk to fit, its proportions kept.
PixelRect placeScreen(int outWidth, int outHeight, int width, int height);

// The window's scale factor when none is asked for: the largest whole factor that keeps
// the window within three quarters of the desktop each way, at least 1.
int defaultWindowScale(int desktopWidth, int desktopHeight, int width, int height);
