#pragma once

#include "core/common/MiniVector.h"
#include "core/common/Vector.h"

class QTE_Entity;
class QTE_EntityNode;
class QTE_EGSocket;

// Anything the entity graph canvas can pick: drawn in a flat index colour in the pick pass, then told
// of the press or release that found it. No virtual destructor: owners delete the concrete items.
class QTE_EGSelectableObject
{
public:
    virtual void DrawPickShape() {}
    // After every button release; underCursor for the one item under the cursor.
    virtual void OnMouseUp(bool underCursor) { (void)underCursor; }
    // The left button went down over this item.
    virtual void OnMouseDown() {}

protected:
    ~QTE_EGSelectableObject() = default;
};

// What a node needs of the canvas that shows it. The canvas keeps pointers to nodes and sockets that
// the entities own, so a node tells it before its sockets or the node itself go.
class QTE_EntityGraphCanvas
{
public:
    // The cursor's point in canvas units.
    virtual Vector CursorCanvasPoint() const = 0;
    // The output socket a link is being dragged from, or null.
    virtual QTE_EGSocket* DraggedSocket() const = 0;
    virtual void SetDraggedSocket(QTE_EGSocket* socket) = 0;
    // The node's sockets are about to be deleted: nothing may point into them afterwards.
    virtual void NodeSocketsGoing(QTE_EntityNode* node) = 0;
    // The node is being destroyed: it leaves the canvas's list.
    virtual void NodeDestroyed(QTE_EntityNode* node) = 0;

protected:
    ~QTE_EntityGraphCanvas() = default;
};

// The node's title bar: the handle that drags it.
class QTE_EGSTitleBar final : public QTE_EGSelectableObject
{
public:
    explicit QTE_EGSTitleBar(QTE_EntityNode* owner) : node(owner) {}

    void DrawPickShape() override;
    void OnMouseUp(bool underCursor) override;
    void OnMouseDown() override;

    QTE_EntityNode* node;
};

// One end of a link: an input on the node's left edge or an output on its right edge, for one key.
class QTE_EGSocket final : public QTE_EGSelectableObject
{
public:
    QTE_EGSocket(QTE_EntityNode* owner, bool input, int key) : isInput(input), node(owner), keyIndex(key) {}

    void DrawPickShape() override;
    void OnMouseUp(bool underCursor) override;
    void OnMouseDown() override;

    // Adds the socket's quad as drawn to the current GL_QUADS run, texture corners (0, 0) top-left,
    // (1, 0), (1, 1), (0, 1).
    void AddQuad() const;
    // Removes every link to the socket; true when there was one.
    bool Unlink(const QTE_EGSocket* target);

    bool isInput;
    QTE_EntityNode* node;
    // Outputs only: the input sockets linked to, in the order the links were made. Not owned.
    MiniVector<QTE_EGSocket*> links;
    int keyIndex;
};

// The entity's box on the entity graph canvas: a title bar, and for every key an input and an output
// socket. The entity owns it from its construction to its destruction.
class QTE_EntityNode
{
public:
    static constexpr float TITLE_HEIGHT = 30.0f;
    static constexpr float SOCKET_WIDTH = 28.0f;

    explicit QTE_EntityNode(QTE_Entity* owner);
    ~QTE_EntityNode();
    QTE_EntityNode(const QTE_EntityNode&) = delete;
    QTE_EntityNode& operator=(const QTE_EntityNode&) = delete;

    // Sockets anew from the entity's current keys; links from and into the node are gone.
    void RebuildSockets();
    // Shown on the canvas, at the entity's origin.
    void Place(QTE_EntityGraphCanvas* canvas);

    // The top of key i's row.
    float RowY(int key) const;
    // The socket's quad as drawn: top-left and bottom-right corners.
    void SocketQuad(const QTE_EGSocket& socket, Vector& topLeft, Vector& bottomRight) const;
    // The end point of a link at the socket.
    Vector LinkPoint(const QTE_EGSocket& socket) const;
    // Widened for a title of that width.
    void GrowForTitle(int titleWidth);
    // Widened for key i's label of that width, and made tall enough for its row.
    void GrowForKey(int key, int labelWidth);

    QTE_EGSTitleBar* titleBar;
    bool dragging = false;
    // Cursor point minus position when the drag began.
    Vector dragOffset;
    QTE_Entity* entity;
    // The canvas that shows the node; null until it is placed.
    QTE_EntityGraphCanvas* gui = nullptr;
    // Top-left corner in canvas units.
    Vector position;
    // Grown while the node is drawn, never shrunk.
    Vector size;
    // One socket per key each, index = key index; owned.
    MiniVector<QTE_EGSocket*> inputs;
    MiniVector<QTE_EGSocket*> outputs;

private:
    void CreateSockets();
    void DeleteSockets();
};
