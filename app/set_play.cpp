#include "app/set_play.h"

#include "app/form.h"

const SetEntry* open_set(const Form1& f) {
    const SetsUi& s = f.sets;
    return s.open >= 0 && s.open < int(s.sets.size()) ? &s.sets[size_t(s.open)] : nullptr;
}

const SetLevel* set_level_in_play(const Form1& f) {
    const SetsUi& s = f.sets;
    const SetEntry* set = open_set(f);
    if (!set || set->source == SOURCE_BUILTIN || f.editor.test_run || s.playing < 0 ||
        s.playing >= int(s.levels.levels.size()))
        return nullptr;
    const SetLevel& l = s.levels.levels[size_t(s.playing)];
    // The level loaded must still be that level: a password or the editor loads another.
    if (f.loaded.builtin >= 0 || !f.loaded.keyed || f.loaded.key != l.key) return nullptr;
    return &l;
}

bool in_set_play(const Form1& f) { return set_level_in_play(f) != nullptr; }
