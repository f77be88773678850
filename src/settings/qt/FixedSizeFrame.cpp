/*
 * Gives a window the toolbar type on X11 when the window manager calls itself exactly "Openbox".
 * The set-up call checks the platform and the connection, then reads that name from the X server,
 * waiting for each reply. On a match it leaves an event filter on the window, which does the rest
 * at every show event. A failed or empty reply counts as another window manager, and the window
 * stays untouched.
 */
#include "settings/qt/FixedSizeFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace lowband {
namespace {

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

XcbReply<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                            xcb_atom_t name, xcb_atom_t type) {
    // The limit of 64 counts four-byte units, so at most 256 bytes of the value come back.
    return {xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 64),
                                   nullptr),
            &std::free};
}

// The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK).
std::string windowManagerName(xcb_connection_t* connection, xcb_window_t root) {
    const auto check =
        property(connection, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A missing property, or one of another type, gives a reply with no value rather than a null
    // one; the length test keeps the cast below from reading a window id that isn't there.
    if (!check || xcb_get_property_value_length(check.get()) < 4) {
        return {};
    }
    const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name =
        property(connection, manager, atom(connection, "_NET_WM_NAME"), atom(connection, "UTF8_STRING"));
    if (!name) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

bool underOpenbox(xcb_connection_t* connection) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    return windowManagerName(connection, root) == "Openbox";
}

// Declares its window a toolbar window each time, just before it is mapped
// (Qt writes the type again at times), and activates it once shown.
class ToolbarFrame : public QObject {
public:
    ToolbarFrame(xcb_connection_t* connection, QWidget& window) : QObject(&window), connection_(connection) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QWidget* window = static_cast<QWidget*>(watched);
            const xcb_atom_t toolbar = atom(connection_, "_NET_WM_WINDOW_TYPE_TOOLBAR");
            // Replace mode drops whatever types Qt had set, leaving the toolbar type alone.
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE,
                                static_cast<xcb_window_t>(window->winId()),
                                atom(connection_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &toolbar);
            xcb_flush(connection_);
            // Activation waits for the event loop, as the window is not yet mapped during its show
            // event. With the window as context, the call is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, window, [window] { window->activateWindow(); });
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
};

} // namespace

void keepFixedSizeFrame(QWidget& window) {
    // Only on X itself: the offscreen platform may offer an X connection too, or a null one.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return;
    }
    if (underOpenbox(x11->connection())) {
        // The filter is a child of the window and is deleted with it.
        window.installEventFilter(new ToolbarFrame(x11->connection(), window));
    }
}

} // namespace lowband
