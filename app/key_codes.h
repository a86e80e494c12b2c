// The one table of the keys the game knows, with the codes the record and
// the frames use (the keys the play frames poll are in rules/input.h). Both
// windows name their keys through it: the web page by the names browsers
// give keys, the desktop by Qt's keys mapped to these names.
#pragma once
#include <string>

#include "rules/input.h"

constexpr int VK_BACK = 0x08;
constexpr int VK_CONTROL = 0x11;  // with Z and Y: the editor's history
constexpr int VK_TAB = 0x09;    // held in play: the whole map at once
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up, Page Down, End, Home: the level lists
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_0 = 0x30;  // the digits: VK_0 + n
constexpr int VK_A = 0x41;  // the letters: VK_A + n
constexpr int VK_E = 0x45;  // the editor, from the main menu
constexpr int VK_M = 0x4D;  // sound off and on, in any mode
constexpr int VK_R = 0x52;
constexpr int VK_Y = 0x59;  // a step taken back played again
constexpr int VK_Z = 0x5A;

struct NamedKey {
    const char* name;  // as browsers name it (KeyboardEvent.key)
    int vk;
};
constexpr NamedKey NAMED_KEYS[] = {
    {"Escape", VK_ESCAPE}, {"Shift", VK_SHIFT},   {"ArrowLeft", VK_LEFT}, {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT}, {"ArrowDown", VK_DOWN}, {" ", VK_SPACE},  {"Backspace", VK_BACK},
    {"Enter", VK_RETURN},  {"Control", VK_CONTROL}, {"Tab", VK_TAB}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},
    {"End", VK_END}, {"Home", VK_HOME},
};

// A key by its name: one of the table's, or a letter or a digit as the
// keyboard's layout names it; failing that by the key's place (`code`, as
// "KeyZ" or "Digit5": a layout without Latin letters). -1 for keys the game
// never reads.
int key_by_name(const std::string& name, const std::string& code = "");
