// The window record Form1: the game state, every surface and control, the
// three timers and what the outside world tells the game. Handlers change this
// object and nothing else; the shell only mirrors it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "editor/editor.h"
#include "render/play_field.h"
#include "render/surface.h"

// Surfaces, in the order the window stacks them (later ones on top), then the
// hidden pictures that only serve as sources.
enum SurfaceId {
    S_FORM,  // the window's own image
    S_BACK,
    S_LISTA_H,
    S_LISTA_D,
    S_MENU0,
    S_MENU1,
    S_MENU2,
    S_MENU3,
    S_MENU_PAUSE,
    S_MENU_HESLO,
    S_BTN_CLOSE,
    S_EDIT_TOOL,
    S_DIR_PIC,  // on the toolbar: what the next click places with the direction bar's value
    S_SAVEMP,
    S_OPENMAP,
    S_ASKSAVE,  // the question "Uložit změny?"
    S_NACITAM,
    S_LOADING,  // inside nacitam
    // Never shown.
    S_STS,
    S_PWIN,
    S_PDEAD,
    S_CREDITS,
    S_STORY,
    S_LOGO,
    S_LOGO2,
    S_VICTORY,
    S_ENDK,
    S_BACK_MENU_SH,
    S_PVORN,
    S_GFX_BACK,
    S_GFX_WALL,
    S_MASK_WALL,
    S_GFX_STONE,
    S_MASK_STONE,
    S_GFX_BOMB,
    S_MASK_BOMB,
    S_GFX_LASER,
    S_MASK_LASER,
    S_GFX_MIRROR,
    S_MASK_MIRROR,
    S_GFX_FIRE,
    S_MASK_FIRE,
    S_GFX_FLAG,
    S_MASK_FLAG,
    S_GFX_LASERL,
    S_MASK_LASERL,
    S_GFX_ZOR,
    S_MASK_ZOR,
    S_IFONT,
    S_ILED,
    S_LLDFONT,
    S_GFX_BTN_CLOSE,
    S_CURSOR,      // the pointer over the play view
    S_TOOL_ICONS,  // the eight 25 x 25 tool-button icons side by side
    S_PIC_BOX0,
    S_PIC_BOX1,
    S_PIC_BOX2,
    S_PIC_BOX3,
    S_PIC_BOX4,
    S_PIC_BOX5,
    S_PIC_BOX7,
    S_MASK_BOX0,
    S_MASK_BOX1,
    S_MASK_BOX2,
    S_MASK_BOX3,
    S_MASK_BOX4,
    S_MASK_BOX5,
    S_MASK_BOX7,
    S_PIC_LASERL,
    S_MASK_LASERLL,
    S_PIC_CHLOP,
    S_MASK_CHLOP,
    S_MASK_DITHER,
    SURFACE_COUNT
};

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
    C_HELP_TEXT,
    C_HELP_BACK,
    C_RESUME,
    C_NEXT_LEVEL,
    C_PLAY_AGAIN,
    C_PAUSE_PASSWORD,
    C_LEAVE_PLAY,
    C_PASSWORD,
    C_PASSWORD_OK,
    C_PASSWORD_BACK,
    C_FPS,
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
    bool ended = false;            // the program has ended
};

struct Form1 {
    GameState g;
    Surface surf[SURFACE_COUNT];
    Control ctl[CONTROL_COUNT];
    Timer timer1, timer2, timer3;
    PlatformIo io;
    uint8_t key_states[256] = {};  // last KeyEdge per key, read and written by poll_key only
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
    PlayView view;            // what back shows of the play field
    EditorView editor_view;   // what back shows of the editor's map
    EditorState editor;       // the designer's map, its file and the question asked about it
};

// The number a text box shows, read as the window reads one: its leading
// digits, 0 when there are none.
int32_t text_box_number(const Control& c);

// The program ends here and now (after a fatal message box or "Ano"): thrown
// so that nothing more of the running handler happens.
struct ProgramEnd {};
