// Every picture stored with the program: the surface that takes it and its
// size. The art generator draws exactly these; start-up gives them out.
#pragma once

// PICTURE(surface id, name, width, height)
#define ZORKIN_PICTURES(PICTURE)                    \
    PICTURE(S_FORM, "Form1", 640, 480)              \
    PICTURE(S_LOADING, "loading", 90, 20)           \
    PICTURE(S_LISTA_H, "ListaH", 640, 32)           \
    PICTURE(S_LISTA_D, "listaD", 640, 32)           \
    PICTURE(S_PWIN, "pWin", 640, 416)               \
    PICTURE(S_PDEAD, "pDead", 640, 416)             \
    PICTURE(S_PWIN_GOALS, "pWinGoals", 640, 416)    \
    PICTURE(S_CREDITS, "credits", 640, 416)         \
    PICTURE(S_STORY, "STORY", 640, 416)             \
    PICTURE(S_LOGO, "logo", 640, 416)               \
    PICTURE(S_LOGO2, "LOGO2", 640, 416)             \
    PICTURE(S_VICTORY, "VICTORY", 640, 416)         \
    PICTURE(S_ENDK, "ENDk", 640, 416)               \
    PICTURE(S_BACK_MENU_SH, "back_menu_sh", 250, 200) \
    PICTURE(S_PVORN, "pVorn", 120, 42)              \
    PICTURE(S_GFX_BACK, "gfx_back", 128, 208)       \
    PICTURE(S_GFX_WALL, "gfx_wall", 64, 90)         \
    PICTURE(S_MASK_WALL, "mask_wall", 64, 90)       \
    PICTURE(S_GFX_STONE, "gfx_stone", 128, 85)      \
    PICTURE(S_MASK_STONE, "mask_stone", 128, 85)    \
    PICTURE(S_GFX_BOMB, "gfx_bomb", 512, 85)        \
    PICTURE(S_MASK_BOMB, "mask_bomb", 512, 85)      \
    PICTURE(S_GFX_LASER, "gfx_laser", 256, 90)      \
    PICTURE(S_MASK_LASER, "mask_laser", 256, 90)    \
    PICTURE(S_GFX_MIRROR, "gfx_mirror", 128, 85)    \
    PICTURE(S_MASK_MIRROR, "mask_mirror", 128, 85)  \
    PICTURE(S_GFX_FIRE, "gfx_fire", 512, 85)        \
    PICTURE(S_MASK_FIRE, "mask_fire", 512, 85)      \
    PICTURE(S_GFX_FLAG, "gfx_flag", 256, 64)        \
    PICTURE(S_MASK_FLAG, "mask_flag", 256, 64)      \
    PICTURE(S_GFX_LASERL, "gfx_laserL", 576, 64)    \
    PICTURE(S_MASK_LASERL, "mask_laserL", 576, 64)  \
    PICTURE(S_GFX_ZOR, "gfx_zor", 320, 360)         \
    PICTURE(S_MASK_ZOR, "mask_zor", 320, 360)       \
    PICTURE(S_GFX_STONE_GOAL, "gfx_stone_goal", 128, 85)   \
    PICTURE(S_MASK_STONE_GOAL, "mask_stone_goal", 128, 85) \
    PICTURE(S_IFONT, "iFont", 570, 9)               \
    PICTURE(S_ILED, "iLed", 4, 2)                   \
    PICTURE(S_GFX_BTN_CLOSE, "gfx_btn_close", 120, 40) \
    PICTURE(S_CURSOR, "cursor", 32, 32)             \
    PICTURE(S_TOOL_ICONS, "tool_icons", 200, 25)

// The editor's tile files in gfx/editor_gfx/: TILE(surface id, file, width, height)
#define ZORKIN_EDITOR_TILES(TILE)             \
    TILE(S_PIC_CHLOP, "chlop.gif", 40, 40)    \
    TILE(S_PIC_BOX0, "back.gif", 80, 40)      \
    TILE(S_PIC_BOX1, "wall.gif", 40, 40)      \
    TILE(S_PIC_BOX2, "stone.gif", 80, 40)     \
    TILE(S_PIC_BOX3, "bomb.gif", 40, 40)      \
    TILE(S_PIC_BOX4, "laser.gif", 160, 40)    \
    TILE(S_PIC_BOX5, "mirror.gif", 80, 40)    \
    TILE(S_PIC_BOX7, "flag.gif", 40, 40)      \
    TILE(S_PIC_LASERL, "laserL.gif", 360, 40) \
    TILE(S_MASK_DITHER, "mask.gif", 40, 40)
