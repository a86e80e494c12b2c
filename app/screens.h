// The screens of the game as data: for each, which of the window's surfaces
// show, which go, and which timers run (the frames, the one-second clock, the
// slideshow's steps). Every handler changes what is on screen through
// show_screen; none shows, hides or starts a timer on its own.
#pragma once
#include <cstdint>

struct Form1;

enum Screen {
    SCREEN_MAIN_MENU,     // menu mode: the main menu, no play view or editor; frames and clock stop
    SCREEN_MENU_PANEL_CLOSED,  // back from a panel of the main menu to the main menu
    SCREEN_START_MENU,    // "Start hry"
    SCREEN_HELP,          // "Pomoc"
    SCREEN_QUIT,          // the question whether to end the game
    SCREEN_STORY_STARTS,  // "Nová hra": the start menu goes, the story comes
    SCREEN_PLAY,          // play mode: the play view with its bars; frames and clock run
    SCREEN_PAUSED,        // Escape in play: the pause menu; frames and clock stop
    SCREEN_BACK_IN_PLAY,  // the pause menu or the outcome gone, the level goes on
    SCREEN_AFTER_LEVEL,   // the wait after a level's end is over: the pause menu
    SCREEN_PASSWORD,      // the password panel over what shows
    SCREEN_PASSWORD_CLOSED,
    SCREEN_EDITOR,        // editor mode: the editor's toolbar and view; frames and clock run
    SCREEN_EDITOR_SAVE,   // the save dialog over the editor
    SCREEN_EDITOR_OPEN,   // the open dialog over the editor
    SCREEN_EDITOR_ASK,    // "Uložit změny?" over the editor
    SCREEN_EDITOR_SAVE_CLOSED,
    SCREEN_EDITOR_OPEN_CLOSED,
    SCREEN_EDITOR_ASK_CLOSED,
    SCREEN_SLIDESHOW,     // a picture over everything, the slideshow stepping (intro, story, victory)
    SCREEN_VICTORY,       // the last level won: the victory slideshow, play's frames and clock stopped
    SCREEN_CREDITS,       // a picture over everything, still
    SCREEN_PICTURE_CLOSED,  // the picture over everything gone, nothing stepping
    SCREEN_LOADED,        // start-up is done: the main menu under the intro
    SCREEN_NOTICE,        // a short sign over the top right corner, above everything
    SCREEN_NOTICE_GONE,
    SCREEN_PLAY_STOPPED,  // play is left: no pause menu, password panel or slideshow over what comes
    SCREEN_SETS,          // the set list or a set's level list, over the whole window
    SCREEN_SETS_CLOSED,   // back from the set list to "Start hry"
    SCREEN_SETS_GONE,     // a level of the list is played: the list goes
    SCREEN_COUNT
};

// Shows the screen: its surfaces shown and hidden, its timers started and
// stopped; what the screen does not name stays as it is. The picture over
// everything (nacitam) holds pixels only while shown.
void show_screen(Form1& f, Screen s);

// While surfaces laid on the window cover it whole (play with its bars, the
// editor, the loading screen and the slideshows), its own image of 1.2 MB is
// let go; as soon as any of it shows again it is unpacked anew, with the menu
// logo if it had it. Run after every handler and frame.
void fit_window_image(Form1& f);
// How far start-up has come (a hook the loading screen may show).
void report_progress(Form1& f, int16_t percent);
