#pragma once

#include <xcb/xcb.h>

// The atom of that name, XCB_ATOM_NONE when the server gave none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
