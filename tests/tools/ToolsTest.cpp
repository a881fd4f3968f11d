// The tool registry, the message adapters and the eight tools' identities.
#include "tools/Tools.h"

#include "core/ConsoleOutput.h"
#include "core/MouseMessages.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FatalStatus.h"
#include "tools/CameraTools.h"
#include "tools/ToolBrushObject.h"
#include "tools/ToolClipper.h"
#include "tools/ToolPointEntity.h"
#include "tools/ToolSelect.h"
#include "tools/ToolTerrain.h"
#include "tools/VertexTool.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
// Records what reaches it and how it ends.
struct CallRecordingTool : QTE_Tool
{
    // Shared with the test, which reads it after the tool is gone, so the vector must outlive
    // every tool that writes to it.
    std::vector<std::string>* log;
    int id;

    CallRecordingTool(std::vector<std::string>* events, int toolId) : log(events), id(toolId) {}
    // The destroy entry lets the shutdown test see that each tool is deleted right after its own
    // Shutdown call.
    ~CallRecordingTool() override { log->push_back("destroyed " + std::to_string(id)); }
    int GetID() override { return id; }
    bool OnMouseDown(int button, bool doubleClick) override
    {
        // The text matches the expected strings of the message test, e.g. a middle double click
        // logs "down 1 double".
        log->push_back("down " + std::to_string(button) + (doubleClick ? " double" : ""));
        return true;
    }
    bool OnMouseUp(int button) override
    {
        log->push_back("up " + std::to_string(button));
        return true;
    }
    void Shutdown() override { log->push_back("shutdown " + std::to_string(id)); }
};

// The registry as the start-up chain fills it, emptied again after the test.
[[noreturn]] void SelectUnknownTool(int id)
{
    // The fatal message is held for the exit handler, which shows it.
    atexit([] { fprintf(stderr, "%s\n", QTE_GetFatalMessage()); });
    // An unknown id is expected to end the process inside this call; abort runs only if it
    // returns, and its exit status then fails the expected exit code.
    QTE_SelectTool(id);
    abort();
}

struct Registry : testing::Test
{
    // Each test starts from the registry that start-up builds, and the destructor empties it
    // again.
    Registry() { QTE_InitTools(); }
    ~Registry() override { QTE_ShutdownTools(); }
};
} // namespace

TEST_F(Registry, HoldsTheEightToolsInOrderEachFoundByItsId)
{
    const std::vector<QTE_Tool*> tools = QTE_GetTools();
    // Registry order is not id order: the first tool has id 4, the second id 2.
    const std::vector<int> ids = {4, 2, 3, 1, 6, 5, 8, 7};
    ASSERT_EQ(tools.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(tools[i]->GetID(), ids[i]) << i;
        // Selecting by id yields the very pointer the list holds.
        EXPECT_EQ(QTE_SelectTool(ids[i]), tools[i]);
    }
    EXPECT_EQ(typeid(*QTE_SelectTool(1)), typeid(QTE_ToolSelect));
    EXPECT_EQ(typeid(*QTE_SelectTool(2)), typeid(QTE_CameraTool));
    EXPECT_EQ(typeid(*QTE_SelectTool(3)), typeid(QTE_MagnifyTool));
    EXPECT_EQ(typeid(*QTE_SelectTool(4)), typeid(QTE_ToolBrushObject));
    EXPECT_EQ(typeid(*QTE_SelectTool(5)), typeid(QTE_VertexTool));
    EXPECT_EQ(typeid(*QTE_SelectTool(6)), typeid(QTE_ToolClipper));
    EXPECT_EQ(typeid(*QTE_SelectTool(7)), typeid(QTE_ToolPointEntity));
    EXPECT_EQ(typeid(*QTE_SelectTool(8)), typeid(QTE_ToolTerrain));
}

TEST_F(Registry, UnknownIdEndsTheProcess)
{
    // Ids 0 and 9 lie just outside the valid ids 1..8 checked above.
    for (int id : {0, 9})
    {
        EXPECT_EXIT(SelectUnknownTool(id), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT),
                    "QTE_SelectTool\\(\\): неизвестный id инструмента " + std::to_string(id) + "!");
    }
}

TEST_F(Registry, ToolsWithoutHotkeysAnswerNoToKeys)
{
    // Ids 2 and 3 are the camera and magnify tools; key 13 is refused on both press and release.
    for (int id : {2, 3})
    {
        QTE_Tool* tool = QTE_SelectTool(id);
        EXPECT_FALSE(tool->ReciveKeyMessage(13, QTE_WM_KEYDOWN)) << id;
        EXPECT_FALSE(tool->ReciveKeyMessage(13, QTE_WM_KEYUP)) << id;
    }
}

TEST(ToolRegistry, ShutdownEndsEachToolOnceInOrder)
{
    std::vector<std::string> log;
    // Clearing first leaves only the two recording tools for shutdown to end.
    QTE_ClearToolRegistry();
    QTE_RegisterTool(new CallRecordingTool(&log, 11));
    QTE_RegisterTool(new CallRecordingTool(&log, 12));
    QTE_ShutdownTools();
    // Each tool is shut down and then destroyed before the next one, in registration order.
    const std::vector<std::string> expected = {"shutdown 11", "destroyed 11", "shutdown 12", "destroyed 12"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(QTE_GetTools().empty());
}

TEST(ToolMessages, ButtonMessagesBecomeTheirOperations)
{
    struct Case
    {
        unsigned int message;
        const char* operation;
    };
    // Double-click messages reach OnMouseDown with doubleClick set, and up messages reach
    // OnMouseUp.
    const Case cases[] = {
        {QTE_WM_LBUTTONDOWN, "down 0"}, {QTE_WM_LBUTTONDBLCLK, "down 0 double"},
        {QTE_WM_MBUTTONDOWN, "down 1"}, {QTE_WM_MBUTTONDBLCLK, "down 1 double"},
        {QTE_WM_RBUTTONDOWN, "down 2"}, {QTE_WM_RBUTTONDBLCLK, "down 2 double"},
        {QTE_WM_LBUTTONUP, "up 0"},     {QTE_WM_MBUTTONUP, "up 1"},
        {QTE_WM_RBUTTONUP, "up 2"},
    };
    std::vector<std::string> log;
    {
        // The inner block destroys the tool before the log it writes to at destruction.
        CallRecordingTool tool(&log, 1);
        for (const Case& c : cases)
        {
            // Clearing before each case leaves exactly the one entry that message caused.
            log.clear();
            EXPECT_TRUE(tool.ReciveMouseMessage(c.message)) << c.operation;
            EXPECT_EQ(log, std::vector<std::string>{c.operation});
        }

        ConsoleLines console;
        log.clear();
        // The wheel message is not handled: the call answers false, reaches no operation and
        // prints the message number to the console.
        EXPECT_FALSE(tool.ReciveMouseMessage(QTE_WM_MOUSEWHEEL));
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(console.Contains("QTE_Tool::ReciveMouseMessage(): неизвестное сообщение 522!"));
    }
}
