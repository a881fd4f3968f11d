#pragma once

#include <cstdlib>

// The system's own doubly linked list of plain values; destroying it frees the nodes, not what
// the values point to.
template <typename T> class MiniList
{
public:
    struct node
    {
        T value;
        node* prev;
        node* next;
    };

    node* first = nullptr;

    MiniList() = default;
    ~MiniList() { destroy(); }
    MiniList(const MiniList&) = delete;
    MiniList& operator=(const MiniList&) = delete;

    void push_front(const T& value)
    {
        node* n = new node{value, nullptr, first};
        if (first)
            first->prev = n;
        first = n;
    }

    // 0-based position of the first node holding the value, or -1.
    int index_of(const T& value) const
    {
        int index = 0;
        for (node* n = first; n; n = n->next, ++index)
        {
            if (n->value == value)
                return index;
        }
        return -1;
    }

    // The node at a position, or null past the end.
    node* node_at(int index) const
    {
        node* n = first;
        while (n && index > 0)
        {
            n = n->next;
            --index;
        }
        return index == 0 ? n : nullptr;
    }

    // Exchanges the places of two nodes by relinking them, then rewinds.
    void swap(int a, int b)
    {
        node* na = node_at(a);
        node* nb = node_at(b);
        if (!na || !nb || na == nb)
            return;
        if (na->next == nb)
            SwapAdjacent(na, nb);
        else if (nb->next == na)
            SwapAdjacent(nb, na);
        else
        {
            node* aPrev = na->prev;
            node* aNext = na->next;
            node* bPrev = nb->prev;
            node* bNext = nb->next;
            Link(bPrev, na, bNext);
            Link(aPrev, nb, aNext);
        }
        rewind();
    }

    // Moves the first-node pointer back to the node without a previous one.
    void rewind()
    {
        while (first && first->prev)
            first = first->prev;
    }

    // Frees every node of the chain, walking it rather than recursing.
    void destroy()
    {
        rewind();
        node* n = first;
        while (n)
        {
            node* next = n->next;
            delete n;
            n = next;
        }
        first = nullptr;
    }

private:
    static void Link(node* prev, node* n, node* next)
    {
        n->prev = prev;
        n->next = next;
        if (prev)
            prev->next = n;
        if (next)
            next->prev = n;
    }

    // `a` directly precedes `b`.
    static void SwapAdjacent(node* a, node* b)
    {
        node* before = a->prev;
        node* after = b->next;
        Link(before, b, a);
        Link(b, a, after);
    }
};
