/*
 * Answers key questions from the keyboard driver's table as it stands now. Only actionPressed
 * blocks: it idles the host until release, so one press gives one true.
 */
#include "input/key_map.h"

#include "host/host.h"
#include "input/keyboard_driver.h"

bool KeyMap::down(int key) const { return keyboard_.isKeyDown(key); }

bool KeyMap::escapeDown() const { return down(escapeKey); }
bool KeyMap::leftDown() const { return down(leftKey); }
bool KeyMap::rightDown() const { return down(rightKey); }
bool KeyMap::upDown() const { return down(upKey); }
bool KeyMap::downDown() const { return down(downKey); }
bool KeyMap::enterDown() const { return down(enterKey); }

bool KeyMap::actionPressed() {
  if (!down(actionKey)) return false;
  while (down(actionKey)) host_.idle();
  return true;
}
