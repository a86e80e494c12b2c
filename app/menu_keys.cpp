#include "app/menu_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/menus.h"

namespace {

// Top to bottom: the password panel lies over the pause menu or menu2.
constexpr int PANELS_ON_TOP_FIRST[] = {S_MENU_HESLO, S_MENU_PAUSE, S_MENU1, S_MENU2, S_MENU3, S_MENU0};

// What Escape chooses on each panel; the pause menu goes back to the level
// only while "Pokračovat" resumes it.
int back_item(int panel) {
    switch (panel) {
        case S_MENU1: return C_QUIT_NO;
        case S_MENU2: return C_START_BACK;
        case S_MENU3: return C_HELP_BACK;
        case S_MENU_PAUSE: return C_RESUME;
        case S_MENU_HESLO: return C_PASSWORD_BACK;
        default: return -1;
    }
}

// The items a player can choose on `panel`, top to bottom.
std::vector<int> entries(const Form1& f, int panel) {
    std::vector<int> out;
    if (panel < 0) return out;
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        const Control& c = f.ctl[id];
        if (c.parent == panel && c.kind == CK_LABEL && c.border && c.visible && c.enabled && id != C_HELP_TEXT &&
            id != C_HELP_KEYS)
            out.push_back(id);
    }
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return f.ctl[a].top < f.ctl[b].top; });
    return out;
}

void set_highlight(Form1& f, int entry) {
    f.menu.entry = entry;
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        Control& c = f.ctl[id];
        // Only the panels' items: the level lists keep their own highlight.
        if (c.parent < S_MENU0 || c.parent > S_MENU_HESLO) continue;
        const bool h = id == entry;
        if (c.highlighted != h) ++c.serial;
        c.highlighted = h;
    }
}

size_t characters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool is_letter_or_digit(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

void choose(Form1& f, int panel, int key) {
    if (key == VK_ESCAPE) {
        const int back = back_item(panel);
        if (back >= 0 && f.ctl[back].visible) menu_click(f, back);
    } else if (f.menu.entry >= 0) {
        menu_click(f, f.menu.entry);
    }
}

void forget_wrong_password(Form1& f) {
    f.menu.wrong_password_panel = -1;
    set_visible(f.ctl[C_WRONG_PASSWORD_START], false);
    set_visible(f.ctl[C_WRONG_PASSWORD_PAUSE], false);
}

}  // namespace

int shown_panel(const Form1& f) {
    if (f.surf[S_NACITAM].visible) return -1;
    for (int panel : PANELS_ON_TOP_FIRST)
        if (f.surf[panel].visible) return panel;
    return -1;
}

void follow_menu_highlight(Form1& f) {
    const int panel = shown_panel(f);
    MenuKeys& m = f.menu;
    if (m.wrong_password_panel >= 0 && panel != m.wrong_password_panel) forget_wrong_password(f);
    // The credits, a slideshow or the password panel cover the panel they
    // came from; when they go, its highlight is back where it was (Enter
    // does again what it did, never what the first item does).
    const bool covered = (panel < 0 && f.surf[S_NACITAM].visible) || panel == S_MENU_HESLO;
    if (covered && m.panel >= 0 && m.panel != panel) {
        m.covered_panel = m.panel;
        m.covered_entry = m.entry;
    }
    const bool uncovered = panel >= 0 && panel == m.covered_panel;
    if (!covered) m.covered_panel = -1;
    const std::vector<int> items = entries(f, panel);
    int entry = uncovered ? m.covered_entry : m.entry;
    if ((panel != m.panel && !uncovered) || std::find(items.begin(), items.end(), entry) == items.end())
        entry = items.empty() ? -1 : items.front();
    m.panel = panel;
    set_highlight(f, entry);
}

void menu_key(Form1& f, int vk, bool down) {
    if (vk == VK_RETURN && f.menu.box_enter) {
        if (!down) f.menu.box_enter = 0;  // the box's press is over
        return;
    }
    if (down) forget_wrong_password(f);
    follow_menu_highlight(f);
    const int panel = shown_panel(f);  // none while a cover lies over the panels
    if (!down) {
        if (vk != f.menu.armed_key) return;
        f.menu.armed_key = 0;
        if (panel >= 0 && panel == f.menu.armed_panel) choose(f, panel, vk);
        follow_menu_highlight(f);
        return;
    }
    if (panel < 0) return;
    if (vk == VK_UP || vk == VK_DOWN) {
        const std::vector<int> items = entries(f, panel);
        if (items.empty()) return;
        const auto at = std::find(items.begin(), items.end(), f.menu.entry) - items.begin();
        const int n = static_cast<int>(items.size());
        set_highlight(f, items[(at + (vk == VK_DOWN ? 1 : n - 1)) % n]);
    } else if (vk == VK_RETURN || vk == VK_ESCAPE) {
        f.menu.armed_key = vk;
        f.menu.armed_panel = panel;
    } else if (panel == S_MENU_HESLO && is_letter_or_digit(vk)) {
        // Typed while the box lacks the keyboard: the letter goes in, and the keyboard with it.
        Control& box = f.ctl[C_PASSWORD];
        if (box.max_length <= 0 || characters(box.text) < static_cast<size_t>(box.max_length)) box.text += char(vk);
        ++box.serial;
        f.focus_control = C_PASSWORD;
        ++f.focus_serial;
    }
}

void menu_hover(Form1& f, int control) {
    follow_menu_highlight(f);
    const std::vector<int> items = entries(f, f.menu.panel);
    if (std::find(items.begin(), items.end(), control) != items.end()) set_highlight(f, control);
}

void note_wrong_password(Form1& f) {
    forget_wrong_password(f);
    const int panel = shown_panel(f);
    const int sign = panel == S_MENU2 ? C_WRONG_PASSWORD_START : panel == S_MENU_PAUSE ? C_WRONG_PASSWORD_PAUSE : -1;
    if (sign < 0) return;
    f.menu.wrong_password_panel = panel;
    set_visible(f.ctl[sign], true);
}

void enter_taken_by_box(Form1& f) {
    f.menu.box_enter = VK_RETURN;
    if (f.menu.armed_key == VK_RETURN) f.menu.armed_key = 0;
}
