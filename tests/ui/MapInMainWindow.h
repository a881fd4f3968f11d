#pragma once

#include "core/common/Vector.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/MainWindowFixture.h"

#include <QPoint>
#include <Qt>
#include <string>
#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_Viewport;
class TGLPanel;
class TQteDocumentWindow;
class TQteScriptEditor;

// A new map of a game with a world of 8192 units in the main window, edited as a user edits it: the
// tool buttons, presses and drags in the views with the frames that run their picks, keys to the
// focused widget and the main menu's items. Grid 16 without lines, brushes picked on their outlines;
// the 2D views show zoom 1 with the world origin at their centre.
class MapInMainWindow : public MainWindowFixture
{
protected:
    static constexpr int VIEW_XY = 1;

    MapInMainWindow();
    // The same for a game whose entity classes an FGD file holding the text defines.
    explicit MapInMainWindow(const char* fgd);
    // The same with a second game, "Другая игра", of the other FGD text: the map is of the first game,
    // chosen in the game selection.
    MapInMainWindow(const char* fgd, const char* otherGameFgd);

    // The map the helpers act on from now on (another one made or opened), its views set as the first
    // map's are.
    void EditMap(TQteDocumentWindow* shown);

    // The grid, the views' zoom and middle and the selection tool of the fixture given to `map`, the
    // active window.
    void PrepareMap();
    QTE_Document& Document() const;
    QTE_Viewport& View(int view) const;
    TGLPanel& Panel(int view) const;
    // The pixel of a world point in a 2D view.
    QPoint Pixel(int view, const Vector& world) const;
    // The cursor over the world point of a 2D view.
    void MoveTo(int view, const Vector& world);
    // A press (the left button unless said) over the panel under the cursor and the frames of its view
    // that run its picks; the release.
    void Press(int view, int frames = 1, Qt::MouseButton button = Qt::LeftButton);
    void Release(int view, Qt::MouseButton button = Qt::LeftButton);
    // Press and release over the panel under the cursor, a frame of its view between them.
    void Click(int view, const Vector& world);
    // Press over from, a frame, the cursor to to, a frame, release.
    void Drag(int view, const Vector& from, const Vector& to);
    void Frame(int view) const;
    // A key pressed and released with the modifiers, sent where the platform sends it: to the focused
    // widget, else to the main window.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void ClickButton(const char* name) const;
    void Trigger(const char* item) const;
    // A box brush drawn with the brush tool in the XY view from one corner to the other and made with
    // Enter; the select tool is chosen again.
    QTE_BrushObject* DrawBrush(const Vector& from, const Vector& to);
    // The point entity tool's entity placed where the top view is clicked, made with Enter.
    void PlaceEntity(const Vector& at);
    // Terrain drawn with the terrain tool in the top view from one corner to the other and made with
    // Enter; the tool stays chosen.
    void DrawTerrain(const Vector& from, const Vector& to);
    // A point entity of the class placed at the origin, the key given that value.
    void PointEntity(const char* className, const Vector& origin, const char* key, const char* value);
    // The brushes of the map in list order.
    std::vector<QTE_BrushObject*> Brushes() const;
    // The history list's entries and its two status panels, as the main window shows them.
    std::vector<std::string> HistoryEntries() const;
    std::string HistoryPanel(int panel) const;
    // The steps the history list counts as done and as undone.
    int Done() const;
    int Undone() const;
    // The history's panels and entries and the brush count, for a failure's message.
    std::string Entries() const;
    // The script run from Инструменты > Редактор скриптов... in the editor, which is closed after it.
    void RunScript(TQteScriptEditor& editor, const char* script);
    // A click in the XY view with Ctrl held, which adds to the selection.
    void CtrlClick(const Vector& world);
    // The map as Файл > "Сохранить как..." writes it under a new name, but for the editing time of the
    // map information record, which grows while the map is open: the four bytes 256 after the start of
    // the record's source text.
    std::string Saved();
    // The file name of the last map saved.
    std::string LastSaved() const;
    // The caption of a map changed since it was saved last.
    std::string Marked() const { return LastSaved() + "*"; }
    // Empty when the files are the same; otherwise their sizes and the first offset where they differ.
    static std::string Difference(const std::string& saved, const std::string& expected);

    // Made after the defaults the main window's fixture sets, put back at the end.
    ValueScope<bool> gridLines;
    ValueScope<bool> pickOnOutlines;
    ScriptedQuestions prompts;
    ScriptedCursor cursor;
    TQteDocumentWindow* map = nullptr;
    // Maps saved by Saved().
    int saves = 0;
};
