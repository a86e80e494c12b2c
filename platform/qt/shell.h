// The Qt shell: one widget per shown surface and control, mirrored from the
// window record after every event and frame. It makes no game decision.
#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "app/form.h"

class Shell;

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Shell* shell, int id, QWidget* parent);
    int id;
    uint32_t painted = ~0u;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Shell* shell_;
};

class Shell : public QWidget {
public:
    explicit Shell(Form1& form);
    Form1& form;

    // Brings the game up to now, runs one event handler, mirrors the result.
    template <typename Fn>
    void deliver(Fn handler) {
        catch_up();
        handler();
        after_event();
    }
    void catch_up();
    void after_event();
    void paint_surface(QWidget* w, int id);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void sync();
    void schedule();
    void show_boxes();
    int64_t now_ms() const;

    QElapsedTimer clock_;
    QTimer wake_;
    std::vector<QWidget*> surface_widgets_;
    std::vector<QWidget*> control_widgets_;
    std::vector<int> cursors_;
    size_t boxes_shown_ = 0;
    uint32_t form_painted_ = ~0u;
    bool syncing_ = false;
};
