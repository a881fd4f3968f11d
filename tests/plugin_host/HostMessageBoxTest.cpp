/*
 * Tests the message-box function the host exports to plug-ins. When a GUI-thread queue exists,
 * every call is queued and shown only when that queue is pumped, even a call made on the GUI
 * thread. Without a queue the box shows at once. QueuedGuiThread supplies the queue and
 * RecordedPrompts records each box shown, in order, with its caption, text and mapped icon.
 */
#include "plugins/plugin_api/HostMessageBox.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/RecordedPrompts.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <thread>

namespace
{
// The executable's export, found as a plug-in finds it.
QTE_HostMessageBoxFn ExportedMessageBox()
{
    return reinterpret_cast<QTE_HostMessageBoxFn>(dlsym(RTLD_DEFAULT, QTE_HOST_MESSAGE_BOX_SYMBOL));
}
} // namespace

TEST(HostMessageBoxTest, CallFromAnotherThreadReturnsAndTheBoxShowsOnTheGuiThread)
{
    QTE_HostMessageBoxFn show = ExportedMessageBox();
    ASSERT_NE(show, nullptr);
    QueuedGuiThread gui;
    RecordedPrompts prompts;

    std::thread plugin(
        [show]
        {
            // The texts are gone once the call returns: the box keeps its own.
            std::string caption = "Ошибка";
            std::string text = "не могу открыть файл";
            show(caption.c_str(), text.c_str(), QTE_MESSAGE_ICON_ERROR);
        });
    // The call has returned although the GUI thread has run nothing yet.
    plugin.join();
    EXPECT_TRUE(prompts.boxes.empty());
    // Pump runs the queued work, exactly one item here, and that shows the box.
    ASSERT_EQ(gui.Pump(), 1);

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].text, "не могу открыть файл");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
}

TEST(HostMessageBoxTest, CallOnTheGuiThreadIsQueuedToo)
{
    QueuedGuiThread gui;
    RecordedPrompts prompts;
    // Even on the GUI thread the box is not shown before the queue is pumped.
    QTE_HostMessageBox("caption", "text", QTE_MESSAGE_ICON_WARNING);
    EXPECT_TRUE(prompts.boxes.empty());
    gui.Pump();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_WARNING);
}

TEST(HostMessageBoxTest, WithoutGuiThreadQueueTheBoxShowsAtOnceWithItsIcon)
{
    // QTE_MESSAGE_ICON_NONE is shown as an information box, and each other plug-in icon maps to
    // the prompt icon of the same kind.
    const struct
    {
        int32_t icon;
        QTE_PromptService::Icon shown;
    } cases[] = {
        {QTE_MESSAGE_ICON_NONE, QTE_PromptService::ICON_INFORMATION},
        {QTE_MESSAGE_ICON_ERROR, QTE_PromptService::ICON_ERROR},
        {QTE_MESSAGE_ICON_WARNING, QTE_PromptService::ICON_WARNING},
        {QTE_MESSAGE_ICON_INFORMATION, QTE_PromptService::ICON_INFORMATION},
    };
    RecordedPrompts prompts;
    for (const auto& c : cases)
        QTE_HostMessageBox("caption", "text", c.icon);
    // A null caption and text are shown as empty strings, checked as the last box.
    QTE_HostMessageBox(nullptr, nullptr, QTE_MESSAGE_ICON_NONE);

    // One box for each case, plus one for the null call.
    ASSERT_EQ(prompts.boxes.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(prompts.boxes[i].icon, cases[i].shown) << cases[i].icon;
    EXPECT_EQ(prompts.boxes.back().caption, "");
    EXPECT_EQ(prompts.boxes.back().text, "");
}
