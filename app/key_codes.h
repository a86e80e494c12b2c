// Virtual-key codes of the keys the window's handlers act on (the keys the
// play frames poll are in rules/input.h).
#pragma once

constexpr int VK_BACK = 0x08;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SPACE = 0x20;
constexpr int VK_E = 0x45;  // the editor, from the main menu
constexpr int VK_M = 0x4D;  // sound off and on, in any mode
constexpr int VK_R = 0x52;
constexpr int VK_Y = 0x59;  // a step taken back played again
constexpr int VK_Z = 0x5A;
