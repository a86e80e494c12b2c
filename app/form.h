// The window record Form1: the game state, every surface and control, the
// three timers and what the outside world tells the game. Handlers change this
// object and nothing else; the shell only mirrors it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/editor/editor.h"
#include "render/play_field.h"
#include "render/surface.h"
#include "render/surfaces.h"
#include "app/level_records.h"
#include "app/progress.h"
#include "app/set_play.h"
#include "app/menu_keys.h"
#include "app/quick_play.h"
#include "app/recording.h"
#include "app/status_line.h"
#include "app/ui_state.h"
#include "app/session.h"
#include "rules/game_state.h"
#include "rules/input.h"
#include "rules/rules.h"

enum ControlKind { CK_LABEL, CK_TEXT_BOX, CK_BUTTON, CK_TOOL_BUTTON, CK_SCROLL_BAR, CK_LIST_BOX };

// Named for what they do; each keeps its window name (`name`, "Label4" and so on).
enum ControlId {
    C_START_GAME,
    C_CREDITS,
    C_HELP,
    C_QUIT,
    C_EDITOR,
    C_QUIT_NO,
    C_QUIT_YES,
    C_NEW_GAME,
    C_ENTER_PASSWORD,
    C_START_BACK,
    C_CONTINUE,  // "Start hry": on at the highest level reached
    C_HELP_TEXT,
    C_HELP_BACK,
    C_HELP_KEYS,  // the help's second page: the keys
    C_HELP_PAGE,  // switches between the help's two pages
    C_RESUME,
    C_NEXT_LEVEL,
    C_PLAY_AGAIN,
    C_PAUSE_PASSWORD,
    C_LEAVE_PLAY,
    C_PASSWORD,
    C_PASSWORD_OK,
    C_PASSWORD_BACK,
    C_FPS,
    C_STATUS,  // the status line beside the fps
    C_OUTCOME0,
    C_OUTCOME1,
    C_OUTCOME2,
    C_OUTCOME3,
    C_OUTCOME4,
    C_MAP_NEW,
    C_MAP_OPEN,
    C_MAP_SAVE,
    C_MAP_RUN,
    C_EDITOR_QUIT,
    C_BTN_ZOR,
    C_BTN_BOX0,
    C_BTN_BOX1,
    C_BTN_BOX2,
    C_BTN_BOX3,
    C_BTN_BOX4,
    C_BTN_BOX5,
    C_BTN_BOX7,
    C_DIR_CAPTION,
    C_LABEL_DIR,  // the direction bar's value
    C_DIR_BAR,
    C_SIZE_CAPTION,
    C_LEV_WI,
    C_LEV_HE,
    C_SAVE_TITLE,
    C_SAVE_NAME,
    C_SAVE_OK,
    C_SAVE_CANCEL,
    C_OPEN_TITLE,
    C_OPEN_NAME,
    C_OPEN_OK,
    C_OPEN_CANCEL,
    C_LIST_MAPS,  // the levels of the data folder in the open dialog
    C_LABEL_ASK,
    C_ASK_SAVE,
    C_ASK_DISCARD,
    C_ASK_CANCEL,
    C_MAP_UNDO,  // the editor's history: a change back, and forward again
    C_MAP_REDO,
    C_MAP_CHECK,  // "Ověřit": is the map winnable
    C_NOTICE,                // the sign's text, on S_NOTICE
    C_WRONG_PASSWORD_START,  // "Neplatné heslo" on the "Start hry" panel
    C_WRONG_PASSWORD_PAUSE,  // and on the pause menu
    C_SETS_OPEN,    // "Sady úrovní" on the "Start hry" panel
    C_SETS_TITLE,   // the set list and a set's level list (on S_SETS)
    C_SETS_ROW0,
    C_SETS_ROW_LAST = C_SETS_ROW0 + SET_ROWS - 1,
    C_SETS_NOTE,
    C_SETS_IMPORT,
    C_SETS_PREV,
    C_SETS_NEXT,
    C_SETS_BACK,
    CONTROL_COUNT
};

struct Control {
    const char* name = "";
    int kind = CK_LABEL;
    int parent = S_FORM;  // the surface it sits on
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    std::string text;
    std::string placeholder;          // text boxes: the grey hint shown while the box is empty
    int max_length = 0;               // text boxes; 0 = no limit
    bool digits_only = false;         // text boxes
    uint32_t fore_colour = 0;         // 0x00BBGGRR
    uint32_t back_colour = 0;         // 0x00BBGGRR, unless back_transparent
    bool back_transparent = true;
    bool border = false;
    bool centred = false;
    bool bold = false;
    float font_pt = 0;                // 0: the window's default font
    bool shrink_to_fit = false;       // labels: a smaller font where the text would not fit
    int32_t value = 0, minimum = 0, maximum = 0;  // scroll bar; list box: the chosen row, -1 none
    std::vector<std::string> items;   // list box rows
    bool checked = false;             // tool buttons: the one clicked last
    int icon = -1;                    // tool buttons: icon cell in S_TOOL_ICONS
    bool highlighted = false;         // menu items: the one Enter would choose
    // Bumped by the setters below. The window compares every control after
    // an event handler or a timer tick, which may write the fields directly;
    // after frames alone it passes on only the controls whose count moved.
    uint32_t serial = 0;
};

// Changes made during frames go through these.
inline void set_visible(Control& c, bool visible) {
    if (c.visible != visible) ++c.serial;
    c.visible = visible;
}
inline void set_text(Control& c, const std::string& text) {
    if (c.text != text) ++c.serial;
    c.text = text;
}

struct Timer {
    int32_t interval = 0;
    bool enabled = false;
    int64_t due = 0;  // ms of the next tick while enabled
};

struct MessageBox {
    std::string text;
    std::string title;
    bool fatal = false;  // the program ends when it is closed
};

// What the outside world tells the game, and what the game asks of it. The Qt
// shell and the tests fill the inputs; both act on the requests.
struct PlatformIo {
    int64_t now_ms = 0;            // monotonic milliseconds since start
    bool key_down[256] = {};       // by virtual-key code
    std::string program_folder;    // holds data/ and gfx/editor_gfx/
    std::vector<MessageBox> boxes; // every box shown, oldest first
    std::vector<std::string> faults;  // faults of the game told so far (app/host.h)
    bool ended = false;            // the program has ended
    // The game asks the window for a file to bring in as a set (its file
    // dialog, the page's upload); the window clears it and answers with
    // on_file_chosen, or not at all when the player cancels.
    bool file_asked = false;
};

struct Form1 {
    GameState g;   // the play state
    UiState ui;    // the interface's own fields
    Surface surf[SURFACE_COUNT];
    Control ctl[CONTROL_COUNT];
    Timer timer1, timer2, timer3;
    PlatformIo io;
    Keyboard keys;             // what the frames read of io.key_down, and the keys' edge states
    KeyLatch latch;            // presses the frames have yet to see in full
    RuleEvents events;         // what the rules reported in the last play frame
    // The level loaded last, as a recording starts from it.
    struct {
        int builtin = -1;  // a built-in level, or -1: `bytes` hold the level
        std::vector<uint8_t> bytes;
        bool keyed = false;  // a level is loaded, and this is its content key (level/level_key.h)
        uint64_t key = 0;
    } loaded;
    Recorder recorder;
    // Sounds to play, queued by handlers and frames; the window plays and empties it.
    std::vector<uint8_t> sounds;
    bool sound_on = true;
    bool refusing = false;  // the last play frame reported a refused push
    std::vector<std::pair<int32_t, int32_t>> beam_stops;  // stones beams ended on at the last trace
    Progress progress;         // the player's progress, when the window keeps it
    // A line played for the designer ("Ověřit", "Přehrát"): the frames take
    // their input from it instead of the keyboard until it ends or a key goes down.
    std::vector<FrameInput> demo;
    size_t demo_at = 0;
    LevelRecords records;      // every level's best steps, pushes and time, by its content
    SetsUi sets;               // the level sets and their lists
    PlaySession session;  // the current level's play: its input, steps, checkpoints; undo and redo
    QuickKeys quick;
    // The frame loop's own bookkeeping, kept 64-bit so it never wraps.
    bool loop_running = false;
    int64_t last_frame_tick = -1;  // no frame yet: the first pass runs one at once
    int64_t frame_count = 0;  // every frame since start, for tests and measurements
    // Bumped by every event handler and timer tick: the window compares all
    // it shows after one, and the frame after one may change the picture.
    uint32_t handled = 0;
    uint32_t handled_before_frame = 0;  // its value when the last frame started
    // The window's own image holds no pixels while play or the editor covers
    // it (fit_window_image); given back with the logo if it had it.
    bool window_image_released = false;
    bool window_logo_released = false;
    // A stored picture was missing or did not unpack when the surfaces were
    // made: the window's load ends the program with the damaged-data box.
    bool pictures_damaged = false;
    int64_t notice_until = -1;  // S_NOTICE shows until this ms; -1: not shown
    PlayView view;            // what back shows of the play field
    EditorView editor_view;   // what back shows of the editor's map
    EditorState editor;       // the designer's map, its file and the question asked about it
    StatusValues status_shown;  // what the status line shows
    MenuKeys menu;            // the highlighted menu item and the keys that choose it
    // The control that should have the keyboard now; the shell moves the
    // focus there whenever `focus_serial` moves.
    int focus_control = -1;
    uint32_t focus_serial = 0;
};

// The number a text box shows, read as the window reads one: its leading
// digits, 0 when there are none.
int32_t text_box_number(const Control& c);

// The program ends here and now (after a fatal message box or "Ano"): thrown
// so that nothing more of the running handler happens.
struct ProgramEnd {};
