#include "tests/ui_screen/LateWindowManager.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <cstdlib>
#include <utility>

LateWindowManager::LateWindowManager()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Only one client may have it: refused while another manager runs.
    if (xcb_generic_error_t* refused = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, root, XCB_CW_EVENT_MASK, &redirect)))
    {
        free(refused);
        return;
    }
    m_notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { CollectRequests(); });
    m_waiting = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, [this] { AnswerRequests(); });
}

LateWindowManager::~LateWindowManager()
{
    QObject::disconnect(m_waiting);
    m_notifier.reset();
    for (xcb_generic_event_t* request : m_requests)
        free(request);
    // The redirection ends with the connection; the windows stay mapped.
    xcb_disconnect(m_connection);
}

void LateWindowManager::CollectRequests()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        m_requests.push_back(event);
}

void LateWindowManager::AnswerRequests()
{
    CollectRequests();
    for (xcb_generic_event_t* event : std::exchange(m_requests, {}))
    {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_MAP_REQUEST)
        {
            xcb_map_window(m_connection, reinterpret_cast<xcb_map_request_event_t*>(event)->window);
        }
        else if (type == XCB_CONFIGURE_REQUEST)
        {
            const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
            // The values the request holds, in the order of their mask bits.
            const std::pair<uint16_t, uint32_t> asked[] = {
                {XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(request->x)},
                {XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(request->y)},
                {XCB_CONFIG_WINDOW_WIDTH, request->width},
                {XCB_CONFIG_WINDOW_HEIGHT, request->height},
                {XCB_CONFIG_WINDOW_BORDER_WIDTH, request->border_width},
                {XCB_CONFIG_WINDOW_SIBLING, request->sibling},
                {XCB_CONFIG_WINDOW_STACK_MODE, request->stack_mode}};
            std::vector<uint32_t> values;
            for (const auto& [bit, value] : asked)
                if (request->value_mask & bit)
                    values.push_back(value);
            xcb_configure_window(m_connection, request->window, request->value_mask, values.data());
        }
        free(event);
    }
    xcb_flush(m_connection);
}
