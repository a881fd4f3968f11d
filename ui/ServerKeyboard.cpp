/*
 * Asks the X server for its keymap through the application's own XCB connection and unpacks it
 * into one flag per key code.
 */
#include "ui/ServerKeyboard.h"

#include <QGuiApplication>

#include <cstdlib>
#include <xcb/xcb.h>

bool QTE_ReadServerKeyboard(std::bitset<256>& down)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply)
        return false;
    for (int code = 0; code < 256; ++code)
        down[code] = (reply->keys[code / 8] >> (code % 8)) & 1;
    free(reply);
    return true;
}
