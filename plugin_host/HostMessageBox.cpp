#include "plugins/plugin_api/HostMessageBox.h"

#include "core/PromptService.h"
#include "document/GuiThreadCalls.h"

#include <string>

namespace
{
QTE_PromptService::Icon PromptIcon(int32_t icon)
{
    switch (icon)
    {
    case QTE_MESSAGE_ICON_ERROR:
        return QTE_PromptService::ICON_ERROR;
    case QTE_MESSAGE_ICON_WARNING:
        return QTE_PromptService::ICON_WARNING;
    default:
        return QTE_PromptService::ICON_INFORMATION;
    }
}
} // namespace

// Nothing in the program calls it: plug-ins find it by name in the executable's exports.
extern "C" void QTE_HostMessageBox(const char* caption, const char* text, int32_t icon)
{
    // The caller's texts may be gone by the time the box shows.
    auto show = [caption = std::string(caption ? caption : ""), text = std::string(text ? text : ""),
                 icon = PromptIcon(icon)]
    { QTE_GetPromptService().ShowMessage(text.c_str(), caption.c_str(), icon); };
    // Queued even on the GUI thread itself: a modal box inside the plug-in's call would run the event
    // loop under it. A program without a GUI thread's queue has no windows; its box is logged at once.
    if (QTE_GuiThreadCalls* gui = QTE_GetGuiThreadCalls())
        gui->Post(std::move(show));
    else
        show();
}
