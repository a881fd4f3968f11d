// The insert object window as the Ins key shows it: the class tree, its filter and the insertions.
#include "ui/QteInsertObjectForm.h"

#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace
{
// Runs the insert object window from a main window with one game, over a freshly created map. The
// game's FGD has a base class, worldspawn, two func_ classes and the point class light.
class InsertObjectWindow : public MainWindowFixture
{
protected:
    InsertObjectWindow()
    {
        AddGameWithClasses("Half-Life", "@BaseClass = Targetname [ targetname(target_source) : \"Name\" ]\n"
                                        "@SolidClass = worldspawn : \"World\" []\n"
                                        "@SolidClass base(Targetname) = func_wall : \"Wall\" []\n"
                                        "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" []\n"
                                        "@SolidClass base(Targetname) = func_door : \"Door\" []\n");
        // Parented to the main window; the Insert key shows it modally.
        form = new TQteInsertObjectForm(window.get());
        // New map document whose QTE_Document the tests inspect through Map().
        document = window->miCreateNewClick();
    }

    QTE_Document* Map() const { return document->m_pDocument.get(); }

    // The tree as text: each top-level node, then its children indented.
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form->tvObjects->topLevelItemCount(); ++i)
        {
            const QTreeWidgetItem* node = form->tvObjects->topLevelItem(i);
            lines.push_back(node->text(0).toStdString());
            for (int j = 0; j < node->childCount(); ++j)
                lines.push_back("  " + node->child(j)->text(0).toStdString());
        }
        return lines;
    }

    QTreeWidgetItem* Node(const char* caption) const
    {
        // Returns the first exact match found at any depth of the tree, or nullptr.
        const QList<QTreeWidgetItem*> found =
            form->tvObjects->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Ins pressed; the filter typed; the node of that caption (none: the empty place below the nodes)
    // clicked and double-clicked. The tree as it stood after typing.
    std::vector<std::string> Insert(const char* filter, const char* caption)
    {
        std::vector<std::string> shown;
        // The callback runs while the window is shown modally, so typing and clicking happen
        // inside its event loop; PressKey below opens it.
        WhenModalShown(
            [&](QWidget*)
            {
                QTest::keyClicks(form->leFilter, filter);
                shown = Tree();
                QTreeWidgetItem* node = caption ? Node(caption) : nullptr;
                if (node)
                    form->tvObjects->scrollToItem(node);
                // With no caption, the click lands 5 pixels above the viewport's bottom edge,
                // below the listed nodes.
                const QPoint at = node ? form->tvObjects->visualItemRect(node).center()
                                       : QPoint(10, form->tvObjects->viewport()->height() - 5);
                QTest::mouseClick(form->tvObjects->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(form->tvObjects->viewport(), Qt::LeftButton, {}, at);
                // Closes the window when the double click did not, so PressKey can return.
                if (form->isVisible())
                    form->close();
            });
        PressKey(Qt::Key_Insert, {});
        EXPECT_FALSE(form->isVisible());
        return shown;
    }

    std::vector<QTE_Entity*> Entities() const
    {
        // The world entity of the map stays out of the count.
        std::vector<QTE_Entity*> entities;
        for (QTE_Entity* entity : Map()->m_Entities)
            if (entity != Map()->m_pWorldspawn)
                entities.push_back(entity);
        return entities;
    }

    ScriptedQuestions prompts;
    // Properties window under the same main window; it is checked after solid classes are
    // inserted.
    TQteObjectPropsWnd properties{window.get()};
    TQteInsertObjectForm* form = nullptr;
    TQteDocumentWindow* document = nullptr;
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(InsertObjectWindow, TheTreeGroupsTheClassesByPrefixAndTheFilterIsCaseSensitive)
{
    EXPECT_EQ(form->windowTitle(), "Вставить объект");
    EXPECT_EQ(form->size(), QSize(456, 347));
    EXPECT_EQ(form->lbFilter->text(), "Фильтр:");
    EXPECT_EQ(form->lbObjects->text(), "Объекты:");

    // An empty filter shows light under the catch-all group and both func_ classes under func_*,
    // while the base class and worldspawn never appear. The filter door leaves only func_door.
    // Door and World match nothing, and only the group heading stays.
    const struct
    {
        const char* filter;
        Lines tree;
    } cases[] = {
        {"", {"Остальное", "  light", "func_*", "  func_door", "  func_wall"}},
        {"door", {"Остальное", "func_*", "  func_door"}},
        {"Door", {"Остальное"}},
        {"World", {"Остальное"}},
    };
    for (const auto& c : cases)
    {
        // Nothing chosen: the window closes with nothing inserted.
        EXPECT_EQ(Insert(c.filter, nullptr), c.tree) << c.filter;
        EXPECT_TRUE(Entities().empty());
    }
    // Each showing starts with an empty filter.
    WhenModalShown(
        [&](QWidget*)
        {
            EXPECT_TRUE(form->leFilter->text().isEmpty());
            // Five lines, two groups and three classes: the filter typed in the previous showing
            // is cleared.
            EXPECT_EQ(Tree().size(), 5u);
            // Classes and groups carry the window's pictures.
            EXPECT_FALSE(Node("func_*")->icon(0).isNull());
            EXPECT_FALSE(Node("light")->icon(0).isNull());
            form->close();
        });
    PressKey(Qt::Key_Insert, {});
}

TEST_F(InsertObjectWindow, DoubleClickingAGroupClosesWithoutInserting)
{
    // Double-clicking the func_* group inserts nothing and selects nothing.
    Insert("", "func_*");
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(Map()->m_Selection.count, 0u);
}

TEST_F(InsertObjectWindow, APointClassStandsAtTheBoxCentreOrAtTheOrigin)
{
    QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
    // Box from (0,0,0) to (64,128,32), so the light's bounds centre on (32,64,16).
    box->m_vMins = Vector(0, 0, 0);
    box->m_vMaxs = Vector(64, 128, 32);
    box->Show();
    Insert("", "light");
    ASSERT_EQ(Entities().size(), 1u);
    QTE_Entity* placed = Entities()[0];
    EXPECT_STREQ(placed->m_szClassName, "light");
    EXPECT_EQ((placed->m_Bounds.mins + placed->m_Bounds.maxs) * 0.5f, Vector(32, 64, 16));
    ASSERT_EQ(Map()->m_Selection.count, 1u);
    EXPECT_EQ(Map()->m_Selection[0], placed);
    EXPECT_EQ(box->m_vMins, placed->m_Bounds.mins) << "the box fits the selection";

    // With the box hidden, the next light centres on the origin.
    box->Hide();
    Insert("", "light");
    ASSERT_EQ(Entities().size(), 2u);
    QTE_Entity* atOrigin = Entities()[1];
    EXPECT_EQ((atOrigin->m_Bounds.mins + atOrigin->m_Bounds.maxs) * 0.5f, Vector(0, 0, 0));
    ASSERT_EQ(Map()->m_Selection.count, 1u);
    EXPECT_EQ(Map()->m_Selection[0], atOrigin);
}

TEST_F(InsertObjectWindow, ASolidClassWithTheBoxHiddenBecomesABrushEntityOverACubeOfTheGridStep)
{
    Map()->m_pBoxGizmo->Hide();
    // With grid step g, the new brush spans -g to g on each axis.
    const float g = static_cast<float>(document->GridStep());
    Insert("wall", "func_wall");
    ASSERT_EQ(Entities().size(), 1u);
    QTE_Entity* entity = Entities()[0];
    EXPECT_STREQ(entity->m_szClassName, "func_wall");
    ASSERT_EQ(entity->m_Objects.count, 1u);
    QTE_SelectableObject* brush = entity->m_Objects[0];
    EXPECT_EQ(brush->Classify(), SO_BRUSH);
    EXPECT_EQ(brush->m_Bounds.mins, Vector(-g, -g, -g));
    EXPECT_EQ(brush->m_Bounds.maxs, Vector(g, g, g));
    EXPECT_EQ(entity->PointKind(), QTE_Entity::BRUSH_ENTITY);

    // Its properties show next, for the solid classes.
    ASSERT_TRUE(properties.isVisible());
    EXPECT_EQ(properties.entity, entity);
    EXPECT_EQ(properties.cbClassType->currentText(), "func_wall");
    QStringList classes;
    for (int i = 0; i < properties.cbClassType->count(); ++i)
        classes << properties.cbClassType->itemText(i);
    EXPECT_EQ(classes, (QStringList{"func_door", "func_wall"}));
    properties.close();
    // Closing the window leaves the class unchanged.
    EXPECT_STREQ(entity->m_szClassName, "func_wall");
}

TEST_F(InsertObjectWindow, WhileThePropertiesOfAnotherEntityShowASolidClassStillBecomesAnEntityShownNext)
{
    Map()->m_pBoxGizmo->Hide();
    Insert("", "light");
    ASSERT_EQ(Entities().size(), 1u);
    QTE_Entity* light = Entities()[0];
    // Shows the properties of light before the door is inserted.
    window->findChild<QAction*>("miObjectProps")->trigger();
    ASSERT_TRUE(properties.isVisible());
    ASSERT_EQ(properties.entity, light);

    Insert("", "func_door");
    ASSERT_EQ(Entities().size(), 2u);
    QTE_Entity* door = Entities()[1];
    EXPECT_STREQ(door->m_szClassName, "func_door");
    EXPECT_EQ(door->m_Objects.count, 1u);
    // The properties window moves on to the new door.
    EXPECT_TRUE(properties.isVisible());
    EXPECT_EQ(properties.entity, door);
    properties.close();
}

TEST_F(InsertObjectWindow, APointClassOrAFlatBoxOpensNoPropertiesWindow)
{
    QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
    box->Hide();
    Insert("", "light");
    EXPECT_FALSE(properties.isVisible());
    box->m_vMins = Vector(0, 0, 0);
    // A box 0.5 units tall is flat: a solid class there makes nothing, so no properties window
    // opens.
    box->m_vMaxs = Vector(64, 64, 0.5f);
    box->Show();
    Insert("", "func_wall");
    EXPECT_FALSE(properties.isVisible());
    EXPECT_EQ(properties.entity, nullptr);
}

TEST_F(InsertObjectWindow, AFlatBoxMakesNoObjectAndNoEntity)
{
    QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
    box->m_vMins = Vector(0, 0, 0);
    box->m_vMaxs = Vector(64, 64, 0.5f);
    box->Show();
    // Object count taken before, to show nothing was added.
    const uint32_t objects = Map()->m_Objects.count;
    Insert("", "func_door");
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(Map()->m_Selection.count, 0u);
    EXPECT_EQ(Map()->m_Objects.count, objects);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The flat box gives one message box instead of an entity.
    EXPECT_EQ(prompts.boxes[0].text, "Область пуста!");
}
