#pragma once

#include <string_view>

// The game's key number for a browser key event's `code` (the physical key, whatever the
// layout): the PC keyboard's set-1 make code, plus 128 for the keys that keyboard sends
// with the 0xE0 prefix; 0 for a key it does not have. The same keys as the window's.
int keyNumberForDomCode(std::string_view code);

// The gamepad button, numbered as the player's bindings number them (the window's), of a
// button of a pad in the browser's standard mapping; -1 for none (the triggers, which the
// window reads as axes, and buttons past Guide). The player's bindings then make it a key.
int bindingButtonForStandardPadButton(int button);
