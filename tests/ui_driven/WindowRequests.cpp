#include "tests/ui_driven/WindowRequests.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

void AnswerConfigureRequest(xcb_connection_t* connection, const xcb_configure_request_event_t& request)
{
    // The values the request holds, in the order of their mask bits.
    const std::pair<uint16_t, uint32_t> asked[] = {{XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(request.x)},
                                                   {XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(request.y)},
                                                   {XCB_CONFIG_WINDOW_WIDTH, request.width},
                                                   {XCB_CONFIG_WINDOW_HEIGHT, request.height},
                                                   {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
                                                   {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
                                                   {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode}};
    std::vector<uint32_t> values;
    for (const auto& [bit, value] : asked)
        if (request.value_mask & bit)
            values.push_back(value);
    xcb_configure_window(connection, request.window, request.value_mask, values.data());
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}
