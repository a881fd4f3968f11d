#pragma once

#include "core/BBox.h"
#include "core/EditorOptions.h"
#include "tests/sequences/EditingSequence.h"
#include "tests/sequences/HangWatchdog.h"
#include "tests/ui/MapInMainWindow.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Empty when the saved maps are equal; otherwise their sizes and the first chunk that differs.
std::string ChunkDifference(const std::string& seen, const std::string& expected);

// The first object line of one list without its like in the other, each way; empty when they match. Lines
// alike hold the same words and numbers apart by no more than their last printed place: a plane made again
// from the clipboard's three points may round the other way there.
struct ObjectsApart
{
    std::string went;
    std::string came;
};
ObjectsApart Apart(const std::vector<std::string>& before, const std::vector<std::string>& after);

class TQteHollowThicknessDialog;
struct KeysEdit;
class TQteObjectPropsWnd;
class TQteProgressForm;
class TQteReplaceTextureForm;
class TQteScaleForm;
class TQteScriptEditor;
class TQteTextureApplication;
class TQteTerrainEditor;
class TQteTexturesBrowser;

// The entries of the history list as it shows them: those above the separator, the oldest first, and
// those below it, the next to redo last.
struct HistoryRows
{
    std::vector<std::string> done;
    std::vector<std::string> undone;

    // The rows a click on the entry of that row leaves: every entry from the newest down to the clicked one
    // undone, or every undone one from the next up to the clicked one redone; the separator's row (the
    // number of done entries) changes nothing.
    HistoryRows AfterClickOn(size_t row) const;
    std::string Text() const;
};

// What broke an invariant: its kind ("mark", "question", "undo", "redo", "history", "unrecorded",
// "undo-all", "redo-all", "flat", "unsaved", "save", "reopen", "saveas", "export", "cut-paste", "paste-keys",
// "key", "keys", "mapprops", "angles", "blocked", "browser", "slow"), the step after which it showed (counted
// from 1) and what was seen. An empty kind is no finding.
struct SequenceFinding
{
    std::string kind;
    size_t step = 0;
    std::string detail;
};

// Seconds on the clock and of the process's processor time, since a point of its own.
struct CommandTime
{
    double wall = 0.0;
    double processor = 0.0;

    static CommandTime Now();
    CommandTime operator-(const CommandTime& other) const
    {
        return {wall - other.wall, processor - other.processor};
    }
    CommandTime& operator+=(const CommandTime& other);
};

// How often a command was given and how often it acted; the reasons it could not act (a button refused, a
// window in the way, nothing to act on), each with its count.
struct CommandUses
{
    int uses = 0;
    int acted = 0;
    std::map<std::string, int> unable;
};

// A shrunk sequence and the finding it shows: the kind and detail of the finding that was shrunk, the step
// after which the shortest sequence shows it; whether a re-run showed that kind again at all.
struct ShrunkFinding
{
    EditingSequence sequence;
    SequenceFinding finding;
    bool seenAgain = false;
};

// A command and the time its own work took, without the runner's checks.
struct TimedCommand
{
    std::string command;
    CommandTime time;
};

// The longest a command may take, in processor time of the process: one second of an optimised build,
// scaled by what this build's sanitizers and lack of optimisation cost. On the clock it may take
// WAIT_FACTOR times that, since a machine shared with other work runs it slower without it being slow;
// longer is a hang.
double CommandSecondsBound();
constexpr double WAIT_FACTOR = 10.0;

// The main window with two games (one whose classes lack the walls, doors, lights and player starts the other
// has) and sequences of the editor's commands run on a copy of a start map, as a user gives them: clicks and
// drags in the top view, the tools' buttons and keys, the main menu's items, dialogs answered when they show.
// After every command the invariants are checked: every brush holds a volume; the map can be saved; a change
// of the saved bytes marks the map and makes Закрыть ask; undoing the command's history entries gives back
// the bytes before it and redoing them each state on the way and the bytes after it, each entry one at a
// time, back to where the command left the history; the sequence's own undo, redo and jump give back the
// bytes kept when the entry they reach was made; every Ctrl+Z and Ctrl+Y moves exactly one entry of the
// history list, by its name, across its separator and a click on an entry reaches that entry ("history"); the
// command's own work, without these checks, ends within CommandSecondsBound(); the end of a sequence undoes
// and redoes the whole history one entry at a time, each state against the one kept for it. Commands that
// carry their own check: "save" (the file holds the map as it is, and no "*" shows), "key", "keys" and
// "mapprops" (the entity or the map holds the key as typed, renamed or removed; a cell that opens no editor
// is a finding of its own, "blocked"), "angles" (the key holds the number typed into an angle's line),
// "cutpaste" (cut, paste: the same objects), "pasteother" (copy, a new map of either game, paste: every key
// and class), "pasteopen" (the same into a map already open, which then shows "*"), "reopen" (save, close,
// open: the same bytes, and the second save the first's). The face window, the script window and the
// properties window are the runner's own, as the editor's start makes them. Both games take their textures
// from a WAD3 pack of three one-colour textures, which "texture" picks in the textures browser opened from
// the main window.
class SequenceRunner : public MapInMainWindow
{
public:
    enum StartMap
    {
        // World brushes, brush entities, point entities, a group and terrain.
        SMALL_MAP = 0,
        // A slice of the generated level shaped as a community map.
        REAL_SHAPE_MAP = 1
    };

    SequenceRunner();
    ~SequenceRunner() override;

    // Every command name, in the order random sequences draw from.
    std::vector<std::string> Commands() const;
    // A sequence of that length drawn from the seed, without the skipped commands.
    EditingSequence Random(uint32_t seed, size_t length) const;
    // The sequence run from a fresh copy of the start map, every window an earlier sequence left open closed
    // and the tools and toggles as the runner found them; the first finding of a kind not skipped. Each
    // step is counted in the commands' uses.
    SequenceFinding Run(StartMap start, const EditingSequence& sequence);
    // The shortest sequence found by dropping steps that still gives a finding of the found one's kind,
    // within that many seconds on the clock: past them the shortest found so far. A first re-run that misses
    // the finding still shrinks the sequence cut after the found step. The re-runs leave the slowest command
    // and the commands' uses as they were.
    ShrunkFinding Shrink(StartMap start, const EditingSequence& sequence, const SequenceFinding& found,
                         double seconds);
    // The commands' uses, one line each, the least acting first, with the reasons they could not act.
    std::string UsesText() const;

    // Command names and finding kinds left out of random sequences and checks.
    std::set<std::string> skipped;
    // The slowest command of the runs, printed beside the findings.
    TimedCommand slowest;
    // Every command's uses in the runs, by name.
    std::map<std::string, CommandUses> uses;
    // Whether the last run ended with a history of at least one entry undone and redone whole: not when it
    // passed an edit the history does not record since it was last empty, nor when it ended on a finding.
    bool wholeHistoryChecked = false;

    // Arguments from here on aim where faults were found: at the object made last (or one of the three
    // before it), a new object sharing a face with it or standing with its middle on its edge, the terrain
    // tool's click on a patch's edge. Random sequences draw them for half the commands that read them. For
    // the commands that act on the selection an aimed number chooses an object of the kind the command needs,
    // which it selects first when none such is (carve, keys, tie and toworld always), redo undoes first when
    // there is nothing to redo, paste copies first when the clipboard is empty, ungroup groups first when the
    // map shows no group, carve makes a brush first when the map has none of its own, flip turns a brush it
    // changes about the world's middle, texture picks a texture the selected faces do not all have: they are
    // drawn for three of four of those. An aimed terrainedit makes a patch first when the map has none.
    static constexpr int AIMED = 256;

private:
    using Command = std::function<void(int argument)>;
    // The 3D view and the front and side views beside the top one (VIEW_XY), as the map window orders them.
    static constexpr int VIEW_3D = 0;
    static constexpr int VIEW_XZ = 2;
    static constexpr int VIEW_YZ = 3;

    void AddCommands();
    // Said by a command that could not act, with why: the step is counted as not acting.
    void Unable(const std::string& reason);
    // Every window a sequence may have left open closed, as the user closes it, so that each sequence
    // starts from the editor as the runner found it; what did not close, else empty.
    std::string CloseOpenWindows();
    // Whether the step acted: the command said nothing against it, and an edit changed the map or moved
    // in the history; the reason counted when it did not.
    void CountUse(const SequenceStep& step, bool faceWindowShown, bool selected, size_t undoBefore,
                  size_t redoBefore);
    // Whether an object that fits is selected (itself, or the group or entity it stands in), after
    // selecting the one the number chooses among them with a click when none was; false when none fits.
    bool SelectFitting(int argument, const std::function<bool(QTE_SelectableObject*)>& fits);
    // The object selected alone with a click, after Escape and a second click when the first left it
    // unselected; whether it is selected (else that is the reason the command did not act).
    bool SelectChosen(QTE_SelectableObject* chosen);
    // The face window closed when it shows: it turns clicks into picks of faces and makes the tool buttons
    // refuse, and the user closes it before selecting objects.
    void CloseFaceWindow();
    // The level object the number chooses among those that fit; null when none does.
    QTE_SelectableObject* ChosenAmong(int argument,
                                      const std::function<bool(QTE_SelectableObject*)>& fits) const;
    // The main menu's item (Свойства объекта, Alt+Enter, for the selection; Карта > Свойства... for the map),
    // the steps taken in the properties window, Esc: an entity's window, or the map's modal one. Whether the
    // window showed for the steps.
    bool EditInPropertiesWindow(const char* item, const std::function<void()>& steps);
    // The keys page's edit in the window that showed (or not) as a finding of the kind when the entity does
    // not hold its keys as the edit left them, or as "blocked" when the window or a cell did not open.
    void CheckKeysEdit(const char* kind, bool shown, const KeysEdit& edit);
    // The window of the main menu's item, its keys page: a key added and named after the stem (when adding),
    // the value typed over the key of that row; checked as CheckKeysEdit() checks it.
    void TypeKeyInWindow(const char* item, const char* kind, bool adding, const QString& stem, int row,
                         const QString& value);
    // Обзор on the main window's texture bar, the pack's category in the textures browser and a tap on
    // the pack's texture of that number: a second tap picks it as the map's current texture and closes
    // the browser, else the browser stays open with the texture marked.
    void BrowseTexture(int texture, bool picked);
    void AddGames();
    // The game selection, when it shows next, answered with the game at that row.
    void ChooseGameWhenAsked(int game);
    TQteDocumentWindow* NewMapOf(int game);
    TQteDocumentWindow* OpenMapOf(const std::string& path, int game);
    void BecomeCurrent(TQteDocumentWindow* shown);
    void CloseEveryMap();
    void MakeSmallMap(const std::string& path);
    void MakeRealShapeMap(const std::string& path);
    const std::string& StartFile(StartMap start);

    // The saved bytes of the map as it is, without the map information record (editing time, cameras). A
    // map that cannot be saved gives a text equal to no other and is the run's finding ("unsaved").
    std::string Saved();
    // A saved map's bytes without the map information record, as Saved() gives them.
    std::string Comparable(std::string bytes) const;
    // Level objects the commands choose from: brushes, point entities, terrain.
    std::vector<QTE_SelectableObject*> LevelObjects() const;
    // The level object the number chooses: one of LevelObjects(), or, aimed, the newest or one of the three
    // made before it; null when there is none.
    QTE_SelectableObject* ChosenObject(int argument) const;
    // The level objects, of them the terrain patches alone, the newest first.
    std::vector<QTE_SelectableObject*> Newest(bool terrainOnly) const;
    // The corner (least x and y) of a new object of that size seen from the top: a free cell of a grid
    // around the start map's objects, or, aimed, beside the object the number chooses sharing its right or
    // upper face, or with the new object's middle on the middle of its left or lower edge.
    Vector PlaceFor(int argument, float width, float depth) const;
    // Where a click in the top view picks the object: a brush or terrain on its left edge, an entity at
    // its middle.
    static Vector PickPoint(QTE_SelectableObject* object);
    // The flat view's middle moved to the point, as the user scrolls there.
    void LookAt(const Vector& world, int view = VIEW_XY);
    void ClickAt(const Vector& world, bool adding);
    BBox SelectionBox() const;
    bool HasSelection() const;
    // Every object as text (a brush's planes and textures, an entity's class and keys, the group it is in,
    // each group with its members and the group it stands in), sorted; as a cut and a paste of the carried
    // objects (the selected brushes and entities) leave the map: the brushes parting leave their entity for
    // one of their own, and the carried objects come back in copies of their groups.
    std::vector<std::string> Objects(QTE_Document& document,
                                     const std::set<const QTE_SelectableObject*>& carried = {},
                                     const std::set<const QTE_SelectableObject*>& parting = {}) const;
    // Every entity's class and keys (and the number of its brushes, an entity split in two by the brushes
    // parting), sorted; a copy takes only the selected brushes of a brush entity.
    static std::vector<std::string> EntityKeys(QTE_Document& document, bool selectedOnly, bool brushCounts,
                                               const std::set<const QTE_SelectableObject*>& parting = {});
    static std::string ClipboardText();
    // A copy of the selection: the entity lines a paste then brings, those of the selection, or those
    // of an earlier copy when the clipboard text cannot carry the selection (terrain alone) and keeps it.
    std::vector<std::string> CopyEntities();
    size_t UndoCount() const;
    size_t RedoCount() const;
    HistoryRows ShownHistory() const;
    // Empty when the history list shows the rows a click on that row of the rows before leaves; else what
    // it shows instead.
    std::string HistoryApart(const HistoryRows& before, size_t row, const char* move) const;
    // Ctrl+Y (true) or Ctrl+Z pressed as the user presses it: empty when it redid or undid exactly one
    // entry of the history list, the next to redo or the newest, or none when there was none.
    std::string HistoryKey(bool redoing);
    // A finding of the kind with what was seen, the first of the command's; an empty detail is none.
    void Note(const std::string& kind, const std::string& detail);
    bool Skipped(const std::string& kind) const { return skipped.count(kind) > 0; }
    // The names of the steps from that index of the undo list on that change the map, one a group; empty when
    // there are none.
    std::string MapStepsSince(size_t undoBefore) const;
    SequenceFinding Check(const SequenceStep& step, const std::string& before, size_t undoBefore);
    // The command's entries undone one at a time down to the undo list's length before it, each state kept,
    // the first undo that does not give back the bytes before; then redone one at a time, the first redo
    // that does not give back the state its undo left or the bytes after.
    SequenceFinding CheckOwnEntries(size_t undoBefore, const std::string& before, const std::string& after);
    // Empty when every brush of the map holds a volume; else the first that does not ("flat"): the export
    // writes such a brush and the import drops it.
    std::string FlatBrush() const;
    // The saved bytes against those kept for the undo list's length, when the history is known there.
    std::string FromKeptState(const std::string& saved) const;
    SequenceFinding CheckWholeHistory();
    // A check of the runner's own inside a command: its time is not the command's.
    template <typename Check> auto Unclocked(Check check)
    {
        const CommandTime begun = CommandTime::Now();
        auto result = check();
        m_Unclocked += CommandTime::Now() - begun;
        return result;
    }
    // Called by a command after an undo or redo of its own ("undo" or "redo", the move): its edit is checked
    // from here on, and the move against the state kept for where it went.
    void EditBeginsHere(const std::string& move);
    // The point of the world a flat view shows at those coordinates of its own (the third axis 0).
    Vector InView(int view, float horizontal, float vertical) const;
    // The box gizmo's middle dragged in the flat view by one or two grid steps each way (the number).
    void MoveSelection(int view, int argument);
    // The box gizmo's left handle dragged to the left, or its top handle upwards, in the flat view.
    void ResizeSelection(int view, bool left, int argument);
    // The box gizmo in the mode the main menu's item chooses, its corner handle turned about the box's middle
    // in the flat view.
    void RotateSelection(int view, int argument, const char* mode);
    // The 3D view's camera above the point at a slant, looking at it from one of four sides (the number).
    void Aim3D(const Vector& at, int argument);
    // The pixel of the 3D view that shows the world point through the last frame's camera; whether it is in
    // the view.
    bool Shown3D(const Vector& world, QPoint& pixel) const;
    // The cursor over that pixel of the 3D view, the buttons held.
    void PointAt3D(const QPoint& pixel, Qt::MouseButtons held);
    // The button pressed at one pixel of the 3D view, the frame that runs its pick, the cursor to the other
    // with two frames, released, a frame.
    void Drag3D(const QPoint& from, const QPoint& to, Qt::MouseButton button);
    // An arrow of the 3D gizmo over the selection dragged by its cone (moving) or its shaft (resizing).
    void DragArrow3D(int argument, bool cone);
    // A press and release of the right button over the world point of the top view, the context menu it
    // shows closed again.
    void RightClickAt(const Vector& world);
    // One of the map's terrain patches (by the number; aimed, the newest) in the middle of the top view, the
    // terrain tool chosen and the patch picked at its middle (aimed, on the middle of its lower edge, which
    // picks its side); its middle is given. False when the map has no terrain.
    bool TerrainToolOn(int argument, Vector& middle);

    std::map<std::string, Command> m_Commands;
    std::map<StartMap, std::string> m_StartFiles;
    std::string m_WorkFile;
    // The select bar's toggles as the runner found them, given back before every sequence.
    const bool m_bTextureLock = EditorOptions.m_bTextureLock;
    const bool m_bIgnoreGroups = EditorOptions.m_bIgnoreGroups;
    std::string m_HistoryStart;
    bool m_bHistoryKnown = true;
    // The saved bytes of every state the history can give back, by the undo list's length there: those the
    // undo list leads back to and those the redo list leads on to.
    std::map<size_t, std::string> m_States;
    // Set by a command's own check.
    SequenceFinding m_Found;
    // Why the command running could not act; empty while it could.
    std::string m_Unable;
    // Whether the last check saw the map's saved bytes change.
    bool m_bMapChanged = false;
    // The top-level windows shown when the runner began: the rest are closed before every sequence.
    std::set<const QWidget*> m_StartWindows;
    // What the first save of the map that failed in this run said; empty while every one succeeded.
    std::string m_Unsaved;
    // The entity lines of the selection as the command running found it, or as it selected before acting.
    std::vector<std::string> m_SelectedEntities;
    // The clipboard's text as the last command left it, and the entity lines of the selection it was copied
    // from: a copy of nothing the text carries (terrain alone) leaves both, and a paste gives those entities.
    std::string m_ClipboardText;
    std::vector<std::string> m_ClipboardEntities;
    int m_iSaved = 0;
    CommandTime m_Unclocked;
    std::unique_ptr<TQteTerrainEditor> m_pTerrainEditor;
    std::unique_ptr<TQteHollowThicknessDialog> m_pHollowDialog;
    std::unique_ptr<TQteObjectPropsWnd> m_pPropsWindow;
    std::unique_ptr<TQteTexturesBrowser> m_pTexturesBrowser;
    std::unique_ptr<TQteProgressForm> m_pProgress;
    std::unique_ptr<TQteReplaceTextureForm> m_pReplaceWindow;
    std::unique_ptr<TQteScaleForm> m_pScaleWindow;
    std::unique_ptr<TQteTextureApplication> m_pFaceWindow;
    std::unique_ptr<TQteScriptEditor> m_pScriptEditor;
    // What a command that first moves in the history (an undo or redo before its edit) checks its edit
    // against: the saved bytes and the undo list's length after that move.
    std::string m_StepBefore;
    size_t m_iStepUndoBefore = 0;
    // A command, or the checks after it, still running at the clock's bound ends the process as a hang.
    HangWatchdog m_Watchdog;
};
