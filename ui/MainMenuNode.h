#pragma once

#include "core/MenuNode.h"

#include <QObject>
#include <string>

class QAction;
class QKeyEvent;
class QWidget;

// An item of the main menu (or of its submenus) as the hotkey tree and the plug-in host see it. A node lives
// on its item (an action, or the menu bar for the root) and goes with it; sub-items are the item's menu's
// actions, read live. Shortcuts are shown on the items but fire only through
// QTE_MainMenuNode::TriggerShortCut, so that two items sharing one give it to the first in menu order.
class QTE_MainMenuNode : public QObject, public QTE_MenuNode
{
public:
    // The node of the action (made on first use).
    static QTE_MainMenuNode* Of(QAction* action);
    // The root node of a menu bar or menu (made on first use).
    static QTE_MainMenuNode* OfContainer(QWidget* container);

    const char* Name() const override;
    const char* Caption() const override;
    uint16_t ShortCut() const override { return m_ShortCut; }
    void SetShortCut(uint16_t shortCut) override;
    int ChildCount() const override;
    QTE_MenuNode* Child(int index) override;
    void SetCaption(const char* caption) override;
    void ClearChildren() override;
    QTE_MenuNode* AddChild(const char* caption, std::function<void()> onClick) override;
    void MoveChild(int from, int to) override;

    QAction* Action() const { return m_pAction; }
    // The item below this one, in menu order, that carries the shortcut; null when none does.
    QTE_MainMenuNode* FindShortCut(uint16_t shortCut);
    // Runs the first item with the key's shortcut when it is enabled; true when an item carries it.
    bool TriggerShortCut(const QKeyEvent* key);

private:
    QTE_MainMenuNode(QAction* action, QWidget* container);
    QWidget* Container() const;

    QAction* m_pAction;
    QWidget* m_pContainer;
    uint16_t m_ShortCut = 0;
    mutable std::string m_sName;
    mutable std::string m_sCaption;
};

// The framework's encoding of the key event's chord (virtual key, Shift, Ctrl, Alt); 0 for a lone
// modifier or a key without a code.
uint16_t QTE_ShortCutOfKey(const QKeyEvent* key);
