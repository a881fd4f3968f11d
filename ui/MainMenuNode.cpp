/*
 * Presents Qt menu actions as the QTE_MenuNode tree. A node is a QObject child of its action, or
 * of the container for a root. Of and OfContainer find it by scanning those children and create it
 * only on first request, so repeated calls return the same node and the node is deleted with its
 * item. Children are read live from the container's actions(). A shortcut is 16 bits: the low byte
 * holds the virtual key and the higher bits hold the SHORTCUT_ flags. SetShortCut only displays
 * it, and TriggerShortCut converts a key event and searches the items depth-first in menu order.
 */
#include "ui/MainMenuNode.h"

#include "engine/QtVirtualKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace
{
QKeySequence SequenceOf(uint16_t shortCut)
{
    // A zero shortcut, or a key with no Qt equivalent, gives an empty sequence, so the item shows
    // no shortcut.
    const int key = QTE_QtKeyFromVirtualKey(static_cast<uint8_t>(shortCut & 0xFF));
    if (shortCut == 0 || key == 0)
        return {};
    int modifiers = 0;
    if (shortCut & SHORTCUT_SHIFT)
        modifiers |= Qt::SHIFT;
    if (shortCut & SHORTCUT_CTRL)
        modifiers |= Qt::CTRL;
    if (shortCut & SHORTCUT_ALT)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}
// The node that lives on an item among its children; null when none does yet.
QTE_MainMenuNode* NodeAmong(const QObjectList& children)
{
    for (QObject* child : children)
    {
        // dynamic_cast picks the node out from the item's other child objects.
        if (auto* node = dynamic_cast<QTE_MainMenuNode*>(child))
            return node;
    }
    return nullptr;
}
} // namespace

// The QObject parent is the action when there is one, so the node dies with the action; a root
// node is parented to its container.
QTE_MainMenuNode::QTE_MainMenuNode(QAction* action, QWidget* container)
    : QObject(action ? static_cast<QObject*>(action) : container), m_pAction(action), m_pContainer(container)
{
}

QTE_MainMenuNode* QTE_MainMenuNode::Of(QAction* action)
{
    if (QTE_MainMenuNode* node = NodeAmong(action->children()))
        return node;
    return new QTE_MainMenuNode(action, nullptr);
}

QTE_MainMenuNode* QTE_MainMenuNode::OfContainer(QWidget* container)
{
    if (QTE_MainMenuNode* node = NodeAmong(container->children()))
        return node;
    return new QTE_MainMenuNode(nullptr, container);
}

QWidget* QTE_MainMenuNode::Container() const
{
    // An action's children come from its submenu; an action without a submenu has no container, so
    // its ChildCount is 0.
    return m_pAction ? m_pAction->menu<QMenu*>() : m_pContainer;
}

const char* QTE_MainMenuNode::Name() const
{
    // The returned pointer stays valid only until the next Name call on the same node.
    m_sName = (m_pAction ? m_pAction->objectName() : m_pContainer->objectName()).toStdString();
    return m_sName.c_str();
}

const char* QTE_MainMenuNode::Caption() const
{
    if (m_pAction && m_pAction->isSeparator())
        return "-";
    m_sCaption = m_pAction ? m_pAction->text().toStdString() : std::string();
    return m_sCaption.c_str();
}

void QTE_MainMenuNode::SetShortCut(uint16_t shortCut)
{
    m_ShortCut = shortCut;
    if (!m_pAction)
        return;
    // Shown beside the caption; the key itself is dispatched by TriggerShortCut.
    m_pAction->setShortcutContext(Qt::WidgetShortcut);
    m_pAction->setShortcut(SequenceOf(shortCut));
}

int QTE_MainMenuNode::ChildCount() const
{
    const QWidget* container = Container();
    return container ? static_cast<int>(container->actions().size()) : 0;
}

QTE_MenuNode* QTE_MainMenuNode::Child(int index)
{
    // Precondition: 0 <= index < ChildCount().
    return Of(Container()->actions().at(index));
}

void QTE_MainMenuNode::SetCaption(const char* caption)
{
    if (m_pAction)
        m_pAction->setText(QString::fromUtf8(caption));
}

void QTE_MainMenuNode::ClearChildren()
{
    QWidget* container = Container();
    if (!container)
        return;
    const QList<QAction*> actions = container->actions();
    for (QAction* action : actions)
    {
        container->removeAction(action);
        // Only actions the container owns are deleted; actions shared from elsewhere are just
        // removed.
        if (action->parent() == container)
            delete action;
    }
}

QTE_MenuNode* QTE_MainMenuNode::AddChild(const char* caption, std::function<void()> onClick)
{
    QWidget* container = Container();
    if (!container)
        return nullptr;
    auto* action = new QAction(QString::fromUtf8(caption), container);
    // The action is the connection's context, so the callback goes with the action.
    if (onClick)
        QObject::connect(action, &QAction::triggered, action, [onClick = std::move(onClick)] { onClick(); });
    container->addAction(action);
    return Of(action);
}

void QTE_MainMenuNode::MoveChild(int from, int to)
{
    QWidget* container = Container();
    QList<QAction*> actions = container->actions();
    QAction* moved = actions.at(from);
    container->removeAction(moved);
    actions.removeAt(from);
    // The target counts positions after the removal. With A B C, MoveChild(0, 2) leaves B C, and
    // since 2 equals the size, A is appended, giving B C A. MoveChild(2, 0) inserts C before A,
    // giving C A B.
    container->insertAction(to < actions.size() ? actions.at(to) : nullptr, moved);
}

QTE_MainMenuNode* QTE_MainMenuNode::FindShortCut(uint16_t shortCut)
{
    for (int i = 0; i < ChildCount(); ++i)
    {
        auto* child = static_cast<QTE_MainMenuNode*>(Child(i));
        // Separators never match, and the first match in menu order wins. A shortcut of 0 would
        // match the first item without one, so TriggerShortCut never searches for 0.
        if (child->m_ShortCut == shortCut && !(child->m_pAction && child->m_pAction->isSeparator()))
            return child;
        if (QTE_MainMenuNode* found = child->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}

bool QTE_MainMenuNode::TriggerShortCut(const QKeyEvent* key)
{
    const uint16_t shortCut = QTE_ShortCutOfKey(key);
    QTE_MainMenuNode* item = shortCut ? FindShortCut(shortCut) : nullptr;
    if (!item)
        return false;
    // A disabled item still claims the key and returns true, but does not run.
    if (item->m_pAction && item->m_pAction->isEnabled())
        item->m_pAction->trigger();
    return true;
}

uint16_t QTE_ShortCutOfKey(const QKeyEvent* key)
{
    const uint8_t code = QTE_VirtualKeyFromQt(key->key(), key->modifiers().testFlag(Qt::KeypadModifier),
                                              key->nativeScanCode());
    // Shift, Ctrl, Alt and their left and right keys on their own are no shortcut.
    if (code == 0 || (code >= 16 && code <= 18) || (code >= 160 && code <= 165))
        return 0;
    // For example, Ctrl+S becomes the code for S with SHORTCUT_CTRL OR-ed into the upper bits.
    uint16_t shortCut = code;
    if (key->modifiers().testFlag(Qt::ShiftModifier))
        shortCut |= SHORTCUT_SHIFT;
    if (key->modifiers().testFlag(Qt::ControlModifier))
        shortCut |= SHORTCUT_CTRL;
    if (key->modifiers().testFlag(Qt::AltModifier))
        shortCut |= SHORTCUT_ALT;
    return shortCut;
}
