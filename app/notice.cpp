/*
 * show_notice puts the text in the sign, shows it and sets notice_until; notice_over hides it and
 * sets -1.
 */
#include "app/notice.h"

#include "app/form.h"
#include "app/screens.h"

void show_notice(Form1& f, const std::string& text) {
    set_text(f.ctl[C_NOTICE], text);
    show_screen(f, SCREEN_NOTICE);
    f.notice_until = f.io.now_ms + NOTICE_MS;
}

void notice_over(Form1& f) {
    show_screen(f, SCREEN_NOTICE_GONE);
    f.notice_until = -1;
}
