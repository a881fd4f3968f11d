/*
 * Wraps a Qt menu, or one of its actions, as an editor menu node, keeping a tree of owned child
 * nodes that mirrors the menu's actions. Adding a child to an item first gives that item a
 * sub-menu whose parent is the item's menu. The children's order sets the menu's action order.
 * Name and caption are converted to UTF-8 into members, so the returned pointers stay valid until
 * the next call.
 */
#include "views/QtMenuNode.h"

#include <QAction>
#include <QMenu>

QTE_QtMenuNode::QTE_QtMenuNode(QMenu* menu) : m_pMenu(menu) {}

QTE_QtMenuNode::QTE_QtMenuNode(QAction* action, QMenu* parent) : m_pAction(action), m_pParent(parent) {}

QTE_QtMenuNode::~QTE_QtMenuNode()
{
    // An item's sub-menu is the node's own; a menu node's menu is not.
    if (m_pAction)
        delete m_pMenu;
}

const char* QTE_QtMenuNode::Name() const
{
    m_Name = (m_pAction ? m_pAction->objectName() : m_pMenu->objectName()).toUtf8();
    return m_Name.constData();
}

const char* QTE_QtMenuNode::Caption() const
{
    if (m_pAction && m_pAction->isSeparator())
        return "-";
    m_Caption = (m_pAction ? m_pAction->text() : m_pMenu->title()).toUtf8();
    return m_Caption.constData();
}

QTE_MenuNode* QTE_QtMenuNode::Child(int index)
{
    return index >= 0 && index < ChildCount() ? m_Children[index].get() : nullptr;
}

void QTE_QtMenuNode::SetCaption(const char* caption)
{
    if (m_pAction)
        m_pAction->setText(QString::fromUtf8(caption));
    else
        m_pMenu->setTitle(QString::fromUtf8(caption));
}

void QTE_QtMenuNode::ClearChildren()
{
    if (m_pMenu)
        m_pMenu->clear();
    m_Children.clear();
}

QMenu* QTE_QtMenuNode::SubMenu()
{
    if (!m_pMenu)
    {
        m_pMenu = new QMenu(m_pParent);
        m_pAction->setMenu(m_pMenu);
    }
    return m_pMenu;
}

QTE_MenuNode* QTE_QtMenuNode::AddChild(const char* caption, std::function<void()> onClick)
{
    QMenu* menu = SubMenu();
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    if (onClick)
        QObject::connect(action, &QAction::triggered, menu, [click = std::move(onClick)] { click(); });
    m_Children.push_back(std::unique_ptr<QTE_QtMenuNode>(new QTE_QtMenuNode(action, menu)));
    return m_Children.back().get();
}

void QTE_QtMenuNode::MoveChild(int from, int to)
{
    const int count = ChildCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    std::unique_ptr<QTE_QtMenuNode> moved = std::move(m_Children[from]);
    m_Children.erase(m_Children.begin() + from);
    m_Children.insert(m_Children.begin() + to, std::move(moved));
    // The menu's actions follow the children's order.
    for (const std::unique_ptr<QTE_QtMenuNode>& child : m_Children)
        m_pMenu->removeAction(child->m_pAction);
    // Removing every child's action and adding them back in order rebuilds the sequence: moving 0
    // to 2 in A,B,C gives B,C,A.
    for (const std::unique_ptr<QTE_QtMenuNode>& child : m_Children)
        m_pMenu->addAction(child->m_pAction);
}
