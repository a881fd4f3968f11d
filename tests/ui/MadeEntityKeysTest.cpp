// The keys an entity the designer makes starts with, made as a user makes it in the main window: placed
// with the point-entity tool, inserted through Вставить объект, tied from the selected brushes, given
// another class in its properties window. They hold the class's FGD defaults, so a placed light gives
// light; a map opened from its file keeps the keys it was read with.
#include "core/common/BoundedCopy.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "tests/support/FileContents.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QTEColorEdit.h"
#include "ui/QteInsertObjectForm.h"
#include "ui/QteObjectPropsWnd.h"
#include "views/DocumentWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Two brush classes, one with a default its new entities must take and one to change them to.
constexpr const char* BRUSH_CLASSES =
    "@SolidClass = func_wall : \"Wall\" [ renderamt(integer) : \"FX Amount\" : 255 ]\n"
    "@SolidClass = func_door : \"Door\" [ speed(integer) : \"Speed\" : 100 ]\n";

// A game of the test's own: a light whose brightness has a default, the brush classes.
std::string OwnClasses()
{
    return std::string("@SolidClass = worldspawn : \"World\" []\n"
                       "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" "
                       "[ _light(color255) : \"Brightness\" : \"255 255 128 200\" ]\n") +
           BRUSH_CLASSES;
}

// The sample FGD the README hands a new designer, with the brush classes.
std::string SampleClasses()
{
    return ReadSourceFile("docs/sample/sample.fgd") + BRUSH_CLASSES;
}

constexpr const char* LIGHT_DEFAULT = "255 255 128 200";

class MadeEntityKeys : public MapInMainWindow, public testing::WithParamInterface<std::string (*)()>
{
protected:
    MadeEntityKeys() : MapInMainWindow(GetParam()().c_str()) {}

    // The value of the entity's key; "<none>" without the key.
    static std::string KeyOf(const QTE_Entity* entity, const char* name)
    {
        const int index = entity ? entity->FindKey(name) : -1;
        return index >= 0 ? entity->m_Keys[index].value : "<none>";
    }
    // The map's last entity other than its world.
    QTE_Entity* Newest() const
    {
        const MiniVector<QTE_Entity*>& entities = Document().m_Entities;
        QTE_Entity* last = entities.count > 0 ? entities[entities.count - 1] : nullptr;
        return last == Document().m_pWorldspawn ? nullptr : last;
    }
    // A light placed with the point-entity tool where the top view is clicked, made with Enter.
    QTE_Entity* PlaceLight(const Vector& at)
    {
        qte_game_cfg_s* config = Document().m_pGameConfig;
        QTE_BoundedCopy(config->m_szDefaultPointEntity, sizeof(config->m_szDefaultPointEntity), "light");
        ClickButton("btEnts");
        MoveTo(VIEW_XY, at);
        Press(VIEW_XY, 2);
        Release(VIEW_XY);
        const uint32_t before = Document().m_Entities.count;
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
        EXPECT_EQ(Document().m_Entities.count, before + 1) << "Enter places the light";
        return Newest();
    }
    // Ins, then the class double-clicked in Вставить объект.
    void InsertClass(const char* name)
    {
        WhenModalShown(
            [&](QWidget*)
            {
                const QList<QTreeWidgetItem*> found =
                    insertForm->tvObjects->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(found.size(), 1) << name;
                insertForm->tvObjects->scrollToItem(found[0]);
                const QPoint at = insertForm->tvObjects->visualItemRect(found[0]).center();
                QTest::mouseClick(insertForm->tvObjects->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(insertForm->tvObjects->viewport(), Qt::LeftButton, {}, at);
                if (insertForm->isVisible())
                    insertForm->close();
            });
        PressKey(Qt::Key_Insert, {});
    }
    // The property clicked in the properties window's list.
    void SelectProperty(const char* caption)
    {
        const QList<QListWidgetItem*> found =
            properties.lbPropsList->findItems(QString::fromUtf8(caption), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption;
        QTest::mouseClick(properties.lbPropsList->viewport(), Qt::LeftButton, {},
                          properties.lbPropsList->visualItemRect(found[0]).center());
    }

    TQteObjectPropsWnd properties{window.get()};
    TQteInsertObjectForm* insertForm = new TQteInsertObjectForm(window.get());
};
} // namespace

// The point-entity tool and Вставить объект make a light that gives light: its "_light" is the FGD's
// default, in one step that undo takes back whole.
TEST_P(MadeEntityKeys, APlacedOrInsertedLightTakesItsBrightnessFromTheFgd)
{
    const std::string empty = Saved();
    QTE_Entity* placed = PlaceLight(Vector(64, 64, 0));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(KeyOf(placed, "_light"), LIGHT_DEFAULT);
    const std::string withLight = Saved();
    EXPECT_NE(withLight.find(LIGHT_DEFAULT), std::string::npos) << "the saved map holds the brightness";
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), empty), "");
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), withLight), "");

    InsertClass("light");
    QTE_Entity* inserted = Newest();
    ASSERT_NE(inserted, placed);
    ASSERT_NE(inserted, nullptr);
    EXPECT_STREQ(inserted->m_szClassName, "light");
    EXPECT_EQ(KeyOf(inserted, "_light"), LIGHT_DEFAULT);
}

// A brush entity made of the selected brush takes its class's defaults; a class chosen for it in the
// properties window adds the new class's keys with theirs, and keeps the value of a key it had.
TEST_P(MadeEntityKeys, ABrushEntityAndAClassChangeTakeTheClassDefaults)
{
    DrawBrush(Vector(0, 0, 0), Vector(64, 64, 0));
    Click(VIEW_XY, Vector(0, 32, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    qte_game_cfg_s* config = Document().m_pGameConfig;
    QTE_BoundedCopy(config->m_szDefaultBrushEntity, sizeof(config->m_szDefaultBrushEntity), "func_wall");
    ClickButton("btTurnToBrushEntity");
    QTE_Entity* wall = Newest();
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(wall->m_szClassName, "func_wall");
    EXPECT_EQ(KeyOf(wall, "renderamt"), "255");

    ASSERT_TRUE(properties.isVisible());
    ASSERT_EQ(properties.entity, wall);
    const int door = properties.cbClassType->findText("func_door");
    ASSERT_GE(door, 0);
    properties.cbClassType->setCurrentIndex(door);
    emit properties.cbClassType->activated(door);
    EXPECT_STREQ(wall->m_szClassName, "func_door");
    EXPECT_EQ(KeyOf(wall, "speed"), "100");
    EXPECT_EQ(KeyOf(wall, "renderamt"), "255") << "a key the entity had keeps its value";
    properties.close();
}

// The properties window shows a light's brightness: the colour box in the light's colour and the line
// with the key's text.
TEST_P(MadeEntityKeys, ThePropertiesWindowShowsThePlacedLightsBrightness)
{
    QTE_Entity* light = PlaceLight(Vector(64, 64, 0));
    Click(VIEW_XY, Vector(64, 64, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ASSERT_EQ(Document().m_Selection[0], light);
    PressKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(properties.isVisible());
    SelectProperty("Brightness");
    ASSERT_TRUE(properties.edRGBColor->isVisible());
    EXPECT_EQ(properties.edRGBText->text(), LIGHT_DEFAULT);
    const QImage drawn = properties.edRGBColor->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()), QColor(255, 255, 128));
    properties.close();
}

// A map saved with a light of no brightness (as lights were placed before they took their defaults)
// opens with the keys it was read with: saved again, it gives the same bytes.
TEST_P(MadeEntityKeys, AnOpenedMapKeepsALightWithoutBrightnessAsItWasSaved)
{
    QTE_Entity* light = PlaceLight(Vector(64, 64, 0));
    ASSERT_NE(light, nullptr);
    light->SetKeyValue(light->FindKey("_light"), "");
    const std::string saved = Saved();
    const std::string path = app.dir().file(LastSaved());
    window->miCloseCurrentDocClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());
    prompts.openPaths = {path};
    window->miOpenClick();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    EditMap(window->ActiveDocumentWindow());
    EXPECT_EQ(KeyOf(Newest(), "_light"), "");
    EXPECT_EQ(Difference(Saved(), saved), "");
}

INSTANTIATE_TEST_SUITE_P(Games, MadeEntityKeys, testing::Values(&OwnClasses, &SampleClasses),
                         [](const testing::TestParamInfo<std::string (*)()>& info)
                         { return info.param == &OwnClasses ? "OwnFgd" : "SampleFgd"; });
