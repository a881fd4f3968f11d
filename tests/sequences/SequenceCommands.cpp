// The commands of the sequences, each as a user gives it: the top view, the tool buttons, the keys and
// the main menu's items. A command with nothing to act on does what the editor does then (mostly nothing).
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "tests/sequences/SequenceRunner.h"
#include "tests/support/FileContents.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteHollowThicknessDialog.h"
#include "views/DocumentWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace
{
// A free place in the top view chosen by the number: a cell of a grid around the start map's objects.
Vector Place(int argument)
{
    return Vector(-512 + (argument % 16) * 64, -512 + (argument / 16 % 16) * 64, 0);
}

// A step of one to two grid units in each direction chosen by the number.
Vector Offset(int argument)
{
    return Vector((argument % 5 - 2) * 16, (argument / 5 % 5 - 2) * 16, 0);
}
} // namespace

void SequenceRunner::AddCommands()
{
    m_Commands["select"] = [this](int argument)
    {
        const std::vector<QTE_SelectableObject*> objects = LevelObjects();
        if (!objects.empty())
            ClickAt(PickPoint(objects[argument % objects.size()]), false);
    };
    m_Commands["add"] = [this](int argument)
    {
        const std::vector<QTE_SelectableObject*> objects = LevelObjects();
        if (!objects.empty())
            ClickAt(PickPoint(objects[argument % objects.size()]), true);
    };
    m_Commands["escape"] = [this](int) { Key(Qt::Key_Escape); };
    m_Commands["brush"] = [this](int argument)
    {
        const Vector corner = Place(argument);
        LookAt(corner);
        ClickButton("btNewBrush");
        Drag(VIEW_XY, corner, corner + Vector(32 + argument % 2 * 16, 32, 0));
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    m_Commands["entity"] = [this](int argument)
    {
        const Vector place = Place(argument) + Vector(16, 16, 0);
        LookAt(place);
        ClickButton("btEnts");
        Click(VIEW_XY, place);
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    m_Commands["terrain"] = [this](int argument)
    {
        ValueScope<int> resolution(EditorOptions.m_iDefTerrainBrushResoulution, 4);
        const Vector corner = Place(argument);
        LookAt(corner);
        ClickButton("btTerrainTool");
        Drag(VIEW_XY, corner, corner + Vector(64, 64, 0));
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    // The box gizmo's middle dragged: the selection moves.
    m_Commands["move"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const Vector middle((box.mins.x + box.maxs.x) / 2, (box.mins.y + box.maxs.y) / 2, 0);
        LookAt(middle);
        Drag(VIEW_XY, middle, middle + Offset(argument));
    };
    // The box gizmo's left handle dragged out: the selection grows to the left.
    m_Commands["resize"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const Vector handle(box.mins.x - 8, (box.mins.y + box.maxs.y) / 2, 0);
        LookAt(handle);
        Drag(VIEW_XY, handle, handle - Vector(16 * (1 + argument % 3), 0, 0));
    };
    // The clip tool's line across the selection, Enter.
    m_Commands["clip"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const BBox box = SelectionBox();
        const float x = std::round((box.mins.x + box.maxs.x) / 32) * 16;
        LookAt(Vector(x, (box.mins.y + box.maxs.y) / 2, 0));
        ClickButton("btClipTool");
        Drag(VIEW_XY, Vector(x - 16 * (argument % 3), box.mins.y - 32, 0),
             Vector(x + 16 * (argument % 2), box.maxs.y + 32, 0));
        Key(Qt::Key_Return);
        ClickButton("btSelectionTool");
    };
    m_Commands["hollow"] = [this](int argument)
    {
        const int thickness = 2 + argument % 6;
        WhenModalShown(
            [this, thickness](QWidget* modal)
            {
                if (modal != m_pHollowDialog.get())
                    return;
                m_pHollowDialog->seThickness->setValue(thickness);
                QTest::mouseClick(m_pHollowDialog->btOk, Qt::LeftButton);
            });
        Trigger("miMakeHollow");
        QCoreApplication::processEvents();
        // The closed dialog stays the active window offscreen; a window manager gives the main one back.
        QApplication::setActiveWindow(window.get());
    };
    m_Commands["carve"] = [this](int) { Trigger("miCarve"); };
    m_Commands["flip"] = [this](int argument)
    {
        const char* items[] = {"miFlipHorOrigin", "miFlipVerOrigin", "miFlipHorWorld", "N3"};
        Trigger(items[argument % 4]);
    };
    m_Commands["group"] = [this](int) { Trigger("miMergeToGroup"); };
    m_Commands["ungroup"] = [this](int) { Trigger("miUngroup"); };
    m_Commands["tie"] = [this](int) { ClickButton("btTurnToBrushEntity"); };
    m_Commands["toworld"] = [this](int) { ClickButton("btToWorldObject"); };
    m_Commands["delete"] = [this](int argument)
    {
        if (argument % 2)
            Trigger("miDelete");
        else
            Key(Qt::Key_Delete);
    };
    m_Commands["cut"] = [this](int) { Key(Qt::Key_X, Qt::ControlModifier); };
    m_Commands["copy"] = [this](int) { Key(Qt::Key_C, Qt::ControlModifier); };
    m_Commands["paste"] = [this](int) { Key(Qt::Key_V, Qt::ControlModifier); };
    m_Commands["undo"] = [this](int) { Key(Qt::Key_Z, Qt::ControlModifier); };
    m_Commands["redo"] = [this](int) { Key(Qt::Key_Y, Qt::ControlModifier); };
    m_Commands["save"] = [this](int) { Trigger("miSave"); };
    // Cut and paste in place: the same objects as before the cut.
    m_Commands["cutpaste"] = [this](int)
    {
        if (!HasSelection())
            return;
        const std::vector<std::string> before = Unclocked([this] { return Objects(Document()); });
        Trigger("miCut");
        Trigger("miPaste");
        const std::vector<std::string> after = Unclocked([this] { return Objects(Document()); });
        if (after != before)
        {
            std::string detail;
            for (const std::string& object : before)
                if (std::find(after.begin(), after.end(), object) == after.end())
                {
                    detail = "{" + object + "} went";
                    break;
                }
            for (const std::string& object : after)
                if (std::find(before.begin(), before.end(), object) == before.end())
                {
                    detail += ", {" + object + "} came";
                    break;
                }
            Note("cut-paste", detail);
        }
    };
    // Copy, a new map of the same game (even numbers) or the other game, paste: every selected entity's
    // keys and class arrive. The new map is closed unsaved.
    m_Commands["pasteother"] = [this](int argument)
    {
        if (!HasSelection())
            return;
        const std::vector<std::string> copied =
            Unclocked([this] { return EntityKeys(Document(), true, false); });
        Trigger("miCopy");
        TQteDocumentWindow* source = map;
        NewMapOf(argument % 2);
        Trigger("miPaste");
        const std::vector<std::string> pasted =
            Unclocked([this] { return EntityKeys(Document(), false, false); });
        if (pasted != copied)
        {
            std::string detail =
                argument % 2 ? "into the other game's map: " : "into a map of the same game: ";
            for (const std::string& line : copied)
                if (std::find(pasted.begin(), pasted.end(), line) == pasted.end())
                {
                    detail += "lost {" + line + "}";
                    break;
                }
            Note("paste-keys", detail);
        }
        prompts.answers.clear();
        prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
        window->miCloseCurrentDocClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompts.answers.clear();
        window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
        map = source;
        QApplication::setActiveWindow(window.get());
    };
    // Save, close, open again: the saved bytes come back, and saving again writes the same file.
    m_Commands["reopen"] = [this](int)
    {
        Trigger("miSave");
        const std::string saved = Unclocked([this] { return ReadWholeFile(m_WorkFile); });
        const std::string before = Unclocked([this] { return Saved(); });
        CloseEveryMap();
        OpenMapOf(m_WorkFile, 0);
        if (!map)
        {
            Note("reopen", "the saved map did not open");
            return;
        }
        const std::string reopened = Unclocked([this] { return Saved(); });
        if (reopened != before)
            Note("reopen", "the reopened map saves " + Difference(reopened, before));
        Trigger("miSave");
        if (Unclocked([this] { return ReadWholeFile(m_WorkFile); }).size() != saved.size())
            Note("reopen", "saving the reopened map wrote a file of another size");
    };
}
