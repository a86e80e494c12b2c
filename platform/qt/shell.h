// The Qt shell: one widget per shown surface and control, mirrored from the
// window record after every event and frame. It makes no game decision.
#pragma once
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "app/form.h"
#include "app/host.h"
#include "platform/qt/sound.h"

class Shell;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Shell* shell, int id, QWidget* parent);
    int id;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Shell* shell_;
};

// The window that shows the shell scaled by a whole factor, sharp, centred on
// black: the shell is embedded in a scene and drawn from a 640 x 480 cache.
// Mouse positions are snapped to the top-left device pixel of their game
// pixel, so every widget below sees whole game coordinates.
class HostView : public QGraphicsView {
public:
    explicit HostView(Shell* shell);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QMouseEvent snapped(const QMouseEvent& e) const;
    Shell* shell_;
};

class Shell : public QWidget {
public:
    // `scale` is the whole factor of the window (1: the plain 640 x 480 window).
    Shell(Form1& form, int scale);
    ~Shell() override;
    Form1& form;
    // For start-up checks of an installed game: quit once the window has
    // painted its first picture; a message box is printed and ends the run.
    bool exit_after_first_frame = false;
    bool first_frame_painted = false;

    // Shows the window: the plain one at scale 1, else the scaled view.
    void show_window();
    // F11: fullscreen with the largest whole factor that fits, and back.
    void toggle_fullscreen();
    // Sets the scaled view's factor for its size; called on every resize.
    void fit();
    // The window on screen: this one, or the scaled view once there is one.
    QWidget* top();
    // The window's close button: true when the program ends (the game may ask first).
    bool window_closed();
    // The event loop; its exit status is non-zero when a fatal message box
    // ended the program.
    int run();

    // Brings the game up to now, runs one event handler, mirrors the result.
    template <typename Fn>
    void deliver(Fn handler) {
        host_event(form, now_ms(), handler);
        after_event();
    }
    void after_event();
    void paint_surface(QWidget* w, int id, const QRect& part);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void embed();
    void sync();
    void apply(const Changes& c);
    void place_surface(QWidget* w, int id);
    void sync_control(int id);
    void schedule();
    void show_boxes();
    int64_t now_ms() const;

    QElapsedTimer clock_;
    QTimer wake_;
    Sounds sounds_;
    std::vector<QWidget*> surface_widgets_;
    std::vector<QWidget*> control_widgets_;
    std::vector<int> cursors_;
    Mirror mirror_;  // what has been passed on to Qt
    // The control texts last handed to Qt: only changes are passed on.
    std::vector<std::string> shown_texts_;
    std::vector<std::vector<std::string>> shown_items_;  // list box rows last handed to Qt
    FILE* paint_log_ = nullptr;              // ZORKIN_PAINT_LOG: a line per key and per paint of the view
    uint64_t logged_key_ = 0;                // the last key event logged: its time, press or release, key
    int boxes_open_ = 0;   // message boxes on screen now: the program waits for them
    int exit_status_ = 0;
    bool syncing_ = false;
    int scale_ = 1;
    int shown_factor_ = 1;  // game pixels to device pixels as now shown
    HostView* view_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
    QRect normal_geometry_;
    bool fullscreen_ = false;
};
