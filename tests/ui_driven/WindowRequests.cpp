/*
 * Asks the X server to intern an atom by name, always creating it, and waits for the reply.
 */
#include "tests/ui_driven/WindowRequests.h"

#include <cstdlib>
#include <cstring>

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    // XCB allocates the reply with malloc and the caller frees it; free also accepts the null
    // reply of a failed request.
    free(reply);
    return atom;
}
