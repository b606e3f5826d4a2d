// The program as users start it, under the window managers Debian's desktops ship: openbox,
// Xfce's xfwm4, metacity, KDE's kwin_x11 and GNOME's mutter in its X11 mode, each on a virtual
// X screen of the test's own, and on the X11 servers of GNOME and KDE Plasma on Wayland (mutter's
// and kwin_wayland's XWayland, headless). Each has a session bus of its own; the whole window, the
// frame the manager announces included, must open centred on the screen, at once also on a busy
// machine and under a manager that answers late (neither its frame moved, nor the window painted
// elsewhere first, as the screen shows it), and be offered no maximise; under openbox the message
// too, opening where it stays, its title shown whole. Every process a row starts ends with it.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <xcb/xcb.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#ifndef VANTREL_PROGRAM
#error "VANTREL_PROGRAM is the built program, set by the build"
#endif

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// Room for the window at twice its size, frame included.
constexpr int screenWidth = 1600, screenHeight = 1200;
// Stands in a compositor's arguments for the command it starts once its X11 server runs, which
// notes where the server is and its key.
const QString announcer = QStringLiteral("@announcer@");

// A connection to one virtual screen, for reading what the window manager says of a window.
class Screen {
public:
    explicit Screen(const QString& display)
        : connection(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~Screen() { xcb_disconnect(connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool ok() const { return !xcb_connection_has_error(connection); }

    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    xcb_atom_t atom(const char* name) const {
        const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<quint32> cardinals(xcb_window_t window, const char* name, xcb_atom_t type) const {
        const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom(name), type, 0, 1024),
            nullptr));
        QList<quint32> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
            for (uint32_t i = 0; i < reply->value_len; ++i) {
                values.append(data[i]);
            }
        }
        return values;
    }

    QByteArray text(xcb_window_t window, xcb_atom_t name) const {
        const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, name, XCB_ATOM_ANY, 0, 256),
            nullptr));
        if (!reply) {
            return {};
        }
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    // A manager that keeps to the desktop's conventions runs: its check window exists.
    bool managerRuns() const {
        const QList<quint32> check = cardinals(root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        if (check.size() != 1) {
            return false;
        }
        const ReplyPointer<xcb_get_window_attributes_reply_t> alive(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, check[0]), nullptr));
        return bool(alive);
    }

    // The program's windows among those the manager manages, the first opened first.
    QList<xcb_window_t> programWindows() const {
        QList<xcb_window_t> windows;
        for (quint32 window : cardinals(root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (text(window, XCB_ATOM_WM_CLASS).startsWith("vantrel\0")) {
                windows.append(window);
            }
        }
        return windows;
    }
    std::optional<xcb_window_t> programWindow() const {
        const QList<xcb_window_t> windows = programWindows();
        return windows.isEmpty() ? std::nullopt : std::optional(windows.first());
    }

    // The window's client area on the screen, and the frame the manager announces around it.
    std::optional<QRect> clientArea(xcb_window_t window) const {
        const ReplyPointer<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        const ReplyPointer<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, window, root(), 0, 0), nullptr));
        if (!geometry || !origin) {
            return std::nullopt;
        }
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }
    // The size the program asks the manager to keep to: its minimum and maximum, where equal.
    std::optional<QSize> fixedSize(xcb_window_t window) const {
        // WM_SIZE_HINTS: flags, four obsolete fields, then minimum and maximum width and height.
        const QList<quint32> hints = cardinals(window, "WM_NORMAL_HINTS", atom("WM_SIZE_HINTS"));
        constexpr quint32 minimum = 16, maximum = 32;
        if (hints.size() < 9 || !(hints[0] & minimum) || !(hints[0] & maximum) ||
            hints[5] != hints[7] || hints[6] != hints[8]) {
            return std::nullopt;
        }
        return QSize(int(hints[5]), int(hints[6]));
    }

    // The states the manager says the window is in.
    bool inState(xcb_window_t window, const char* state) const {
        return cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(atom(state));
    }

    // The window that has the keyboard.
    xcb_window_t inputFocus() const {
        const ReplyPointer<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    }

    // What the manager lets the user do with the window; empty where it does not say.
    QList<QByteArray> allowedActions(xcb_window_t window) const {
        QList<QByteArray> names;
        for (quint32 action : cardinals(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM)) {
            const ReplyPointer<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(
                connection, xcb_get_atom_name(connection, action), nullptr));
            if (name) {
                names.append(QByteArray(xcb_get_atom_name_name(name.get()),
                                        xcb_get_atom_name_name_length(name.get())));
            }
        }
        return names;
    }

    // Asks the manager to maximise the window, as its maximise button would.
    void askToMaximise(xcb_window_t window) const {
        askForStates(window, true, "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT");
    }
    // Asks the manager to set (or clear) one or two of the window's states.
    void askForStates(xcb_window_t window, bool set, const char* first,
                      const char* second = nullptr) const {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = set ? 1 : 0; // add or remove
        message.data.data32[1] = atom(first);
        message.data.data32[2] = second ? atom(second) : xcb_atom_t(XCB_ATOM_NONE);
        message.data.data32[3] = 1; // from an application
        xcb_send_event(connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }

    // One column of the screen as it shows, top to bottom, a pixel each (a compositing manager
    // paints the screen itself); empty where the screen cannot be read.
    std::vector<quint32> column(int x) const {
        const ReplyPointer<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(),
                                              int16_t(x), 0, 1, uint16_t(screenHeight), ~0u),
                                nullptr));
        if (!image || image->depth != 24) {
            return {};
        }
        // Four bytes a pixel on a 24-bit screen, one pixel a row.
        const auto* pixels = reinterpret_cast<const quint32*>(xcb_get_image_data(image.get()));
        return std::vector<quint32>(pixels, pixels + xcb_get_image_data_length(image.get()) / 4);
    }

    // The near-white pixels in a part of the screen: the title's letters and the buttons'
    // signs on a bar that draws them white.
    int whitePixels(const QRect& part) const {
        const ReplyPointer<xcb_get_image_reply_t> image(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(part.x()),
                          int16_t(part.y()), uint16_t(part.width()), uint16_t(part.height()), ~0u),
            nullptr));
        if (!image || image->depth != 24) {
            return -1;
        }
        // Four bytes a pixel on a 24-bit screen: blue, green, red, unused.
        const uint8_t* data = xcb_get_image_data(image.get());
        const int length = xcb_get_image_data_length(image.get());
        int white = 0;
        for (int i = 0; i + 3 < length; i += 4) {
            white += data[i] >= 0xf0 && data[i + 1] >= 0xf0 && data[i + 2] >= 0xf0;
        }
        return white;
    }

    // The window and every window around it are mapped: it can be on the screen.
    bool viewable(xcb_window_t window) const {
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::optional<QMargins> frame(xcb_window_t window) const {
        const QList<quint32> sides = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        if (sides.size() != 4) {
            return std::nullopt;
        }
        return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }

    // From now on, notes where each window on the root (a manager's frame, or a window it
    // leaves unframed) is when the manager maps it, and where it goes after.
    void watchTopLevels() const {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    // The window on the root that holds `window`: the frame the manager put around it.
    xcb_window_t topLevel(xcb_window_t window) const {
        for (;;) {
            const ReplyPointer<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
            if (!tree || tree->parent == root() || tree->parent == XCB_WINDOW_NONE) {
                return window;
            }
            window = tree->parent;
        }
    }

    // The places the top-level window has been at on the screen while it was at least `size`
    // (the window with its frame), the first where the user first saw the window framed. A
    // manager may map its frame small and out of the way first (kwin maps it at 1×1 in the
    // corner, then sizes and places it), or at the window's own size and place (mutter, then
    // grows it around the window, which stays).
    std::vector<QPoint> placesShown(xcb_window_t topLevel, QSize size) const {
        readEvents();
        std::vector<QPoint> shownAt;
        for (const QRect& shown : whileMapped[topLevel]) {
            // A restack or a resize in place tells the same place again.
            if (shown.width() >= size.width() && shown.height() >= size.height() &&
                (shownAt.empty() || shownAt.back() != shown.topLeft())) {
                shownAt.push_back(shown.topLeft());
            }
        }
        return shownAt;
    }
    std::optional<QSize> sizeNow(xcb_window_t topLevel) const {
        readEvents();
        const auto found = places.find(topLevel);
        return found == places.end() ? std::nullopt : std::optional(found->second.size());
    }
    std::optional<QPoint> placeNow(xcb_window_t topLevel) const {
        readEvents();
        const auto found = places.find(topLevel);
        return found == places.end() ? std::nullopt : std::optional(found->second.topLeft());
    }
    // A program has asked the manager for a window's frame (_NET_REQUEST_FRAME_EXTENTS, sent to
    // the root), for a window not the test's own.
    bool frameRequested() const {
        readEvents();
        return sawFrameRequest;
    }

    // The manager has started and takes requests up: it has told the frame of a window of the
    // test's own, not mapped, asked again at each call.
    bool managerAnswers() const {
        if (probe == XCB_WINDOW_NONE) {
            probe = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root(), 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        if (frame(probe)) {
            return true;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = probe;
        message.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return false;
    }

private:
    void readEvents() const {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                places[created->window] =
                    QRect(created->x, created->y, created->width, created->height);
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (moved->event == root()) {
                    const QRect now(moved->x, moved->y, moved->width, moved->height);
                    places[moved->window] = now;
                    if (const auto shown = whileMapped.find(moved->window);
                        shown != whileMapped.end()) {
                        shown->second.push_back(now);
                    }
                }
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* said = reinterpret_cast<xcb_client_message_event_t*>(event);
                sawFrameRequest =
                    sawFrameRequest ||
                    (said->window != probe && said->type == atom("_NET_REQUEST_FRAME_EXTENTS"));
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (mapped->event == root() && places.count(mapped->window) != 0 &&
                    whileMapped.count(mapped->window) == 0) {
                    whileMapped[mapped->window].push_back(places[mapped->window]);
                }
                break;
            }
            default:
                break;
            }
            std::free(event);
        }
    }

    xcb_connection_t* connection;
    // Each window on the root: where it is, and where it has been since first mapped.
    mutable std::map<xcb_window_t, QRect> places;
    mutable std::map<xcb_window_t, std::vector<QRect>> whileMapped;
    mutable bool sawFrameRequest = false;
    mutable xcb_window_t probe = XCB_WINDOW_NONE;
};

// Where the screen showed the settled window whole, by how far from its settled place: its
// client area's rows `rows` of one column of the screen, as `settled` shows them, found whole in a
// column shown earlier, some rows higher or lower. Its frame is left out, as a compositing
// manager blends the frame's rounded corners and shadow into what lies below. A manager that
// animates the opening (mutter zooms the window in about its centre) shows no such rows.
std::optional<int> shownWholeElsewhere(const std::vector<quint32>& settled, QPair<int, int> rows,
                                       const std::vector<std::vector<quint32>>& shown) {
    const auto [top, bottom] = rows;
    if (top < 0 || bottom >= int(settled.size()) || top > bottom) {
        return std::nullopt;
    }
    const auto window = settled.begin() + top;
    const int length = bottom - top + 1;
    for (const std::vector<quint32>& column : shown) {
        for (int from = 0; from + length <= int(column.size()); ++from) {
            if (from != top && std::equal(window, window + length, column.begin() + from)) {
                return from - top;
            }
        }
    }
    return std::nullopt;
}

// A process of the test's, ended with the test, and with it every process it started: each is
// put in a process group of its own, which it passes on to its children (the daemons a session
// bus starts on demand, as kglobalaccel5 for kwin, would otherwise outlive the test).
class Child {
public:
    Child() {
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        QObject::connect(&process, &QProcess::started,
                         [this] { group = pid_t(process.processId()); });
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (group <= 0) {
            return;
        }
        // A stopped process (a manager the test holds back) takes the end only once let go on.
        ::kill(-group, SIGCONT);
        ::kill(-group, SIGTERM);
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
        // What the process started ends too, or is made to.
        const pid_t started = group;
        if (!QTest::qWaitFor([started] { return ::kill(-started, 0) != 0; }, 3000)) {
            ::kill(-started, SIGKILL);
        }
    }
    QProcess process;

private:
    pid_t group = 0;
};

// How late the manager answers the program: held back for `by` from the program's asking on,
// once it has started (it answers requests) or as soon as its check window is up.
struct Lateness {
    std::chrono::milliseconds by{};
    bool whenStarted = true;
};

} // namespace

class WindowManagersTest : public QObject {
    Q_OBJECT

private slots:
    void opensCentredWithItsFrame_data() {
        QTest::addColumn<QStringList>("manager");
        QTest::addColumn<bool>("xwayland"); // the manager brings its own X11 server
        QTest::addColumn<int>("scale");     // the program's QT_SCALE_FACTOR
        // The window opens in its place at once, with no jump once framed: the manager tells the
        // frame before it maps the window, or (kwin) centres its frame on the window's centre.
        QTest::addColumn<bool>("placedOnce");
        QTest::newRow("openbox (LXDE, LXQt)") << QStringList{"openbox"} << false << 1 << true;
        QTest::newRow("xfwm4 (Xfce)")
            << QStringList{"xfwm4", "--compositor=off"} << false << 1 << true;
        QTest::newRow("metacity (GNOME Flashback, MATE's ancestor)")
            << QStringList{"metacity"} << false << 1 << true;
        QTest::newRow("metacity, the program at scale 2")
            << QStringList{"metacity"} << false << 2 << true;
        QTest::newRow("kwin_x11 (KDE Plasma on X11)")
            << QStringList{"kwin_x11"} << false << 1 << true;
        QTest::newRow("kwin_x11, the program at scale 2")
            << QStringList{"kwin_x11"} << false << 2 << true;
        // mutter tells the frame beforehand (43; 48 tells a frame of none), maps its frame at the
        // window's own size and place (48: at 0,0, the size of its borders alone, the window in it
        // not yet mapped), then grows it around the window in the same step.
        QTest::newRow("mutter --x11 (GNOME on X11)")
            << QStringList{"mutter", "--x11", "--replace"} << false << 1 << true;
        QTest::newRow("mutter's XWayland (GNOME on Wayland, the program on X11)")
            << QStringList{"mutter",
                           "--wayland",
                           "--headless",
                           "--virtual-monitor",
                           QStringLiteral("%1x%2").arg(screenWidth).arg(screenHeight),
                           "--wayland-display",
                           "vantrel-test-wayland"}
            << true << 1 << true;
        // kwin starts the command it is given once its X11 server runs: it says where that is.
        // Its XWayland lets it through a program's server grab.
        QTest::newRow("kwin_wayland's XWayland (KDE Plasma on Wayland, the program on X11)")
            << kwinWayland() << true << 1 << true;
    }

    void opensCentredWithItsFrame() {
        QFETCH(QStringList, manager);
        QFETCH(bool, xwayland);
        QFETCH(int, scale);
        QFETCH(bool, placedOnce);
        opensCentredUnder(manager, xwayland, scale, placedOnce);
    }

    // With every core busy (other builds running), a manager answers late: the window must
    // still open in its place at once, not be mapped before the answer and jump once framed.
    // Alone among the tests (CTest runs it so), as its load would slow the others.
    void opensInPlaceOnABusyMachine_data() {
        QTest::addColumn<QStringList>("manager");
        QTest::addColumn<bool>("xwayland");
        QTest::newRow("openbox, every core busy") << QStringList{"openbox"} << false;
        QTest::newRow("xfwm4, every core busy")
            << QStringList{"xfwm4", "--compositor=off"} << false;
        QTest::newRow("metacity, every core busy") << QStringList{"metacity"} << false;
        // kwin tells the frame only once it has framed the window: there is no answer to wait
        // for, the frame must come out centred however late the manager gets to it.
        QTest::newRow("kwin_x11, every core busy") << QStringList{"kwin_x11"} << false;
        QTest::newRow("kwin_wayland's XWayland, every core busy") << kwinWayland() << true;
    }
    void opensInPlaceOnABusyMachine() {
        QFETCH(QStringList, manager);
        QFETCH(bool, xwayland);
        opensCentredUnder(manager, xwayland, 1, true, {}, {}, Load::everyCoreBusy);
    }

    // A manager that answers late: busy, or just started (openbox, started beside twice as many
    // busy workers as cores, answered after more than a second), held back from the program's
    // asking for its frame on. Still starting, openbox leaves a request of then unanswered. A
    // window that waits for the answer opens in its place at once, as the manager shows it only
    // once it has answered; later than the program waits (5 s), the window is mapped without
    // it, and is centred again once the manager tells the frame (openbox puts its frame by the
    // window's centre gravity a title bar's height too low).
    void opensInPlaceUnderALateManager_data() {
        QTest::addColumn<QStringList>("manager");
        QTest::addColumn<int>("lateBy");       // ms
        QTest::addColumn<bool>("whenStarted"); // held back once it takes requests up, or at once
        QTest::addColumn<bool>("placedOnce");
        QTest::newRow("openbox, still starting, 2 s late")
            << QStringList{"openbox"} << 2000 << false << true;
        QTest::newRow("openbox, 2 s late") << QStringList{"openbox"} << 2000 << true << true;
        QTest::newRow("xfwm4, 2 s late")
            << QStringList{"xfwm4", "--compositor=off"} << 2000 << true << true;
        QTest::newRow("openbox, later than the program waits")
            << QStringList{"openbox"} << 6000 << true << false;
    }
    void opensInPlaceUnderALateManager() {
        QFETCH(QStringList, manager);
        QFETCH(int, lateBy);
        QFETCH(bool, whenStarted);
        QFETCH(bool, placedOnce);
        opensCentredUnder(manager, false, 1, placedOnce, {}, {}, Load::none,
                          {std::chrono::milliseconds(lateBy), whenStarted});
    }

    // The message under openbox, which draws minimise, maximise and close on it too and cuts its
    // title short to the room left: the title whole, as on the main window's bar, at openbox's
    // own title font and at a larger one a user may choose.
    void messageShowsItsTitleWhole_data() {
        QTest::addColumn<int>("titlePoints"); // openbox's title font; 0, its default
        QTest::newRow("openbox, its default title font") << 0;
        QTest::newRow("openbox, a 12 pt title font") << 12;
    }
    void messageShowsItsTitleWhole() {
        QFETCH(int, titlePoints);
        QTemporaryDir config;
        QStringList managerEnvironment;
        if (titlePoints != 0) {
            QFile given(QStringLiteral("/etc/xdg/openbox/rc.xml"));
            QVERIFY(given.open(QIODevice::ReadOnly));
            QString settings = QString::fromUtf8(given.readAll());
            const QRegularExpression activeTitle(
                QStringLiteral("(<font place=\"ActiveWindow\">.*?<size>)\\d+(</size>)"),
                QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch size = activeTitle.match(settings);
            QVERIFY(size.hasMatch());
            const qsizetype from = size.capturedEnd(1);
            settings.replace(from, size.capturedStart(2) - from, QString::number(titlePoints));
            QVERIFY(QDir(config.path()).mkpath(QStringLiteral("openbox")));
            QFile own(config.filePath(QStringLiteral("openbox/rc.xml")));
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write(settings.toUtf8());
            own.close();
            managerEnvironment << QStringLiteral("XDG_CONFIG_HOME=") + config.path();
        }
        const auto withMessage = [](const Screen& screen, xcb_window_t window, QRect area,
                                    QMargins frame, const QProcessEnvironment& environment) {
            const auto barOf = [](QRect client, QMargins around) {
                return QRect(client.left() - around.left(), client.top() - around.top(),
                             client.width() + around.left() + around.right(), around.top());
            };
            // The main window's bar while it is the active one, as the message's will be.
            const int whiteOnMainBar = screen.whitePixels(barOf(area, frame));
            QVERIFY(whiteOnMainBar > 0);

            // 600 and 显示, typed and clicked as a user does (XTest).
            const QString id = QString::number(window);
            for (const QStringList& step : {
                     QStringList{"mousemove", "--window",  id, "320", "16"},
                     QStringList{"click",      "--repeat",             "3", "1"},
                     QStringList{"key",     "ctrl+a"},
                     QStringList{"type",        "600"                  },
                     QStringList{"mousemove","--window",          id, "292", "420"},
                     QStringList{"click","1"}
            }) {
                // The keys go where the keyboard is: to the window, once the manager has given
                // it the keyboard (the server keeps the order of the input otherwise).
                if (step.first() == QStringLiteral("key")) {
                    QVERIFY2(QTest::qWaitFor([&] { return screen.inputFocus() == window; }, 10000),
                             "the window never got the keyboard");
                }
                QProcess input;
                input.setProcessEnvironment(environment);
                input.start(QStringLiteral("xdotool"), step);
                QVERIFY2(input.waitForFinished(10000) && input.exitCode() == 0,
                         qPrintable(step.join(' ') + ": " + input.readAllStandardError()));
            }

            // The message, once framed and still for half a second.
            std::optional<xcb_window_t> message;
            std::optional<QRect> messageArea;
            std::optional<QMargins> messageFrame;
            std::optional<QPoint> messageFirstFramed;
            QElapsedTimer still;
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             const QList<xcb_window_t> windows = screen.programWindows();
                             if (!message && windows.size() == 2) {
                                 message = windows.last();
                             }
                             if (!message) {
                                 return false;
                             }
                             const bool viewable = screen.viewable(*message);
                             const auto nowArea = screen.clientArea(*message);
                             const auto nowFrame = screen.frame(*message);
                             if (viewable && nowArea && nowFrame && !nowFrame->isNull() &&
                                 !messageFirstFramed) {
                                 messageFirstFramed = nowArea->topLeft();
                             }
                             if (nowArea != messageArea || nowFrame != messageFrame ||
                                 !still.isValid()) {
                                 messageArea = nowArea;
                                 messageFrame = nowFrame;
                                 still.start();
                             }
                             return messageArea && messageFrame && !messageFrame->isNull() &&
                                    still.elapsed() >= 500;
                         },
                         10000),
                     "no message came for 600, or it never settled");

            // It opens where it stays, as the window does: neither moved once framed, nor its
            // frame shown elsewhere first.
            QVERIFY2(messageFirstFramed, "the message was never seen framed and viewable");
            const xcb_window_t messageFramed = screen.topLevel(*message);
            const std::vector<QPoint> messageShownAt = screen.placesShown(
                messageFramed, screen.sizeNow(messageFramed)
                                   .value_or(messageArea->marginsAdded(*messageFrame).size()));
            QStringList shownAt;
            for (const QPoint& place : messageShownAt) {
                shownAt << QStringLiteral("%1,%2").arg(place.x()).arg(place.y());
            }
            qInfo("the message: first framed at %d,%d, settled at %d,%d; its frame shown at %s",
                  messageFirstFramed->x(), messageFirstFramed->y(), messageArea->x(),
                  messageArea->y(), qPrintable(shownAt.join(QStringLiteral(", then "))));
            QCOMPARE(messageArea->topLeft(), *messageFirstFramed);
            QCOMPARE(shownAt.size(), 1);

            // Fixed in size and offering no maximise, as the main window.
            QCOMPARE(screen.fixedSize(*message), messageArea->size());
            const QList<QByteArray> actions = screen.allowedActions(*message);
            QVERIFY(!actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"));
            QVERIFY(!actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT"));

            // The same title and buttons as on the main window's bar, drawn alike: the same
            // white letters and signs, none cut away.
            const int whiteOnMessageBar = screen.whitePixels(barOf(*messageArea, *messageFrame));
            QVERIFY2(whiteOnMessageBar == whiteOnMainBar,
                     qPrintable(QStringLiteral("%1 white pixels on the message's bar (%2 px wide), "
                                               "%3 on the main window's")
                                    .arg(whiteOnMessageBar)
                                    .arg(messageArea->width())
                                    .arg(whiteOnMainBar)));

            // Its maximise button, or a request of the program's, maximises neither window.
            for (const xcb_window_t asked : {window, *message}) {
                const std::optional<QRect> before = screen.clientArea(asked);
                screen.askToMaximise(asked);
                // The manager handles its requests in turn: once it has taken up one sent after,
                // it has answered the maximising (and moved or sized the window, if it would).
                screen.askForStates(asked, true, "_NET_WM_STATE_SKIP_PAGER");
                QVERIFY2(
                    QTest::qWaitFor(
                        [&] { return screen.inState(asked, "_NET_WM_STATE_SKIP_PAGER"); }, 10000),
                    "the manager never took up a request sent after the maximising");
                screen.askForStates(asked, false, "_NET_WM_STATE_SKIP_PAGER");
                QCOMPARE(screen.clientArea(asked), before);
            }
        };
        opensCentredUnder({QStringLiteral("openbox")}, false, 1, true, managerEnvironment,
                          withMessage);
    }

private:
    enum class Load { none, everyCoreBusy };

    // KDE's Wayland compositor on a virtual screen, with its XWayland.
    static QStringList kwinWayland() {
        return {"kwin_wayland",
                "--xwayland",
                "--virtual",
                "--no-lockscreen",
                "--no-global-shortcuts",
                "--width",
                QString::number(screenWidth),
                "--height",
                QString::number(screenHeight),
                "--socket",
                "vantrel-test-wayland",
                announcer};
    }

    // Opens the program under the manager, checks that it opens centred with its frame, then
    // runs `then` on the settled window. Every core busy means twice as many busy workers as
    // cores from the program's start on, once the screen and the manager run.
    void opensCentredUnder(QStringList manager, bool xwayland, int scale, bool placedOnce,
                           const QStringList& managerEnvironment = {},
                           const std::function<void(const Screen&, xcb_window_t, QRect, QMargins,
                                                    const QProcessEnvironment&)>& then = {},
                           Load load = Load::none, Lateness late = {}) {
        const QString managerPath = QStandardPaths::findExecutable(manager.first());
        QVERIFY2(!managerPath.isEmpty(), qPrintable(manager.first() + " is not installed"));

        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // A virtual screen on a display number of its own, drawn at random far above the few
        // that servers given no number take (-displayfd alone counts from 0 up, and servers
        // starting at once there race each other for the same number, one losing its socket);
        // Xvfb says it (-displayfd) once it takes connections, and ends if the number is held.
        // -noreset: a server resets whenever its last client leaves, and a client connecting
        // during the reset fails.
        Child xvfb;
        QString display;
        for (int attempt = 0; attempt < 5 && display.isEmpty() && !xwayland; ++attempt) {
            const int number = 1000 + int(QRandomGenerator::global()->bounded(30000));
            xvfb.process.start(QStringLiteral("Xvfb"),
                               {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
                                QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-noreset")});
            if (QTest::qWaitFor(
                    [&] {
                        return xvfb.process.canReadLine() ||
                               xvfb.process.state() == QProcess::NotRunning;
                    },
                    30000) &&
                xvfb.process.canReadLine()) {
                display =
                    QStringLiteral(":") + QString::fromLatin1(xvfb.process.readLine().trimmed());
            } else {
                xvfb.process.kill();
                xvfb.process.waitForFinished(3000);
            }
        }
        QVERIFY2(!display.isEmpty() || xwayland,
                 qPrintable("no virtual screen started: " + xvfb.process.readAllStandardError()));

        // Everything the test starts shares the row's own runtime folder, none the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const char* own : {"QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_QPA_PLATFORMTHEME"}) {
            environment.remove(QString::fromLatin1(own));
        }

        // A session bus of its own, as a desktop session has (kwin and mutter want one); what it
        // starts on demand gets the same runtime folder.
        Child bus;
        bus.process.setProcessEnvironment(environment);
        bus.process.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        QVERIFY(bus.process.waitForReadyRead(10000));
        const QString busAddress = QString::fromLatin1(bus.process.readLine()).trimmed();
        QVERIFY(!busAddress.isEmpty());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);

        // The command a compositor starts once its X11 server runs notes the server and its key.
        const QString announced = runtime.filePath(QStringLiteral("x11-server"));
        const QString announcerScript = runtime.filePath(QStringLiteral("announce"));
        {
            QFile script(announcerScript);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" >" +
                         announced.toLocal8Bit() + ".new\nmv " + announced.toLocal8Bit() + ".new " +
                         announced.toLocal8Bit() +
                         "\n"
                         // kwin ends when the command it started ends: this one stays as long as
                         // kwin does, and no longer (an orphan would hold the test's files open).
                         "exec tail --pid=$PPID -f /dev/null\n");
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        manager.replaceInStrings(announcer, announcerScript);

        Child windowManager;
        QProcessEnvironment ownEnvironment = environment;
        for (const QString& setting : managerEnvironment) {
            ownEnvironment.insert(setting.section('=', 0, 0), setting.section('=', 1));
        }
        windowManager.process.setProcessEnvironment(ownEnvironment);
        windowManager.process.setProcessChannelMode(QProcess::MergedChannels);
        // kwin_wayland through its launcher, which starts it where its file capability would not.
        windowManager.process.start(manager.first() == QStringLiteral("kwin_wayland")
                                        ? QStringLiteral(VANTREL_KWIN_WAYLAND_LAUNCHER)
                                        : managerPath,
                                    manager.mid(1));
        QByteArray said;
        const auto saying = [&] { return said += windowManager.process.readAll(); };
        if (xwayland) {
            // The X11 server it starts, and the key to it.
            const QRegularExpression mutterSaid(QStringLiteral("public X11 display (:\\d+)"));
            QString key;
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             QFile note(announced);
                             if (note.open(QIODevice::ReadOnly)) {
                                 const QStringList lines =
                                     QString::fromLocal8Bit(note.readAll()).split('\n');
                                 display = lines.value(0);
                                 key = lines.value(1);
                                 return !display.isEmpty();
                             }
                             // mutter says where in its log, and leaves the key in the runtime.
                             const auto found = mutterSaid.match(QString::fromLocal8Bit(saying()));
                             const QStringList keys =
                                 QDir(runtime.path())
                                     .entryList({QStringLiteral(".mutter-Xwaylandauth.*")},
                                                QDir::Files | QDir::Hidden);
                             if (found.hasMatch() && !keys.isEmpty()) {
                                 display = found.captured(1);
                                 key = runtime.filePath(keys.first());
                             }
                             return !display.isEmpty();
                         },
                         30000),
                     qPrintable(manager.first() + " started no X11 server: " + said));
            // The key, for the test's own connection and the program's; a server may want none.
            if (key.isEmpty()) {
                qunsetenv("XAUTHORITY");
                environment.remove(QStringLiteral("XAUTHORITY"));
            } else {
                qputenv("XAUTHORITY", key.toLocal8Bit());
                environment.insert(QStringLiteral("XAUTHORITY"), key);
            }
            environment.insert(QStringLiteral("DISPLAY"), display);
            // On the desktop's X11 server, as a user who chooses it (or has no Wayland platform).
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        const auto forgetKey = qScopeGuard([] { qunsetenv("XAUTHORITY"); });
        Screen screen(display);
        QVERIFY(screen.ok());
        QVERIFY2(
            QTest::qWaitFor([&] { return screen.managerRuns(); }, 30000),
            qPrintable(manager.first() + " did not start: " + QString::fromLocal8Bit(saying())));

        screen.watchTopLevels();

        Child loader;
        if (load == Load::everyCoreBusy) {
            loader.process.start(QStringLiteral("stress-ng"),
                                 {QStringLiteral("--cpu"),
                                  QString::number(2 * QThread::idealThreadCount()),
                                  QStringLiteral("--quiet")});
            QVERIFY2(loader.process.waitForStarted(10000), "stress-ng is not installed");
        }

        // What the screen shows, through the middle of the window, from before the program
        // starts until its window has settled (XWayland's screen shows nothing: its compositor
        // paints elsewhere).
        const int middle = screenWidth / 2;
        std::vector<std::vector<quint32>> shown;
        const auto look = [&] {
            if (!xwayland) {
                std::vector<quint32> now = screen.column(middle);
                if (shown.empty() || shown.back() != now) {
                    shown.push_back(std::move(now));
                }
            }
        };

        // As the desktop's menu starts it: no arguments, the platform it chooses itself.
        Child program;
        QProcessEnvironment programEnvironment = environment;
        if (scale != 1) {
            programEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        }
        program.process.setProcessEnvironment(programEnvironment);
        program.process.setProcessChannelMode(QProcess::MergedChannels);
        if (late.by.count() > 0) {
            QVERIFY2(!late.whenStarted ||
                         QTest::qWaitFor([&] { return screen.managerAnswers(); }, 30000),
                     "the manager never told a frame");
            ::kill(pid_t(windowManager.process.processId()), SIGSTOP);
        }
        program.process.start(QStringLiteral(VANTREL_PROGRAM), {});
        if (late.by.count() > 0) {
            // Held back from the program's asking on: the time it is late by is what the test
            // sets, not a wait for something to happen.
            const bool asked = QTest::qWaitFor([&] { return screen.frameRequested(); }, 30000);
            QTest::qWait(int(late.by.count()));
            ::kill(pid_t(windowManager.process.processId()), SIGCONT);
            QVERIFY2(asked, "the program never asked for its frame");
        }
        std::optional<xcb_window_t> window;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         look();
                         return (window = screen.programWindow()).has_value();
                     },
                     30000),
                 qPrintable("no window of the program under " + manager.first() + ": " +
                            QString::fromLocal8Bit(program.process.readAll())));

        // Once the manager has framed it (every one here draws a frame; mutter announces none
        // at first, then draws its own) and it has stayed in place for a second. Its first framed
        // place is where it was first framed and viewable: out of sight, a manager may frame it
        // elsewhere first (mutter 48 puts it into a frame still small at 0,0, announces the
        // frame, then moves the frame into place and only then maps the window).
        std::optional<QRect> area;
        std::optional<QMargins> frame;
        std::optional<QPoint> firstFramedPlace;
        QElapsedTimer still;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         look();
                         // Asked first: the server answers in turn, so the place and frame
                         // below are read once it was viewable.
                         const bool viewable = screen.viewable(*window);
                         const std::optional<QRect> nowArea = screen.clientArea(*window);
                         const std::optional<QMargins> nowFrame = screen.frame(*window);
                         if (viewable && nowArea && nowFrame && !nowFrame->isNull() &&
                             !firstFramedPlace) {
                             firstFramedPlace = nowArea->topLeft();
                         }
                         if (nowArea != area || nowFrame != frame || !still.isValid()) {
                             area = nowArea;
                             frame = nowFrame;
                             still.start();
                         }
                         return area && frame && !frame->isNull() && still.elapsed() >= 1000;
                     },
                     30000),
                 "the window's frame or place never settled");
        QVERIFY2(firstFramedPlace, "the window was never seen framed and viewable");
        QCOMPARE(area->size(), QSize(489, 440) * scale);
        // The frame as it settled: the window with the manager's title bar and borders, or,
        // under kwin 6's XWayland, whose compositor draws them outside X, the window alone.
        const xcb_window_t framed = screen.topLevel(*window);
        const std::vector<QPoint> shownAt = screen.placesShown(
            framed, screen.sizeNow(framed).value_or(area->marginsAdded(*frame).size()));
        const QPoint settledFrame = screen.placeNow(framed).value_or(QPoint(-1, -1));
        QStringList framePlaces;
        for (const QPoint& place : shownAt) {
            framePlaces << QStringLiteral("%1,%2").arg(place.x()).arg(place.y());
        }
        qInfo("%s: first framed at %d,%d, settled at %d,%d; its frame shown at %s; %d distinct "
              "looks at the screen",
              qPrintable(manager.first()), firstFramedPlace->x(), firstFramedPlace->y(), area->x(),
              area->y(), qPrintable(framePlaces.join(QStringLiteral(", then "))),
              int(shown.size()));
        if (placedOnce) {
            QCOMPARE(area->topLeft(), *firstFramedPlace); // no jump after framing
            // Nor before: the frame opens where it settles and stays there, not elsewhere while
            // the program learns of it and moves, nor moved away and back.
            QVERIFY2(!shownAt.empty(), "the window's frame was never seen mapped");
            QCOMPARE(shownAt.front(), settledFrame);
            QCOMPARE(framePlaces.size(), 1);
            // Nor painted whole elsewhere first, as a compositing manager shows it.
            const std::optional<int> off =
                shown.empty()
                    ? std::nullopt
                    : shownWholeElsewhere(shown.back(), {area->top(), area->bottom()}, shown);
            QVERIFY2(!off, qPrintable(QStringLiteral("the screen showed the window %1 px from "
                                                     "where it settled, among %2 looks")
                                          .arg(off.value_or(0))
                                          .arg(shown.size())));
        }

        const QRect whole = area->marginsAdded(*frame);
        qInfo("%s: frame left %d top %d right %d bottom %d", qPrintable(manager.first()),
              frame->left(), frame->top(), frame->right(), frame->bottom());
        const QPoint offset = whole.center() - QRect(0, 0, screenWidth, screenHeight).center();
        QVERIFY2(std::abs(offset.x()) <= 3 && std::abs(offset.y()) <= 3,
                 qPrintable(QStringLiteral("under %1 the whole window (%2×%3 at %4,%5, frame "
                                           "%6 %7 %8 %9) is %10,%11 px off the screen's centre")
                                .arg(manager.first())
                                .arg(whole.width())
                                .arg(whole.height())
                                .arg(whole.x())
                                .arg(whole.y())
                                .arg(frame->left())
                                .arg(frame->top())
                                .arg(frame->right())
                                .arg(frame->bottom())
                                .arg(offset.x())
                                .arg(offset.y())));

        // Fixed in size, the manager offers no maximise (where it says what it offers).
        QCOMPARE(screen.fixedSize(*window), area->size());
        const QList<QByteArray> actions = screen.allowedActions(*window);
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ") &&
                     !actions.contains("_NET_WM_ACTION_MAXIMIZE_VERT") &&
                     !actions.contains("_NET_WM_ACTION_RESIZE"),
                 actions.join(' ').constData());

        if (then) {
            then(screen, *window, *area, *frame, programEnvironment);
        }
    }
};

QTEST_GUILESS_MAIN(WindowManagersTest)
#include "tst_window_managers.moc"
