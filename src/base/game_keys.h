#pragma once

// The key numbers the game and every host share: PC scan-code-set-1 make codes, +128 for
// a key that a PC keyboard sends with the 0xE0 prefix.
namespace gamekey {

constexpr int kEscape = 1;
constexpr int kBackspace = 14;
constexpr int kEnter = 28;
constexpr int kS = 31;      // the screenshot
constexpr int kM = 50;      // the main menu
constexpr int kSpace = 57;  // the action key
constexpr int kF11 = 87;
constexpr int kF12 = 88;
// The separate cursor keys (the keypad's arrows, without the prefix, are other keys).
constexpr int kUp = 200;
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kDown = 208;

}  // namespace gamekey
