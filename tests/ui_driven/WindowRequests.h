#pragma once

#include <xcb/xcb.h>

// A window manager's answer to a client's request to move, size or restack its window: the request
// carried out as it stands.
void AnswerConfigureRequest(xcb_connection_t* connection, const xcb_configure_request_event_t& request);
// The atom of that name, XCB_ATOM_NONE when the server gave none.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);
