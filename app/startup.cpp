#include "app/startup.h"

#include <exception>
#include <tuple>
#include <utility>

#include "app/form.h"
#include "app/clock.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"
#include "app/slideshow.h"
#include "assets/picture_list.h"
#include "assets/resources.h"
#include "app/editor/editor.h"
#include "render/led_font.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t PANEL_GREY = rgb(32, 32, 32);
constexpr uint32_t ORANGE = rgb(255, 128, 0);
constexpr uint32_t RED = rgb(255, 48, 32);
constexpr uint32_t DIALOG_GREY = rgb(192, 192, 192);
constexpr uint32_t NAME_BOX_GREY = rgb(224, 224, 224);
constexpr uint32_t WINDOW_COLOUR = rgb(255, 255, 255);  // the system's window colour

void surface(Form1& f, int id, const char* name, int parent, int32_t left, int32_t top, int32_t w, int32_t h,
             uint32_t back_colour, bool visible) {
    Surface& s = f.surf[id];
    make_surface(s, name, w, h, back_colour);
    s.parent = parent;
    s.left = left;
    s.top = top;
    s.visible = visible;
}

Control& control(Form1& f, int id, const char* name, int kind, int parent, int32_t left, int32_t top, int32_t w,
                 int32_t h) {
    Control& c = f.ctl[id];
    c = Control{};
    c.name = name;
    c.kind = kind;
    c.parent = parent;
    c.left = left;
    c.top = top;
    c.width = w;
    c.height = h;
    c.text = control_caption(id);
    c.placeholder = control_placeholder(id);
    return c;
}

// A menu item: orange, centred, thin border, transparent background.
void item(Form1& f, int id, const char* name, int panel, int32_t x, int32_t y) {
    Control& c = control(f, id, name, CK_LABEL, panel, x, y, 137, 17);
    c.fore_colour = ORANGE;
    c.centred = true;
    c.border = true;
}

void create_surfaces(Form1& f) {
    constexpr int OFF = -2;  // never placed on screen
    // Masks hold black and white only: one byte a pixel.
    for (int id = S_MASK_WALL; id <= S_MASK_STONE_GOAL; id += 2) f.surf[id].one_byte = true;
    for (int id = S_MASK_BOX0; id <= S_MASK_BOX7; ++id) f.surf[id].one_byte = true;
    for (int id : {S_MASK_LASERLL, S_MASK_CHLOP, S_MASK_DITHER}) f.surf[id].one_byte = true;
    surface(f, S_FORM, "Form1", -1, 0, 0, 640, 480, COLOUR_BLACK, true);
    surface(f, S_BACK, "back", S_FORM, 0, 32, 640, 416, COLOUR_BLACK, false);
    surface(f, S_LISTA_H, "ListaH", S_FORM, 0, 0, 640, 32, COLOUR_BLACK, false);
    surface(f, S_LISTA_D, "listaD", S_FORM, 0, 448, 640, 32, COLOUR_BLACK, false);
    const char* panels[] = {"menu0", "menu1", "menu2", "menu3", "menuPause", "menuHeslo"};
    for (int i = 0; i < 6; ++i) surface(f, S_MENU0 + i, panels[i], S_FORM, 0, 0, 250, 200, PANEL_GREY, false);
    surface(f, S_BTN_CLOSE, "btn_close", S_FORM, 584, 40, 40, 40, COLOUR_BLACK, false);
    // The toolbar fills the 64 px above the editor view, so it covers no cell.
    surface(f, S_EDIT_TOOL, "edit_tool", S_FORM, 0, 0, 641, 64, COLOUR_BLACK, false);
    surface(f, S_DIR_PIC, "dir_pic", S_EDIT_TOOL, 328, 22, 40, 40, COLOUR_BLACK, true);
    surface(f, S_SAVEMP, "savemp", S_FORM, 352, 216, 161, 113, DIALOG_GREY, false);
    // Taller than the save dialog: it lists the levels to choose from.
    surface(f, S_OPENMAP, "openmap", S_FORM, 352, 152, 161, 273, DIALOG_GREY, false);
    surface(f, S_ASKSAVE, "asksave", S_FORM, 206, 204, 227, 73, DIALOG_GREY, false);
    // The level sets' lists cover the window; their pixels are held only while shown.
    surface(f, S_SETS, "sets", S_FORM, 0, 0, 0, 0, PANEL_GREY, false);
    surface(f, S_NACITAM, "nacitam", S_FORM, 0, 0, 640, 480, COLOUR_BLACK, true);
    surface(f, S_LOADING, "loading", S_NACITAM, 8, 456, 90, 20, COLOUR_BLACK, true);
    // Over the top right corner, the top bar's in play.
    surface(f, S_NOTICE, "notice", S_FORM, 468, 4, 164, 25, PANEL_GREY, false);
    surface(f, S_STS, "sts", OFF, 0, 0, 0, 0, COLOUR_BLACK, false);  // 640 x 480 while an outcome shows
    surface(f, S_LLDFONT, "lldFont", OFF, 0, 0, 0, 0, COLOUR_BLACK, false);
    surface(f, S_IFONT, "iFont", OFF, 0, 0, 570, 9, WINDOW_COLOUR, false);
    // Pictures stored with the program. One missing, of another size or not
    // unpacking means a damaged program: the window's load ends it. The
    // stills and the window's own image are unpacked only when shown; their
    // size is checked here.
    struct Stored {
        int id;
        const char* name;
        int32_t width, height;
    };
    static const Stored stored[] = {
#define ZORKIN_STORED(id, nm, w, h) {id, nm, w, h},
        ZORKIN_PICTURES(ZORKIN_STORED)
#undef ZORKIN_STORED
    };
    for (const Stored& st : stored) {
        if (is_still(st.id) || st.id == S_FORM) f.pictures_damaged |= !stored_picture_has_size(st.name, st.width, st.height);
        if (is_still(st.id)) {  // unpacked only while copied (copy_still)
            surface(f, st.id, st.name, OFF, 0, 0, 0, 0, COLOUR_BLACK, false);
            continue;
        }
        if (f.surf[st.id].name.empty()) surface(f, st.id, st.name, OFF, 0, 0, st.width, st.height, COLOUR_BLACK, false);
        Picture p;
        if (st.id == S_FORM) continue;
        if (stored_picture(st.name, p) && p.width == st.width && p.height == st.height)
            give_picture(f.surf[st.id], std::move(p));
        else
            f.pictures_damaged = true;
    }
    // The loading screen covers the window whole: its own picture is unpacked
    // when the screen closes (fit_window_image), with the logo the menus show.
    resize(f.surf[S_FORM], 0, 0);
    f.window_image_released = true;
    f.window_logo_released = true;
    // The editor's tiles come from files (load_editor_tiles); their masks are built.
#define ZORKIN_TILE(id, file, w, h) surface(f, id, file, OFF, 0, 0, w, h, COLOUR_BLACK, false);
    ZORKIN_EDITOR_TILES(ZORKIN_TILE)
#undef ZORKIN_TILE
    const char* masks[] = {"mask_box(0)", "mask_box(1)", "mask_box(2)", "mask_box(3)", "mask_box(4)",
                           "mask_box(5)", "mask_box(7)", "mask_laserLL", "mask_chlop"};
    for (int i = 0; i < 9; ++i) surface(f, S_MASK_BOX0 + i, masks[i], OFF, 0, 0, 0, 0, COLOUR_BLACK, false);
    const char* pics[] = {"pic_box(0)", "pic_box(1)", "pic_box(2)", "pic_box(3)", "pic_box(4)",
                          "pic_box(5)", "pic_box(7)", "pic_laserL", "pic_chlop"};
    const int pic_ids[] = {S_PIC_BOX0, S_PIC_BOX1, S_PIC_BOX2, S_PIC_BOX3, S_PIC_BOX4,
                           S_PIC_BOX5, S_PIC_BOX7, S_PIC_LASERL, S_PIC_CHLOP};
    for (int i = 0; i < 9; ++i) f.surf[pic_ids[i]].name = pics[i];
    f.surf[S_MASK_DITHER].name = "mask_dither";
}

void create_controls(Form1& f) {
    item(f, C_START_GAME, "Label4", S_MENU0, 56, 32);
    item(f, C_CREDITS, "Label8", S_MENU0, 56, 72);
    item(f, C_HELP, "Label9", S_MENU0, 56, 112);
    item(f, C_QUIT, "Label10", S_MENU0, 56, 152);
    item(f, C_EDITOR, "Label5", S_MENU0, 16, 16);
    f.ctl[C_EDITOR].width = 33;
    f.ctl[C_EDITOR].visible = false;
    item(f, C_QUIT_NO, "Label16", S_MENU1, 56, 32);
    item(f, C_QUIT_YES, "Label15", S_MENU1, 56, 56);
    item(f, C_NEW_GAME, "Label18", S_MENU2, 56, 56);
    item(f, C_ENTER_PASSWORD, "Label17", S_MENU2, 56, 80);
    item(f, C_START_BACK, "Label12", S_MENU2, 56, 152);
    item(f, C_SETS_OPEN, "sets", S_MENU2, 56, 104);
    item(f, C_CONTINUE, "continue", S_MENU2, 56, 32);
    f.ctl[C_CONTINUE].visible = false;  // offered when there is progress
    item(f, C_HELP_TEXT, "Label19", S_MENU3, 8, 8);
    // The whole help text shows: the label reaches down to just above "Zpět"
    // and the window picks a font size at which every word fits.
    f.ctl[C_HELP_TEXT].width = 233;
    f.ctl[C_HELP_TEXT].height = 140;
    f.ctl[C_HELP_TEXT].shrink_to_fit = true;
    item(f, C_HELP_BACK, "Label13", S_MENU3, 56, 152);
    // The keys are the help's second page, in the help text's place; the
    // item below "Zpět" turns the page.
    item(f, C_HELP_KEYS, "help_keys", S_MENU3, 8, 8);
    f.ctl[C_HELP_KEYS].width = 233;
    f.ctl[C_HELP_KEYS].height = 140;
    f.ctl[C_HELP_KEYS].shrink_to_fit = true;
    f.ctl[C_HELP_KEYS].centred = false;
    f.ctl[C_HELP_KEYS].visible = false;
    item(f, C_HELP_PAGE, "help_page", S_MENU3, 56, 176);
    item(f, C_RESUME, "Label25", S_MENU_PAUSE, 56, 32);
    item(f, C_NEXT_LEVEL, "Label14", S_MENU_PAUSE, 56, 32);
    item(f, C_PLAY_AGAIN, "Label27", S_MENU_PAUSE, 56, 56);
    item(f, C_PAUSE_PASSWORD, "Label28", S_MENU_PAUSE, 56, 80);
    item(f, C_LEAVE_PLAY, "Label26", S_MENU_PAUSE, 56, 152);
    Control& pw = control(f, C_PASSWORD, "Text3", CK_TEXT_BOX, S_MENU_HESLO, 56, 40, 137, 31);
    pw.max_length = 5;
    pw.centred = true;
    pw.back_transparent = false;
    pw.back_colour = rgb(64, 64, 64);
    pw.fore_colour = ORANGE;
    pw.font_pt = 13.5f;
    item(f, C_PASSWORD_OK, "Label31", S_MENU_HESLO, 56, 128);
    item(f, C_PASSWORD_BACK, "Label29", S_MENU_HESLO, 56, 152);
    // A password refused is told in red on the panel the password box lies over.
    for (auto [id, name, panel] : {std::tuple{C_WRONG_PASSWORD_START, "wrong_password", S_MENU2},
                                   std::tuple{C_WRONG_PASSWORD_PAUSE, "wrong_password_pause", S_MENU_PAUSE}}) {
        Control& wrong = control(f, id, name, CK_LABEL, panel, 56, 112, 137, 17);
        wrong.fore_colour = RED;
        wrong.centred = true;
        wrong.bold = true;
        wrong.visible = false;
    }
    Control& notice = control(f, C_NOTICE, "notice_text", CK_LABEL, S_NOTICE, 0, 0, 164, 25);
    notice.fore_colour = ORANGE;
    notice.centred = true;
    notice.border = true;
    notice.bold = true;

    Control& fps = control(f, C_FPS, "Label1", CK_LABEL, S_LISTA_D, 8, 8, 57, 17);
    fps.fore_colour = 0xE0E0E0;
    Control& status = control(f, C_STATUS, "status", CK_LABEL, S_LISTA_D, 72, 8, 560, 17);
    status.fore_colour = fps.fore_colour;
    for (int i = 0; i < 5; ++i) {
        static const char* names[] = {"Label20", "Label21", "Label22", "Label23", "Label24"};
        control(f, C_OUTCOME0 + i, names[i], CK_LABEL, S_STS, 0, 0, 0, 0).visible = false;
    }

    control(f, C_MAP_NEW, "Command1", CK_BUTTON, S_EDIT_TOOL, 8, 8, 57, 25);
    control(f, C_MAP_OPEN, "Command2", CK_BUTTON, S_EDIT_TOOL, 72, 8, 57, 25);
    control(f, C_MAP_SAVE, "Command3", CK_BUTTON, S_EDIT_TOOL, 136, 8, 57, 25);
    control(f, C_MAP_RUN, "Command4", CK_BUTTON, S_EDIT_TOOL, 200, 8, 57, 25);
    control(f, C_EDITOR_QUIT, "Command5", CK_BUTTON, S_EDIT_TOOL, 576, 8, 57, 25);
    // The history's buttons between the size and "Konec".
    control(f, C_MAP_UNDO, "undo", CK_BUTTON, S_EDIT_TOOL, 486, 8, 42, 25).enabled = false;
    control(f, C_MAP_REDO, "redo", CK_BUTTON, S_EDIT_TOOL, 530, 8, 44, 25).enabled = false;
    control(f, C_MAP_CHECK, "check", CK_BUTTON, S_EDIT_TOOL, 486, 36, 88, 25);
    control(f, C_BTN_ZOR, "btn_zor", CK_TOOL_BUTTON, S_EDIT_TOOL, 8, 36, 25, 25).icon = 0;
    static const char* boxes[] = {"btn_box(0)", "btn_box(1)", "btn_box(2)", "btn_box(3)",
                                  "btn_box(4)", "btn_box(5)", "btn_box(7)"};
    for (int i = 0; i < 7; ++i) control(f, C_BTN_BOX0 + i, boxes[i], CK_TOOL_BUTTON, S_EDIT_TOOL, 40 + 32 * i, 36, 25, 25).icon = i + 1;
    Control& dir_label = control(f, C_DIR_CAPTION, "Label3", CK_LABEL, S_EDIT_TOOL, 264, 28, 33, 17);
    dir_label.fore_colour = COLOUR_WHITE;
    Control& dir_value = control(f, C_LABEL_DIR, "dir_value", CK_LABEL, S_EDIT_TOOL, 297, 28, 28, 17);
    dir_value.fore_colour = COLOUR_WHITE;
    Control& bar = control(f, C_DIR_BAR, "HScroll1", CK_SCROLL_BAR, S_EDIT_TOOL, 264, 46, 57, 14);
    bar.minimum = 1;
    bar.maximum = 4;
    bar.value = 1;
    bar.enabled = false;
    // The size boxes sit right of the direction bar's picture.
    Control& size_label = control(f, C_SIZE_CAPTION, "Label2", CK_LABEL, S_EDIT_TOOL, 376, 8, 105, 17);
    size_label.fore_colour = COLOUR_WHITE;
    size_label.back_transparent = false;
    size_label.back_colour = COLOUR_BLACK;
    for (int id : {C_LEV_WI, C_LEV_HE}) {
        Control& box = control(f, id, id == C_LEV_WI ? "lev_wi" : "lev_he", CK_TEXT_BOX, S_EDIT_TOOL,
                               id == C_LEV_WI ? 384 : 416, 28, 25, 19);
        box.centred = true;
        box.max_length = 2;
        box.back_transparent = false;
        box.back_colour = COLOUR_WHITE;
    }

    Control& st = control(f, C_SAVE_TITLE, "Label7", CK_LABEL, S_SAVEMP, 8, 8, 129, 25);
    st.bold = true;
    st.font_pt = 8.25f;
    Control& t1 = control(f, C_SAVE_NAME, "Text1", CK_TEXT_BOX, S_SAVEMP, 8, 32, 145, 19);
    t1.back_transparent = false;
    t1.back_colour = NAME_BOX_GREY;
    control(f, C_SAVE_OK, "Command6", CK_BUTTON, S_SAVEMP, 8, 72, 65, 25);
    control(f, C_SAVE_CANCEL, "Command7", CK_BUTTON, S_SAVEMP, 88, 72, 65, 25);
    Control& ot = control(f, C_OPEN_TITLE, "Label11", CK_LABEL, S_OPENMAP, 8, 8, 129, 25);
    ot.bold = true;
    ot.font_pt = 8.25f;
    Control& list = control(f, C_LIST_MAPS, "maps", CK_LIST_BOX, S_OPENMAP, 8, 32, 145, 160);
    list.value = -1;
    Control& t2 = control(f, C_OPEN_NAME, "Text2", CK_TEXT_BOX, S_OPENMAP, 8, 200, 145, 19);
    t2.back_transparent = false;
    t2.back_colour = NAME_BOX_GREY;
    control(f, C_OPEN_OK, "Command9", CK_BUTTON, S_OPENMAP, 8, 240, 65, 25);
    control(f, C_OPEN_CANCEL, "Command8", CK_BUTTON, S_OPENMAP, 88, 240, 65, 25);

    // The level sets' lists: a title, a row per level (its picture beside it,
    // drawn on the surface), a line of notes and the items below.
    Control& title = control(f, C_SETS_TITLE, "sets_title", CK_LABEL, S_SETS, 8, 8, 624, 28);
    title.fore_colour = ORANGE;
    title.bold = true;
    title.font_pt = 11;
    for (int i = 0; i < SET_ROWS; ++i) {
        Control& row = control(f, C_SETS_ROW0 + i, "sets_row", CK_LABEL, S_SETS, 8, 44 + 54 * i + 1, 624, 51);
        row.fore_colour = ORANGE;
        row.border = true;
        row.visible = false;
    }
    Control& note = control(f, C_SETS_NOTE, "sets_note", CK_LABEL, S_SETS, 8, 426, 624, 17);
    note.fore_colour = 0xE0E0E0;
    item(f, C_SETS_IMPORT, "sets_import", S_SETS, 8, 452);
    item(f, C_SETS_PREV, "sets_prev", S_SETS, 168, 452);
    item(f, C_SETS_NEXT, "sets_next", S_SETS, 328, 452);
    item(f, C_SETS_BACK, "sets_back", S_SETS, 495, 452);

    Control& ask = control(f, C_LABEL_ASK, "ask", CK_LABEL, S_ASKSAVE, 8, 8, 211, 25);
    ask.bold = true;
    ask.shrink_to_fit = true;  // "Přepsat mapu NAME?" with a long name
    ask.font_pt = 8.25f;
    control(f, C_ASK_SAVE, "ask_save", CK_BUTTON, S_ASKSAVE, 8, 40, 65, 25);
    control(f, C_ASK_DISCARD, "ask_discard", CK_BUTTON, S_ASKSAVE, 81, 40, 65, 25);
    control(f, C_ASK_CANCEL, "ask_cancel", CK_BUTTON, S_ASKSAVE, 154, 40, 65, 25);
}

// The number a box shows, read the way the window reads a number from text:
// leading digits; none gives 0.
int32_t box_number(const Control& c) {
    int64_t n = 0;
    for (char ch : c.text) {
        if (ch < '0' || ch > '9') break;
        n = n * 10 + (ch - '0');
        if (n > 1000000) break;
    }
    return static_cast<int32_t>(n);
}

void centre(Form1& f, int id) {
    Surface& s = f.surf[id];
    move(s, 640 / 2 - s.width / 2, 480 / 2 - s.height / 2);
}

}  // namespace

int32_t text_box_number(const Control& c) { return box_number(c); }

// The bars frame the play view; the font is built once for the end screens.
// Pictures missing from the program stop the remaining steps and start-up
// goes on without them.
void init_status_ui(Form1& f) {
    try {
        move(f.surf[S_LISTA_H], 0, 0);
        move(f.surf[S_LISTA_D], 0, 448);
        for (int16_t p : {45, 50, 55, 60}) report_progress(f, p);
        build_led_font(f.surf[S_LLDFONT], f.surf[S_ILED], f.surf[S_IFONT]);
        for (int16_t p : {65, 70, 72, 75, 80, 85, 90, 100}) report_progress(f, p);
    } catch (const IndexError&) {
    }
}


void form_create(Form1& f, const std::string& program_folder) {
    f = Form1{};
    f.io.program_folder = program_folder;
    create_surfaces(f);
    create_controls(f);
    f.timer1 = {TIMER1_INTERVAL, true, TIMER1_INTERVAL};
    f.timer2 = {TIMER2_INTERVAL, true, TIMER2_INTERVAL};
    f.timer3 = {TIMER3_INTERVAL, false, 0};
}

// One password per level; slots 19..32 stay empty.
void fill_passwords(Form1& f) {
    for (int i = 0; i < PASSWORD_SLOTS; ++i) f.ui.passwords.at(i) = level_password(i);
}

void form_load(Form1& f) {
    // A damaged program starts no black, silent game: it says so and ends.
    if (f.pictures_damaged) show_error(f, TEXT_DAMAGED_DATA, TITLE_ERROR, true);
    GameState& g = f.g;
    f.ui.fade = 250;
    f.ctl[C_LEV_WI].digits_only = true;
    f.ctl[C_LEV_HE].digits_only = true;
    fill_passwords(f);
    g.player_x = 3;
    g.player_y = 3;
    g.player_px = 64 * g.player_x;
    g.player_py = 52 * g.player_y;
    g.cam_y = -1;
    g.cam_x = -1;
    g.cam_py = 52 * g.cam_y;
    g.cam_px = 64 * g.cam_x;
    f.editor.view_x = -40;
    f.editor.view_y = -40;
    g.map_w = box_number(f.ctl[C_LEV_WI]);
    g.map_h = static_cast<int16_t>(box_number(f.ctl[C_LEV_HE]));
    trace_beams(g);
    report_progress(f, 10);
    load_editor_tiles(f);
    init_status_ui(f);
    show_screen(f, SCREEN_LOADED);
    centre(f, S_MENU0);
    // All six panels show the one picture of back_menu_sh.
    for (int id = S_MENU0; id <= S_MENU_HESLO; ++id) show_image_of(f.surf[id], f.surf[S_BACK_MENU_SH], S_BACK_MENU_SH);
    for (int id = S_MENU1; id <= S_MENU_HESLO; ++id) centre(f, id);
}
