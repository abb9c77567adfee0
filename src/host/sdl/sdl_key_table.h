#pragma once

// The game's key number for an SDL scancode: the PC keyboard's set-1 make code, plus 128
// for the keys that keyboard sends with the 0xE0 prefix; 0 for a key it does not have.
int keyNumberForScancode(int scancode);

// The key a gamepad button stands for (an SDL_GameControllerButton), 0 for none:
// the D-pad is the cursor keys, A the space bar (action), B Enter, Start M (the menu),
// Back Escape (leaves the game from the map), X the S key (screenshot while held).
// Y, the shoulders, the stick buttons and Guide do nothing. The left stick works as the
// D-pad; the host handles it, since a stick is not a button.
int keyNumberForPadButton(int button);
