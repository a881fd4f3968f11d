/*
 * Takes the X root window's substructure redirect, so client requests to map or configure
 * top-level windows arrive here as events instead of going straight to the server. A socket
 * notifier queues those events as they are read, and a hook on the dispatcher's aboutToBlock
 * signal answers the whole queue only when the Qt event loop is about to wait. A GUI thread that
 * never returns to its loop therefore leaves its new windows unmapped. After any map or configure
 * request, windows marked _NET_WM_STATE_ABOVE, and those transient for them, are raised again over
 * the rest.
 */
#include "tests/ui_screen/LateWindowManager.h"

#include "tests/ui_driven/WindowRequests.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
// A window manager's answer to a client's request to move, size or restack its window: the request
// carried out as it stands.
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
    // xcb_configure_window reads one value per set mask bit, in ascending bit order, so only the
    // asked values are packed, in that order; a request for X and WIDTH gives {x, width}.
    std::vector<uint32_t> values;
    for (const auto& [bit, value] : asked)
        if (request.value_mask & bit)
            values.push_back(value);
    // The client's own mask is passed on unchanged, so the window gets exactly the fields it asked
    // for and no others.
    xcb_configure_window(connection, request.window, request.value_mask, values.data());
}
} // namespace

LateWindowManager::LateWindowManager(SplashLayer splashLayer) : m_splashLayer(splashLayer)
{
    // With a null display name, xcb uses the DISPLAY environment variable; on failure the
    // constructor returns with no notifier, so active() is false.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    // The root of the setup's first screen is the one redirected.
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Only one client may have it: refused while another manager runs.
    if (xcb_generic_error_t* refused = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &redirect)))
    {
        // xcb allocates the error reply, and the caller frees it; the manager stays inactive, and
        // the other manager keeps its windows.
        free(refused);
        return;
    }
    // The notifier is made only once redirection is held, so active() being true means this object
    // answers the requests.
    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    // Reading on socket activity only queues events; answering them here would map windows while
    // the application is still busy.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { CollectRequests(); });
    // The connection is kept so the destructor can cut this hook before the object it captures is
    // gone.
    m_waiting = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, [this] { AnswerRequests(); });
}

LateWindowManager::~LateWindowManager()
{
    // Disconnecting first stops aboutToBlock from calling into a half-destroyed object while the
    // notifier and the queue are torn down.
    QObject::disconnect(m_waiting);
    m_notifier.reset();
    // Requests that were never answered are released unanswered.
    for (xcb_generic_event_t* request : m_requests)
        free(request);
    // The redirection ends with the connection; the windows stay mapped.
    xcb_disconnect(m_connection);
}

void LateWindowManager::CollectRequests()
{
    // Drains only the events already available, never blocking the GUI thread.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        m_requests.push_back(event);
}

void LateWindowManager::AnswerRequests()
{
    // Picks up events that came in after the notifier last fired, so the batch answered is
    // complete.
    CollectRequests();
    bool stackingChanged = false;
    // The queue is taken whole and left empty, so each event is handled and freed once even if
    // more arrive during the loop.
    for (xcb_generic_event_t* event : std::exchange(m_requests, {}))
    {
        // The high bit marks events sent with SendEvent; it is masked so a client's synthetic
        // UnmapNotify sent to the root counts as one.
        const uint8_t type = event->response_type & 0x7F;
        // Any map or configure may disturb the stacking; the layers are restored once, after the
        // whole batch.
        stackingChanged = stackingChanged || type == XCB_MAP_REQUEST || type == XCB_CONFIGURE_REQUEST;
        if (type == XCB_MAP_REQUEST)
        {
            xcb_map_window(m_connection, reinterpret_cast<xcb_map_request_event_t*>(event)->window);
        }
        else if (type == XCB_UNMAP_NOTIFY)
        {
            // A window the application withdrew (its unmapping told to the root, as the conventions ask),
            // perhaps before its map was answered: it stays unmapped.
            xcb_unmap_window(m_connection, reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        }
        else if (type == XCB_CONFIGURE_REQUEST)
        {
            AnswerConfigureRequest(m_connection, *reinterpret_cast<xcb_configure_request_event_t*>(event));
        }
        // Each event is freed whatever its type; types not handled above are dropped.
        free(event);
    }
    if (stackingChanged)
        KeepLayers();
    // Flushing before the loop blocks sends the maps and restacks to the server now, not at the
    // next request.
    xcb_flush(m_connection);
}

bool LateWindowManager::StaysOnTop(xcb_window_t window, int depth)
{
    const xcb_atom_t state = InternAtom(m_connection, "_NET_WM_STATE");
    const xcb_atom_t above = InternAtom(m_connection, "_NET_WM_STATE_ABOVE");
    bool onTop = false;
    // Reads at most 64 atoms of the state list; any beyond that are ignored.
    if (xcb_get_property_reply_t* states = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr))
    {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(states));
        // The value length is in bytes, so 8 bytes give 2 atoms.
        const int count = xcb_get_property_value_length(states) / static_cast<int>(sizeof(xcb_atom_t));
        onTop = std::find(atoms, atoms + count, above) != atoms + count;
        free(states);
    }
    xcb_window_t owner = XCB_WINDOW_NONE;
    if (xcb_get_property_reply_t* transient = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr))
    {
        // Only a value exactly one window id long is used; an absent or malformed property leaves
        // the window with no owner.
        if (xcb_get_property_value_length(transient) == sizeof(xcb_window_t))
            owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(transient));
        free(transient);
    }
    // A window on top by its own state, or with no owner, is decided here; a window naming itself
    // as owner ends the chain too.
    if (onTop || owner == XCB_WINDOW_NONE || owner == window)
        return onTop;
    // A splash in a layer of its own lifts none of its windows.
    if (m_splashLayer == SplashLayer::OwnLayerOverItsWindows && IsSplash(owner))
        return false;
    // A chain of owners ends; a loop in a broken one is cut.
    return depth < 8 && StaysOnTop(owner, depth + 1);
}

bool LateWindowManager::IsSplash(xcb_window_t window)
{
    const xcb_atom_t splash = InternAtom(m_connection, "_NET_WM_WINDOW_TYPE_SPLASH");
    bool found = false;
    // Reads at most 16 window types.
    if (xcb_get_property_reply_t* types = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, InternAtom(m_connection, "_NET_WM_WINDOW_TYPE"),
                             XCB_ATOM_ATOM, 0, 16),
            nullptr))
    {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(types));
        const int count = xcb_get_property_value_length(types) / static_cast<int>(sizeof(xcb_atom_t));
        found = std::find(atoms, atoms + count, splash) != atoms + count;
        free(types);
    }
    return found;
}

void LateWindowManager::KeepLayers()
{
    // The root's children come back ordered from the bottom of the stack to the top.
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    // Without a reply, nothing is restacked this time.
    if (!tree)
        return;
    // From the bottom up: each one raised goes over those raised before it.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const uint32_t onTop = XCB_STACK_MODE_ABOVE;
    // Raising in bottom-to-top order keeps the order among raised windows: with A under B, A is
    // raised first, then B goes over it.
    for (int i = 0; i < count; ++i)
        if (StaysOnTop(children[i]))
            xcb_configure_window(m_connection, children[i], XCB_CONFIG_WINDOW_STACK_MODE, &onTop);
    free(tree);
}
