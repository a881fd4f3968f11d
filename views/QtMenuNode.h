#pragma once

#include "core/MenuNode.h"

#include <QByteArray>
#include <memory>
#include <vector>

class QAction;
class QMenu;

// A menu the editor fills at run time (the entity classes, the primitives), as a menu node: the node
// of a menu lists its actions; an item gets a sub-menu once it gets a sub-item.
class QTE_QtMenuNode : public QTE_MenuNode
{
public:
    // Not owned; the node only adds and removes the menu's items.
    explicit QTE_QtMenuNode(QMenu* menu);
    ~QTE_QtMenuNode() override;

    const char* Name() const override;
    const char* Caption() const override;
    // Run-time items have no shortcuts.
    uint16_t ShortCut() const override { return 0; }
    void SetShortCut(uint16_t) override {}
    int ChildCount() const override { return static_cast<int>(m_Children.size()); }
    QTE_MenuNode* Child(int index) override;
    void SetCaption(const char* caption) override;
    void ClearChildren() override;
    QTE_MenuNode* AddChild(const char* caption, std::function<void()> onClick) override;
    void MoveChild(int from, int to) override;

    QMenu* Menu() const { return m_pMenu; }

private:
    QTE_QtMenuNode(QAction* action, QMenu* parent);
    // The item's sub-menu, made on first use.
    QMenu* SubMenu();

    QMenu* m_pMenu = nullptr;
    QAction* m_pAction = nullptr;
    QMenu* m_pParent = nullptr;
    mutable QByteArray m_Name;
    mutable QByteArray m_Caption;
    std::vector<std::unique_ptr<QTE_QtMenuNode>> m_Children;
};
