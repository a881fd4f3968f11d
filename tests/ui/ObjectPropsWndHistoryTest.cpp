// The entity properties window's edits as steps of the history: a value typed in the key grid, a key
// added, removed or renamed there, a class chosen in the class box. Each is one step that marks the map
// and clears the redo list; undo gives back the map saved before it and redo the map saved after, byte
// for byte, and the window shows the entity as the map then holds it.
#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/QTEAngleEdit.h"
#include "ui/QteObjectPropsWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
const char FGD[] = "@SolidClass = worldspawn : \"World\" [ message(string) : \"Title\" ]\n"
                   "@PointClass = info_null : \"Nothing\" [ targetname(target_source) : \"Name\" ]\n"
                   "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" [\n"
                   " angles(string) : \"Angles\" : \"0 0 0\" ]\n"
                   "@PointClass size(-16 -16 0, 16 16 72) = monster_scientist : \"Scientist\" [\n"
                   " targetname(target_source) : \"Name\"\n"
                   " body(integer) : \"Body\" : 0\n"
                   " angles(string) : \"Angles\" : \"0 0 0\" ]\n"
                   "@SolidClass = func_wall : \"Wall\" [ rendermode(integer) : \"Mode\" : 0 ]\n";

class ObjectPropsWndHistory : public MapInMainWindow
{
protected:
    ObjectPropsWndHistory() : MapInMainWindow(FGD) {}

    // The entity alone selected by a click in the XY view, and "Свойства объекта...".
    QTE_Entity* OpenOn(const char* className, const Vector& place)
    {
        QTE_Entity* entity = Document().CreatePointEntity(className, place);
        EXPECT_NE(entity, nullptr);
        Key(Qt::Key_Escape);
        Click(VIEW_XY, place);
        // With nothing selected the command edits the map's properties, modally.
        EXPECT_TRUE(entity && entity->m_bSelected);
        if (!entity || !entity->m_bSelected)
            return entity;
        Trigger("miObjectProps");
        EXPECT_TRUE(properties.isVisible());
        EXPECT_EQ(properties.entity, entity);
        return entity;
    }
    void ShowKeysPage()
    {
        QTabBar* tabs = properties.pcObjectProps->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_EQ(properties.pcObjectProps->currentWidget(), properties.tsKeys);
    }
    // The grid row of the key; -1 when none shows it.
    int Row(const char* name) const
    {
        QTableWidget* grid = properties.vlRawKeys;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == QString::fromUtf8(name))
                return row;
        return -1;
    }
    void TapCell(int row, int column)
    {
        QTableWidget* grid = properties.vlRawKeys;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, column)).center());
    }
    // A double click on the cell, its text replaced by the typed one, Enter.
    void TypeInCell(const char* key, int column, const char* text)
    {
        const int row = Row(key);
        ASSERT_GE(row, 0) << key;
        QTableWidget* grid = properties.vlRawKeys;
        const QPoint centre = grid->visualItemRect(grid->item(row, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QLineEdit* editor = nullptr;
        for (QLineEdit* line : grid->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                editor = line;
        ASSERT_NE(editor, nullptr) << "the double click opens the cell's editor";
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell's delegate hands the text over from the event queue.
        QCoreApplication::processEvents();
    }
    // The class chosen in the class box, as the box tells its choice.
    void ChooseClass(const char* name)
    {
        QComboBox* box = properties.cbClassType;
        const int index = box->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    std::string KeyOf(const char* name) const
    {
        QTE_Entity* entity = properties.entity;
        const int index = entity ? entity->FindKey(name) : -1;
        return index >= 0 ? entity->m_Keys[index].value : "<none>";
    }

    // The tooltip of the cell typed into starts with the text, and shows at once over the grid.
    void ExpectSaidAtCell(int row, int column, const std::string& text) const
    {
        ASSERT_GE(row, 0);
        const std::string tip = properties.vlRawKeys->item(row, column)->toolTip().toStdString();
        EXPECT_EQ(tip.substr(0, text.size()), text);
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        EXPECT_EQ(QToolTip::text().toStdString(), tip);
    }

    TQteObjectPropsWnd properties{window.get()};
    ConsoleLines console;
};

struct GridEdit
{
    const char* name;
    std::function<void()> edit;
    // What the entity holds after the edit: the key and its value, "<none>" for a key it lacks.
    std::vector<std::pair<const char*, const char*>> after;
};
} // namespace

// Each edit as a user makes it with the entity's window open: one step, "*", the redo list cleared; undo
// and redo give the maps saved before and after, and the window shows the keys the map then holds.
TEST_F(ObjectPropsWndHistory, EachEditIsOneStepThatUndoAndRedoGiveBackExactly)
{
    const GridEdit edits[] = {
        {"a value typed in the grid",
         [this] { TypeInCell("customkey", 1, "changed"); },
         {{"customkey", "changed"}}},
        {"a key renamed in the grid",
         [this] { TypeInCell("customkey", 0, "otherkey"); },
         {{"customkey", "<none>"}, {"otherkey", "keepme"}}},
        {"the first row removed",
         [this]
         {
             TapCell(0, 0);
             QTest::mouseClick(properties.btRemoveRawKey, Qt::LeftButton);
         },
         {{"customkey", "<none>"}}},
        {"a key removed",
         [this]
         {
             TapCell(Row("customkey"), 0);
             QTest::mouseClick(properties.btRemoveRawKey, Qt::LeftButton);
         },
         {{"customkey", "<none>"}}},
        {"a key added",
         [this] { QTest::mouseClick(properties.btAddRawKey, Qt::LeftButton); },
         {{"Новый ключ", "Значение"}, {"customkey", "keepme"}}},
        {"the class chosen", [this] { ChooseClass("info_null"); }, {{"customkey", "keepme"}, {"body", "7"}}},
    };
    float x = -160;
    for (const GridEdit& row : edits)
    {
        SCOPED_TRACE(row.name);
        Key(Qt::Key_Escape);
        properties.close();
        x += 48;
        QTE_Entity* scientist = OpenOn("monster_scientist", Vector(x, 32, 0));
        // The key added last is the grid's first row.
        scientist->WriteOriginKey();
        scientist->AppendKey("customkey", "keepme", nullptr);
        scientist->SetKeyValue(scientist->FindKey("body"), "7");
        const int32_t id = scientist->m_iObjectId;
        properties.LoadEntity(scientist);
        ShowKeysPage();
        const std::string before = Saved();
        const size_t entries = HistoryEntries().size();
        ASSERT_NE(ShownCaption(*map).back(), '*') << "saved, no mark";

        row.edit();
        ASSERT_EQ(properties.entity, static_cast<QTE_Entity*>(Document().FindObjectById(id)));
        for (const auto& [key, value] : row.after)
            EXPECT_EQ(KeyOf(key), value) << key;
        EXPECT_EQ(ShownCaption(*map).back(), '*');
        EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";
        EXPECT_EQ(HistoryPanel(1), "0 отм.");
        const std::string after = Saved();
        ASSERT_NE(Difference(after, before), "");

        Trigger("miUndo");
        EXPECT_EQ(Difference(Saved(), before), "");
        EXPECT_EQ(properties.vlRawKeys->rowCount(), static_cast<int>(properties.entity->m_Keys.count));
        EXPECT_EQ(KeyOf("customkey"), "keepme") << "the entity is as it was";
        EXPECT_GE(Row("customkey"), 0);
        Trigger("miRedo");
        EXPECT_EQ(Difference(Saved(), after), "");
        for (const auto& [key, value] : row.after)
            EXPECT_EQ(Row(key) >= 0, std::string(value) != "<none>") << key << " as the grid shows it";
    }
}

// Pitch typed in its line and Enter, as a user types it: for an entity with an "angles" key the key takes
// it as one step, which undo and redo take back and give again byte for byte, the dial following. An
// entity without the key shows no dials but a note in their place, so that nothing typed there turns a dial
// the map does not turn; a key "angles" added in the grid brings the dials back.
TEST_F(ObjectPropsWndHistory, PitchTypedIsWrittenAsOneStepOrTheFieldsSayTheyDoNotApply)
{
    // The window's keys go to its own focused line, as the window manager gives them to the window.
    const auto typePitch = [this](const char* text)
    {
        QApplication::setActiveWindow(&properties);
        const QPoint at =
            properties.edAnglePitch->mapTo(&properties, properties.edAnglePitch->rect().center());
        QWidget* clicked = properties.childAt(at);
        ASSERT_NE(clicked, nullptr);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->mapFrom(&properties, at));
        QWidget* focused = properties.focusWidget() ? properties.focusWidget() : &properties;
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused, QString::fromUtf8(text));
        QTest::keyClick(focused, Qt::Key_Return);
    };

    OpenOn("monster_scientist", Vector(-64, 32, 0));
    std::string before = Saved();
    size_t entries = HistoryEntries().size();
    typePitch("-45");
    EXPECT_EQ(KeyOf("angles"), "-45 0 0");
    EXPECT_EQ(properties.aePitch->Angle(), -45);
    EXPECT_EQ(ShownCaption(*map).back(), '*');
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "one step";
    const std::string after = Saved();
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), before), "");
    EXPECT_EQ(properties.edAnglePitch->text(), "0");
    EXPECT_EQ(properties.aePitch->Angle(), 0);
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), after), "");
    EXPECT_EQ(properties.edAnglePitch->text(), "-45");

    Key(Qt::Key_Escape);
    properties.close();
    OpenOn("info_null", Vector(64, 32, 0));
    before = Saved();
    entries = HistoryEntries().size();
    typePitch("-45");
    EXPECT_FALSE(properties.edAnglePitch->isVisible());
    EXPECT_FALSE(properties.aePitch->isVisible() && properties.aePitch->Angle() != 0)
        << "the dial shows a turn the map does not hold";
    EXPECT_TRUE(properties.lbNoAngles->isVisible());
    EXPECT_EQ(properties.lbNoAngles->text(), "Углы не задаются: у класса info_null нет ключа angles");
    const QRect note(properties.lbNoAngles->mapTo(&properties, QPoint(0, 0)), properties.lbNoAngles->size());
    EXPECT_GT(ContrastIn(ScreenshotOf(&properties), note), 0) << "the note is drawn";
    EXPECT_EQ(KeyOf("angles"), "<none>");
    EXPECT_NE(ShownCaption(*map).back(), '*');
    EXPECT_EQ(HistoryEntries().size(), entries);
    EXPECT_EQ(Difference(Saved(), before), "");

    ShowKeysPage();
    QTest::mouseClick(properties.btAddRawKey, Qt::LeftButton);
    TypeInCell("Новый ключ", 0, "angles");
    QTabBar* tabs = properties.pcObjectProps->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_TRUE(properties.edAnglePitch->isVisible()) << "the key added brings the dials";
    EXPECT_FALSE(properties.lbNoAngles->isVisible());
}

// The class changed to one without the scientist's keys and back: no key is lost on the way, and each
// change is a step of its own.
TEST_F(ObjectPropsWndHistory, AClassChangedAndBackKeepsEveryKey)
{
    QTE_Entity* scientist = OpenOn("monster_scientist", Vector(-64, 32, 0));
    scientist->AppendKey("customkey", "keepme", nullptr);
    scientist->SetKeyValue(scientist->FindKey("body"), "3");
    properties.LoadEntity(scientist);
    const std::string before = Saved();
    const size_t entries = HistoryEntries().size();
    ChooseClass("info_null");
    ChooseClass("monster_scientist");
    EXPECT_EQ(HistoryEntries().size(), entries + 2);
    EXPECT_EQ(KeyOf("customkey"), "keepme");
    EXPECT_EQ(KeyOf("body"), "3");
    const std::string after = Saved();
    Trigger("miUndo");
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), before), "");
    EXPECT_EQ(properties.cbClassType->currentText(), "monster_scientist");
    Trigger("miRedo");
    EXPECT_EQ(properties.cbClassType->currentText(), "info_null");
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), after), "");
}

// An entity the game's classes do not know holds its class as a "classname" key alone; the class chosen
// in the box becomes its one class name, the other keys staying, and undo gives the key back.
TEST_F(ObjectPropsWndHistory, AClassChosenForAnEntityKnownByItsKeyReplacesTheKey)
{
    QTE_Entity* entity = OpenOn("info_null", Vector(-64, 32, 0));
    entity->m_pClass = nullptr;
    entity->m_szClassName[0] = '\0';
    entity->m_Keys.clear();
    entity->AppendKey("classname", "func_group", nullptr);
    entity->AppendKey("customkey", "keepme", nullptr);
    properties.LoadEntity(entity);
    const std::string before = Saved();
    ASSERT_NE(before.find("func_group"), std::string::npos);
    const size_t entries = HistoryEntries().size();
    ChooseClass("info_null");
    EXPECT_EQ(HistoryEntries().size(), entries + 1);
    EXPECT_NE(entity->m_pClass, nullptr);
    EXPECT_STREQ(entity->m_szClassName, "info_null");
    EXPECT_EQ(KeyOf("classname"), "<none>");
    EXPECT_EQ(KeyOf("customkey"), "keepme");
    ShowKeysPage();
    EXPECT_EQ(Row("classname"), -1);
    const std::string after = Saved();
    EXPECT_EQ(after.find("func_group"), std::string::npos);
    EXPECT_NE(after.find("info_null"), std::string::npos);
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), before), "");
    EXPECT_EQ(KeyOf("classname"), "func_group");
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), after), "");
    EXPECT_EQ(KeyOf("classname"), "<none>");
}

// A start point resized with a wall made a brush entity beside it, the window open on it: undo puts it
// back, redo moves it again and undo back again, as the maps saved before and after hold it.
TEST_F(ObjectPropsWndHistory, AnEntityResizedWithTheWindowOpenComesBackOnEveryUndo)
{
    QTE_BoundedCopy(Document().m_pGameConfig->m_szDefaultBrushEntity,
                    sizeof(Document().m_pGameConfig->m_szDefaultBrushEntity), "func_wall");
    DrawBrush(Vector(48, 16, 0), Vector(96, 48, 0));
    // Brushes are picked on their edges.
    Click(VIEW_XY, Vector(48, 32, 0));
    ASSERT_EQ(Document().m_Selection.count, 1u);
    ClickButton("btTurnToBrushEntity");
    ASSERT_TRUE(properties.isVisible()) << "the new brush entity's window opens";
    QTE_Entity* start = Document().CreatePointEntity("info_player_start", Vector(16, 32, 0));
    CtrlClick(Vector(16, 32, 0));
    Frame(VIEW_XY);
    ASSERT_EQ(Document().m_Selection.count, 2u);
    ASSERT_TRUE(properties.isVisible());
    const std::string before = Saved();

    // The box's left handle, beside the start point's left edge, dragged 48 units further left.
    Drag(VIEW_XY, Vector(-8, 32, 0), Vector(-56, 32, 0));
    const Vector moved = start->BoundsCentre();
    ASSERT_LT(moved.x, 16.0f);
    const std::string after = Saved();
    ASSERT_NE(Difference(after, before), "");

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Trigger("miUndo");
        EXPECT_EQ(start->BoundsCentre().x, 16.0f);
        EXPECT_EQ(Difference(Saved(), before), "");
        Trigger("miRedo");
        EXPECT_EQ(start->BoundsCentre(), moved);
        EXPECT_EQ(Difference(Saved(), after), "");
    }
}

// Карта > Свойства... while the window is open on an entity (nothing selected any more): the window turns
// to the map's keys and is modal, so the map cannot be edited or closed under it; a key added there and its
// value typed are a step each, and Escape ends it. The entity's window after it is no longer modal.
TEST_F(ObjectPropsWndHistory, TheMapsPropertiesComeModallyOverTheWindowOpenOnAnEntity)
{
    QTE_Entity* thing = OpenOn("info_null", Vector(-64, 32, 0));
    ASSERT_TRUE(properties.isVisible());
    ASSERT_FALSE(properties.isModal());
    Key(Qt::Key_Escape);
    ASSERT_EQ(Document().m_Selection.count, 0u);
    const std::string before = Saved();
    const size_t entries = HistoryEntries().size();

    QWidget* shown = nullptr;
    QTE_Entity* edited = nullptr;
    WhenModalShown(
        [&](QWidget* modal)
        {
            shown = modal;
            edited = properties.entity;
            if (modal == &properties)
            {
                ShowKeysPage();
                QTest::mouseClick(properties.btAddRawKey, Qt::LeftButton);
                const int row = properties.vlRawKeys->currentRow();
                if (row >= 0)
                    TypeInCell(properties.vlRawKeys->item(row, 0)->text().toUtf8().constData(), 1,
                               "typed value");
            }
            // Escape ends the window, modal or not.
            QTest::keyClick(&properties, Qt::Key_Escape);
        });
    Trigger("miMapProps");
    EXPECT_EQ(shown, &properties) << "the map's properties are the modal window";
    EXPECT_EQ(edited, Document().m_pWorldspawn);
    EXPECT_FALSE(properties.isVisible());
    EXPECT_EQ(HistoryEntries().size(), entries + 2) << "a step each";
    EXPECT_EQ(ShownCaption(*map).back(), '*');
    const std::string after = Saved();
    EXPECT_NE(after.find("typed value"), std::string::npos);
    Trigger("miUndo");
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), before), "");
    Trigger("miRedo");
    Trigger("miRedo");
    EXPECT_EQ(Difference(Saved(), after), "");

    Click(VIEW_XY, Vector(-64, 32, 0));
    ASSERT_TRUE(thing->m_bSelected);
    Trigger("miObjectProps");
    EXPECT_TRUE(properties.isVisible());
    EXPECT_FALSE(properties.isModal()) << "the entity's window is not modal";
    EXPECT_EQ(properties.entity, thing);
}

// A point entity's origin key is neither removed nor renamed, and "nan", "inf" or text as an origin is
// refused with a line naming the entity and the value, as a far origin is said: the entity stays, and the
// key keeps its place.
TEST_F(ObjectPropsWndHistory, AnUnreadableOriginTypedInTheGridIsRefusedAndSaid)
{
    QTE_Entity* start = OpenOn("info_player_start", Vector(-64, 32, 0));
    start->WriteOriginKey();
    properties.LoadEntity(start);
    ShowKeysPage();
    const std::string before = Saved();
    const Vector place = start->BoundsCentre();
    // A point entity's origin is where it stands: saving writes it, so it is not removed.
    TapCell(Row("origin"), 0);
    QTest::mouseClick(properties.btRemoveRawKey, Qt::LeftButton);
    EXPECT_NE(KeyOf("origin"), "<none>");
    EXPECT_GE(Row("origin"), 0);
    EXPECT_TRUE(console.Contains("origin"));
    // Nor renamed: saving would write the place into a new "origin" key after the others.
    console.lines.clear();
    TypeInCell("origin", 0, "renamed");
    EXPECT_NE(KeyOf("origin"), "<none>");
    EXPECT_EQ(KeyOf("renamed"), "<none>");
    EXPECT_TRUE(console.Contains("Ключ \"origin\" не переименован: карта хранит в нём место"));
    ExpectSaidAtCell(Row("origin"), 0, "Ключ \"origin\" не переименован: карта хранит в нём место");
    EXPECT_EQ(Difference(Saved(), before), "");
    for (const char* typed : {"nan nan nan", "inf 0 0", "text"})
    {
        SCOPED_TRACE(typed);
        console.lines.clear();
        TypeInCell("origin", 1, typed);
        EXPECT_EQ(start->BoundsCentre(), place);
        const MiniVector<QTE_Entity*>& entities = Document().m_Entities;
        const auto place = std::find(entities.begin(), entities.end(), start) - entities.begin();
        const std::string said =
            "Сущность " + std::to_string(place) + " (info_player_start): origin \"" + typed + "\"";
        EXPECT_TRUE(console.Contains(said));
        // Said where it was typed too: the console is on a tab of its own, seldom the one shown.
        ExpectSaidAtCell(Row("origin"), 1, said);
        EXPECT_EQ(properties.vlRawKeys->item(Row("origin"), 1)->text().toStdString(), KeyOf("origin"));
        EXPECT_EQ(Difference(Saved(), before), "");
    }
    // A value that reads is taken without a word, and the cell says nothing more.
    TypeInCell("origin", 1, "-64 32 0");
    EXPECT_EQ(properties.vlRawKeys->item(Row("origin"), 1)->toolTip().toStdString(), "");
}

// Opening a map gives an entity every key its class defines, so such a key removed or renamed on the keys
// page would come back with the next opening: the page keeps it, says why, and the map stays unmarked.
TEST_F(ObjectPropsWndHistory, AKeyItsClassDefinesIsNeitherRemovedNorRenamed)
{
    QTE_Entity* scientist = OpenOn("monster_scientist", Vector(-64, 32, 0));
    scientist->SetKeyValue(scientist->FindKey("body"), "7");
    properties.LoadEntity(scientist);
    ShowKeysPage();
    const std::string before = Saved();
    const size_t entries = HistoryEntries().size();

    TapCell(Row("body"), 0);
    QTest::mouseClick(properties.btRemoveRawKey, Qt::LeftButton);
    EXPECT_EQ(KeyOf("body"), "7");
    EXPECT_GE(Row("body"), 0) << "the grid shows the key still";
    EXPECT_TRUE(console.Contains("Ключ \"body\" не удаляется: его задаёт класс monster_scientist"));

    console.lines.clear();
    TypeInCell("targetname", 0, "othername");
    EXPECT_NE(KeyOf("targetname"), "<none>");
    EXPECT_EQ(KeyOf("othername"), "<none>");
    EXPECT_GE(Row("targetname"), 0) << "the row shows the key's own name again";
    EXPECT_TRUE(console.Contains("Ключ \"targetname\" не переименован: его задаёт класс monster_scientist"));

    // Its value is the designer's to change.
    TypeInCell("body", 1, "3");
    EXPECT_EQ(KeyOf("body"), "3");
    EXPECT_EQ(HistoryEntries().size(), entries + 1) << "only the value's change is a step";
    Trigger("miUndo");
    EXPECT_EQ(Difference(Saved(), before), "");
}
