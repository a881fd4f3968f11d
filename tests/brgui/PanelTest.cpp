/*
 * Exercises the panel toolkit's input routing, event handlers, root creation and lifetimes through
 * gtest cases. LoggingPanel writes each callback it gets into the shared g_log vector, and
 * LogHandler<N> writes each fired event tagged with N. Each test compares g_log against the exact
 * order of notifications it expects. The Panels fixture empties g_log and installs the test host
 * before each test, and releases key-table entries 16, 17 and 18 afterwards so held keys don't
 * carry into the next test's modifier mask. Tests that call BrGUI delete the root they get, since
 * later BrGUI calls return that same root.
 */
#include "brgui/Panel.h"
#include "brgui/UIRBGroup.h"
#include "brgui/UISkin.h"

#include "brgui/BrGuiFatal.h"
#include "brgui/KeyState.h"
#include "tests/brgui/TestHost.h"
#include "tests/support/AppDirectoryScope.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Shared record of callbacks and handler calls in the order they happened; tests compare it whole,
// so an extra or reordered entry fails.
std::vector<std::string> g_log;

// A panel that writes each notification it gets into g_log under its name.
class LoggingPanel : public CPanel
{
public:
    LoggingPanel(std::string name, int32_t x, int32_t y, int32_t width, int32_t height)
        : CPanel(x, y, width, height), m_name(std::move(name))
    {
    }

    void OnMouseDown() override { g_log.push_back(m_name + " down"); }
    void OnMouseDownOutside() override { g_log.push_back(m_name + " outside"); }
    void OnMouseUp() override { g_log.push_back(m_name + " up"); }
    void OnMouseEnter() override { g_log.push_back(m_name + " enter"); }
    void OnMouseLeave() override { g_log.push_back(m_name + " leave"); }
    // Logs the key, then reports it as taken only when m_takesKeys is set; key dispatch stops at
    // the first panel that returns true.
    bool OnKeyDown(int32_t key) override
    {
        g_log.push_back(m_name + " key " + std::to_string(key));
        return m_takesKeys;
    }

    // Public so a test can switch a panel between taking and passing on keys between dispatches.
    bool m_takesKeys = false;

private:
    std::string m_name;
};

// Downcasts what AddChild returns, which the tests then use as the LoggingPanel just added.
LoggingPanel* AddLogging(CPanel* parent, const std::string& name, int32_t x, int32_t y, int32_t width,
                         int32_t height)
{
    return static_cast<LoggingPanel*>(
        parent->AddChild(std::make_unique<LoggingPanel>(name, x, y, width, height)));
}

// Handler whose N tags each log line; for example LogHandler<2> fired with event 3 and a = 65 logs
// "2: 3 65 0". It returns false so the event is never taken.
template <int N> bool LogHandler(CPanel*, int32_t event, int32_t a, int32_t b, int32_t, int32_t)
{
    g_log.push_back(std::to_string(N) + ": " + std::to_string(event) + " " + std::to_string(a) + " " +
                    std::to_string(b));
    return false;
}

class Panels : public testing::Test
{
protected:
    // Runs before each test, so every test starts with an empty log and the test host's fixed time
    // and cursor.
    Panels()
    {
        g_log.clear();
        UseTestHost();
    }
    // Releases keys 16, 17 and 18 so a test that presses them, such as the modifier test, leaves
    // the key table clean for the next.
    ~Panels() override
    {
        for (int key : {16, 17, 18})
            UIKL_KeyUp(key);
    }
};
} // namespace

TEST_F(Panels, PressOnTheRightOrBottomEdgeHits)
{
    struct Case
    {
        int32_t x, y;
        bool hits;
    };
    CPanel panel(10, 20, 30, 40);
    // The panel at (10, 20) with size 30x40 covers x 10..40 and y 20..60 inclusive. The far edges
    // 10 + 30 = 40 and 20 + 40 = 60 still hit, while 41 and 61 miss, as do 9 and 19 before the
    // near edges.
    for (const Case& c : {Case{10, 20, true}, Case{40, 20, true}, Case{10, 60, true}, Case{40, 60, true},
                          Case{41, 30, false}, Case{20, 61, false}, Case{9, 30, false}, Case{20, 19, false}})
    {
        // The dispatch result and the bare hit test must agree at every point.
        EXPECT_EQ(panel.DispatchMouseDown(c.x, c.y, 1), c.hits) << c.x << ", " << c.y;
        EXPECT_EQ(BrGuiHitTest(panel.m_Rect, c.x, c.y), c.hits) << c.x << ", " << c.y;
    }
}

TEST_F(Panels, LaterOverlappingChildIsOfferedThePressFirst)
{
    LoggingPanel parent("parent", 100, 100, 200, 200);
    AddLogging(&parent, "first", 0, 0, 50, 50);
    // Added after first, so it lies on top and is offered presses first.
    AddLogging(&parent, "second", 25, 25, 50, 50);

    // Both children hold (130, 130) in the parent's coordinates, (230, 230) in the caller's.
    EXPECT_TRUE(parent.DispatchMouseDown(130, 130, 1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"second down"}));

    // Only the first holds (110, 110): the second misses, then the first takes it.
    g_log.clear();
    EXPECT_TRUE(parent.DispatchMouseDown(110, 110, 1));
    // A child the press misses is told so with an outside notification before the next child is
    // tried.
    EXPECT_EQ(g_log, (std::vector<std::string>{"second outside", "first down"}));

    // Neither child: the parent itself.
    g_log.clear();
    EXPECT_TRUE(parent.DispatchMouseDown(290, 290, 1));
    // Each child gets its outside notification, latest added first, before the parent handles the
    // press itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"second outside", "first outside", "parent down"}));
}

TEST_F(Panels, DisabledOrInvisiblePanelGetsNoPressAndHiddenChildIsSkipped)
{
    LoggingPanel parent("parent", 0, 0, 100, 100);
    LoggingPanel* child = AddLogging(&parent, "child", 0, 0, 100, 100);
    // A hidden child is skipped, so the press falls through to the parent even though the child
    // covers the point.
    child->m_bVisible = false;
    EXPECT_TRUE(parent.DispatchMouseDown(5, 5, 1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent down"}));

    g_log.clear();
    // A disabled panel refuses the press outright: DispatchMouseDown returns false and not even an
    // outside notification reaches its child.
    parent.m_bEnabled = false;
    EXPECT_FALSE(parent.DispatchMouseDown(5, 5, 1));
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Panels, HoverStoresHostTimeAndNoHoverStylePassesBy)
{
    LoggingPanel parent("parent", 0, 0, 100, 100);
    LoggingPanel* child = AddLogging(&parent, "child", 10, 10, 20, 20);
    EXPECT_TRUE(parent.DispatchMouseMove(15, 15));
    // Entering stamps the host's time, TEST_HOST_TIME, onto the hovered child.
    EXPECT_EQ(child->m_fHoverTime, TEST_HOST_TIME);
    EXPECT_EQ(g_log, (std::vector<std::string>{"child enter"}));

    g_log.clear();
    // With the no-hover style the child is passed over, and the parent under it takes the hover.
    child->m_Style = BRGUI_STYLE_NO_HOVER;
    EXPECT_TRUE(parent.DispatchMouseMove(15, 15));
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent enter"}));

    g_log.clear();
    // x = 150 is past the 100-wide parent, so the move returns false and the parent, hovered
    // before, is told it was left.
    EXPECT_FALSE(parent.DispatchMouseMove(150, 15));
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent leave"}));
}

TEST_F(Panels, SeventeenthEventHandlerIsIgnored)
{
    CPanel panel(0, 0, 10, 10);
    // The default handler is the first; fifteen more fill the list and the next is ignored.
    for (auto handler :
         {LogHandler<1>, LogHandler<2>, LogHandler<3>, LogHandler<4>, LogHandler<5>, LogHandler<6>,
          LogHandler<7>, LogHandler<8>, LogHandler<9>, LogHandler<10>, LogHandler<11>, LogHandler<12>,
          LogHandler<13>, LogHandler<14>, LogHandler<15>, LogHandler<16>})
        panel.AddEventHandler(handler);

    // No handler takes the event, so FireEvent returns false. Event 3 is BRGUI_EVENT_KEY_DOWN, so
    // each line reads "N: 3 65 0".
    EXPECT_FALSE(panel.FireEvent(BRGUI_EVENT_KEY_DOWN, 65, 0, 0, 0));
    std::vector<std::string> expected;
    for (int i = 1; i <= 15; ++i)
        expected.push_back(std::to_string(i) + ": 3 65 0");
    EXPECT_EQ(g_log, expected);
}

TEST_F(Panels, KeyDownCarriesModifierMaskAndStopsAtFirstTaker)
{
    CPanel root(0, 0, 100, 100);
    root.AddEventHandler(LogHandler<0>);
    LoggingPanel* first = AddLogging(&root, "first", 0, 0, 10, 10);
    // A grandchild under first, so the log shows that children are asked before their parent.
    LoggingPanel* grandchild = AddLogging(first, "grandchild", 0, 0, 5, 5);
    LoggingPanel* second = AddLogging(&root, "second", 0, 0, 10, 10);

    second->m_takesKeys = true;
    EXPECT_TRUE(BrGuiDispatchKeyDown(&root, 'A'));
    // Asked depth first: grandchild, first, then second, which takes 'A' (65), so the root's own
    // handler never runs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"grandchild key 65", "first key 65", "second key 65"}));

    // Nobody below takes it: the root's own handlers get event 3 with Shift and Alt in the mask.
    g_log.clear();
    second->m_takesKeys = false;
    // Disabled, the grandchild is left out of the second round.
    grandchild->m_bEnabled = false;
    UIKL_KeyDown(16);
    UIKL_KeyDown(18);
    EXPECT_FALSE(BrGuiDispatchKeyDown(&root, 'B'));
    // Holding keys 16 and 18 gives the mask 5 that the root's handler logs as its second argument.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first key 66", "second key 66", "0: 3 66 5"}));
}

TEST_F(Panels, MouseUpTellsTheActivePanelAndEveryPanelOfAPressOutside)
{
    AppDirectoryScope app;
    // BrGUI makes the root panel that the mouse hooks dispatch to.
    CPanel* root = BrGUI(0, 0, 100, 100, 0);
    AddLogging(root, "a", 0, 0, 10, 10);
    AddLogging(root, "b", 50, 50, 10, 10);
    // The press at (55, 55) falls only inside b.
    BrGuiHook_MouseDown(55, 55, 1);
    BrGuiHook_MouseUp();
    // On release b, which took the press, gets up first; then every child is told of a press
    // outside, latest added first, including b itself.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b down", "b up", "b outside", "a outside"}));

    // Released with nothing active: only the presses outside.
    g_log.clear();
    BrGuiHook_MouseUp();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b outside", "a outside"}));
    // Deleted, so that a later BrGUI call makes a fresh root.
    delete root;
}

TEST_F(Panels, RootIsCreatedOnceWithOneMessage)
{
    AppDirectoryScope app;
    CPanel* root = BrGUI(1, 2, 300, 400, 7);
    // A second call returns the existing root and ignores its new size and background.
    EXPECT_EQ(BrGUI(0, 0, 10, 10, 0), root);
    EXPECT_EQ(root->m_Rect.width, 300);
    EXPECT_EQ(root->m_iBackground, 7);
    // Only the creating call logs, so conlog.txt holds exactly one line.
    EXPECT_EQ(app.read("conlog.txt"), "BrGUI(): создан вьюпорт размером 300 400  в позиции 1 2\n");

    // A deleted root is made anew.
    delete root;
    root = BrGUI(0, 0, 10, 10, 0);
    EXPECT_EQ(root->m_Rect.width, 10);
    delete root;
}

namespace
{
// Counts live instances, so the test can see whether the toolkit deleted the skins it was handed.
struct CountedSkin : CUISkin
{
    static inline int alive = 0;
    CountedSkin() { ++alive; }
    ~CountedSkin() override { --alive; }
};
} // namespace

TEST_F(Panels, DestroyingTheRootDeletesTheSkinsButAChildDoesNot)
{
    CPanel* root = BrGUI(0, 0, 100, 100, 0);
    root->AddChild(std::make_unique<CPanel>(0, 0, 10, 10));
    // Skins are handed over as raw heap pointers; deleting the root is what frees them.
    BrGuiAddSkin(new CountedSkin);
    BrGuiAddSkin(new CountedSkin);
    ASSERT_EQ(CountedSkin::alive, 2);

    root->m_Children.clear(); // a child going leaves the skins alone
    EXPECT_EQ(BrGuiSkinCount(), 2);

    delete root;
    EXPECT_EQ(CountedSkin::alive, 0);
    EXPECT_EQ(BrGuiSkinCount(), 0);
}

TEST(RadioButtonGroup, DestroyingTheGroupLeavesItsButtons)
{
    // The buttons are not heap blocks of the group's: deleting one would be caught by the sanitizer.
    int buttons[2];
    {
        CUIRBGroup group;
        group.Add(reinterpret_cast<CUIRadioButton*>(&buttons[0]));
        group.Add(reinterpret_cast<CUIRadioButton*>(&buttons[1]));
        EXPECT_EQ(group.m_Buttons.count, 2u);
    }
    SUCCEED();
}

TEST_F(Panels, KeyStateTableKeepsKeysInRange)
{
    // 255 is the last valid entry; -1 and 256 just outside the table read as up when queried.
    UIKL_KeyDown(255);
    EXPECT_EQ(UIKL_IsKeyDown(255), 1);
    UIKL_KeyUp(255);
    EXPECT_EQ(UIKL_IsKeyDown(255), 0);
    EXPECT_EQ(UIKL_IsKeyDown(-1), 0);
    EXPECT_EQ(UIKL_IsKeyDown(256), 0);
}

TEST(PanelsDeathTest, KeyOutsideTheTableEndsTheProgramWithTheToolkitsCode)
{
    // Only the low eight bits of an exit status reach the waiting process, so the code is checked
    // as it is seen there, 237.
    static_assert((BRGUI_FATAL_EXIT_CODE & 0xFF) == 237);
    // Just past either end of the table, setting or clearing a key ends the program with the
    // toolkit's message, unlike a query, which reads as up.
    EXPECT_EXIT(UIKL_KeyDown(256), testing::ExitedWithCode(237),
                "EPIC FAIL: UIKL_KeyDown\\(\\): invalid key num!");
    EXPECT_EXIT(UIKL_KeyUp(-1), testing::ExitedWithCode(237),
                "EPIC FAIL: UIKL_KeyUp\\(\\): invalid key num!");
}
