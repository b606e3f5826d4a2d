#include "platform.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

ReplyPointer<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type, uint32_t length) {
    return ReplyPointer<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr));
}

// A window manager that keeps to the desktop's conventions is running: its check window exists.
bool managerRuns(xcb_connection_t* connection, xcb_window_t root) {
    const auto check = property(connection, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                                XCB_ATOM_WINDOW, 1);
    if (!check || check->value_len != 1) {
        return false;
    }
    const xcb_window_t manager = *static_cast<xcb_window_t*>(xcb_get_property_value(check.get()));
    // A check window left behind by a manager that has gone no longer exists.
    const ReplyPointer<xcb_get_window_attributes_reply_t> alive(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, manager), nullptr));
    return bool(alive);
}

// Such a manager runs, and it offers to announce frames before mapping.
bool managerOffersFrameRequest(xcb_connection_t* connection, xcb_window_t root,
                               xcb_atom_t request) {
    if (!managerRuns(connection, root)) {
        return false;
    }
    const auto supported =
        property(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!supported) {
        return false;
    }
    const auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(supported.get()));
    for (uint32_t i = 0; i < supported->value_len; ++i) {
        if (atoms[i] == request) {
            return true;
        }
    }
    return false;
}

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The frame the manager announces, in the window's own pixels: the manager counts the screen's,
// which a scaled window (QT_SCALE_FACTOR) has more of than its own.
std::optional<QMargins> announcedFrame(xcb_connection_t* connection, const QWindow& window,
                                       xcb_atom_t extents) {
    const auto reply = property(connection, static_cast<xcb_window_t>(window.winId()), extents,
                                XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || reply->value_len != 4) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* sides = static_cast<uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3])) /
           window.devicePixelRatio();
}

// Asks for centre gravity in the size hints the toolkit has written for the window (it writes
// them as it creates and places the window, and again as it maps it, with a gravity of its own).
// False where it has written none.
bool askCentreGravity(xcb_connection_t* connection, xcb_window_t window) {
    // WM_SIZE_HINTS: flags, then 16 fields of sizes and aspects, then the window's gravity.
    constexpr uint32_t length = 18, gravityGiven = 1u << 9;
    const auto given =
        property(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, length);
    if (!given || given->format != 32 || given->value_len != length) {
        return false;
    }
    std::array<uint32_t, length> hints{};
    std::memcpy(hints.data(), xcb_get_property_value(given.get()), sizeof hints);
    hints[0] |= gravityGiven;
    hints[length - 1] = XCB_GRAVITY_CENTER;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, length, hints.data());
    return true;
}

// Until the manager has taken the window in: it has read the window's hints and placed it, and
// says so in the window's WM_STATE. At most `bound`.
void waitUntilManaged(xcb_connection_t* connection, xcb_window_t window,
                      std::chrono::milliseconds bound) {
    const xcb_atom_t state = atom(connection, "WM_STATE");
    const auto deadline = std::chrono::steady_clock::now() + bound;
    do {
        const auto reply = property(connection, window, state, state, 2);
        if (reply && reply->value_len != 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
}

// Watches the X11 events for the announcement of one window's frame.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(xcb_connection_t* connection, const QWindow& window, xcb_atom_t extents,
               QMargins assumed, std::function<void(QMargins)> framed)
        : connection(connection), window(window), extents(extents), assumed(assumed),
          framed(std::move(framed)) {
        qGuiApp->installNativeEventFilter(this);
        // Later than this, the user may have placed the window: it stays where it is.
        QTimer::singleShot(3000, this, &QObject::deleteLater);
    }
    ~FrameWatch() override { qGuiApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (done || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* change = static_cast<xcb_property_notify_event_t*>(message);
        if (change->window == static_cast<xcb_window_t>(window.winId()) &&
            change->atom == extents) {
            announce();
        }
        return false;
    }

    void announce() {
        const std::optional<QMargins> frame = announcedFrame(connection, window, extents);
        if (frame && *frame != assumed) {
            done = true;
            // After Qt has handled the event, not inside its event handling.
            QTimer::singleShot(0, this, [this, margins = *frame] {
                framed(margins);
                deleteLater();
            });
        }
    }

private:
    xcb_connection_t* connection;
    const QWindow& window;
    xcb_atom_t extents;
    QMargins assumed;
    std::function<void(QMargins)> framed;
    bool done = false;
};

} // namespace

bool whenFramed(QWindow& window, QMargins assumed, std::function<void(QMargins)> framed) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return false;
    }
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    auto* watch = new FrameWatch(connection, window, extents, assumed, std::move(framed));
    watch->setParent(&window);
    watch->announce(); // announced already
    return true;
}

std::optional<QMargins> frameBeforeMapping(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !managerOffersFrameRequest(connection, screen->root, request)) {
        return std::nullopt;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    const auto ask = [&] {
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    };
    // The window is mapped only once the answer is in, so that it opens in its place at once.
    // On a quiet machine managers answer within milliseconds (openbox, xfwm4) or a few dozen
    // (metacity, mutter); with every core busy metacity took 160 ms. A manager still starting
    // may not take the request up at all: openbox, its check window up but its start not done,
    // leaves a request of then unanswered, and answers one sent again later. So the request is
    // sent again while no answer has come. Mapped before the answer, the window is placed
    // without its frame in mind; openbox then puts its frame by the window's centre gravity a
    // title bar's height too low, and the window jumps once the frame is told. A manager shows
    // a window only once it has handled its mapping, which it does after what it was sent
    // before: waiting for an answer that is coming costs no time before the window shows. Every
    // manager that offers the request answers it; one that did not would hold the window back by
    // this bound, once.
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(5);
    constexpr auto askAgainAfter = std::chrono::milliseconds(100);
    auto asked = start;
    ask();
    do {
        if (const std::optional<QMargins> frame = announcedFrame(connection, window, extents)) {
            return frame;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (const auto now = std::chrono::steady_clock::now(); now - asked >= askAgainAfter) {
            asked = now;
            ask();
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void showWithFrameAboutCentre(QWindow& window, const std::function<void()>& show) {
    xcb_connection_t* connection = x11Connection();
    const xcb_screen_t* screen =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen || !managerRuns(connection, screen->root)) {
        show();
        return;
    }
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    // The toolkit writes the size hints again as it maps the window, with a gravity of its own,
    // and the manager reads them once it handles the map. Held off by a server grab until the
    // hints ask for centre gravity, a manager that would tell frames beforehand (and told none
    // in time: a busy openbox, mutter 48) reads only these. kwin tells none, and XWayland lets
    // its compositor (kwin_wayland) through a grab: it read the toolkit's gravity in most
    // starts. For kwin the window is mapped here first, its hints asking for centre gravity,
    // and shown through the toolkit once the manager has taken it in. (Mapped so, a busy
    // openbox put its frame first at the window's own place.)
    const bool tellsFrames = managerOffersFrameRequest(
        connection, screen->root, atom(connection, "_NET_REQUEST_FRAME_EXTENTS"));
    if (!tellsFrames && askCentreGravity(connection, id)) {
        xcb_map_window(connection, id);
        xcb_flush(connection);
        // kwin_wayland takes the window in within 2 ms; kwin_x11, just started, took up to
        // 0.3 s, 0.6 s with every core busy. Neither shows a window before it has taken it in.
        waitUntilManaged(connection, id, std::chrono::milliseconds(1000));
    }
    // Then centre gravity over the toolkit's own, with which kwin would move the window as the
    // toolkit handles the events of its mapping (kwin_wayland, by half the title bar's height).
    xcb_grab_server(connection);
    show();
    askCentreGravity(connection, id);
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

std::optional<QPoint> placeOnScreen(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const ReplyPointer<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, static_cast<xcb_window_t>(window.winId()),
                                  screen->root, 0, 0),
        nullptr));
    if (!origin) {
        return std::nullopt;
    }
    return QPoint(origin->dst_x, origin->dst_y) / window.devicePixelRatio();
}
