// The whole game on the headless platform: a virtual clock, key states set by
// the test, message boxes recorded, the program folder a fresh temp folder.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/events.h"
#include "app/form.h"
#include "app/clock.h"
#include "app/loop.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"
#include "app/startup.h"

// A file's whole text ("" when it cannot be read).
std::string read_text(const std::filesystem::path& path);

struct Sim {
    std::unique_ptr<Form1> owned = std::make_unique<Form1>();
    Form1& f = *owned;
    GameState& g = f.g;
    std::filesystem::path folder;

    // Creates the window record; `load` also runs the window's load step at 0 ms.
    explicit Sim(bool load = true);
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    int64_t now() const { return f.io.now_ms; }
    void run_to(int64_t ms) { advance(f, ms); }
    void run_for(int64_t ms) { advance(f, f.io.now_ms + ms); }
    // Runs until `count` more frames have run; false if the game stops running frames.
    bool run_frames(int count);
    void key(int vk, bool down) { on_key(f, vk, down); }
    // A key pressed and let go between two frames.
    void tap(int vk) { key(vk, true), key(vk, false); }
    // One step per letter (L R U D): the arrow held until the step ends, is
    // refused or the level ends, then let go for a frame. False if frames stop.
    bool walk(const std::string& moves);
    void click(int control) { on_click(f, control); }
    bool visible(int surface) const { return f.surf[surface].visible; }
};

// From start-up past the intro to the main menu, uncovered (tests/sim_menus.cpp,
// in the tests only).
void to_main_menu(Sim& sim);
// From start-up through "Start hry", "Nová hra" and the story into level 0.
void new_game(Sim& sim);
// From start-up through "Start hry" and "Vložit heslo" with level n's password into it.
void into_level(Sim& sim, int n);
