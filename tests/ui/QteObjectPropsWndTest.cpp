// The entity properties window opened from the main window's "Свойства объекта..." on a map of a game
// whose FGD holds point, solid and base classes, worldspawn and the typed keys the window edits.
#include "ui/QteObjectPropsWnd.h"

#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "platform/Audio.h"
#include "tests/plugin_host/RecordingPlugins.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WavBuilder.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/EntityGraphCanvas.h"
#include "ui/QTEAngleEdit.h"
#include "ui/QTEColorEdit.h"
#include "ui/QtPromptService.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteModelBrowser.h"
#include "ui/QteSoundBrowser.h"
#include "ui/SoundChannel.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string ManyFlags()
{
    std::string text = "@PointClass = info_many : \"Many\" [ spawnflags(flags) = [";
    for (int i = 0; i < 40; ++i)
        text += "\n " + std::to_string(1u << (i % 31)) + " : \"f" + std::to_string(i) + "\" : 0";
    return text + " ] ]\n";
}

const std::string FGD =
    std::string(
        "@BaseClass = Targetname [ targetname(target_source) : \"Name\" ]\n"
        "@SolidClass = worldspawn : \"World\" [ skyname(skybox) : \"Sky\" : \"desert\" ]\n"
        "@PointClass base(Targetname) = light : \"Light\" [\n"
        " _light(color255) : \"Colour\" : \"255 255 255\"\n"
        " angles(string) : \"Angles\" : \"0 0 0\"\n"
        " style(choices) : \"Style\" : 0 = [ 0 : \"Normal\" 1 : \"Flicker\" ]\n"
        " spawnflags(flags) = [ 1 : \"Off\" : 0 4 : \"Four\" : 1 ]\n"
        " message(sound) : \"Sound\"\n"
        " model(studio) : \"Model\" ]\n"
        "@PointClass base(Targetname) = ambient_generic : \"Sound\" [ health(integer) : \"Volume\" : 10 ]\n"
        "@PointClass = info_twice : \"Twice\" [ first(string) : \"First\"\n"
        " after(string) : \"After\"\n"
        " spawnflags(flags) = [ 1 : \"A\" : 0 ] ]\n"
        "@SolidClass base(Targetname) = func_wall : \"Wall\" [ rendermode(integer) : \"Mode\" ]\n"
        "@SolidClass = func_door : \"Door\" [ speed(integer) : \"Speed\" : 100 ]\n") +
    ManyFlags();

// The same game, its light's "_light" a light colour with its brightness.
std::string LightColourFGD()
{
    std::string text = FGD;
    const std::string colour = " _light(color255) : \"Colour\" : \"255 255 255\"\n";
    text.replace(text.find(colour), colour.size(),
                 " _light(color255I) : \"Brightness\" : \"255 255 128 200\"\n");
    return text;
}

class ObjectPropsWndTest : public MainWindowFixture
{
protected:
    explicit ObjectPropsWndTest(const std::string& fgd = FGD)
    {
        qte_game_cfg_s* game = AddGame("Half-Life");
        app.dir().write("game.fgd", fgd);
        game->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
        game->m_pszFGDFiles[0] = strdup(app.dir().file("game.fgd").c_str());
        game->m_iFGDCount = 1;
        documentWindow = window->miCreateNewClick();
        document = documentWindow->m_pDocument.get();
    }

    QTE_Entity* PointEntity(const char* className)
    {
        QTE_Entity* entity = document->CreatePointEntity(className, Vector(32, 48, 64));
        document->ResetSelection();
        entity->m_bSelected = true;
        document->m_Selection.push_back(entity);
        return entity;
    }
    // The map's light; null when it has none.
    static QTE_Entity* LightOf(QTE_Document* map)
    {
        QTE_Entity* light = nullptr;
        for (QTE_Entity* entity : map->m_Entities)
            if (entity->m_pClass && std::strcmp(entity->m_pClass->m_szName, "light") == 0)
                light = entity;
        return light;
    }
    // The entity alone selected in its map, and Alt+Enter.
    void ShowPropertiesOf(QTE_Document* map, QTE_Entity* entity)
    {
        map->ResetSelection();
        entity->m_bSelected = true;
        map->m_Selection.push_back(entity);
        PressKey(Qt::Key_Return, Qt::AltModifier);
    }
    // A box made a brush entity of the game's default brush class, func_wall.
    QTE_BrushObject* BoxAsDefaultBrushEntity()
    {
        QTE_BrushObject* box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
        document->ResetSelection();
        box->m_bSelected = true;
        document->m_Selection.push_back(box);
        QTE_BoundedCopy(document->m_pGameConfig->m_szDefaultBrushEntity,
                        sizeof(document->m_pGameConfig->m_szDefaultBrushEntity), "func_wall");
        document->TurnSelectionToBrushEntity(nullptr);
        return box;
    }
    // "Свойства объекта..." (Alt+Enter) for the selection.
    void OpenProperties() { window->findChild<QAction*>("miObjectProps")->trigger(); }
    std::string Key(QTE_Entity* entity, const char* name) const
    {
        const int index = entity->FindKey(name);
        return index >= 0 ? entity->m_Keys[index].value : std::string("<none>");
    }
    QStringList ClassItems() const
    {
        QStringList items;
        for (int i = 0; i < form.cbClassType->count(); ++i)
            items << form.cbClassType->itemText(i);
        return items;
    }
    void SelectProperty(const char* caption)
    {
        const QList<QListWidgetItem*> found =
            form.lbPropsList->findItems(QString::fromUtf8(caption), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption;
        QTest::mouseClick(form.lbPropsList->viewport(), Qt::LeftButton, {},
                          form.lbPropsList->visualItemRect(found[0]).center());
        ASSERT_EQ(form.lbPropsList->currentItem(), found[0]);
    }
    // On the box's indicator, where a click toggles it.
    static void ClickBox(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    void ChooseClass(const char* name)
    {
        const int index = form.cbClassType->findText(name);
        ASSERT_GE(index, 0) << name;
        form.cbClassType->setCurrentIndex(index);
        emit form.cbClassType->activated(index);
    }

    TQteObjectPropsWnd form{window.get()};
    TQteEntityGraphEditor graph{window.get()};
    TQteDocumentWindow* documentWindow = nullptr;
    QTE_Document* document = nullptr;
};

class ObjectPropsWndLightTest : public ObjectPropsWndTest
{
protected:
    ObjectPropsWndLightTest() : ObjectPropsWndTest(LightColourFGD()) {}

    QColor Swatch() const { return form.pnViewRGBICol->palette().color(QPalette::Window); }
};

// The map drawn by the recording render plug-in, which lists two skies, "desert" and "night".
class ObjectPropsWndSkyTest : public ObjectPropsWndTest
{
protected:
    ObjectPropsWndSkyTest() { document->m_pRenderPlugin = plugins.render.get(); }
    ~ObjectPropsWndSkyTest() override { document->m_pRenderPlugin = nullptr; }

    std::vector<std::string> Arguments(const char* slot) const
    {
        std::vector<std::string> arguments;
        for (const RecordedCall& call : plugins.CallsOf(slot))
            arguments.push_back(call.arguments);
        return arguments;
    }

    RecordingPlugins plugins;
};
} // namespace

TEST_F(ObjectPropsWndTest, PointAndBrushEntitiesGetTheirKindOfClassesSortedWithoutWorldspawn)
{
    QTE_Entity* light = PointEntity("light");
    // Alt+Enter, the item's key.
    PressKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Свойства обьекта"));
    EXPECT_EQ(form.entity, light);
    EXPECT_EQ(ClassItems(), QStringList({"ambient_generic", "info_many", "info_twice", "light"}));
    EXPECT_EQ(form.cbClassType->currentText(), "light");
    const QStringList pages = {"Параметры", "Ключи", "Флаги", "Прочее"};
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(form.pcObjectProps->tabText(i), pages[i]);
    const QStringList titles = {"Ключ", "Значение", "Описание"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form.vlRawKeys->horizontalHeaderItem(i)->text(), titles[i]);
    form.close();

    // The game's default brush class: the window opens on the new entity to choose another.
    BoxAsDefaultBrushEntity();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(ClassItems(), QStringList({"func_door", "func_wall"}));
    form.close();
}

TEST_F(ObjectPropsWndTest, AClassChangeKeepsEveryKeyAndAddsTheNewClasssProperties)
{
    QTE_Entity* light = PointEntity("light");
    light->AppendKey("custom", "raw", nullptr);
    OpenProperties();
    SelectProperty("Name");
    form.edIntFloatText->setText("lamp");
    // Another property clicked: the staged name reaches the key.
    SelectProperty("Colour");
    ASSERT_EQ(Key(light, "targetname"), "lamp");
    ChooseClass("ambient_generic");
    EXPECT_EQ(Key(light, "targetname"), "lamp");
    EXPECT_NE(Key(light, "health"), "<none>");
    EXPECT_NE(Key(light, "_light"), "<none>")
        << "keys the new class lacks stay, as import and paste keep them";
    EXPECT_EQ(Key(light, "custom"), "raw");
    form.close();
    EXPECT_STREQ(light->m_pClass->m_szName, "ambient_generic");
}

TEST_F(ObjectPropsWndTest, FlagBoxesSetAndClearTheirBitsAndTheFlagsPageShowsThePresentOnes)
{
    QTE_Entity* light = PointEntity("light");
    light->SetKeyValue(light->FindKey("spawnflags"), "1");
    OpenProperties();
    EXPECT_EQ(form.flagBoxes[1]->text(), QString::fromUtf8("Four"));
    form.pcObjectProps->setCurrentWidget(form.tsFlags);
    EXPECT_TRUE(form.flagBoxes[0]->isChecked());
    EXPECT_FALSE(form.flagBoxes[1]->isChecked());
    EXPECT_TRUE(form.flagBoxes[2]->isHidden());
    EXPECT_TRUE(form.lbNoFlags->isHidden());

    ClickBox(form.flagBoxes[1]);
    EXPECT_EQ(Key(light, "spawnflags"), "5");
    ClickBox(form.flagBoxes[1]);
    EXPECT_EQ(Key(light, "spawnflags"), "1");
    form.close();

    PointEntity("ambient_generic");
    OpenProperties();
    form.pcObjectProps->setCurrentWidget(form.tsFlags);
    EXPECT_FALSE(form.lbNoFlags->isHidden());
    EXPECT_EQ(form.lbNoFlags->text(), QString::fromUtf8("Флагов нет"));
    form.close();
}

TEST_F(ObjectPropsWndTest, FortyFlagChoicesShowThirtyTwoAndTwoFlagsPropertiesAreReported)
{
    ConsoleLines console;
    PointEntity("info_many");
    OpenProperties();
    int shown = 0;
    for (QCheckBox* box : form.flagBoxes)
        shown += box->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 32);
    EXPECT_TRUE(console.Contains("info_many"));
    form.close();

    // The loader merges an FGD's flags into one property: a class with two is made by hand, ordered
    // first, flags "B", after, spawnflags "A", late.
    QTE_ObjectClassDescriptor* twice = document->m_pFGDLoader->FindClass("info_twice");
    ASSERT_NE(twice, nullptr);
    std::vector<QTE_ObjectPropertyDescriptor*> order(twice->m_Properties.begin(), twice->m_Properties.end());
    ASSERT_EQ(order.size(), 3u);
    auto* extra = new QTE_ObjectPropertyDescriptor;
    std::strcpy(extra->m_szName, "extraflags");
    extra->m_uNameHash = ElfHash("extraflags");
    extra->m_iType = PT_FLAGS;
    value_desc_s b{};
    std::strcpy(b.caption, "B");
    std::strcpy(b.value, "2");
    b.number = 2;
    extra->m_Choices.push_back(b);
    auto* late = new QTE_ObjectPropertyDescriptor;
    std::strcpy(late->m_szName, "late");
    std::strcpy(late->m_szCaption, "Late");
    late->m_uNameHash = ElfHash("late");
    late->m_iType = PT_STRING;
    twice->m_Properties.clear();
    for (QTE_ObjectPropertyDescriptor* property : {order[0], extra, order[1], order[2], late})
        twice->m_Properties.push_back(property);

    PointEntity("info_twice");
    OpenProperties();
    EXPECT_TRUE(console.Contains("Ошибка разработки класса - флаги дублируются"));
    EXPECT_EQ(form.lbPropsList->count(), 2) << "properties after the second flags are not listed";
    EXPECT_EQ(form.flagBoxes[0]->text(), "B") << "the first flags drive the boxes";
    form.close();
}

TEST_F(ObjectPropsWndTest, ColourTextAndBoxFollowEachOther)
{
    QTE_Entity* light = PointEntity("light");
    light->SetKeyValue(light->FindKey("_light"), "255 128 0");
    OpenProperties();
    SelectProperty("Colour");
    EXPECT_EQ(form.pnEditors->currentWidget(), form.pnRGB);
    EXPECT_EQ(form.edRGBColor->SelectedColor(), QColor(255, 128, 0));

    form.edRGBColor->SetSelectedColor(QColor(10, 20, 30));
    form.edRGBColorChange();
    EXPECT_EQ(form.edRGBText->text(), "10 20 30");
    SelectProperty("Name");
    EXPECT_EQ(Key(light, "_light"), "10 20 30");
    form.close();
}

// The swatch opens the program's own colour dialog: the user types the colour into the dialog's
// hexadecimal line and confirms it, or cancels.
TEST_F(ObjectPropsWndTest, AColourPickedInTheColourDialogIsWrittenBackAsText)
{
    struct ProgramDialogs : QTE_QtPromptService
    {
        ProgramDialogs() { QTE_SetPromptService(this); }
        ~ProgramDialogs() override { QTE_SetPromptService(nullptr); }
    } dialogs;
    QTE_Entity* light = PointEntity("light");
    light->SetKeyValue(light->FindKey("_light"), "255 128 0");
    OpenProperties();
    SelectProperty("Colour");
    ASSERT_TRUE(form.edRGBColor->isVisible());

    struct Case
    {
        const char* typed;
        bool confirmed;
        const char* text;
        QColor swatch;
    };
    const Case cases[] = {
        {"#0a141e", true, "10 20 30", QColor(10, 20, 30)},
        // Cancelled: the text and the swatch stay as they were.
        {"#ffffff", false, "10 20 30", QColor(10, 20, 30)},
        {"#ff0000", true, "255 0 0", QColor(255, 0, 0)},
    };
    for (const Case& c : cases)
    {
        bool driven = false;
        WhenModalShown(
            [&](QWidget* modal)
            {
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                if (!dialog)
                {
                    if (modal)
                        modal->close();
                    return;
                }
                QLineEdit* hex = nullptr;
                for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
                {
                    if (line->text().startsWith('#'))
                        hex = line;
                }
                if (!hex)
                {
                    dialog->reject();
                    return;
                }
                hex->selectAll();
                QTest::keyClicks(hex, c.typed);
                driven = dialog->currentColor() == QColor(QString::fromLatin1(c.typed));
                if (c.confirmed)
                    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                else
                    QTest::keyClick(dialog, Qt::Key_Escape);
            });
        QTest::mouseClick(form.edRGBColor, Qt::LeftButton);
        EXPECT_TRUE(driven) << c.typed << ": the dialog's own line set its colour";
        EXPECT_EQ(form.edRGBText->text(), c.text) << c.typed;
        EXPECT_EQ(form.edRGBColor->SelectedColor(), c.swatch) << c.typed;
    }
    // The picked colour reaches the key once the user moves on, as a typed edit does.
    SelectProperty("Name");
    EXPECT_EQ(Key(light, "_light"), "255 0 0");
    form.close();
}

TEST_F(ObjectPropsWndTest, DialsWriteAnglesAtOnceAndTheNumberLinesMoveTheDials)
{
    QTE_Entity* light = PointEntity("light");
    OpenProperties();
    form.aeYaw->SetAngle(90);
    form.aePitchChange(form.aeYaw);
    EXPECT_EQ(Key(light, "angles"), "0 90 0");
    EXPECT_EQ(form.edAngleYaw->text(), "90");

    form.edAngleYaw->clear();
    QTest::keyClicks(form.edAngleYaw, "45");
    EXPECT_EQ(form.aeYaw->Angle(), 45);
    EXPECT_EQ(Key(light, "angles"), "0 45 0");
    form.close();
}

// A minus typed first is a number on its way, not an error; the entity shown next (one without an
// "angles" key) shows no dials but a note that it has no angles, not the ones typed for the entity before.
TEST_F(ObjectPropsWndTest, TheAngleLinesWaitForATypedNumberAndShowEachEntitysOwnAngles)
{
    QTE_Entity* sound = PointEntity("ambient_generic");
    ASSERT_EQ(sound->FindKey("angles"), -1);
    QTE_Entity* light = PointEntity("light");
    OpenProperties();
    ConsoleLines console;
    form.edAnglePitch->clear();
    QTest::keyClicks(form.edAnglePitch, "-90");
    EXPECT_EQ(Key(light, "angles"), "-90 0 0");
    EXPECT_FALSE(console.Contains("неверное целое число")) << "a lone minus waits for its digits";

    ShowPropertiesOf(document, sound);
    ASSERT_EQ(form.entity, sound);
    for (QWidget* field : std::initializer_list<QWidget*>{
             form.edAnglePitch, form.edAngleYaw, form.edAngleRoll, form.aePitch, form.aeYaw, form.aeRoll})
        EXPECT_FALSE(field->isVisible()) << field->objectName().toStdString();
    EXPECT_TRUE(form.lbNoAngles->isVisible());
    EXPECT_EQ(form.lbNoAngles->text(), "Углы не задаются: у класса ambient_generic нет ключа angles");

    ShowPropertiesOf(document, light);
    EXPECT_TRUE(form.edAnglePitch->isVisible());
    EXPECT_FALSE(form.lbNoAngles->isVisible());
    EXPECT_EQ(form.edAnglePitch->text(), "-90");
    EXPECT_EQ(form.aePitch->Angle(), -90);
    form.close();
}

TEST_F(ObjectPropsWndTest, DraggingTheDialWritesAnglesAtEachMoveAndTheEntityTurnsWithIt)
{
    QTE_Entity* light = PointEntity("light");
    OpenProperties();
    ASSERT_TRUE(form.aeYaw->isVisible());
    // The dial's middle: half its size from its corner.
    const QPoint centre(form.aeYaw->width() / 2, form.aeYaw->height() / 2);
    const std::string before = Key(light, "angles");
    QTest::mousePress(form.aeYaw, Qt::LeftButton, {}, centre + QPoint(10, 0));
    EXPECT_EQ(Key(light, "angles"), before) << "a press alone turns nothing";

    struct Move
    {
        QPoint offset;
        const char* angles;
        int yaw;
    };
    // Up is 90 on the screen; the needle follows the mouse around the dial.
    const Move moves[] = {
        {QPoint(20, -20), "0 45 0", 45},
        {QPoint(-20, 0), "0 180 0", 180},
        {QPoint(0, 20), "0 270 0", 270},
    };
    for (const Move& move : moves)
    {
        QTest::mouseMove(form.aeYaw, centre + move.offset);
        EXPECT_EQ(Key(light, "angles"), move.angles) << move.yaw;
        EXPECT_EQ(LoadRenderVector(light->m_Render.angles).y, move.yaw);
        EXPECT_EQ(form.edAngleYaw->text(), QString::number(move.yaw));
    }
    QTest::mouseRelease(form.aeYaw, Qt::LeftButton, {}, centre + QPoint(0, 20));
    QTest::mouseMove(form.aeYaw, centre + QPoint(20, 0));
    EXPECT_EQ(Key(light, "angles"), "0 270 0") << "moving after the release turns nothing";
    EXPECT_EQ(form.aeYaw->Angle(), 270);

    // The pitch dial writes its own place in the key.
    const QPoint pitchCentre(form.aePitch->width() / 2, form.aePitch->height() / 2);
    QTest::mousePress(form.aePitch, Qt::LeftButton, {}, pitchCentre);
    QTest::mouseMove(form.aePitch, pitchCentre + QPoint(0, -20));
    QTest::mouseRelease(form.aePitch, Qt::LeftButton, {}, pitchCentre + QPoint(0, -20));
    EXPECT_EQ(Key(light, "angles"), "90 270 0");
    form.close();
    EXPECT_EQ(Key(light, "angles"), "90 270 0") << "closing keeps what the dials wrote";
}

TEST_F(ObjectPropsWndTest, ShowingRewritesTheOriginAndTheRawGridRemovesKeysTheClassLacks)
{
    QTE_Entity* light = PointEntity("light");
    if (light->FindKey("origin") < 0)
        light->AppendKey("origin", "1 2 3", nullptr);
    else
        light->SetKeyValue(light->FindKey("origin"), "1 2 3");
    light->AppendKey("zhlt_lightflags", "2", nullptr);
    light->AppendKey("_fade", "1.5", nullptr);
    OpenProperties();
    const Vector centre = light->BoundsCentre();
    char expected[128];
    std::snprintf(expected, sizeof(expected), "%f %f %f", centre.x, centre.y, centre.z);
    EXPECT_EQ(Key(light, "origin"), expected);

    form.pcObjectProps->setCurrentWidget(form.tsKeys);
    const int rows = form.vlRawKeys->rowCount();
    ASSERT_EQ(rows, static_cast<int>(light->m_Keys.count));
    // The origin row stays: saving writes a point entity's place into it. So do the class's keys, which
    // opening the map would give back. Any other row goes, and its key with it.
    const auto rowOf = [this](const char* name)
    {
        for (int row = 0; row < form.vlRawKeys->rowCount(); ++row)
            if (form.vlRawKeys->item(row, 0)->text() == name)
                return row;
        return -1;
    };
    for (const char* kept : {"origin", "style"})
    {
        form.vlRawKeys->setCurrentCell(rowOf(kept), 0);
        QTest::mouseClick(form.btRemoveRawKey, Qt::LeftButton);
        EXPECT_EQ(form.vlRawKeys->rowCount(), rows) << kept;
        EXPECT_NE(Key(light, kept), "<none>") << kept;
    }
    for (const char* removed : {"zhlt_lightflags", "_fade"})
    {
        form.vlRawKeys->setCurrentCell(rowOf(removed), 0);
        QTest::mouseClick(form.btRemoveRawKey, Qt::LeftButton);
        EXPECT_EQ(Key(light, removed), "<none>") << removed;
    }
    EXPECT_EQ(form.vlRawKeys->rowCount(), rows - 2);
    form.pcObjectProps->setCurrentWidget(form.tsClassParams);
    form.pcObjectProps->setCurrentWidget(form.tsKeys);
    EXPECT_EQ(form.vlRawKeys->rowCount(), rows - 2) << "the removed keys do not come back";

    // A 300-byte value typed in the grid is cut to 255 bytes, and the row shows what the key holds.
    int row = 0;
    while (form.vlRawKeys->item(row, 0)->text() == "origin")
        ++row;
    form.vlRawKeys->item(row, 1)->setText(QString(300, 'x'));
    const std::string name = form.vlRawKeys->item(row, 0)->text().toStdString();
    EXPECT_EQ(Key(light, name.c_str()).size(), 255u);
    EXPECT_EQ(form.vlRawKeys->item(row, 1)->text().size(), 255);
    form.close();
    EXPECT_EQ(Key(light, name.c_str()).size(), 255u);
}

// A brush entity's origin key is the point it turns about, which the designer placed: showing and closing
// the window leave it as it is, not the middle of the entity's box.
TEST_F(ObjectPropsWndTest, ABrushEntitysOriginKeyStaysAsItWasWhenShownAndClosed)
{
    BoxAsDefaultBrushEntity();
    form.close();
    QTE_Entity* wall = document->m_Entities[document->m_Entities.count - 1];
    ASSERT_EQ(wall->PointKind(), QTE_Entity::BRUSH_ENTITY);
    wall->AppendKey("origin", "8 8 8", nullptr);
    ShowPropertiesOf(document, wall);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(Key(wall, "origin"), "8 8 8");
    form.close();
    EXPECT_EQ(Key(wall, "origin"), "8 8 8");
}

TEST_F(ObjectPropsWndTest, MapPropertiesFixTheClassBoxToWorldspawnUntilClosed)
{
    bool disabled = false;
    QString shown;
    WhenModalShown(
        [&](QWidget* modal)
        {
            disabled = !form.cbClassType->isEnabled();
            shown = form.cbClassType->currentText();
            EXPECT_EQ(modal, &form);
            form.close();
        });
    document->ResetSelection();
    OpenProperties();
    EXPECT_TRUE(disabled);
    EXPECT_EQ(shown, "worldspawn");
    EXPECT_TRUE(form.cbClassType->isEnabled());
}

TEST_F(ObjectPropsWndTest, LoadingAnotherEntityWritesTheStagedEditFirstAndTheGraphButtonHandsTheEntity)
{
    QTE_Entity* first = PointEntity("light");
    OpenProperties();
    SelectProperty("Name");
    form.edIntFloatText->setText("staged");
    QTE_Entity* second = PointEntity("light");
    form.LoadEntity(second);
    EXPECT_EQ(Key(first, "targetname"), "staged");
    EXPECT_EQ(form.entity, second);

    // The graph editor shows modally: read what it shows, then close it from the queue.
    std::vector<QTE_EntityNode*> shown;
    QTimer::singleShot(0, &graph,
                       [&]
                       {
                           shown.assign(graph.gui->nodes.begin(), graph.gui->nodes.end());
                           graph.close();
                       });
    QTest::mouseClick(form.btGraphEditor, Qt::LeftButton);
    EXPECT_EQ(shown, std::vector<QTE_EntityNode*>{second->m_pNode});
    form.close();
}

TEST_F(ObjectPropsWndTest, AnEntityDeletedOrItsMapClosedWhileShownIsForgotten)
{
    QTE_Entity* light = PointEntity("light");
    OpenProperties();
    SelectProperty("Name");
    document->DeleteSelection();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.entity, nullptr);

    PointEntity("light");
    OpenProperties();
    ASSERT_TRUE(form.isVisible());
    ASSERT_NE(form.entity, nullptr);
    // What the closing map tells the windows before its objects go.
    QTE_GetEditorWindowServices()->DocumentDestroyed(document);
    EXPECT_EQ(form.entity, nullptr);
    EXPECT_FALSE(form.isVisible());
    (void)light;
}

namespace
{
// The sound and model keys over a map whose render plug-in records its calls and answers the game's
// files with a five-second tone: the browsers their buttons open, and the sound player.
class ObjectPropsWndGameFiles : public ObjectPropsWndTest
{
protected:
    // The sound output opens on a driver that needs no device, whatever the environment names.
    EnvironmentScope audioDriver{"SDL_AUDIODRIVER", "dummy"};

    ObjectPropsWndGameFiles()
    {
        document->m_pRenderPlugin = plugins.render.get();
        plugins.SetFile(ToneWav(5.0));
        plugins.SetListedPaths({"models/barney.mdl", "models/gman.mdl", "sound/ambience/wind.wav",
                                "sound/doors/door1.wav", "sound/doors/door2.wav"});
    }
    ~ObjectPropsWndGameFiles() override
    {
        form.close();
        modelBrowser.reset();
        soundBrowser.reset();
        QTE_ShutdownSound();
        document->m_pRenderPlugin = nullptr;
    }

    // The item of that text in the browser's folder tree, clicked.
    static void ClickFolder(QTreeWidget* tree, const char* text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text;
        tree->scrollToItem(found[0]);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found[0]).center());
    }
    static void ClickFile(QListWidget* list, const char* text, bool twice = false)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        const QPoint centre = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    // The sound key's editor, its line holding the path the user typed.
    void TypeSound(const char* path)
    {
        SelectProperty("Sound");
        ASSERT_EQ(form.pnEditors->currentWidget(), form.pnSound);
        form.edSound->selectAll();
        QTest::keyClicks(form.edSound, path);
    }
    // A light's properties opened and its sound key played: the played sample, null when none was decoded.
    std::shared_ptr<QTE_SoundSample> PlayLightSound(const char* path)
    {
        PointEntity("light");
        OpenProperties();
        TypeSound(path);
        QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
        return form.soundChannel && form.soundChannel->source->sample ? form.soundChannel->source : nullptr;
    }
    // Inside the line's frame, where its text shows.
    static QRect TextArea(const QLineEdit* line) { return line->rect().adjusted(4, 4, -4, -4); }
    std::string Output() const { return app.dir().read("out.raw"); }
    size_t OutputSize() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(app.dir().file("out.raw"), error);
        return error ? 0 : static_cast<size_t>(size);
    }

    RecordingPlugins plugins;
    std::unique_ptr<TQteModelBrowser> modelBrowser = std::make_unique<TQteModelBrowser>(window.get());
    std::unique_ptr<TQteSoundBrowser> soundBrowser = std::make_unique<TQteSoundBrowser>(window.get());
};

// SDL names the thread of an output device "SDLAudioP" and the device's number.
constexpr const char* SOUND_DEVICE_THREAD = "SDLAudioP";

// Every byte from the offset on is silence; the text says where the first sound is.
testing::AssertionResult SilentFrom(const std::string& output, size_t from)
{
    const size_t sound = output.find_first_not_of('\0', from);
    if (sound == std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "sound at byte " << sound << " of " << output.size() << ", silence expected from byte " << from;
}
} // namespace

// The output's device runs only while a sound plays: the disk driver's file is written from the play on
// and no more once the sound stopped.
TEST_F(ObjectPropsWndGameFiles, PlayAndStopOnASoundKeyStartAndStopTheToneInTheOutput)
{
    EnvironmentScope disk("SDL_AUDIODRIVER", "disk");
    EnvironmentScope file("SDL_DISKAUDIOFILE", app.dir().file("out.raw"));
    QTE_InitSound();
    ASSERT_TRUE(platform::IsAudioOpen()) << platform::LastAudioErrorText();
    PointEntity("light");
    OpenProperties();
    TypeSound("ambient/hum.wav");
    const auto outputRests = [] { return !ThreadNamedRuns(SOUND_DEVICE_THREAD); };
    EXPECT_TRUE(QTest::qWaitFor(outputRests, 30000)) << "the output runs with nothing to play";

    QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
    ASSERT_TRUE(form.soundChannel);
    // The key names the file inside the game's sound folder, as the game reads it.
    EXPECT_EQ(form.soundChannel->Name(), "@sound/ambient/hum.wav");
    ASSERT_EQ(plugins.CallsOf("LoadFile").size(), 1u);
    EXPECT_EQ(plugins.CallsOf("LoadFile")[0].arguments, "sound/ambient/hum.wav");
    const std::shared_ptr<QTE_SoundSample> played = form.soundChannel->source;
    ASSERT_TRUE(played->sample);
    EXPECT_TRUE(played->sample->IsPlaying(form.soundChannel->channel));
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return Output().find_first_not_of('\0') != std::string::npos; }, 30000))
        << "no tone in the " << OutputSize() << " bytes written while playing";

    QTest::mouseClick(form.btStopSound, Qt::LeftButton);
    EXPECT_FALSE(form.soundChannel);
    EXPECT_FALSE(played->sample->IsPlaying());
    EXPECT_TRUE(QTest::qWaitFor(outputRests, 30000)) << "the output runs on after the stop";
    EXPECT_EQ(plugins.CallsOf("LoadFile").size(), 1u) << "the sample is cached";
}

TEST_F(ObjectPropsWndGameFiles, PlayingAgainRestartsTheOneSoundAndClosingStopsIt)
{
    QTE_InitSound();
    const std::shared_ptr<QTE_SoundSample> played = PlayLightSound("ambient/hum.wav");
    ASSERT_TRUE(played);
    QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
    ASSERT_TRUE(form.soundChannel);
    EXPECT_EQ(form.soundChannel->source, played);
    EXPECT_TRUE(played->sample->IsPlaying(form.soundChannel->channel));
    // Stop with nothing playing, then a path with no such file: nothing plays, the channel says why.
    QTest::mouseClick(form.btStopSound, Qt::LeftButton);
    QTest::mouseClick(form.btStopSound, Qt::LeftButton);
    EXPECT_FALSE(played->sample->IsPlaying());
    ConsoleLines console;
    plugins.SetFile("");
    TypeSound("ambient/none.wav");
    QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
    ASSERT_TRUE(form.soundChannel);
    EXPECT_FALSE(form.soundChannel->source->sample);
    EXPECT_TRUE(console.Contains("QTE_SoundChannel::QTE_SoundChannel() ошибка: 4"));

    plugins.SetFile(ToneWav(5.0));
    TypeSound("ambient/hum.wav");
    QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
    EXPECT_TRUE(played->sample->IsPlaying());
    form.close();
    EXPECT_FALSE(form.soundChannel);
    EXPECT_FALSE(played->sample->IsPlaying());
}

TEST_F(ObjectPropsWndGameFiles, TheChooseButtonsTakeThePathChosenInTheBrowsersAndCancelKeepsTheKey)
{
    QTE_InitSound();
    QTE_Entity* light = PointEntity("light");
    OpenProperties();
    struct Case
    {
        const char* property;
        QWidget* editor;
        QPushButton* choose;
        QLineEdit* line;
        QDialog* browser;
        QTreeWidget* folders;
        QListWidget* files;
        QPushButton* ok;
        QPushButton* cancel;
        const char* folder;
        const char* chosen;
        // Chosen by a double click, not a click and "Ок".
        bool twice;
        const char* otherFolder;
        const char* other;
        const char* key;
        // What the line and the key hold: a sound's path inside the game's sound folder.
        const char* value;
    };
    const Case cases[] = {
        {"Model", form.pnModel, form.btChooseModel, form.edChoosedModel, modelBrowser.get(),
         modelBrowser->tvFolders, modelBrowser->lbFiles, modelBrowser->btOk, modelBrowser->btCancel, "models",
         "models/gman.mdl", false, "models", "models/barney.mdl", "model", "models/gman.mdl"},
        {"Sound", form.pnSound, form.btBrowse, form.edSound, soundBrowser.get(), soundBrowser->tvFolders,
         soundBrowser->lbFiles, soundBrowser->btOk, soundBrowser->btCancel, "doors", "sound/doors/door2.wav",
         true, "ambience", "sound/ambience/wind.wav", "message", "doors/door2.wav"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        SelectProperty(c.property);
        ASSERT_EQ(form.pnEditors->currentWidget(), c.editor);
        WhenModalShown(
            [&](QWidget* modal)
            {
                ASSERT_EQ(modal, c.browser);
                ClickFolder(c.folders, c.folder);
                ClickFile(c.files, c.chosen, c.twice);
                if (!c.twice)
                    QTest::mouseClick(c.ok, Qt::LeftButton);
            });
        EXPECT_EQ(ContrastIn(ScreenshotOf(c.line), TextArea(c.line)), 0) << "the line starts empty";
        QTest::mouseClick(c.choose, Qt::LeftButton);
        EXPECT_FALSE(c.browser->isVisible());
        EXPECT_EQ(c.line->text(), c.value);
        const QImage shown = ScreenshotOf(c.line);
        EXPECT_GT(ContrastIn(shown, TextArea(c.line)), 0) << SaveScreenshot(shown, "chosen-path");
        // Another file clicked, then "Отмена": the line keeps the chosen path.
        WhenModalShown(
            [&](QWidget*)
            {
                ClickFolder(c.folders, c.otherFolder);
                ClickFile(c.files, c.other);
                QTest::mouseClick(c.cancel, Qt::LeftButton);
            });
        QTest::mouseClick(c.choose, Qt::LeftButton);
        EXPECT_FALSE(c.browser->isVisible());
        EXPECT_EQ(c.line->text(), c.value);
    }
    // The chosen sound plays from where the game finds it.
    QTest::mouseClick(form.btPlaySound, Qt::LeftButton);
    ASSERT_TRUE(form.soundChannel);
    EXPECT_EQ(form.soundChannel->Name(), "@sound/doors/door2.wav");
    EXPECT_TRUE(form.soundChannel->source->sample);
    // The chosen paths are the keys once the window closes.
    form.close();
    for (const Case& c : cases)
        EXPECT_EQ(Key(light, c.key), c.value);
}

// The editor's end runs the sound's shutdown before its windows go: windows still holding playing
// channels then stop and free them over a closed output.
TEST_F(ObjectPropsWndGameFiles, WindowsHoldingPlayingChannelsThroughTheSoundShutdownStopAndFreeThemLater)
{
    QTE_InitSound();
    const std::shared_ptr<QTE_SoundSample> fromProperties = PlayLightSound("ambient/hum.wav");
    ASSERT_TRUE(fromProperties);
    std::shared_ptr<QTE_SoundSample> fromBrowser;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ClickFolder(soundBrowser->tvFolders, "doors");
            ClickFile(soundBrowser->lbFiles, "sound/doors/door1.wav");
            QTest::mouseClick(soundBrowser->btPlay, Qt::LeftButton);
            ASSERT_TRUE(soundBrowser->channel && soundBrowser->channel->source->sample);
            fromBrowser = soundBrowser->channel->source;
            EXPECT_TRUE(fromBrowser->sample->IsPlaying() && fromProperties->sample->IsPlaying());
            QTE_ShutdownSound();
            EXPECT_FALSE(platform::IsAudioOpen());
            modal->close();
        });
    QTest::mouseClick(form.btBrowse, Qt::LeftButton);
    EXPECT_FALSE(soundBrowser->channel);
    ASSERT_TRUE(fromBrowser);
    EXPECT_FALSE(fromBrowser->sample->IsPlaying());
    EXPECT_TRUE(form.soundChannel);
    form.close();
    EXPECT_FALSE(form.soundChannel);
    EXPECT_FALSE(fromProperties->sample->IsPlaying());
    // Only the windows held the samples: they went with the last channel.
    EXPECT_EQ(fromBrowser.use_count(), 1);
    EXPECT_EQ(fromProperties.use_count(), 1);
}

// Making an entity records no step, so the editor's undo never takes an entity away: it takes back the
// steps done to it, here a move, and the window goes on editing the same live entity.
TEST_F(ObjectPropsWndTest, TheEditorsUndoWhileAnEntityShowsLeavesTheWindowEditingThatEntity)
{
    QTE_Entity* light = PointEntity("light");
    const uint32_t entities = document->m_Entities.count;
    OpenProperties();
    SelectProperty("Name");
    QTest::keyClicks(form.edIntFloatText, "staged");
    light->BeginTransform();
    light->SetOrigin(Vector(96, 48, 64));
    light->EndTransform();

    // Undone past the move, the typed name, and on into an empty history: the window shows the name gone.
    for (int i = 0; i < 3; ++i)
        Item("miUndo")->trigger();
    EXPECT_EQ(Key(light, "targetname"), "");
    EXPECT_EQ(form.edIntFloatText->text(), "");
    EXPECT_EQ(light->BoundsCentre(), Vector(32, 48, 64));
    EXPECT_EQ(document->m_Entities.count, entities);
    ASSERT_NE(std::find(document->m_Entities.begin(), document->m_Entities.end(), light),
              document->m_Entities.end());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.entity, light);

    QTest::keyClicks(form.edIntFloatText, "after");
    SelectProperty("Colour");
    EXPECT_EQ(Key(light, "targetname"), "after");
    form.close();
    EXPECT_EQ(light->BoundsCentre(), Vector(32, 48, 64)) << "closing leaves the entity where the undo put it";
}

// Looking at an entity's properties changes nothing; a value typed and entered does, and a saved map then
// shows "*" and asks before it closes.
TEST_F(ObjectPropsWndTest, OpeningThePropertiesLeavesASavedMapUnmarkedAndAnEnteredValueMarksIt)
{
    ScriptedQuestions prompts;
    QTE_Entity* sound = PointEntity("ambient_generic");
    SaveMapAs(*window, prompts, app.dir().file("звук.tqm"));
    ASSERT_EQ(ShownCaption(*documentWindow), "звук.tqm");

    PressKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(ShownCaption(*documentWindow), "звук.tqm");
    QTest::keyClick(&form, Qt::Key_Escape);
    ASSERT_FALSE(form.isVisible());
    EXPECT_EQ(ShownCaption(*documentWindow), "звук.tqm");

    PressKey(Qt::Key_Return, Qt::AltModifier);
    SelectProperty("Volume");
    form.edIntFloatText->setFocus();
    QTest::keyClick(form.edIntFloatText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edIntFloatText, "25");
    QTest::keyClick(form.edIntFloatText, Qt::Key_Return);
    EXPECT_EQ(Key(sound, "health"), "25");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ShownCaption(*documentWindow), "звук.tqm*");
    EXPECT_EQ(CloseQuestions(*window, prompts), std::vector<std::string>{SaveChangesQuestion("звук.tqm")});
    EXPECT_EQ(window->ActiveDocumentWindow(), documentWindow);
}

TEST_F(ObjectPropsWndSkyTest, ASkyChosenInTheMapPropertiesBecomesTheRenderEnginesSkyAtOnce)
{
    QTE_Entity* world = nullptr;
    QStringList skies;
    QString shown;
    std::vector<std::string> setWhenShown;
    std::vector<std::string> setAfterFirst;
    std::vector<std::string> setAfterAll;
    WhenModalShown(
        [&](QWidget*)
        {
            world = form.entity;
            SelectProperty("Sky");
            EXPECT_EQ(form.pnEditors->currentWidget(), form.pnChoice);
            for (int i = 0; i < form.cbChoiceValue->count(); ++i)
                skies << form.cbChoiceValue->itemText(i);
            shown = form.cbChoiceValue->currentText();
            setWhenShown = Arguments("SetSky");
            // The user steps through the list with the arrow keys.
            QTest::keyClick(form.cbChoiceValue, Qt::Key_Down);
            setAfterFirst = Arguments("SetSky");
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
                QTest::keyClick(form.cbChoiceValue, key);
            setAfterAll = Arguments("SetSky");
            form.close();
        });
    document->ResetSelection();
    OpenProperties();

    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(plugins.CallsOf("GetSkyList").empty());
    EXPECT_EQ(skies, (QStringList{"desert", "night"}));
    // A new map's world takes the property's last value, empty, not the class's default.
    EXPECT_EQ(shown, "") << "no sky is named yet";
    EXPECT_TRUE(setWhenShown.empty()) << "showing the list chooses nothing";
    EXPECT_EQ(setAfterFirst, std::vector<std::string>{"0"});
    EXPECT_EQ(setAfterAll, (std::vector<std::string>{"0", "1", "0", "1"}));
    EXPECT_EQ(Key(world, "skyname"), "night");
}

TEST_F(ObjectPropsWndSkyTest, TheSkyOfTheMapIsShownWhateverItsCaseAndNoneWhenTheEngineLacksIt)
{
    const struct
    {
        const char* value;
        const char* shown;
    } cases[] = {{"NIGHT", "night"}, {"swamp", ""}};
    QTE_Entity* world = document->m_pWorldspawn;
    for (const auto& c : cases)
    {
        if (world->FindKey("skyname") < 0)
            world->AppendKey("skyname", c.value, nullptr);
        else
            world->SetKeyValue(world->FindKey("skyname"), c.value);
        QString shown = "<not shown>";
        WhenModalShown(
            [&](QWidget*)
            {
                SelectProperty("Sky");
                shown = form.cbChoiceValue->currentText();
                form.close();
            });
        document->ResetSelection();
        OpenProperties();
        EXPECT_EQ(shown, c.shown) << c.value;
        EXPECT_EQ(Key(world, "skyname"), c.value) << "closing keeps a name no sky has";
    }
    EXPECT_TRUE(plugins.CallsOf("SetSky").empty());
}

// Each editor of the window typed as a user types it, a line ended with Enter, the window left open while
// the map is saved: the saved and reopened map holds exactly what was typed, and the window opens for the
// entity again and shows it. Enter presses no button of the window.
TEST_F(ObjectPropsWndTest, WhatIsTypedInEachEditorIsWhatTheSavedMapHolds)
{
    ScriptedQuestions prompts;
    QTE_Entity* light = PointEntity("light");
    PressKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(form.isVisible());
    const struct
    {
        const char* caption;
        QLineEdit* line;
        const char* key;
        const char* typed;
    } lines[] = {{"Name", form.edIntFloatText, "targetname", "lamp_1"},
                 {"Angles", form.edIntFloatText, "angles", "0 90 0"},
                 {"Colour", form.edRGBText, "_light", "255 128 0"},
                 {"Sound", form.edSound, "message", "ambience/drips.wav"},
                 {"Model", form.edChoosedModel, "model", "models/assimp_man.mdl"}};
    for (const auto& field : lines)
    {
        SelectProperty(field.caption);
        QTest::mouseClick(field.line, Qt::LeftButton);
        QTest::keyClick(field.line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field.line, field.typed);
        QTest::keyClick(field.line, Qt::Key_Return);
        EXPECT_EQ(Key(light, field.key), field.typed) << "at once, the window still open";
    }
    // A choice picked with the keyboard in the closed box.
    SelectProperty("Style");
    form.cbChoiceValue->setFocus();
    QTest::keyClick(form.cbChoiceValue, Qt::Key_Down);
    EXPECT_EQ(Key(light, "style"), "1");
    EXPECT_FALSE(form.expanded) << "Enter pressed the expand button";
    ASSERT_TRUE(form.isVisible());

    QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("typed.tqm"));
    ASSERT_NE(reopened, nullptr);
    QTE_Entity* saved = LightOf(reopened);
    ASSERT_NE(saved, nullptr);
    for (const auto& field : lines)
        EXPECT_EQ(Key(saved, field.key), field.typed);
    EXPECT_EQ(Key(saved, "style"), "1");

    ShowPropertiesOf(reopened, saved);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.entity, saved);
    SelectProperty("Model");
    EXPECT_EQ(form.edChoosedModel->text(), "models/assimp_man.mdl");

    // Asked again while it shows, for another entity: the window takes that one.
    document = reopened;
    QTE_Entity* other = PointEntity("ambient_generic");
    QApplication::setActiveWindow(window.get());
    PressKey(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(form.entity, other);
    form.close();
}

// Selecting a light's colour shows what its key holds; a value without a colour shows the class's
// default and stays as it is until the user edits it.
TEST_F(ObjectPropsWndLightTest, TheLightPanelShowsTheKeysColourAndBrightness)
{
    const struct
    {
        const char* value;
        QColor colour;
        const char* intensity;
    } cases[] = {
        {"255 128 0 200", QColor(255, 128, 0), "200"}, {"10 20 30", QColor(10, 20, 30), ""},
        {"300 -5 7.6 1.5", QColor(255, 0, 8), "1.5"},  {"10 20", QColor(255, 255, 128), "200"},
        {"bright red", QColor(255, 255, 128), "200"},  {"", QColor(255, 255, 128), "200"},
    };
    for (const auto& c : cases)
    {
        QTE_Entity* light = PointEntity("light");
        light->SetKeyValue(light->FindKey("_light"), c.value);
        OpenProperties();
        SelectProperty("Brightness");
        EXPECT_EQ(form.pnEditors->currentWidget(), form.pnRGBI) << c.value;
        EXPECT_EQ(form.edRGBIColor->SelectedColor(), c.colour) << c.value;
        EXPECT_EQ(Swatch(), c.colour) << c.value;
        EXPECT_EQ(form.edIntensity->text(), c.intensity) << c.value;
        SelectProperty("Name");
        form.close();
        EXPECT_EQ(Key(light, "_light"), c.value) << "looking rewrites nothing";
    }
}

// A colour picked in the colour box and a brightness typed and entered are the key's "R G B I" at once:
// the light takes them, the map shows "*", and the saved and reopened map holds them.
TEST_F(ObjectPropsWndLightTest, APickedColourAndATypedBrightnessAreWhatTheSavedMapHolds)
{
    ScriptedQuestions prompts;
    QTE_Entity* light = PointEntity("light");
    light->SetKeyValue(light->FindKey("_light"), "255 255 255 100");
    light->ReadKeyValues();
    SaveMapAs(*window, prompts, app.dir().file("lamp.tqm"));
    ASSERT_EQ(ShownCaption(*documentWindow), "lamp.tqm");

    PressKey(Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(form.isVisible());
    SelectProperty("Brightness");
    EXPECT_EQ(form.edRGBIColor->SelectedColor(), QColor(255, 255, 255));
    EXPECT_EQ(form.edIntensity->text(), "100");
    EXPECT_EQ(ShownCaption(*documentWindow), "lamp.tqm");

    prompts.colourAnswers.push_back(0xFF8000);
    QTest::mouseClick(form.edRGBIColor, Qt::LeftButton);
    EXPECT_EQ(prompts.colourDialogs, 1);
    EXPECT_EQ(Swatch(), QColor(255, 128, 0));
    EXPECT_EQ(Key(light, "_light"), "255 128 0 100") << "at once, the window still open";
    EXPECT_EQ(LoadRenderVector(light->m_Render.lightColour), Vector(255, 128, 0));
    EXPECT_EQ(ShownCaption(*documentWindow), "lamp.tqm*");

    QTest::mouseClick(form.edIntensity, Qt::LeftButton);
    QTest::keyClick(form.edIntensity, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edIntensity, "x250");
    QTest::keyClick(form.edIntensity, Qt::Key_Return);
    EXPECT_EQ(form.edIntensity->text(), "250") << "only a number can be typed";
    EXPECT_EQ(Key(light, "_light"), "255 128 0 250");
    const float intensity = light->m_Render.lightIntensity; // a packed record's field, read by value
    EXPECT_EQ(intensity, 250.0f);
    EXPECT_EQ(light->m_Bounds.maxs - light->BoundsCentre(), Vector(250, 250, 250)) << "the light's reach";
    ASSERT_TRUE(form.isVisible());

    QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("lamp2.tqm"));
    ASSERT_NE(reopened, nullptr);
    QTE_Entity* saved = LightOf(reopened);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(Key(saved, "_light"), "255 128 0 250");

    ShowPropertiesOf(reopened, saved);
    ASSERT_TRUE(form.isVisible());
    SelectProperty("Brightness");
    EXPECT_EQ(form.edRGBIColor->SelectedColor(), QColor(255, 128, 0));
    EXPECT_EQ(form.edIntensity->text(), "250");
    form.close();
}

// A brush entity's brushes keep the colours the map gave them while the window only shows the entity; a
// class chosen in the window colours them as that class, and the map is marked.
TEST_F(ObjectPropsWndTest, BrushesKeepTheirColoursUntilTheEntityTakesAnotherClass)
{
    ScriptedQuestions prompts;
    QTE_BrushObject* box = BoxAsDefaultBrushEntity();
    form.close();
    QTE_Entity* wall = document->m_Entities[document->m_Entities.count - 1];
    ASSERT_STREQ(wall->m_pClass->m_szName, "func_wall");
    // As a stored map may hold it: the brush in a colour of its own.
    const Vector own(0.25f, 0.5f, 0.75f);
    box->m_vColor = own;
    SaveMapAs(*window, prompts, app.dir().file("стена.tqm"));

    ShowPropertiesOf(document, wall);
    ASSERT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    ASSERT_FALSE(form.isVisible());
    EXPECT_EQ(ShownCaption(*documentWindow), "стена.tqm");
    EXPECT_EQ(box->m_vColor, own) << "looking changed nothing";

    ShowPropertiesOf(document, wall);
    ChooseClass("func_door");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(box->m_vColor, wall->m_pClass->m_vColor);
    EXPECT_EQ(ShownCaption(*documentWindow), "стена.tqm*");
}
