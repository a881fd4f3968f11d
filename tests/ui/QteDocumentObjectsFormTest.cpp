// The document objects window as "Объекты документа..." shows it.
#include "ui/QteDocumentObjectsForm.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/MapFace.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Row = std::vector<std::string>;

// What the window showed, read while it was up.
struct Shown
{
    bool modal = false;
    QRect geometry;
    QRect frame;
    std::string total;
    std::string selected;
    Row header;
    // There is one entry per table row. A missing item reads as an empty string, so a blank row
    // compares equal to Row(8, "").
    std::vector<Row> rows;
};

class DocumentObjectsWindow : public MainWindowFixture
{
protected:
    DocumentObjectsWindow()
    {
        AddGame("Half-Life");
        // The game must be added before the new map is created.
        document = window->miCreateNewClick();
    }

    // Made as the editor's start makes it, over the main window.
    std::unique_ptr<TQteDocumentObjectsForm> form = std::make_unique<TQteDocumentObjectsForm>(window.get());

    QTE_Document& Map() { return *document->m_pDocument; }

    // "Объекты документа..." chosen, the window read and closed with Escape.
    Shown Show()
    {
        Shown shown;
        // The callback is registered before the menu item fires because the trigger blocks in the
        // modal loop. The callback reads everything while the window is up, and its Escape ends
        // the loop so the trigger returns.
        WhenModalShown(
            [&](QWidget* modal)
            {
                auto* form = qobject_cast<QDialog*>(modal);
                // This is true only if the widget shown modally is the global form and it reports
                // itself modal.
                shown.modal = modal == qteDocumentObjectsForm && form->isModal();
                shown.geometry = qteDocumentObjectsForm->geometry();
                // The frame includes the window decorations, which is what the centring checks
                // compare.
                shown.frame = qteDocumentObjectsForm->frameGeometry();
                shown.total = qteDocumentObjectsForm->lbTotalObjects->text().toStdString();
                shown.selected = qteDocumentObjectsForm->lbSelected->text().toStdString();
                const QTableWidget* grid = qteDocumentObjectsForm->sgDocumentObjects;
                for (int column = 0; column < grid->columnCount(); ++column)
                    shown.header.push_back(grid->horizontalHeaderItem(column)->text().toStdString());
                for (int row = 0; row < grid->rowCount(); ++row)
                {
                    Row& cells = shown.rows.emplace_back();
                    for (int column = 0; column < grid->columnCount(); ++column)
                    {
                        const QTableWidgetItem* item = grid->item(row, column);
                        cells.push_back(item ? item->text().toStdString() : "");
                    }
                }
                QTest::keyClick(modal, Qt::Key_Escape);
            });
        Item("miDocumentObjects")->trigger();
        EXPECT_FALSE(qteDocumentObjectsForm->isVisible());
        return shown;
    }
    // The row shown for the object.
    static Row RowOf(const Shown& shown, const QTE_Document& map, const QTE_SelectableObject* object)
    {
        // Table row i is expected to show the document's object at index i. An object that is not
        // listed fails the test and yields an empty row.
        for (uint32_t i = 0; i < map.m_Objects.count; ++i)
            if (map.m_Objects[i] == object)
                return shown.rows.at(i);
        ADD_FAILURE() << "not listed";
        return {};
    }

    ScriptedQuestions prompts;
    TQteDocumentWindow* document = nullptr;
};
} // namespace

TEST_F(DocumentObjectsWindow, ANewMapListsItsEditorObjectsThenOneEmptyRowInAModalCentredWindow)
{
    const Shown shown = Show();
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.geometry.size(), QSize(826, 490));
    // A tolerance of one pixel allows for rounding when an odd size is centred.
    EXPECT_NEAR(shown.frame.center().x(), window->frameGeometry().center().x(), 1);
    EXPECT_NEAR(shown.frame.center().y(), window->frameGeometry().center().y(), 1);
    EXPECT_EQ(qteDocumentObjectsForm->windowTitle(), "Объекты документа");

    EXPECT_EQ(shown.header,
              (Row{"№", "Класс", "Классификация", "Роль", "Размеры", "Центр", "№ Родителя", "Число детей"}));
    const uint32_t count = Map().m_Objects.count;
    ASSERT_GT(count, 0u);
    EXPECT_EQ(shown.total, "Всего объектов: " + std::to_string(count));
    EXPECT_EQ(shown.selected, "Выделено объектов: 0");
    // Every object gets a row, plus one trailing empty row.
    ASSERT_EQ(shown.rows.size(), count + 1);
    int handles = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const Row& row = shown.rows[i];
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[1], "-") << i;
        EXPECT_TRUE(row[2] == "SO_GIZMO_HANDLE" || row[2] == "SO_GENERIC") << row[2];
        // Gizmo handles are counted so that the bounds below can prove both kinds are present.
        handles += row[2] == "SO_GIZMO_HANDLE";
        EXPECT_EQ(row[3], "RO_EDITOR_OBJECT") << i;
        EXPECT_EQ(row[6], "<Нет>") << i;
        EXPECT_EQ(row[7], "<Нет>") << i;
    }
    // The box gizmo's handles and the transform handles.
    EXPECT_GT(handles, 0);
    EXPECT_LT(handles, static_cast<int>(count));
    EXPECT_EQ(shown.rows.back(), Row(8, ""));

    // Shown again, the same table.
    const Shown again = Show();
    // Showing the form twice must rebuild the same rows rather than append to them.
    EXPECT_EQ(again.rows, shown.rows);
}

TEST_F(DocumentObjectsWindow, EachObjectShowsItsKindBoundsAndGroupRelations)
{
    // Expected cells give half-extents and centre. For (16,0,0) to (80,32,16), sizes are
    // (80-16)/2=32, 16, 8 and the centre is 48, 16, 8. The other boxes work the same way: -8..8
    // gives 8 8 8 and 0 0 0, and the door's 4..6 box gives 1 1 1 and 5 5 5.
    QTE_BrushObject* brush = MapDocumentFixture::AddBox(&Map(), Vector(16, 0, 0), Vector(80, 32, 16));
    QTE_BrushObject* grouped = MapDocumentFixture::AddBox(&Map(), Vector(-8, -8, -8), Vector(8, 8, 8));
    QTE_BrushObject* other = MapDocumentFixture::AddBox(&Map(), Vector(0, 0, 0), Vector(1, 1, 1));
    // The first group is created only so that the second gets index 1. The grouped brush's parent
    // column must show that index.
    MapDocumentFixture::AddGroup(&Map(), "first", nullptr, {other});
    QTE_ObjectGroup* group = MapDocumentFixture::AddGroup(&Map(), "second", nullptr, {grouped});
    ASSERT_EQ(group->m_iIndexInDocument, 1);

    // A door of two brushes, its class name as a map made on Windows holds it ("Дверь").
    auto* door = new QTE_Entity;
    std::strcpy(door->m_szClassName, "\xc4\xe2\xe5\xf0\xfc");
    for (QTE_BrushObject* member : {MapDocumentFixture::AddBox(&Map(), Vector(0, 0, 0), Vector(2, 2, 2)),
                                    MapDocumentFixture::AddBox(&Map(), Vector(4, 4, 4), Vector(6, 6, 6))})
    {
        door->AddObject(member);
        // Membership is set both ways: the entity holds the brush and the brush points back to the
        // entity as its parent group.
        member->m_pParentGroup = door;
    }
    Map().AddEntity(door);
    // A face of the brush listed among the objects.
    QTE_MapFace* face = brush->m_Faces[0];
    Map().m_Objects.push_back(face);
    // The face goes back to its brush alone before the map ends.
    struct Unlist
    {
        QTE_Document& map;
        // Only the last entry is dropped, so the face must still be last in the object list when
        // the test ends.
        ~Unlist() { --map.m_Objects.count; }
    } unlist{Map()};
    for (QTE_SelectableObject* selected : {static_cast<QTE_SelectableObject*>(brush), door->m_Objects[0]})
    {
        // Both the flag and the document's selection list are set, and the label is expected to
        // count 2.
        selected->m_bSelected = true;
        Map().m_Selection.push_back(selected);
    }

    const Shown shown = Show();
    EXPECT_EQ(shown.total, "Всего объектов: " + std::to_string(Map().m_Objects.count));
    EXPECT_EQ(shown.selected, "Выделено объектов: 2");
    struct Case
    {
        const char* what;
        const QTE_SelectableObject* object;
        Row cells;
    };
    const std::string groupNumber = std::to_string(group->m_iIndexInDocument);
    const std::string doorNumber = std::to_string(door->m_iIndexInDocument);
    const Case cases[] = {
        {"brush", brush, {"Браш", "SO_BRUSH", "RO_LEVEL_OBJECT", "32 16 8", "48 16 8", "<Нет>", "<Нет>"}},
        {"grouped brush",
         grouped,
         {"Браш", "SO_BRUSH", "RO_LEVEL_OBJECT", "8 8 8", "0 0 0", groupNumber, "<Нет>"}},
        {"entity", door, {"Дверь", "SO_ENTITY", "RO_LEVEL_OBJECT", "", "", "<Нет>", "2"}},
        {"door's brush",
         door->m_Objects[1],
         {"Браш", "SO_BRUSH", "RO_LEVEL_OBJECT", "1 1 1", "5 5 5", doorNumber, "<Нет>"}},
        {"map face", face, {"-", "<Неизвестно>", "RO_EDITOR_OBJECT", "", "", "<Нет>", "<Нет>"}},
    };
    for (const Case& c : cases)
    {
        const Row row = RowOf(shown, Map(), c.object);
        ASSERT_EQ(row.size(), 8u) << c.what;
        // Column 0 holds the index, so the case's cells are offset by one.
        for (int column = 1; column < 8; ++column)
        {
            // Bounds that the case leaves to the object's own kind.
            if (!c.cells[column - 1].empty())
                EXPECT_EQ(row[column], c.cells[column - 1]) << c.what << ", column " << column;
        }
    }
    EXPECT_EQ(shown.rows.back(), Row(8, ""));
}

TEST_F(DocumentObjectsWindow, WithoutAnActiveDocumentTheLastContentsStay)
{
    MapDocumentFixture::AddBox(&Map(), Vector(16, 0, 0), Vector(80, 32, 16));
    const Shown withMap = Show();
    // Closed without saving.
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    window->m_pMdiArea->closeAllSubWindows();
    // Events are processed so that the subwindow close completes and no document is active.
    QApplication::processEvents();
    ASSERT_EQ(window->ActiveDocument(), nullptr);
    // With no active document, the form must keep the table and labels from its last showing.
    const Shown without = Show();
    EXPECT_EQ(without.total, withMap.total);
    EXPECT_EQ(without.selected, withMap.selected);
    EXPECT_EQ(without.rows, withMap.rows);
}
