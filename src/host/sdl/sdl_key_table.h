#pragma once

// The game's key number for an SDL scancode: the PC keyboard's set-1 make code, plus 128
// for the keys that keyboard sends with the 0xE0 prefix; 0 for a key it does not have.
int keyNumberForScancode(int scancode);
