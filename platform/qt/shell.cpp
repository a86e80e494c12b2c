#include "platform/qt/shell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/events.h"
#include "app/key_codes.h"
#include "app/clock.h"
#include "app/frame.h"
#include "app/level_end.h"
#include "app/modes.h"
#include "app/screens.h"
#include "app/texts.h"

namespace {

QColor qcolour(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QImage image_of(const Surface& s) {
    return QImage(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
                  QImage::Format_RGB32);
}

constexpr int GAME_W = 640, GAME_H = 480;

// A position in game pixels: a point inside a pixel belongs to that pixel
// (rounding would hand the right half of one pixel to the next).
QPoint game_point(const QMouseEvent* e) {
    return QPoint(static_cast<int>(std::floor(e->position().x())), static_cast<int>(std::floor(e->position().y())));
}

// Qt's key as the game names it (app/key_codes.h); -1 for keys it never reads.
int virtual_key(int key) {
    switch (key) {
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        default: break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return VK_A + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_0 + (key - Qt::Key_0);
    return -1;
}

// The smallest font a text is shrunk to: still readable on a desktop.
constexpr double MIN_FIT_PT = 6.5;

// The label's own font, or a smaller one where its wrapped text would be cut.
void fit_label_font(QLabel* l, const Control& c) {
    QFont font = l->font();
    double pt = c.font_pt > 0 ? c.font_pt : QApplication::font(l).pointSizeF();
    if (pt <= 0) return;  // a font sized in pixels: left as it is
    font.setPointSizeF(pt);
    l->setFont(font);
    while (pt > MIN_FIT_PT && l->heightForWidth(l->width()) > l->height()) {
        pt -= 0.25;
        font.setPointSizeF(pt);
        l->setFont(font);
    }
}

class ClickLabel;
void show_highlight(ClickLabel* l, const Control& c);

class ClickLabel : public QLabel {
public:
    ClickLabel(Shell* shell, int id, QWidget* parent) : QLabel(parent), shell_(shell), id_(id) {
        setMouseTracking(true);
    }
    bool highlighted = false;  // as last shown

protected:
    // The pointer moving over an item takes the highlight; a panel that
    // appears under a resting pointer (an enter without a move) does not.
    void mouseMoveEvent(QMouseEvent* e) override {
        QLabel::mouseMoveEvent(e);
        shell_->deliver([&] { on_hover(shell_->form, id_); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            shell_->deliver([&] { on_click(shell_->form, id_); });
    }

private:
    Shell* shell_;
    int id_;
};

class FocusLineEdit : public QLineEdit {
public:
    FocusLineEdit(Shell* shell, int id, QWidget* parent) : QLineEdit(parent), shell_(shell), id_(id) {
        connect(this, &QLineEdit::returnPressed, this, [this] { shell_->deliver([&] { on_enter(shell_->form, id_); }); });
    }

protected:
    // Escape in a box is the game's to answer (the password panel closes).
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
            shell_->deliver([&] { on_escape(shell_->form, id_); });
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        shell_->deliver([&] { on_lost_focus(shell_->form, id_); });
    }

private:
    Shell* shell_;
    int id_;
};

// A highlighted menu item shows inverted: its text colour fills it, the
// panel's grey writes the text.
void show_highlight(ClickLabel* l, const Control& c) {
    if (l->highlighted == c.highlighted) return;
    l->highlighted = c.highlighted;
    QPalette pal = l->palette();
    const QColor panel_grey(32, 32, 32);
    pal.setColor(QPalette::WindowText, c.highlighted ? panel_grey : qcolour(c.fore_colour));
    if (c.highlighted || !c.back_transparent) pal.setColor(QPalette::Window, c.highlighted ? qcolour(c.fore_colour) : qcolour(c.back_colour));
    l->setAutoFillBackground(c.highlighted || !c.back_transparent);
    l->setPalette(pal);
}

}  // namespace

SurfaceWidget::SurfaceWidget(Shell* shell, int id_, QWidget* parent) : QWidget(parent), id(id_), shell_(shell) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on a picture surface takes the focus, so a text box being typed
    // in loses it there (the editor applies a map size on that).
    setFocusPolicy(Qt::ClickFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* e) { shell_->paint_surface(this, id, e->rect()); }

// Qt's mouse buttons as the game names them; 0 for the others.
int game_buttons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? MOUSE_LEFT : 0) | (b & Qt::RightButton ? MOUSE_RIGHT : 0);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = game_point(e);
    const int held = game_buttons(e->buttons());
    shell_->deliver([&] { on_mouse_move(shell_->form, id, p.x(), p.y(), held); });
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
    QPoint p = game_point(e);
    const int button = game_buttons(e->button());
    if (button) shell_->deliver([&] { on_mouse_down(shell_->form, id, p.x(), p.y(), button); });
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    QPoint p = game_point(e);
    const int button = game_buttons(e->button());
    if (button) shell_->deliver([&] { on_mouse_up(shell_->form, id, p.x(), p.y(), button); });
    if (button == MOUSE_LEFT && rect().contains(p))
        shell_->deliver([&] { on_surface_click(shell_->form, id, p.x(), p.y()); });
}

HostView::HostView(Shell* shell) : shell_(shell) {
    setWindowTitle("Zorkin");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(Qt::black);
    setAlignment(Qt::AlignCenter);
    setRenderHints({});  // whole factors, nearest neighbour
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setMouseTracking(true);
    setScene(new QGraphicsScene(0, 0, GAME_W, GAME_H, this));
}

QMouseEvent HostView::snapped(const QMouseEvent& e) const {
    const QPointF scene = mapToScene(QPoint(static_cast<int>(std::floor(e.position().x())),
                                            static_cast<int>(std::floor(e.position().y()))));
    const QPointF local = mapFromScene(QPointF(std::floor(scene.x()), std::floor(scene.y())));
    const QPointF delta = local - e.position();
    return QMouseEvent(e.type(), local, e.scenePosition() + delta, e.globalPosition() + delta, e.button(), e.buttons(),
                       e.modifiers(), e.pointingDevice());
}

void HostView::mousePressEvent(QMouseEvent* e) {
    QMouseEvent s = snapped(*e);
    // Qt gives the focus on a click only for events from the window system,
    // and this one is made here: the same rule, by hand. The nearest enabled
    // widget under the pointer that takes focus on a click gets it.
    const QPointF at = mapToScene(s.position().toPoint());
    for (QWidget* w = shell_->childAt(at.toPoint()); w && w != shell_; w = w->parentWidget())
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    QGraphicsView::mousePressEvent(&s);
    e->setAccepted(s.isAccepted());
}

void HostView::mouseReleaseEvent(QMouseEvent* e) {
    QMouseEvent s = snapped(*e);
    QGraphicsView::mouseReleaseEvent(&s);
    e->setAccepted(s.isAccepted());
}

void HostView::mouseDoubleClickEvent(QMouseEvent* e) {
    QMouseEvent s = snapped(*e);
    QGraphicsView::mouseDoubleClickEvent(&s);
    e->setAccepted(s.isAccepted());
}

void HostView::mouseMoveEvent(QMouseEvent* e) {
    QMouseEvent s = snapped(*e);
    QGraphicsView::mouseMoveEvent(&s);
    e->setAccepted(s.isAccepted());
}

void HostView::resizeEvent(QResizeEvent* e) {
    QGraphicsView::resizeEvent(e);
    shell_->fit();
}

void HostView::closeEvent(QCloseEvent* e) {
    if (shell_->window_closed()) e->accept();
    else e->ignore();
}

Shell::Shell(Form1& f, int scale)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      form(f), scale_(std::max(1, scale)) {
    clock_.start();
    setWindowTitle("Zorkin");
    setFixedSize(GAME_W, GAME_H);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    build();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { deliver([] {}); });
    qApp->installEventFilter(this);
    // For tests of the window's pace: the moment and frame of every key and every paint of the view.
    const QByteArray log = qgetenv("ZORKIN_PAINT_LOG");
    if (!log.isEmpty()) paint_log_ = std::fopen(log.constData(), "w");
    if (paint_log_) std::setvbuf(paint_log_, nullptr, _IOLBF, 0);  // whole lines, even when the game is killed
    sync();
    schedule();
}

Shell::~Shell() {
    if (paint_log_) std::fclose(paint_log_);
    // The scene would delete the shell with its proxy: hand it back first.
    if (view_) {
        qApp->removeEventFilter(this);
        proxy_->setWidget(nullptr);
        delete view_;
    }
}

int64_t Shell::now_ms() const { return clock_.elapsed(); }

QWidget* Shell::top() { return view_ ? static_cast<QWidget*>(view_) : this; }

void Shell::show_window() {
    if (scale_ > 1) embed();
    top()->show();
    top()->activateWindow();  // take the keyboard also where no window manager hands it over
    open_sounds(sounds_);
}

// From now on the shell lives in the scaled view (at once when scaled, or on
// the first F11), so the plain window at scale 1 is exactly the old one.
void Shell::embed() {
    if (view_) return;
    const bool was_shown = isVisible();
    const QPoint at = pos();
    if (was_shown) hide();
    view_ = new HostView(this);
    view_->setWindowIcon(windowIcon());
    proxy_ = view_->scene()->addWidget(this);
    proxy_->setPos(0, 0);
    show();  // inside the scene now: the hide above made the proxy hidden too
    // Drawn once at 640 x 480 and then scaled: every widget is pixel-exact.
    proxy_->setCacheMode(QGraphicsItem::ItemCoordinateCache, QSize(GAME_W, GAME_H));
    proxy_->setFocusPolicy(Qt::StrongFocus);
    proxy_->setFocus();
    // A window larger than the screen would be cut: the factor shrinks to fit.
    if (QScreen* screen = was_shown ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        scale_ = std::max(1, std::min({scale_, area.width() / GAME_W, area.height() / GAME_H}));
    }
    view_->setFixedSize(GAME_W * scale_, GAME_H * scale_);
    if (was_shown) {
        view_->move(at);
        view_->show();
        view_->activateWindow();
    }
    fit();
}

void Shell::toggle_fullscreen() {
    embed();
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        normal_geometry_ = view_->geometry();
        view_->setMinimumSize(0, 0);
        view_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Without a window manager the state alone does not resize the
        // window; a resize after it would end the state again.
        if (QScreen* screen = view_->screen()) view_->setGeometry(screen->geometry());
        view_->showFullScreen();
    } else {
        view_->showNormal();
        view_->setFixedSize(GAME_W * scale_, GAME_H * scale_);
        view_->setGeometry(normal_geometry_);
    }
    view_->activateWindow();
    fit();
    // A message box open now stays above the window and keeps the keyboard
    // (without a window manager nothing else restacks it).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) {
            w->raise();
            w->activateWindow();
        }
}

void Shell::fit() {
    if (!view_) return;
    int factor = scale_;
    if (fullscreen_) {
        // The largest whole factor in device pixels that fits the screen.
        const QSize area = view_->viewport()->size();
        const double dpr = view_->devicePixelRatioF();
        factor = std::max(1, std::min(static_cast<int>(area.width() * dpr) / GAME_W,
                                      static_cast<int>(area.height() * dpr) / GAME_H));
        view_->setTransform(QTransform::fromScale(factor / dpr, factor / dpr));
    } else {
        view_->setTransform(QTransform::fromScale(factor, factor));
    }
    if (factor != shown_factor_) {
        shown_factor_ = factor;
        cursors_.assign(SURFACE_COUNT, -1);  // the game's pointer picture grows with the picture
        mirror_.all = true;
        sync();
    }
}

int Shell::run() { return form.io.ended ? exit_status_ : qApp->exec(); }

bool Shell::window_closed() {
    // The game may ask "Uložit změny?" instead; it ends the program itself then.
    deliver([&] { on_close(form); });
    if (!form.io.ended) return false;
    qApp->quit();
    return true;
}

void Shell::build() {
    surface_widgets_.assign(SURFACE_COUNT, nullptr);
    cursors_.assign(SURFACE_COUNT, -1);
    shown_texts_.assign(CONTROL_COUNT, std::string(1, '\1'));  // no text yet: the first sync sets every one
    shown_items_.assign(CONTROL_COUNT, {});
    // Surfaces in stacking order: a widget created later lies above.
    for (int id = 0; id < SURFACE_COUNT; ++id) {
        const Surface& s = form.surf[id];
        if (id == S_FORM || s.parent < 0) continue;
        QWidget* parent = s.parent == S_FORM ? static_cast<QWidget*>(this) : surface_widgets_[s.parent];
        if (!parent) continue;
        surface_widgets_[id] = new SurfaceWidget(this, id, parent);
    }
    control_widgets_.assign(CONTROL_COUNT, nullptr);
    for (int id = 0; id < CONTROL_COUNT; ++id) {
        const Control& c = form.ctl[id];
        QWidget* parent = c.parent == S_FORM ? static_cast<QWidget*>(this) : surface_widgets_[c.parent];
        if (!parent) continue;
        QWidget* w = nullptr;
        switch (c.kind) {
            case CK_LABEL: {
                auto* l = new ClickLabel(this, id, parent);
                l->setWordWrap(true);
                l->setAlignment(c.centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
                if (c.border) l->setFrameStyle(QFrame::Box | QFrame::Plain);
                QPalette pal = l->palette();
                pal.setColor(QPalette::WindowText, qcolour(c.fore_colour));
                if (!c.back_transparent) {
                    l->setAutoFillBackground(true);
                    pal.setColor(QPalette::Window, qcolour(c.back_colour));
                }
                l->setPalette(pal);
                if (c.bold || c.font_pt > 0) {
                    QFont font = l->font();
                    font.setBold(c.bold);
                    if (c.font_pt > 0) font.setPointSizeF(c.font_pt);
                    l->setFont(font);
                }
                w = l;
                break;
            }
            case CK_TEXT_BOX: {
                auto* e = new FocusLineEdit(this, id, parent);
                if (c.max_length > 0) e->setMaxLength(c.max_length);
                if (!c.placeholder.empty()) e->setPlaceholderText(QString::fromStdString(c.placeholder));
                if (c.centred) e->setAlignment(Qt::AlignCenter);
                QPalette pal = e->palette();
                if (!c.back_transparent) pal.setColor(QPalette::Base, qcolour(c.back_colour));
                if (c.fore_colour) pal.setColor(QPalette::Text, qcolour(c.fore_colour));
                e->setPalette(pal);
                if (c.font_pt > 0) {
                    QFont font = e->font();
                    font.setPointSizeF(c.font_pt);
                    e->setFont(font);
                }
                connect(e, &QLineEdit::textEdited, this, [this, id](const QString& t) {
                    deliver([&] { on_text_edited(form, id, t.toStdString()); });
                });
                w = e;
                break;
            }
            case CK_BUTTON: {
                auto* b = new QPushButton(parent);
                b->setFocusPolicy(Qt::ClickFocus);
                connect(b, &QPushButton::clicked, this, [this, id] { deliver([&] { on_click(form, id); }); });
                w = b;
                break;
            }
            case CK_TOOL_BUTTON: {
                auto* b = new QToolButton(parent);
                b->setCheckable(true);
                b->setAutoExclusive(true);
                // Never the keyboard's: the arrow keys move the editor's view,
                // not the choice of tool. A click still takes the focus from a
                // size box (to the toolbar), which applies the size.
                b->setFocusPolicy(Qt::NoFocus);
                const Surface& icons = form.surf[S_TOOL_ICONS];
                if (c.icon >= 0 && icons.width >= 25 * (c.icon + 1))
                    b->setIcon(QPixmap::fromImage(image_of(icons).copy(25 * c.icon, 0, 25, 25)));
                b->setIconSize(QSize(21, 21));
                connect(b, &QToolButton::clicked, this, [this, id] { deliver([&] { on_click(form, id); }); });
                w = b;
                break;
            }
            case CK_SCROLL_BAR: {
                auto* sb = new QScrollBar(Qt::Horizontal, parent);
                sb->setFocusPolicy(Qt::NoFocus);  // as the tool buttons
                sb->setPageStep(1);  // a click on the track moves one step, as on an arrow
                connect(sb, &QScrollBar::valueChanged, this, [this, id](int v) {
                    if (!syncing_) deliver([&] { on_scroll(form, id, v); });
                });
                w = sb;
                break;
            }
            case CK_LIST_BOX: {
                auto* list = new QListWidget(parent);
                list->setFocusPolicy(Qt::NoFocus);
                connect(list, &QListWidget::itemClicked, this, [this, id, list](QListWidgetItem* item) {
                    const int row = list->row(item);
                    deliver([&] { on_list_pick(form, id, row, false); });
                });
                connect(list, &QListWidget::itemDoubleClicked, this, [this, id, list](QListWidgetItem* item) {
                    const int row = list->row(item);
                    deliver([&] { on_list_pick(form, id, row, true); });
                });
                w = list;
                break;
            }
        }
        control_widgets_[id] = w;
    }
}

// Paints only `part`, the rectangle Qt asks for: mostly the part the game presented.
void Shell::paint_surface(QWidget* w, int id, const QRect& part) {
    const Surface& s = form.surf[id].shows >= 0 ? form.surf[form.surf[id].shows] : form.surf[id];
    QPainter p(w);
    if (s.width < w->width() || s.height < w->height()) p.fillRect(part, qcolour(s.back_colour));
    const QRect drawn = part & QRect(0, 0, s.width, s.height);
    if (!drawn.isEmpty()) p.drawImage(drawn.topLeft(), image_of(s), drawn);
    if (paint_log_ && id == S_BACK)
        std::fprintf(paint_log_, "paint %lld frame %lld hero %d %d\n", static_cast<long long>(now_ms()),
                     static_cast<long long>(form.frame_count), form.g.player_px, form.g.player_py);
    if (exit_after_first_frame && !first_frame_painted) {
        first_frame_painted = true;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
}

void Shell::paintEvent(QPaintEvent* e) { paint_surface(this, S_FORM, e->rect()); }

void Shell::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = game_point(e);
    deliver([&] { on_mouse_move(form, S_FORM, p.x(), p.y()); });
}

bool Shell::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            // F11 belongs to the window: neither the game nor a text box sees it.
            if (k->key() == Qt::Key_F11) {
                if (event->type() == QEvent::KeyPress && !k->isAutoRepeat()) toggle_fullscreen();
                return true;
            }
            // In the scaled view a key reaches the view first and then the
            // embedded widget: the game hears it once, from the view.
            if (view_ && watched != view_) break;
            // Keys typed into a text box are the box's (Enter included); a
            // release always reaches the game, so no key stays down.
            QWidget* focused = focusWidget();
            const bool typing = qobject_cast<QLineEdit*>(focused) && focused->hasFocus();
            const bool press = event->type() == QEvent::KeyPress;
            int vk = virtual_key(k->key());
            if (vk >= 0 && !k->isAutoRepeat() && !(typing && press)) {
                deliver([&] { on_key(form, vk, press); });
                // One line per key event, which passes here once for each object it is sent to.
                const uint64_t seen = (uint64_t(k->timestamp()) << 9) | (uint64_t(press) << 8) | uint64_t(vk);
                if (paint_log_ && std::exchange(logged_key_, seen) != seen)
                    std::fprintf(paint_log_, "key %d %s %lld frame %lld\n", vk, press ? "down" : "up",
                                 static_cast<long long>(now_ms()), static_cast<long long>(form.frame_count));
            }
            // Elsewhere the arrow keys are the game's alone: no widget moves its
            // focus or its choice with them.
            const bool arrow = k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Up ||
                               k->key() == Qt::Key_Down;
            // Nor does Tab move the focus: held in play it shows the whole map.
            if ((arrow || k->key() == Qt::Key_Tab) && !typing) return true;
            break;
        }
        case QEvent::WindowDeactivate:
            if (watched == top()) deliver([&] { on_all_keys_up(form); });
            break;
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void Shell::closeEvent(QCloseEvent* e) {
    if (window_closed()) e->accept();
    else e->ignore();
}

void Shell::after_event() {
    sync();
    show_boxes();
    // The game asked for a file to bring in as a level set.
    if (form.io.file_asked && !form.io.ended) {
        form.io.file_asked = false;
        ++boxes_open_;
        const QString path = QFileDialog::getOpenFileName(top(), QString::fromUtf8(TEXT_IMPORT_TITLE), QString(),
                                                          QString::fromUtf8(TEXT_IMPORT_FILTER));
        --boxes_open_;
        if (!path.isEmpty()) {
            const std::string file = QFile::encodeName(path).toStdString();
            deliver([&] { on_file_chosen(form, file); });
            return;
        }
    }
    if (form.io.ended) {
        wake_.stop();
        // An event let through by an open box (its window taking the focus)
        // must not end the program under it: the box ends it when closed.
        if (boxes_open_ == 0) qApp->exit(exit_status_);
        return;
    }
    schedule();
}

// Sleeps until a timer ticks or a frame can change the picture; the frames
// before it run when the shell next wakes, for an event or for that moment.
void Shell::schedule() {
    int64_t due = host_wake_at(form);
    if (due == INT64_MAX) {
        wake_.stop();
        return;
    }
    int64_t wait = std::max<int64_t>(0, due - now_ms());
    wake_.start(static_cast<int>(std::min<int64_t>(wait, 1000)));
}

void Shell::show_boxes() {
    MessageBox box;
    while (host_next_box(form, mirror_, box)) {
        if (exit_after_first_frame) {  // a start-up check: nobody is there to close a box
            std::fprintf(stderr, "zorkin: %s: %s\n", box.title.c_str(), box.text.c_str());
            form.io.ended = true;
            return;
        }
        ++boxes_open_;
        QMessageBox::critical(top(), QString::fromStdString(box.title), QString::fromStdString(box.text));
        --boxes_open_;
        host_box_closed(form, box, now_ms());
        if (box.fatal) {
            exit_status_ = 1;
            return;
        }
    }
}

// Passes on to Qt what changed since the last look: everything after an
// event handler (handlers write the record's fields directly), after frames
// alone only what the change counts say moved.
void Shell::sync() {
    Changes c;
    host_changes(form, mirror_, c);
    play_sounds(sounds_, c.sounds, form.sound_on);
    apply(c);
}

void Shell::apply(const Changes& c) {
    syncing_ = true;
    QWidget* had_focus = focusWidget();
    for (int id : c.placed)
        if (id != S_FORM && surface_widgets_[id]) place_surface(surface_widgets_[id], id);
    for (const auto& [id, part] : c.painted) {
        QWidget* w = id == S_FORM ? static_cast<QWidget*>(this) : surface_widgets_[id];
        if (!w) continue;
        if (part.w < 0) w->update();
        else w->update(part.x, part.y, part.w, part.h);
    }
    for (int id : c.controls)
        if (control_widgets_[id]) sync_control(id);
    syncing_ = false;
    // The game asked for the keyboard to go to a control (the password box as its panel opens).
    const int id = c.focus;
    if (id >= 0 && id < CONTROL_COUNT && control_widgets_[id] && control_widgets_[id]->isVisible()) {
        control_widgets_[id]->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(control_widgets_[id])) e->end(false);
    }
    // A dialog hidden with the focus in it hands the focus on down Qt's chain,
    // often to a size box, which would then take the arrow keys: it goes to the
    // view instead.
    // A box whose panel was hidden under it (the password box, confirmed with
    // Enter) may keep the focus while unseen, and would swallow every key.
    QWidget* now = focusWidget();
    const bool unseen_box = qobject_cast<QLineEdit*>(now) && !now->isVisible();
    if (unseen_box || (had_focus && had_focus != now && !had_focus->isVisible() && qobject_cast<QLineEdit*>(now))) {
        QWidget* back = surface_widgets_[S_BACK];
        (back && back->isVisible() ? back : static_cast<QWidget*>(this))->setFocus(Qt::OtherFocusReason);
    }
}

void Shell::place_surface(QWidget* widget, int id) {
    auto* w = static_cast<SurfaceWidget*>(widget);
    const Surface& s = form.surf[id];
    if (w->geometry() != QRect(s.left, s.top, s.width, s.height)) w->setGeometry(s.left, s.top, s.width, s.height);
    if (w->isVisibleTo(w->parentWidget()) != s.visible) w->setVisible(s.visible);
    if (cursors_[id] != s.cursor) {
        cursors_[id] = s.cursor;
        if (s.cursor == CURSOR_CROSSHAIR) {
            w->setCursor(Qt::CrossCursor);
        } else if (s.cursor == CURSOR_PLAY && form.surf[S_CURSOR].width > 0) {
            // Pure black is the pointer picture's transparent colour.
            QImage img = image_of(form.surf[S_CURSOR]).convertToFormat(QImage::Format_ARGB32);
            img.setAlphaChannel(img.createMaskFromColor(0xFF000000u, Qt::MaskOutColor)
                                    .convertToFormat(QImage::Format_Alpha8));
            if (shown_factor_ > 1)
                img = img.scaled(img.size() * shown_factor_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            w->setCursor(QCursor(QPixmap::fromImage(img), 0, 0));
        } else {
            w->unsetCursor();
        }
    }
}

void Shell::sync_control(int id) {
    QWidget* w = control_widgets_[id];
    const Control& c = form.ctl[id];
    if (w->geometry() != QRect(c.left, c.top, c.width, c.height)) w->setGeometry(c.left, c.top, c.width, c.height);
    if (w->isVisibleTo(w->parentWidget()) != c.visible) w->setVisible(c.visible);
    if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
    if (c.kind == CK_LABEL) show_highlight(static_cast<ClickLabel*>(w), c);
    // A text box is compared with what it shows: typing changes that without the game.
    if ((c.kind == CK_LABEL || c.kind == CK_BUTTON) && shown_texts_[id] == c.text) return;
    shown_texts_[id] = c.text;
    QString text = QString::fromStdString(c.text);
    switch (c.kind) {
        case CK_LABEL:
            if (static_cast<QLabel*>(w)->text() != text) static_cast<QLabel*>(w)->setText(text);
            if (c.shrink_to_fit) fit_label_font(static_cast<QLabel*>(w), c);
            break;
        case CK_TEXT_BOX:
            if (static_cast<QLineEdit*>(w)->text() != text) static_cast<QLineEdit*>(w)->setText(text);
            break;
        case CK_BUTTON:
            if (static_cast<QPushButton*>(w)->text() != text) static_cast<QPushButton*>(w)->setText(text);
            break;
        case CK_TOOL_BUTTON:
            if (static_cast<QToolButton*>(w)->isChecked() != c.checked) static_cast<QToolButton*>(w)->setChecked(c.checked);
            break;
        case CK_SCROLL_BAR: {
            auto* sb = static_cast<QScrollBar*>(w);
            if (sb->minimum() != c.minimum || sb->maximum() != c.maximum) sb->setRange(c.minimum, c.maximum);
            if (sb->value() != c.value) sb->setValue(c.value);
            break;
        }
        case CK_LIST_BOX: {
            auto* list = static_cast<QListWidget*>(w);
            if (shown_items_[id] != c.items) {
                shown_items_[id] = c.items;
                list->clear();
                for (const std::string& item : c.items) list->addItem(QString::fromStdString(item));
            }
            if (list->currentRow() != c.value) list->setCurrentRow(c.value);
            break;
        }
    }
}
