/*
 * Drives a new map in the main window along the paths a user takes: the constructors add a game
 * and make a map, and EditMap and PrepareMap set the grid and every view's zoom and pan. The input
 * helpers turn world points into panel pixels and send real mouse and key events there. MoveTo
 * keeps the global position in the scripted cursor, and Press and Release read it back, so a press
 * lands where the last MoveTo left the cursor. Saved writes the map through Save As to a fresh
 * numbered file, and Difference compares two such saves byte for byte.
 */
#include "tests/ui/MapInMainWindow.h"

#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/support/FileContents.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteScriptEditor.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstdlib>

MapInMainWindow::MapInMainWindow() : MapInMainWindow(nullptr) {}

// The two scopes switch off grid lines in 2D and picking by handle for the fixture's lifetime;
// without an FGD text the game is added with no entity classes.
MapInMainWindow::MapInMainWindow(const char* fgd)
    : gridLines(EditorOptions.GridOptions.m_bShowIn2D, false),
      pickOnOutlines(EditorOptions.m_bSelectByHandle, false)
{
    if (fgd)
        AddGameWithClasses("Half-Life", fgd);
    else
        AddGame("Half-Life");
    EditMap(window->miCreateNewClick());
}

MapInMainWindow::MapInMainWindow(const char* fgd, const char* otherGameFgd)
    : gridLines(EditorOptions.GridOptions.m_bShowIn2D, false),
      pickOnOutlines(EditorOptions.m_bSelectByHandle, false)
{
    AddGameWithClasses("Half-Life", fgd);
    AddGameWithClasses("Другая игра", otherGameFgd, "other.fgd");
    EditMap(NewMapOf(0));
}

void MapInMainWindow::EditMap(TQteDocumentWindow* shown)
{
    map = shown;
    // A null window records a non-fatal failure and leaves `map` null without preparing any view.
    if (!map)
    {
        ADD_FAILURE() << "no map";
        return;
    }
    PrepareMap();
}

void MapInMainWindow::PrepareMap()
{
    QApplication::setActiveWindow(window.get());
    map->m_iGridStep = 16;
    // The loop starts at VIEW_XY (1), so view 0 is left as it is; a pan of half the panel's size
    // puts the world origin at the centre, e.g. an 800x600 panel gets pan -400 and 300.
    for (int i = VIEW_XY; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        QTE_Viewport& view = View(i);
        view.m_fZoom = 1.0f;
        view.m_fPanX = -Panel(i).width() / 2.0f;
        view.m_fPanY = Panel(i).height() / 2.0f;
    }
    // With the selection tool chosen, the first click of a test selects instead of drawing.
    ClickButton("btSelectionTool");
}

QTE_Document& MapInMainWindow::Document() const
{
    return *map->m_pDocument;
}

QTE_Viewport& MapInMainWindow::View(int view) const
{
    return *map->m_pViewports[view];
}

TGLPanel& MapInMainWindow::Panel(int view) const
{
    return *map->m_pPanels[view];
}

QPoint MapInMainWindow::Pixel(int view, const Vector& world) const
{
    const QTE_Viewport& viewport = View(view);
    // The view's two axis indices choose which world coordinates it shows; WorldToScreen changes
    // the point in place, and the result is rounded to the nearest pixel.
    Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
    viewport.WorldToScreen(point);
    return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

void MapInMainWindow::MoveTo(int view, const Vector& world)
{
    const QPoint pixel = Pixel(view, world);
    // The global position is what Press and Release map back into the panel, so they need no world
    // point of their own.
    const QPoint screen = Panel(view).mapToGlobal(pixel);
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = &Panel(view);
    QTest::mouseMove(&Panel(view), pixel);
}

// The button goes to the panel under the cursor, at the cursor.
void MapInMainWindow::Press(int view, int frames, Qt::MouseButton button)
{
    QTest::mousePress(&Panel(view), button, {}, Panel(view).mapFromGlobal(QPoint(cursor.x, cursor.y)));
    // Each frame redraws the view after the press so that its picks run before the release;
    // PlaceEntity asks for two.
    for (int i = 0; i < frames; ++i)
        Frame(view);
}

void MapInMainWindow::Release(int view, Qt::MouseButton button)
{
    QTest::mouseRelease(&Panel(view), button, {}, Panel(view).mapFromGlobal(QPoint(cursor.x, cursor.y)));
}

void MapInMainWindow::Click(int view, const Vector& world)
{
    MoveTo(view, world);
    Press(view);
    Release(view);
}

void MapInMainWindow::Drag(int view, const Vector& from, const Vector& to)
{
    MoveTo(view, from);
    Press(view);
    MoveTo(view, to);
    // One frame at the target lets the view handle the move before the button goes up.
    Frame(view);
    Release(view);
}

void MapInMainWindow::Frame(int view) const
{
    View(view).Redraw();
}

namespace
{
QWidget* KeyTarget(QWidget& window)
{
    // With no focused widget, keys go to the main window.
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window;
}
} // namespace

void MapInMainWindow::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The press may move the focus: the release goes where the focus is then.
    QTest::keyPress(KeyTarget(*window), key, modifiers);
    QTest::keyRelease(KeyTarget(*window), key, modifiers);
}

void MapInMainWindow::ClickButton(const char* name) const
{
    QToolButton* button = window->findChild<QToolButton*>(name);
    // A failed ASSERT returns from this helper only, and the calling test goes on.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void MapInMainWindow::Trigger(const char* item) const
{
    if (QAction* action = Item(item))
        action->trigger();
}

QTE_BrushObject* MapInMainWindow::DrawBrush(const Vector& from, const Vector& to)
{
    // The new brush is taken as the last in list order, and the result is null when Enter made
    // none.
    const size_t before = Brushes().size();
    ClickButton("btNewBrush");
    Drag(VIEW_XY, from, to);
    Key(Qt::Key_Return);
    ClickButton("btSelectionTool");
    const std::vector<QTE_BrushObject*> brushes = Brushes();
    EXPECT_EQ(brushes.size(), before + 1) << "Enter makes the drawn brush";
    return brushes.size() > before ? brushes.back() : nullptr;
}

void MapInMainWindow::PlaceEntity(const Vector& at)
{
    ClickButton("btEnts");
    MoveTo(VIEW_XY, at);
    Press(VIEW_XY, 2);
    Release(VIEW_XY);
    Key(Qt::Key_Return);
}

void MapInMainWindow::DrawTerrain(const Vector& from, const Vector& to)
{
    ClickButton("btTerrainTool");
    Drag(VIEW_XY, from, to);
    // Enter goes to the map's window, which the terrain editor took the focus from when it showed.
    QApplication::setActiveWindow(window.get());
    Key(Qt::Key_Return);
}

void MapInMainWindow::PointEntity(const char* className, const Vector& origin, const char* key,
                                  const char* value)
{
    QTE_Entity* entity = Document().CreatePointEntity(className, origin);
    ASSERT_NE(entity, nullptr);
    // A negative index means the key is absent, so it is appended; ReadKeyValues then refreshes
    // the entity from its keys.
    const int index = entity->FindKey(key);
    if (index < 0)
        entity->AppendKey(key, value, nullptr);
    else
        entity->SetKeyValue(index, value);
    entity->ReadKeyValues();
}

std::vector<QTE_BrushObject*> MapInMainWindow::Brushes() const
{
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : Document().m_Objects)
    {
        // Only SO_BRUSH objects are kept, in the document's order.
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    }
    return brushes;
}

std::vector<std::string> MapInMainWindow::HistoryEntries() const
{
    std::vector<std::string> entries;
    for (int i = 0; i < window->lbHistoryActionList->count(); ++i)
        entries.push_back(window->lbHistoryActionList->item(i)->text().toStdString());
    return entries;
}

std::string MapInMainWindow::HistoryPanel(int panel) const
{
    return window->m_pHistoryPanels[panel]->text().toStdString();
}

void MapInMainWindow::CtrlClick(const Vector& world)
{
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    // The Ctrl press goes out before the click so the view sees the modifier; the release goes to
    // whatever holds the focus after the click.
    QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
    Click(VIEW_XY, world);
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyRelease(focus, Qt::Key_Control);
}

int MapInMainWindow::Done() const
{
    // atoi reads the leading count of the panel's text, e.g. "1 отм." gives 1.
    return std::atoi(HistoryPanel(0).c_str());
}

int MapInMainWindow::Undone() const
{
    return std::atoi(HistoryPanel(1).c_str());
}

std::string MapInMainWindow::Entries() const
{
    // For example "3 0: [a] [------------] brushes 2".
    std::string text = HistoryPanel(0) + " " + HistoryPanel(1) + ":";
    for (const std::string& entry : HistoryEntries())
        text += " [" + entry + "]";
    return text + " brushes " + std::to_string(Brushes().size());
}

void MapInMainWindow::RunScript(TQteScriptEditor& editor, const char* script)
{
    editor.reSourceCode->setPlainText(QString::fromUtf8(script));
    // The callback is registered before Trigger opens the editor modally; it runs the script and
    // exits, and the main window is made active again afterwards.
    WhenModalShown(
        [&editor](QWidget*)
        {
            editor.findChild<QAction*>("miRunScript")->trigger();
            editor.findChild<QAction*>("miExit")->trigger();
        });
    Trigger("miScriptEditor");
    QApplication::setActiveWindow(window.get());
}

std::string MapInMainWindow::Saved()
{
    // The counter gives every save a new name, map1.tqm, map2.tqm and so on, and the queued path
    // answers the Save As prompt.
    const std::string path = app.dir().file("map" + std::to_string(++saves) + ".tqm");
    prompts.savePaths.push_back(path);
    Trigger("miSaveAs");
    std::string bytes = ReadWholeFile(path);
    const size_t source = bytes.find("С нуля");
    EXPECT_NE(source, std::string::npos);
    // The bytes are blanked only when the file reaches 260 bytes past the text, so a short file is
    // returned unchanged.
    if (source != std::string::npos && source + 260 <= bytes.size())
        bytes.replace(source + 256, 4, 4, '\0');
    return bytes;
}

std::string MapInMainWindow::LastSaved() const
{
    // Before any save this gives "map0.tqm".
    return "map" + std::to_string(saves) + ".tqm";
}

std::string MapInMainWindow::Difference(const std::string& saved, const std::string& expected)
{
    if (saved == expected)
        return "";
    size_t at = 0;
    // The scan stops at the first unequal byte or at the end of the shorter file, e.g. "abc"
    // against "abd" gives "3 bytes instead of 3, first difference at 2".
    while (at < saved.size() && at < expected.size() && saved[at] == expected[at])
        ++at;
    return std::to_string(saved.size()) + " bytes instead of " + std::to_string(expected.size()) +
           ", first difference at " + std::to_string(at);
}
