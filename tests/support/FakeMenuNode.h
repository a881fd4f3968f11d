/*
 * A main-menu tree kept in memory for tests. Each node owns its sub-items through unique pointers,
 * so clearing or erasing a child destroys that child's whole subtree. Tests build the tree with
 * add. The code under test walks and edits it through the menu-node interface. click runs the
 * action that AddChild stored.
 */
#pragma once

#include "core/MenuNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A main-menu item held in memory: a tree of these stands in for the main window's menu.
class FakeMenuNode : public QTE_MenuNode
{
public:
    FakeMenuNode(std::string name, std::string caption, uint16_t shortCut = 0)
        : m_name(std::move(name)), m_caption(std::move(caption)), m_shortCut(shortCut)
    {
    }

    // Adds a sub-item and returns it.
    FakeMenuNode& add(std::string name, std::string caption, uint16_t shortCut = 0)
    {
        // The vector holds pointers, so references from add and child stay valid when it grows or
        // reorders; ClearChildren ends them.
        m_children.push_back(std::make_unique<FakeMenuNode>(std::move(name), std::move(caption), shortCut));
        return *m_children.back();
    }

    const char* Name() const override { return m_name.c_str(); }
    const char* Caption() const override { return m_caption.c_str(); }
    uint16_t ShortCut() const override { return m_shortCut; }
    void SetShortCut(uint16_t shortCut) override { m_shortCut = shortCut; }
    int ChildCount() const override { return static_cast<int>(m_children.size()); }
    QTE_MenuNode* Child(int index) override { return m_children[index].get(); }
    void SetCaption(const char* caption) override { m_caption = caption; }
    void ClearChildren() override { m_children.clear(); }
    QTE_MenuNode* AddChild(const char* caption, std::function<void()> onClick) override
    {
        // Items made this way have an empty name; only the caption and the click action are set.
        FakeMenuNode& child = add("", caption);
        child.m_onClick = std::move(onClick);
        return &child;
    }
    void MoveChild(int from, int to) override
    {
        // The erase comes before the insert, so `to` counts positions after removal: with children
        // A, B, C, D, moving 0 to 3 gives B, C, D, A.
        std::unique_ptr<FakeMenuNode> moved = std::move(m_children[from]);
        m_children.erase(m_children.begin() + from);
        m_children.insert(m_children.begin() + to, std::move(moved));
    }

    // What the user's click does.
    void click()
    {
        // Nodes made with add carry no action, so clicking them does nothing.
        if (m_onClick)
            m_onClick();
    }
    FakeMenuNode& child(int index) { return *m_children[index]; }

private:
    std::string m_name;
    std::string m_caption;
    uint16_t m_shortCut;
    std::vector<std::unique_ptr<FakeMenuNode>> m_children;
    std::function<void()> m_onClick;
};
