// The open dialog's list: the level files of the data folder, newest first,
// so the designer picks a level instead of remembering its name.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/form.h"
#include "app/screens.h"
#include "app/texts.h"
#include "app/editor/commands.h"
#include "app/levels.h"
#include "level/level_files.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_LISTED = 500;

// A name the open dialog could take back: no hidden files (ours start with a
// dot), no control characters.
bool listable(const std::string& name) {
    if (name.empty() || name[0] == '.' || name == TEST_RUN_LEVEL) return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7f || c == '\\';
    });
}

}  // namespace

std::vector<std::string> list_levels(const Form1& f) {
    struct Found {
        fs::file_time_type when;
        std::string name;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(data_folder(f), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".txt" || !it->is_regular_file(ec)) continue;
        const std::string name = path.stem().string();
        if (!listable(name)) continue;
        const fs::file_time_type when = it->last_write_time(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        found.push_back({when, name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.when != b.when ? a.when > b.when : a.name < b.name;
    });
    std::vector<std::string> names;
    for (size_t i = 0; i < found.size() && i < MAX_LISTED; ++i) names.push_back(found[i].name);
    return names;
}

void show_open_dialog(Form1& f) {
    Control& list = f.ctl[C_LIST_MAPS];
    f.editor.listed = list_levels(f);
    list.items.clear();
    // A level "Ověřit" proved winnable, unchanged since, is marked so.
    for (const std::string& name : f.editor.listed) list.items.push_back(proven_winnable(f, name) ? name + TEXT_WINNABLE_MARK : name);
    ++list.serial;
    const auto typed = std::find(f.editor.listed.begin(), f.editor.listed.end(), f.ctl[C_OPEN_NAME].text);
    list.value = typed == f.editor.listed.end() ? -1 : static_cast<int32_t>(typed - f.editor.listed.begin());
    show_screen(f, SCREEN_EDITOR_OPEN);
    f.focus_control = C_OPEN_NAME;  // the designer may type the name at once
    ++f.focus_serial;
}

void show_save_dialog(Form1& f) {
    show_screen(f, SCREEN_EDITOR_SAVE);
    f.focus_control = C_SAVE_NAME;
    ++f.focus_serial;
}
