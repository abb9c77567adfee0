#pragma once

#include <string_view>

// The game's key number for a browser key event's `code` (the physical key, whatever the
// layout): the PC keyboard's set-1 make code, plus 128 for the keys that keyboard sends
// with the 0xE0 prefix; 0 for a key it does not have. The same keys as the window's.
int keyNumberForDomCode(std::string_view code);

// The key a button of a gamepad in the browser's standard mapping stands for, 0 for none:
// as in the window, the D-pad is the cursor keys, A (bottom) the space bar, B (right)
// Enter, X (left) the S key, Back Escape, Start M. The left stick works as the D-pad; the
// host handles it, since a stick is not a button.
int keyNumberForStandardPadButton(int button);
