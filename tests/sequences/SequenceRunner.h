#pragma once

#include "core/BBox.h"
#include "tests/sequences/EditingSequence.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MapInMainWindow.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Empty when the saved maps are equal; otherwise their sizes and the first chunk that differs.
std::string Difference(const std::string& seen, const std::string& expected);

class TQteHollowThicknessDialog;
class TQteTerrainEditor;

// What broke an invariant: its kind ("mark", "question", "undo", "redo", "unrecorded", "undo-all",
// "redo-all", "reopen", "cut-paste", "paste-keys"), the step after which it showed (counted from 1) and
// what was seen. An empty kind is no finding.
struct SequenceFinding
{
    std::string kind;
    size_t step = 0;
    std::string detail;
};

// A command that took longer than a second: reported beside the findings, never a failure.
struct SlowCommand
{
    std::string command;
    double seconds = 0.0;
};

// The main window with two games (one whose classes lack the walls, doors, lights and player starts the
// other has) and sequences of the editor's commands run on a copy of a start map, as a user gives them:
// clicks and drags in the top view, the tools' buttons and keys, the main menu's items, dialogs answered
// when they show. After every command the invariants are checked: a change of the saved bytes marks the
// map and makes Закрыть ask; undoing the command's history entries gives back the bytes before it and
// redoing them the bytes after it; the end of a sequence undoes and redoes the whole history. Commands
// that carry their own check: "cutpaste" (cut, paste: the same objects), "pasteother" (copy, a new map
// of either game, paste: every key and class), "reopen" (save, close, open: the same bytes).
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
    // The sequence run from a fresh copy of the start map; the first finding of a kind not skipped.
    SequenceFinding Run(StartMap start, const EditingSequence& sequence);
    // The shortest sequence found by dropping steps that still gives a finding of the same kind.
    EditingSequence Shrink(StartMap start, const EditingSequence& sequence, const std::string& kind);

    // Command names and finding kinds left out of random sequences and checks.
    std::set<std::string> skipped;
    std::vector<SlowCommand> slow;

private:
    using Command = std::function<void(int argument)>;

    void AddCommands();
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

    // The saved bytes of the map as it is, without the map information record (editing time, cameras).
    std::string Saved();
    // Level objects the commands choose from: brushes, point entities, terrain.
    std::vector<QTE_SelectableObject*> LevelObjects() const;
    // Where a click in the top view picks the object: a brush or terrain on its left edge, an entity at
    // its middle.
    static Vector PickPoint(QTE_SelectableObject* object);
    // The top view's middle moved to the point, as the user scrolls there.
    void LookAt(const Vector& world);
    void ClickAt(const Vector& world, bool adding);
    BBox SelectionBox() const;
    bool HasSelection() const;
    // Every object as text (a brush's planes, an entity's class and keys, the group it is in), sorted.
    std::vector<std::string> Objects(QTE_Document& document) const;
    // Every entity's class and keys (and the number of its brushes), sorted; a copy takes only the selected
    // brushes of a brush entity.
    static std::vector<std::string> EntityKeys(QTE_Document& document, bool selectedOnly, bool brushCounts);
    size_t UndoCount() const;
    size_t RedoCount() const;
    void Note(const std::string& kind, const std::string& detail);
    bool Skipped(const std::string& kind) const { return skipped.count(kind) > 0; }
    SequenceFinding Check(const SequenceStep& step, const std::string& before, size_t undoBefore);
    SequenceFinding CheckWholeHistory();
    SequenceFinding RestartWholeHistory(const std::string& after);

    std::map<std::string, Command> m_Commands;
    std::map<StartMap, std::string> m_StartFiles;
    std::string m_WorkFile;
    std::string m_HistoryStart;
    bool m_bHistoryKnown = true;
    // What the commands print: an edit that empties the history says so.
    ConsoleLines m_Console;
    // Set by a command's own check.
    SequenceFinding m_Found;
    int m_iSaved = 0;
    std::unique_ptr<TQteTerrainEditor> m_pTerrainEditor;
    std::unique_ptr<TQteHollowThicknessDialog> m_pHollowDialog;
};
