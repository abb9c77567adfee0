/*
 * Runs an Xvfb server as a child process and drives windows on it through Xlib and XTest, so that
 * a test can find another process's window, inspect it and act on it. The constructor starts the
 * server, learns its display number through a pipe and opens the one connection that the window
 * methods share, so they need ok() to be true. Calls that change a window end in XSync: the server
 * has then handled the request, but the program owning the window may react later, which a caller
 * can poll for with waitFor.
 */
#include "support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The child gets the pipe's write end by number: a descriptor from plain pipe() stays open
  // across exec, so with fds[1] equal to 4 the server is told "-displayfd 4" and writes its
  // display number there.
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd,          "-screen",
                                   "0",    screen,       "-nolisten", "tcp"};
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must stay unchanged until the spawn
  // call.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The server must not hold the test's output: a server left behind by a test that was
  // killed would keep ctest waiting for the end of that output for ever.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must be closed before reading. Otherwise a server that died
  // without writing a number would never cause an end of file, and the read below would hang.
  close(fds[1]);
  if (spawned != 0) {
    server_ = -1;
    close(fds[0]);
    return;
  }
  // Reading "99" and a newline gives the name ":99". An immediate end of file leaves the number
  // empty and display_ null, so ok() is false, while server_ keeps the child for the destructor to
  // reap.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
}

VirtualDisplay::~VirtualDisplay() {
  for (Window w : covers_) XDestroyWindow(display_, w);
  if (display_ != nullptr) XCloseDisplay(display_);
  // The test also keeps a pid of -1 away from kill(), which would take it as every process the
  // user may signal.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

bool VirtualDisplay::waitFor(const std::function<bool()>& condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A last check after the deadline catches a condition that came true during the final sleep, and
  // tests it once even when seconds is 0.
  return condition();
}

std::string VirtualDisplay::titleOf(WindowId window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

VirtualDisplay::WindowId VirtualDisplay::windowOf(pid_t pid) {
  // Only direct children of the root are searched, which is where top-level windows stay when no
  // window manager reparents them.
  Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display_, root, &root, &parent, &children, &count) == 0) return 0;
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
      // Xlib hands back 32-bit format properties as an array of long, even where long has 64 bits,
      // hence the cast.
      if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
        found = children[i];
      }
      XFree(data);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

VirtualDisplay::Place VirtualDisplay::placeOf(WindowId window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  Window child = 0;
  int x = 0, y = 0;
  // The attributes give a position relative to the parent, so the window's own (0, 0) is
  // translated to root coordinates instead.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<std::uint32_t> VirtualDisplay::pixelsOf(const Place& place) {
  std::vector<std::uint32_t> pixels;
  if (place.w <= 0 || place.h <= 0) return pixels;
  // Reading from the root, not the window, includes whatever lies on top, such as a cover()
  // window. The area must lie within the screen, or the server answers with an error.
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), place.x, place.y,
                static_cast<unsigned>(place.w), static_cast<unsigned>(place.h), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(place.w) * place.h);
  for (int y = 0; y < place.h; ++y) {
    for (int x = 0; x < place.w; ++x) {
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return pixels;
}

void VirtualDisplay::cover(const Place& place) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
  Window w = XCreateWindow(display_, DefaultRootWindow(display_), place.x, place.y,
                           static_cast<unsigned>(place.w), static_cast<unsigned>(place.h), 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, w);
  XSync(display_, False);
  covers_.push_back(w);
}

void VirtualDisplay::uncover() {
  for (Window w : covers_) XDestroyWindow(display_, w);
  covers_.clear();
  XSync(display_, False);
}

VirtualDisplay::Place VirtualDisplay::minimumSizeOf(WindowId window) {
  XSizeHints hints{};
  long supplied = 0;
  Place size;
  if (XGetWMNormalHints(display_, window, &hints, &supplied) != 0 && (hints.flags & PMinSize)) {
    size.w = hints.min_width;
    size.h = hints.min_height;
  }
  return size;
}

void VirtualDisplay::closeWindow(WindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask, the server sends the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void VirtualDisplay::resize(WindowId window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void VirtualDisplay::tap(WindowId window, const char* name, int holdMs) {
  const KeySym key = XStringToKeysym(name);
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display_, key);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  // The delay counts from the press before it: 50 holds the key for 50 ms, 0 releases it at once.
  XTestFakeKeyEvent(display_, code, False, static_cast<unsigned long>(holdMs));
  XSync(display_, False);
}
