#pragma once

// A virtual X server of the test's own (Xvfb, no window manager), and what a player does
// to a window there: look at it, cover it with another window, resize it, press a key.
// Everything is read from the server, so it is what the screen shows.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

class VirtualDisplay {
 public:
  using WindowId = unsigned long;
  struct Place {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Starts the server on a free display number; ok() says whether it came up.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& name() const { return name_; }

  // Polls `condition` every 20 ms until it holds or `seconds` pass.
  static bool waitFor(const std::function<bool()>& condition, double seconds);

  // The mapped top-level window of process `pid` (its _NET_WM_PID), or 0.
  WindowId windowOf(pid_t pid);
  Place placeOf(WindowId window);
  // The title the window's title bar shows (its WM_NAME).
  std::string titleOf(WindowId window);
  // The screen's pixels over an area, as 0xRRGGBB, row by row.
  std::vector<std::uint32_t> pixelsOf(const Place& place);
  // Puts a white window over `place`, as another program's window would; uncover takes
  // such windows away again.
  void cover(const Place& place);
  void uncover();
  void resize(WindowId window, int width, int height);
  // Asks the window to close, as its title bar's close button does (WM_DELETE_WINDOW).
  void closeWindow(WindowId window);
  // The smallest size the window asks the window manager to keep (its WM_NORMAL_HINTS),
  // 0 by 0 when it asks for none.
  Place minimumSizeOf(WindowId window);
  // A key (by its X name, "F12") pressed and let go `holdMs` later with the keyboard
  // focus on `window` (0: at once, both in one go).
  void tap(WindowId window, const char* key, int holdMs = 50);

 private:
  pid_t server_ = -1;
  std::string name_;
  _XDisplay* display_ = nullptr;
  std::vector<WindowId> covers_;
};
