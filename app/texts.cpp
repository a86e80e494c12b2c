/*
 * Holds every text the player reads, in Czech: fixed strings, a caption lookup keyed by control
 * id, messages for level and set errors, and builders that put names and numbers into sentences.
 * Most functions only build strings; the three at the end act on Form1. show_error queues a box in
 * f.io.boxes and, when fatal, calls end_program, which marks f.io.ended and throws ProgramEnd.
 * report_damaged_data queues the fatal box without throwing. counted supplies the Czech singular,
 * few and many forms that the list rows and notes share, and status_line_text formats what
 * status_values gathers.
 */
#include "app/texts.h"

#include "app/form.h"
#include "app/set_play.h"
#include "app/status_line.h"

const char* const TITLE_ERROR = "chyba";
const char* const TEXT_DAMAGED_DATA =
    "Pravděpodobně jsou požkozené některé soubory obsahující herní data. Přeinstalujte prosím tuto hru a chyby by "
    "měly být opraveny.";
const char* const TEXT_MISSING_DATA =
    "Nebyl nalezen soubor s daty. Přeinstalujte prosím tuto hru a chyba by měla být opravena.";
const char* const TEXT_BACK_TO_MENU = "Zpět do Menu";
const char* const TEXT_BACK_TO_EDITOR = "Zpět do editoru";
const char* const TEXT_OVERWRITE = "Přepsat";
const char* const TEXT_PLAY_LINE = "Přehrát";
const char* const TEXT_CLOSE = "Zavřít";
const char* const TEXT_WINNABLE_MARK = "  ✓ ověřeno";
const char* const TEXT_LOST = "Neúspěch";
const char* const TEXT_WON = "Úspěch";

namespace {

// Kept out of the header: the help page reaches it only through control_caption's C_HELP_TEXT
// case.
const char* const HELP_TEXT =
    "V této hře Máš za úkol dostat se k vlajce. Cestu ti však mohou blokovat lasery. Aby jsi mohl dojít k cílí, "
    "musíš nejprve přesunout  různe předměty, tak aby jsi měl cestu volnou. Když přesuneš do dráhy laseru kámen - "
    "laser se o něj zastaví. Zrcadla jsou natočená tak, aby dráhu laseru obracela o 90°. Pokud paprsek laseru "
    "doletí na bombu - zahřeje jí a bomba brzy vybouchne - a zničí vše v její blízkosti.";

// Reached only through control_caption's C_HELP_KEYS case; each newline starts a new line of the
// keys page.
const char* const HELP_KEYS_TEXT =
    "Šipky: chůze; krok do kamene, bomby, laseru nebo zrcadla ho posune.\n"
    "Shift + šipky: rozhlédnout se.\n"
    "Z nebo Backspace: krok zpět.  Y: krok vpřed.  R: znovu.\n"
    "Enter, mezera: po konci úrovně dál.\n"
    "Esc: pauza; v menu zpět.\n"
    "Nahoru, dolů a Enter: výběr v menu.\n"
    "Tab (držet): celá úroveň najednou.\n"
    "F11: celá obrazovka.  M: zvuk.\n"
    "E v hlavním menu: editor.";

}  // namespace

const char* const TEXT_SOUND_OFF = "Zvuk vypnut";
const char* const TEXT_SOUND_ON = "Zvuk zapnut";
const char* const TEXT_WRONG_PASSWORD = "Neplatné heslo";
const char* const TEXT_BACK_TO_LIST = "Zpět na seznam";
const char* const TEXT_SETS_TITLE = "Sady úrovní";
const char* const TEXT_BUILTIN_SET = "Zorkin";
const char* const TEXT_MY_LEVELS = "Moje úrovně";
const char* const TEXT_IMPORT_TITLE = "Importovat sadu úrovní";
const char* const TEXT_IMPORT_FILTER = "Sady úrovní (*.sok *.xsb *.txt);;Všechny soubory (*)";

const char* const TEXT_KEYS_PAGE = "Klávesy";
const char* const TEXT_HELP_PAGE = "Pomoc";

// Guards the index so an out-of-range n, such as -1 or LEVEL_COUNT, yields "" instead of reading
// past the table.
const char* level_password(int n) {
    static const char* const PASSWORDS[LEVEL_COUNT] = {
        "KAMEN", "ZRCDL", "PAPRS", "BOMBA", "SKLAD", "OHEN5", "LASR7", "VLAJK", "ODRAZ", "TRUHL",
        "PLAMN", "KOUR1", "JISKR", "HVEZD", "DLAZB", "SVETL", "VYBUC", "MLHA8", "KONEC",
    };
    return n >= 0 && n < LEVEL_COUNT ? PASSWORDS[n] : "";
}

// Ids without a case fall to the default "", which lets controls that start empty need no entry;
// several ids share one caption, and both wrong-password labels fall through to
// TEXT_WRONG_PASSWORD.
const char* control_caption(int control) {
    switch (control) {
        case C_START_GAME: return "Start hry";
        case C_CREDITS: return "Credits";
        case C_HELP: return "Pomoc";
        case C_QUIT: return "Konec";
        case C_EDITOR: return "Editor";
        case C_QUIT_NO: return "Ne";
        case C_QUIT_YES: return "Ano";
        case C_NEW_GAME: return "Nová hra";
        case C_ENTER_PASSWORD: return "Vložit heslo";
        case C_START_BACK: return "Zpět";
        case C_CONTINUE: return "Pokračovat";
        case C_HELP_TEXT: return HELP_TEXT;
        case C_HELP_BACK: return "Zpět";
        case C_HELP_KEYS: return HELP_KEYS_TEXT;
        // The page switch starts on the first help page, so it offers the keys page.
        case C_HELP_PAGE: return TEXT_KEYS_PAGE;
        case C_RESUME: return "Pokračovat";
        case C_NEXT_LEVEL: return "Pokračovat";
        case C_PLAY_AGAIN: return "Hrát znovu";
        case C_PAUSE_PASSWORD: return "Vložit heslo";
        case C_LEAVE_PLAY: return TEXT_BACK_TO_MENU;
        case C_PASSWORD_OK: return "Potvrdit heslo";
        case C_PASSWORD_BACK: return "Zpět";
        case C_MAP_NEW: return "Nový";
        case C_MAP_OPEN: return "Otevřít";
        case C_MAP_SAVE: return "Uložit";
        case C_MAP_RUN: return "Spustit";
        case C_EDITOR_QUIT: return "Konec";
        case C_MAP_UNDO: return "Zpět";
        case C_MAP_REDO: return "Znovu";
        case C_MAP_CHECK: return "Ověřit";
        case C_DIR_CAPTION: return "směr";
        case C_SIZE_CAPTION: return "rozměry mapy";
        // The map width and height boxes both start at 10.
        case C_LEV_WI: return "10";
        case C_LEV_HE: return "10";
        case C_SAVE_TITLE: return "Uložit..";
        case C_SAVE_NAME: return "level000";
        case C_SAVE_OK: return "Uložit";
        case C_SAVE_CANCEL: return "Zrušit";
        case C_OPEN_TITLE: return "Otevřit..";
        case C_OPEN_NAME: return "";  // the test run's tmp_map is no name to offer
        case C_OPEN_OK: return "Otevřít";
        case C_OPEN_CANCEL: return "Zrušit";
        case C_LABEL_ASK: return "Uložit změny?";
        case C_ASK_SAVE: return "Uložit";
        case C_ASK_DISCARD: return "Neukládat";
        case C_ASK_CANCEL: return "Zrušit";
        case C_WRONG_PASSWORD_START:
        case C_WRONG_PASSWORD_PAUSE: return TEXT_WRONG_PASSWORD;
        case C_SETS_OPEN: return "Sady úrovní";
        case C_SETS_TITLE: return TEXT_SETS_TITLE;
        case C_SETS_IMPORT: return "Importovat…";
        case C_SETS_PREV: return "Předchozí";
        case C_SETS_NEXT: return "Další";
        case C_SETS_BACK: return "Zpět";
        default: return "";
    }
}

// Only the password box has a hint; every other control gets "".
const char* control_placeholder(int control) { return control == C_PASSWORD ? "HESLO" : ""; }

// LEVEL_OK maps to "", and the return after the switch covers a value outside the listed
// enumerators.
const char* level_error_text(LevelError e) {
    switch (e) {
        case LEVEL_OK: return "";
        case ERR_NAME_EMPTY: return "Zadejte prosím název mapy.";
        case ERR_NAME_DOTS: return "Název mapy nesmí být \".\" ani \"..\".";
        case ERR_NAME_LONG: return "Název mapy je příliš dlouhý. Zkraťte ho prosím.";
        case ERR_NAME_SLASH: return "Název mapy nesmí obsahovat znaky / a \\.";
        case ERR_NAME_CONTROL: return "Název mapy nesmí obsahovat řídicí znaky.";
        case ERR_NO_SUCH_MAP: return "Mapa s tímto názvem neexistuje. Zkontrolujte prosím název.";
        case ERR_UNREADABLE: return "Soubor s mapou nelze přečíst.";
        case ERR_NOT_A_LEVEL: return "Soubor nelze přečíst jako mapu: je příliš krátký nebo poškozený.";
        case ERR_TOO_BIG: return "Mapu nelze otevřít: je větší než 37 x 37 polí.";
        case ERR_HERO_OUTSIDE:
            return "Mapu nelze otevřít: start hrdiny leží mimo mapu (sloupec musí být od 1 do její šířky, řádek od 1 "
                   "do její výšky).";
        case ERR_CAMERA_OUTSIDE:
            return "Mapu nelze otevřít: počáteční pohled sahá za okraj mapy (sloupec nejvýše o 10 menší než šířka "
                   "mapy, řádek nejvýše o 8 menší než její výška).";
        case ERR_SIZE_MISMATCH:
            return "Mapu nelze uložit: šířka a výška v polích se neshodují s mapou nebo jsou větší než 37.";
        case ERR_OUT_OF_RANGE: return "Mapu nelze uložit: obsahuje hodnoty, které soubor s mapou neumí uložit.";
        case ERR_NAME_RESERVED: return "Název tmp_map patří zkušebnímu spuštění mapy. Zvolte prosím jiný.";
        case ERR_SAVE_FAILED:
            return "Mapu se nepodařilo uložit. Zkontrolujte, zda lze zapisovat do složky data. Původní soubor zůstal "
                   "beze změny.";
    }
    return "";
}

std::string level_save_failed_text(const std::string& path) {
    return "Mapu se nepodařilo uložit do souboru " + path +
           ". Zkontrolujte, zda lze do této složky zapisovat. Původní soubor zůstal beze změny.";
}

const char* const TEXT_PROGRESS_NOWHERE =
    "Postup ve hře se neukládá: není nastavena domovská složka (HOME) ani složky XDG_CONFIG_HOME a XDG_DATA_HOME. "
    "Hrát můžete, ale po ukončení hry se postup ztratí.";

// The heading is singular only for exactly one file; names are joined with ", ". For example
// {"a.png", "b.png"} gives the plural heading, "a.png, b.png" and the closing sentence. An empty
// list still gets the plural heading with no names.
std::string missing_tiles_text(const std::vector<std::string>& files) {
    std::string text = files.size() == 1 ? "Nepodařilo se načíst obrázek editoru: "
                                         : "Nepodařilo se načíst obrázky editoru: ";
    for (size_t i = 0; i < files.size(); ++i) text += (i ? ", " : "") + files[i];
    return text + ". Editor půjde použít, jen tyto dílky v něm nebudou vidět.";
}

// A loss gives one line. A win gives the time at y 380 and the steps at y 340, with the password
// line at y 300 inserted in front, so the order becomes password, time, steps.
std::vector<LedLine> outcome_led_lines(bool lost, const std::string& password, int32_t secs, int16_t steps,
                                       int32_t best_steps) {
    if (lost) return {{"PROHRAL JSI", 220, 320}};
    std::string step_line = "KROKY: " + std::to_string(steps);
    if (best_steps > 0) {
        // The LED panel takes 22 letters; very long counts give up a space.
        const std::string best = "NEJ: " + std::to_string(best_steps);
        // Example: "KROKY: 12" has 9 letters and "NEJ: 10" has 7; 9 + 2 + 7 = 18 fits in 22, so
        // two spaces separate them. Only past 22 does the gap shrink to one space.
        step_line += (step_line.size() + 2 + best.size() <= 22 ? "  " : " ") + best;
    }
    std::vector<LedLine> lines = {{"  CAS: " + std::to_string(secs) + " s", 220, 380}, {step_line, 220, 340}};
    // A designer's map or a set's level has no password to show.
    if (!password.empty()) lines.insert(lines.begin(), {"HESLO: " + password, 220, 300});
    return lines;
}

std::string check_progress_text(long states) { return "Hledám výhru… prošel jsem " + std::to_string(states) + " stavů"; }

// A found line outranks gave_up. When neither is set, the text says the map cannot be won within
// max_steps moves.
std::string check_result_text(bool found, bool gave_up, size_t steps, long states, int max_steps) {
    if (found) return "Mapu lze vyhrát: " + std::to_string(steps) + " tahů (i pomalu).";
    if (gave_up) return "Výhru jsem nenašel v " + std::to_string(states) + " stavech; mapa je na hledání velká.";
    return "Do " + std::to_string(max_steps) + " tahů se mapa vyhrát nedá.";
}

std::string overwrite_question_text(const std::string& name) { return "Přepsat mapu " + name + "?"; }

// The newline puts the advice to save on its own line under the fault's description.
std::string internal_error_text(const std::string& what) {
    return "Ve hře nastala chyba: " + what + "\nHra běží dál; rozdělanou mapu si raději uložte.";
}

std::string progress_save_error_text(const std::string& path) {
    return "Postup ve hře se nepodařilo uložit do souboru " + path +
           ". Hra běží dál, ale po jejím ukončení se tento postup ztratí.";
}

// Four cases. Both paths empty gives "". Only progress gives the progress sentence. Only best
// gives a sentence starting "Nejlepší" plus a note that progress was saved. Both give the progress
// sentence followed by a " Ani nejlepší" sentence.
std::string save_failure_text(const std::string& progress_path, const std::string& best_path) {
    std::string text = progress_path.empty() ? std::string() : progress_save_error_text(progress_path);
    if (best_path.empty()) return text;
    text += text.empty() ? "Nejlepší" : " Ani nejlepší";
    text += " řešení této úrovně se nepodařilo uložit do souboru " + best_path + ".";
    if (progress_path.empty()) text += " Postup ve hře se uložil.";
    return text;
}

// The head is the set's name and number, else "Úroveň n" for level ≥ 0, else "Mapa". An unnamed
// map gets ": bez názvu", while an unnamed numbered level gets nothing. Negative secs count as 0
// and the time shows as m:ss, e.g. 125 → "2:05". The goals part appears only when goals > 0, which
// status_values leaves at 0 when goals_in_reach fails.
std::string status_line_text(const StatusValues& v) {
    std::string text = !v.set.empty()  ? v.set + " " + std::to_string(v.level)
                       : v.level >= 0 ? "Úroveň " + std::to_string(v.level)
                                      : std::string("Mapa");
    text += v.name.empty() ? (v.level >= 0 ? "" : ": bez názvu") : ": " + v.name;
    const int32_t secs = v.secs < 0 ? 0 : v.secs;
    const std::string ss = std::to_string(secs % 60);
    text += "  ·  kroky " + std::to_string(v.steps) + "  ·  čas " + std::to_string(secs / 60) + ":" +
            (ss.size() < 2 ? "0" + ss : ss);
    if (v.goals > 0) text += "  ·  cíle " + std::to_string(v.covered) + "/" + std::to_string(v.goals);
    return text;
}

namespace {

// 1 úroveň, 2 až 4 úrovně, 5 úrovní (and 0).
std::string counted(int n, const char* one, const char* few, const char* many) {
    // Only n from 2 to 4 takes the few form, so 3 gives few while 0, 5 and 22 all give many.
    return std::to_string(n) + " " + (n == 1 ? one : n >= 2 && n <= 4 ? few : many);
}

}  // namespace

// A read error replaces the level counts with its message, except SET_NONE_FITS, which still lists
// the count and "(hrát lze 0)" because playable is below levels.
std::string set_row_text(const SetEntry& set) {
    std::string text = set.name + "\n";
    if (set.read.error != SET_OK && set.read.error != SET_NONE_FITS) return text + set_file_error_text(set.read);
    text += counted(set.levels, "úroveň", "úrovně", "úrovní");
    if (set.playable < set.levels) text += " (hrát lze " + std::to_string(set.playable) + ")";
    return text + "  ·  vyřešeno " + std::to_string(set.solved);
}

// The checks run in a fixed order: unfit first, then locked, then unsolved, so a locked level
// never shows its best. best_steps ≤ 0 counts as unsolved, and negative best_pushes drops the
// pushes part. An unfit level shows its LevelError when it has one, else the Sokoban reason.
std::string level_row_text(int number, const SetLevel& l, int best_steps, int best_pushes, bool locked) {
    std::string text = std::to_string(number) + ".";
    if (!l.name.empty()) text += "  " + l.name;
    text += "\n";
    if (!l.fits) {
        const std::string why = l.error != LEVEL_OK ? level_error_text(l.error) : sokoban_unfit_text(l.sokoban);
        return text + "nelze hrát: " + why;
    }
    if (locked) return text + "zamčeno: nejdřív předchozí úrovně (nebo heslo)";
    if (best_steps <= 0) return text + "nevyřešeno";
    text += "vyřešeno  ·  nejlépe " + counted(best_steps, "krok", "kroky", "kroků");
    if (best_pushes >= 0) text += ", " + counted(best_pushes, "posun", "posuny", "posunů");
    return text;
}

std::string level_list_title(const SetEntry& set) {
    return set.name + "  ·  " + counted(set.levels, "úroveň", "úrovně", "úrovní") + ", vyřešeno " +
           std::to_string(set.solved);
}

// With count 0 the fixed text is shown and at is ignored.
std::string list_position_text(int at, int count) {
    return count == 0 ? "Žádné úrovně." : std::to_string(at) + " / " + std::to_string(count);
}

// SOKOBAN_FITS and any value outside the switch give "".
std::string sokoban_unfit_text(const SokobanLevel& l) {
    switch (l.unfit) {
        case SOKOBAN_FITS: return "";
        case SOKOBAN_TOO_BIG:
            return "je " + std::to_string(l.played_width) + " x " + std::to_string(l.played_height) +
                   " polí, hra hraje nejvýš 37 x 37";
        case SOKOBAN_NO_PLAYER: return "chybí hráč (@)";
        case SOKOBAN_PLAYERS: return "má " + std::to_string(l.players) + " hráče, hra má jednoho hrdinu";
        case SOKOBAN_NO_GOALS: return "nemá žádné cíle";
        case SOKOBAN_COUNTS:
            return "má " + counted(l.boxes, "bednu", "bedny", "beden") + " a " + counted(l.goals, "cíl", "cíle", "cílů") +
                   ", každý cíl potřebuje kámen";
        case SOKOBAN_SOLVED: return "všechny bedny už stojí na cílech";
    }
    return "";
}

// SET_NOT_TEXT reports the byte offset from r; SET_LEVEL_REFUSED defers to level_error_text with
// the level's own error.
std::string set_file_error_text(const SetRead& r) {
    switch (r.error) {
        case SET_OK: return "";
        case SET_EMPTY: return "Soubor je prázdný.";
        case SET_NOT_TEXT:
            return "Soubor není úroveň této hry ani text s úrovněmi Sokobanu (na pozici " + std::to_string(r.offset) +
                   " je binární bajt).";
        case SET_UTF16: return "Soubor je v kódování UTF-16. Uložte ho prosím jako UTF-8.";
        case SET_TOO_LONG: return "Soubor je delší než 16 MB, větší než jakákoli sada úrovní.";
        case SET_NO_LEVEL:
            return "V souboru není žádná úroveň (řádky se zdmi #, bednami $, cíli . a hráčem @).";
        case SET_LEVEL_REFUSED: return level_error_text(r.level_error);
        case SET_NONE_FITS: return "Žádnou z úrovní v souboru hra neumí hrát.";
        case SET_UNREADABLE: return "Soubor nelze přečíst.";
    }
    return "";
}

// An empty folder stands for an unknown home folder and gets its own message.
std::string set_store_error_text(const std::string& folder) {
    return folder.empty() ? "Sadu nelze uložit: není známa domovská složka (HOME)."
                          : "Sadu se nepodařilo uložit do složky " + folder + ". Původní soubor zůstal beze změny.";
}

// levels is narrowed to int for counted.
std::string import_note_text(const std::string& set, size_t playable, size_t levels) {
    return "Sada „" + set + "“ přidána: hrát lze " + std::to_string(playable) + " z " +
           counted(int(levels), "úrovně", "úrovní", "úrovní") + ".";
}

// The box is queued before end_program, so a fatal message is among f.io.boxes when the throw
// unwinds the running handler.
void show_error(Form1& f, const std::string& text, const std::string& title, bool fatal) {
    f.io.boxes.push_back({text, title, fatal});
    if (fatal) end_program(f);
}

// The ended check queues at most one box once the program is ending; since nothing is thrown, code
// outside the handlers runs to its end.
void report_damaged_data(Form1& f) {
    if (f.io.ended) return;
    f.io.boxes.push_back({TEXT_DAMAGED_DATA, TITLE_ERROR, true});
    f.io.ended = true;
}

// ended is set before the throw, so a later report_damaged_data adds no second box.
void end_program(Form1& f) {
    f.io.ended = true;
    throw ProgramEnd{};
}
