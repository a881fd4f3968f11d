// Brushes drawn and clicked in the top view made a brush entity as a user makes one: the main window's
// "Преобразовать в брашевую сущность", Ctrl+T over the view and the view's right-button menu "Сущности";
// the class the entity gets, chosen in the properties window when the game names none, or why none was
// made.
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr const char* DOOR_AND_WALL_CLASSES = "@SolidClass = worldspawn : \"World\" []\n"
                                              "@SolidClass = func_wall : \"Wall\" []\n"
                                              "@SolidClass = func_door : \"Door\" []\n"
                                              "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" []\n";

// Where a click in the top view picks each brush: on its left edge.
const Vector FIRST_BRUSH_EDGE(0, 32, 0);
const Vector SECOND_BRUSH_EDGE(128, 32, 0);

class MainWindowBrushEntity : public MapInMainWindow
{
protected:
    MainWindowBrushEntity() : MapInMainWindow(DOOR_AND_WALL_CLASSES) {}

    // Two 64-unit brushes drawn, the map saved, the first brush clicked.
    void SavedMapWithTheFirstBrushSelected()
    {
        DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
        DrawBrush(Vector(128, 0, 0), Vector(192, 64, 0));
        SaveMapAs(*window, prompts, app.dir().file("room.tqm"));
        Click(VIEW_XY, FIRST_BRUSH_EDGE);
        ASSERT_EQ(Document().m_Selection.count, 1u);
    }
    void SetDefaultBrushEntity(const char* name)
    {
        qte_game_cfg_s* config = Document().m_pGameConfig;
        QTE_BoundedCopy(config->m_szDefaultBrushEntity, sizeof(config->m_szDefaultBrushEntity), name);
    }
    // The class of the brush entity each brush belongs to, "" for a brush of the world.
    std::vector<std::string> BrushClasses() const
    {
        std::vector<std::string> classes;
        for (QTE_BrushObject* brush : Brushes())
        {
            QTE_ObjectGroup* parent = brush->m_pParentGroup;
            classes.emplace_back(parent && parent->Classify() == SO_ENTITY
                                     ? static_cast<QTE_Entity*>(parent)->m_szClassName
                                     : "");
        }
        return classes;
    }
    // The steps with Ctrl pressed before them and let go after, as the editor's chords need it.
    void WithCtrlHeld(const std::function<void()>& steps)
    {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
        steps();
        focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier);
    }
    // A click with Ctrl held adds to the selection.
    void CtrlClick(const Vector& world)
    {
        WithCtrlHeld([&] { Click(VIEW_XY, world); });
    }
    // The right button over the world point of the top view, then each item of the path clicked in the
    // menu it shows, from the view's menu down.
    void ChooseInViewMenu(const Vector& world, const std::vector<const char*>& path)
    {
        MoveTo(VIEW_XY, world);
        const QPoint pixel = Pixel(VIEW_XY, world);
        QTest::mousePress(&Panel(VIEW_XY), Qt::RightButton, {}, pixel);
        QTest::mouseRelease(&Panel(VIEW_XY), Qt::RightButton, {}, pixel);
        QMenu* menu = map->PopupRightButton;
        ASSERT_TRUE(menu->isVisible());
        for (const char* caption : path)
        {
            QAction* item = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromUtf8(caption))
                    item = action;
            ASSERT_NE(item, nullptr) << caption;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            if (!item->menu())
                break;
            menu = item->menu();
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << caption;
        }
        EXPECT_FALSE(map->PopupRightButton->isVisible());
    }

    ConsoleLines console;
};
} // namespace

// A game whose default brush entity is empty (as the wizard leaves it) or names a class its FGD lacks:
// the button and Ctrl+T make the entity and ask its class in the properties window, modally, the solid
// classes listed and none chosen. Closed without a class, the map is as saved, unmarked, its history as
// before; a class chosen makes the entity and its class one step, which Ctrl+Z and Ctrl+Y take back and
// give again byte for byte.
TEST_F(MainWindowBrushEntity, WithoutADefaultClassTheWindowAsksForTheClass)
{
    TQteObjectPropsWnd properties(window.get());
    SavedMapWithTheFirstBrushSelected();
    const std::string before = Saved();
    const std::vector<std::string> entriesBefore = HistoryEntries();
    struct Case
    {
        const char* name;
        const char* defaultClass;
        bool byKey;
        bool choose;
    };
    const Case cases[] = {
        {"EmptyByButtonClosed", "", false, false},
        {"EmptyByCtrlTClosed", "", true, false},
        {"UnknownByButtonClosed", "func_nothing", false, false},
        {"EmptyByButtonChosen", "", false, true},
        {"UnknownByCtrlTChosen", "func_nothing", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetDefaultBrushEntity(c.defaultClass);
        const uint32_t entities = Document().m_Entities.count;
        bool asked = false;
        int contrast = 0;
        QStringList classes;
        // Installed just before the command: the views' frames would run it before the window shows.
        const auto answer = [&](QWidget* modal)
        {
            asked = modal == &properties && properties.cbClassType->currentIndex() == -1;
            for (int i = 0; i < properties.cbClassType->count(); ++i)
                classes << properties.cbClassType->itemText(i);
            const QImage shown = ScreenshotOf(&properties);
            contrast = ContrastIn(shown, properties.cbClassType->geometry().translated(
                                             properties.tsClassParams->mapTo(&properties, QPoint(0, 0))));
            if (c.choose)
            {
                properties.cbClassType->setFocus();
                QTest::keyClick(properties.cbClassType, Qt::Key_Down);
            }
            QTest::keyClick(&properties, Qt::Key_Escape);
        };
        if (c.byKey)
        {
            MoveTo(VIEW_XY, FIRST_BRUSH_EDGE);
            WithCtrlHeld(
                [&]
                {
                    WhenModalShown(answer);
                    Key(Qt::Key_T, Qt::ControlModifier);
                });
        }
        else
        {
            WhenModalShown(answer);
            ClickButton("btTurnToBrushEntity");
        }
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(asked) << "the properties window asks for the class";
        EXPECT_EQ(classes, (QStringList{"func_door", "func_wall"}));
        EXPECT_GT(contrast, 0) << "the class box shows its prompt";
        EXPECT_FALSE(properties.isVisible());
        if (!c.choose)
        {
            EXPECT_EQ(Document().m_Entities.count, entities);
            EXPECT_EQ(BrushClasses(), (std::vector<std::string>{"", ""}));
            EXPECT_EQ(HistoryEntries(), entriesBefore);
            EXPECT_EQ(ShownCaption(*map).find('*'), std::string::npos) << "nothing changed";
            EXPECT_TRUE(console.Contains("Сущность не создана: класс не выбран"));
            EXPECT_EQ(Difference(Saved(), before), "");
            continue;
        }
        EXPECT_EQ(Document().m_Entities.count, entities + 1);
        EXPECT_EQ(BrushClasses(), (std::vector<std::string>{"func_door", ""}));
        std::vector<std::string> entries = entriesBefore;
        entries.insert(entries.end() - 1, "Преобразование в брашевую сущность");
        EXPECT_EQ(HistoryEntries(), entries) << "the entity and its class are one step";
        EXPECT_NE(ShownCaption(*map).find('*'), std::string::npos);
        const std::string made = Saved();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(BrushClasses(), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(Difference(Saved(), before), "") << "undo";
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Difference(Saved(), made), "") << "redo";
        // The next case starts from the map as saved first.
        Key(Qt::Key_Z, Qt::ControlModifier);
        Click(VIEW_XY, FIRST_BRUSH_EDGE);
        ASSERT_EQ(Document().m_Selection.count, 1u);
    }
}

class MainWindowWithoutSolidClasses : public MapInMainWindow
{
protected:
    MainWindowWithoutSolidClasses()
        : MapInMainWindow("@SolidClass = worldspawn : \"World\" []\n"
                          "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" []\n")
    {
    }
};

// A game whose FGD has no solid class but worldspawn offers none to choose: a box says so and nothing is
// made.
TEST_F(MainWindowWithoutSolidClasses, TheCommandSaysThereIsNoClassToChoose)
{
    TQteObjectPropsWnd properties(window.get());
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    const std::string before = Saved();
    Click(VIEW_XY, FIRST_BRUSH_EDGE);
    ASSERT_EQ(Document().m_Selection.count, 1u);
    const std::vector<std::string> entries = HistoryEntries();

    ClickButton("btTurnToBrushEntity");

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Сущность не создана: в FGD игры нет классов брашевых сущностей");
    EXPECT_FALSE(properties.isVisible());
    EXPECT_EQ(HistoryEntries(), entries);
    EXPECT_EQ(Difference(Saved(), before), "");
}

// A solid class of the view's menu "Сущности" ties the selected brushes, as the button and Ctrl+T do:
// no object is laid over them, and the map is marked.
TEST_F(MainWindowBrushEntity, TheViewMenusSolidClassMakesTheSelectedBrushesThatEntity)
{
    SavedMapWithTheFirstBrushSelected();
    CtrlClick(SECOND_BRUSH_EDGE);
    ASSERT_EQ(Document().m_Selection.count, 2u);
    const uint32_t entities = Document().m_Entities.count;

    ChooseInViewMenu(FIRST_BRUSH_EDGE, {"Сущности", "func", "func_door"});

    EXPECT_EQ(BrushClasses(), (std::vector<std::string>{"func_door", "func_door"}));
    EXPECT_EQ(Document().m_Entities.count, entities + 1);
    EXPECT_NE(ShownCaption(*map).find('*'), std::string::npos);
}

// The properties window the new entity opens writes the entity back when it closes, with the class's
// colour: the entity's brushes show that colour from the start, so the window changes nothing unmarked,
// and a selection after it is undone to the colours the tie gave.
TEST_F(MainWindowBrushEntity, ClosingTheNewEntitysPropertiesWindowKeepsItsBrushesColours)
{
    TQteObjectPropsWnd properties(window.get());
    SavedMapWithTheFirstBrushSelected();
    SetDefaultBrushEntity("func_wall");
    ClickButton("btTurnToBrushEntity");
    ASSERT_TRUE(properties.isVisible());
    const auto colours = [this]
    {
        std::vector<Vector> shown;
        for (QTE_BrushObject* brush : Brushes())
            shown.push_back(brush->m_vColor);
        return shown;
    };
    const std::vector<Vector> tied = colours();
    SaveMapAs(*window, prompts, app.dir().file("tied.tqm"));

    QTest::keyClick(&properties, Qt::Key_Escape);
    ASSERT_FALSE(properties.isVisible());
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(ShownCaption(*map).find('*'), std::string::npos) << "closing the window changed nothing";
    Click(VIEW_XY, SECOND_BRUSH_EDGE);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(colours(), tied);
}
