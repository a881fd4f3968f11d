#pragma once

#include "scripting/ScriptOutput.h"
#include "ui/FormPlacement.h"
#include "ui/ScriptLineRule.h"

#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QModelIndex;
class QPainter;
class QPlainTextEdit;
class QStatusBar;
class QStyleOptionViewItem;
class QTE_SSCore;
class QTimer;

// The window in which a Lua script is written and run against the active map: keywords, comments and
// strings coloured as the text changes, completions from the completion library offered at the caret
// with the argument hint of a completed name, and a debug pane that collects what scripts print and every
// error. It is the scripting host's output pane for its whole life.
class TQteScriptEditor : public QTE_CentredDialog, private QTE_ScriptOutputPane
{
public:
    // Reads the completion library once, from scripts/stupidly_sense.cfg.
    explicit TQteScriptEditor(QWidget* mainForm = nullptr);
    ~TQteScriptEditor() override;

    QMenuBar* MainMenu;
    QMenu* miFile;
    QAction* miOpen;
    QAction* miSave;
    QAction* miSaveAs;
    QAction* miExit;
    QAction* miRunScript;
    QPlainTextEdit* reSourceCode;
    QPlainTextEdit* reDBGOutput;
    QStatusBar* StatusBar;
    // Insert state, then the caret's position.
    QLabel* m_pStatusPanels[2];
    QListWidget* lbStupidlySense;
    QFrame* pnArgs;
    QLabel* lbArgsDesc;
    QPixmap imgSSObject;
    QPixmap imgSSFunction;
    QTimer* tmrSS;
    // Key presses of the whole application while the window is shown go to EventsMessage first.
    QObject* Events;

    std::vector<QTE_ScriptKeyword> keywords;
    std::unique_ptr<QTE_SSCore> library;
    // The script file the text was read from or last saved to; empty for none.
    std::string scriptPath;
    // The length of the word part the last completion update found; -1 after an exact match, 0 once the
    // argument hint shows.
    int completionLength = 0;

    // Open reads a script file chosen in the open dialog into the text, once CloseQuery lets the text it
    // replaces go; Save writes the text to the file it came from or was last saved to (the save dialog
    // chooses one the first time), Save As always asks; true once the text is written. A file that cannot
    // be read or written is said in a box naming it; a failed save keeps the old file.
    void miOpenClick();
    bool miSaveClick();
    bool miSaveAsClick();
    // Asks, before the editor ends, to save text typed since the script was opened or saved (a new
    // script's empty text is nothing to lose): Yes saves as Save does, No drops it, Cancel and a save
    // that did not happen keep the editor running. True when it may end.
    bool CloseQuery();
    void miExitClick();
    // Runs the text in a new Lua state of its own; what it prints and its errors go to the debug pane.
    void miRunScriptClick();
    void reSourceCodeChange();
    // Insert toggles inserting and overwriting, Escape hides the completion list; true when the key was
    // taken.
    bool reSourceCodeKeyDown(const QKeyEvent& key);
    void reSourceCodeSelectionChange();
    void reDBGOutputChange();
    // Keeps the completion list under the caret's line and the argument hint above it.
    void tmrSSTimer();
    // Fills the completion list and the argument hint for the word before the caret.
    void UpdateCompletion();
    // The completion keys; true when the key must not reach its control.
    bool EventsMessage(const QKeyEvent& key);
    void lbStupidlySenseDrawItem(QPainter& painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const;
    int lbStupidlySenseMeasureItem() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Writes the text to the file; false, said in a box, when it could not be written.
    bool SaveTo(const std::string& path);
    void AppendLine(const char* line) override;
    void BuildMenu();
    void BuildControls();
};

extern TQteScriptEditor* qteScriptEditor;
