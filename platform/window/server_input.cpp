/*
 * Asks the X server, over Qt's own connection, which mouse buttons and keys are down now, without
 * relying on events Qt has delivered. Each query waits for the server's reply. With no X
 * connection the answers are no buttons and false.
 */
#include "server_input.h"

#include <QGuiApplication>  // Qt's features: whether it runs on X

#if defined(PLATFORM_WINDOW_XCB) && defined(QT_FEATURE_xcb) && QT_FEATURE_xcb > 0
// Qt defines a disabled feature as -1, hence the test for a value above zero.
#define PLATFORM_WINDOW_SERVER_INPUT 1
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#else
#define PLATFORM_WINDOW_SERVER_INPUT 0
#endif

namespace platform {

#if PLATFORM_WINDOW_SERVER_INPUT
namespace {

// The connection belongs to Qt and must not be closed here.
xcb_connection_t* Connection() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace
#endif

Qt::MouseButtons ServerButtons() {
    Qt::MouseButtons held;
#if PLATFORM_WINDOW_SERVER_INPUT
    xcb_connection_t* c = Connection();
    if (!c) return held;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return held;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (!reply) return held;
    if (reply->mask & XCB_BUTTON_MASK_1) held |= Qt::LeftButton;
    if (reply->mask & XCB_BUTTON_MASK_3) held |= Qt::RightButton;
    // xcb allocates replies with malloc and leaves them to the caller to free.
    std::free(reply);
#endif
    return held;
}

bool ServerKeyDown(quint32 nativeScanCode) {
#if PLATFORM_WINDOW_SERVER_INPUT
    xcb_connection_t* c = Connection();
    if (!c || nativeScanCode == 0 || nativeScanCode > 255) return false;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!reply) return false;
    // The keymap is 32 bytes with one bit per key code: code 38 is bit 6 of byte 4.
    const bool down = (reply->keys[nativeScanCode / 8] >> (nativeScanCode % 8)) & 1;
    std::free(reply);
    return down;
#else
    (void)nativeScanCode;
    return false;
#endif
}

}  // namespace platform
