// The surfaces of the window, by number: those it shows and the pictures
// drawn from.
#pragma once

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
    S_SETS,     // the set list and a set's level list, over the whole window
    S_NACITAM,
    S_LOADING,  // inside nacitam
    S_NOTICE,   // a short sign above everything (sound off or on)
    // Never shown.
    S_STS,
    S_PWIN,
    S_PDEAD,
    S_PWIN_GOALS,  // the win on a level without a flag: every goal covered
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
    S_GFX_STONE_GOAL,  // the stones as they stand on a goal square
    S_MASK_STONE_GOAL,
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
