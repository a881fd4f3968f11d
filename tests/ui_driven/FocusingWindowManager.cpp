/*
 * A small window manager on an xcb connection of its own. The constructor takes substructure
 * redirection on the root, announces itself through EWMH properties and starts a thread running
 * the event loop, which the destructor ends through a wake pipe. Handle maps requested windows and
 * grabs clicks on them so that a click focuses its window before it is replayed. It also focuses
 * newly mapped windows and ones asked for through _NET_ACTIVE_WINDOW. When the focused window is
 * unmapped or destroyed, focus passes to the topmost viewable managed window. TakesKeyboard
 * decides from WM_HINTS and the window type whether a window may be focused.
 */
#include "tests/ui_driven/FocusingWindowManager.h"

#include "tests/ui_driven/WindowRequests.h"

#include <algorithm>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

namespace
{
// WM_HINTS: the flag that says the input field is set, and that field's place among the words.
constexpr uint32_t INPUT_HINT = 1;
// The property must therefore hold more than 4 bytes for the input word to be read.
constexpr int INPUT_FIELD = 1;
} // namespace

FocusingWindowManager::FocusingWindowManager(const std::string& display)
{
    m_connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    // Always the first screen's root, whatever screen the display name gives.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Only one client may redirect the root's children: refused while another manager runs.
    if (xcb_generic_error_t* refused =
            xcb_request_check(m_connection, xcb_change_window_attributes_checked(m_connection, m_root,
                                                                                 XCB_CW_EVENT_MASK, &events)))
    {
        free(refused);
        return;
    }
    // Each early return leaves m_thread unjoinable, so the destructor skips the stop and the
    // property clean-up.
    if (pipe(m_wake) != 0)
        return;
    // The properties are set and flushed before the loop thread exists, so this thread is the only
    // one using the connection here.
    Announce();
    m_thread = std::thread([this] { Run(); });
}

void FocusingWindowManager::Announce()
{
    // EWMH clients find a manager by _NET_SUPPORTING_WM_CHECK on the root naming a window that
    // names itself the same way. The 1x1 input-only window at -1,-1 is never mapped.
    // _NET_SUPPORTED lists _NET_ACTIVE_WINDOW alone.
    m_activeWindow = InternAtom(m_connection, "_NET_ACTIVE_WINDOW");
    const xcb_atom_t check = InternAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    m_check = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_check, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (const xcb_window_t window : {m_root, m_check})
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1,
                            &m_check);
    const char name[] = "FocusingWindowManager";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_check,
                        InternAtom(m_connection, "_NET_WM_NAME"), InternAtom(m_connection, "UTF8_STRING"), 8,
                        sizeof(name) - 1, name);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root,
                        InternAtom(m_connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &m_activeWindow);
    xcb_flush(m_connection);
}

FocusingWindowManager::~FocusingWindowManager()
{
    if (m_thread.joinable())
    {
        // The byte's value does not matter: any readable byte on the pipe makes Run return. Only
        // after the join is the connection used here again, so the two threads never share it.
        const char stop = 0;
        [[maybe_unused]] const ssize_t written = write(m_wake[1], &stop, 1);
        m_thread.join();
        // Clients started later find no manager.
        for (const char* property : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
            xcb_delete_property(m_connection, m_root, InternAtom(m_connection, property));
        xcb_destroy_window(m_connection, m_check);
        xcb_flush(m_connection);
    }
    for (int end : m_wake)
        if (end >= 0)
            close(end);
    // The redirection ends with the connection; the windows stay mapped.
    xcb_disconnect(m_connection);
}

void FocusingWindowManager::Run()
{
    // Waits on both the X socket and the pipe's read end, with no timeout.
    pollfd waits[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (!xcb_connection_has_error(m_connection))
    {
        // Events xcb has already read into its queue would not make the socket readable, so the
        // queue is drained before each poll. The flush then sends the requests Handle made before
        // the thread sleeps.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        {
            Handle(*event);
            free(event);
        }
        xcb_flush(m_connection);
        // A poll error or a wake byte ends the loop; a broken connection ends it at the loop's
        // test.
        if (poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN))
            return;
    }
}

void FocusingWindowManager::Handle(const xcb_generic_event_t& event)
{
    // Masking 0x7F drops the bit the server sets on events delivered through SendEvent, so a
    // client's sent _NET_ACTIVE_WINDOW message is handled too.
    switch (event.response_type & 0x7F)
    {
    case XCB_MAP_REQUEST:
    {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        // A window mapped again is grabbed only once, but each request is answered with a map.
        if (std::find(m_managed.begin(), m_managed.end(), window) == m_managed.end())
        {
            m_managed.push_back(window);
            // A click anywhere in the window comes here first, held until it has been passed on.
            xcb_grab_button(m_connection, 0, window, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_SYNC,
                            XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_BUTTON_INDEX_ANY, XCB_MOD_MASK_ANY);
        }
        xcb_map_window(m_connection, window);
        break;
    }
    case XCB_MAP_NOTIFY:
    {
        const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        // Override-redirect windows, and windows this manager was not asked to map, never take
        // focus by being mapped.
        if (!mapped.override_redirect &&
            std::find(m_managed.begin(), m_managed.end(), mapped.window) != m_managed.end() &&
            TakesKeyboard(mapped.window))
            Focus(mapped.window);
        break;
    }
    case XCB_CONFIGURE_REQUEST:
        AnswerConfigureRequest(m_connection, reinterpret_cast<const xcb_configure_request_event_t&>(event));
        break;
    case XCB_BUTTON_PRESS:
    {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        // A click on the already focused window skips the refocus but is still replayed.
        if (press.event != m_focused && TakesKeyboard(press.event))
            Focus(press.event);
        // The click goes on to the window under the pointer as if nothing had held it.
        xcb_allow_events(m_connection, XCB_ALLOW_REPLAY_POINTER, press.time);
        break;
    }
    case XCB_CLIENT_MESSAGE:
    {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        // Only managed windows are focused this way, without the TakesKeyboard test.
        if (message.type == m_activeWindow &&
            std::find(m_managed.begin(), m_managed.end(), message.window) != m_managed.end())
            Focus(message.window);
        break;
    }
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window == m_focused)
            FocusTopmost();
        break;
    case XCB_DESTROY_NOTIFY:
    {
        const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
        // Removes every copy of the window, so a later FocusTopmost never picks it.
        m_managed.erase(std::remove(m_managed.begin(), m_managed.end(), window), m_managed.end());
        if (window == m_focused)
            FocusTopmost();
        break;
    }
    default:
        break;
    }
}

void FocusingWindowManager::Focus(xcb_window_t window)
{
    // With PointerRoot as the revert mode, the server itself moves focus to the pointer's root
    // when the focused window becomes unviewable.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    m_focused = window;
}

void FocusingWindowManager::FocusTopmost()
{
    // Cleared first, so m_focused stays none when no window qualifies or the tree query fails.
    m_focused = XCB_WINDOW_NONE;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return;
    // The children from the bottom up.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // Walking from the end of the list gives the topmost window first; each candidate costs a
    // round trip for its attributes.
    for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0; --i)
    {
        const xcb_window_t window = children[i];
        if (std::find(m_managed.begin(), m_managed.end(), window) == m_managed.end())
            continue;
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        // A missing reply, such as for a window already gone, counts as not viewable.
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (viewable && TakesKeyboard(window))
        {
            Focus(window);
            break;
        }
    }
    free(tree);
}

bool FocusingWindowManager::TakesKeyboard(xcb_window_t window)
{
    // A window without WM_HINTS, or without the input flag in them, may be focused. For example,
    // hints with flags 1 and input 0 make it false. At most 9 words are read.
    bool takes = true;
    if (xcb_get_property_reply_t* hints = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr))
    {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(hints));
        if (xcb_get_property_value_length(hints) > INPUT_FIELD * static_cast<int>(sizeof(uint32_t)) &&
            (words[0] & INPUT_HINT))
            takes = words[INPUT_FIELD] != 0;
        free(hints);
    }
    // A splash window is never focused, whatever its hints say; up to 16 type atoms are checked,
    // the count derived from the reply's byte length.
    const xcb_atom_t splash = InternAtom(m_connection, "_NET_WM_WINDOW_TYPE_SPLASH");
    if (xcb_get_property_reply_t* types = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, InternAtom(m_connection, "_NET_WM_WINDOW_TYPE"),
                             XCB_ATOM_ATOM, 0, 16),
            nullptr))
    {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(types));
        const int count = xcb_get_property_value_length(types) / static_cast<int>(sizeof(xcb_atom_t));
        takes = takes && std::find(atoms, atoms + count, splash) == atoms + count;
        free(types);
    }
    return takes;
}
