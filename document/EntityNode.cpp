/*
 * Lays out an entity's node on the graph canvas, draws its pick shapes and handles presses on its
 * title bar and sockets. Each key gets an input socket on the left and an output socket on the
 * right, in rows 20 units apart. A link is made by pressing an output socket, which becomes the
 * canvas's dragged socket, and releasing over an input socket, which appends that input to the
 * output's links. Before deleting sockets, the node tells its canvas so that the canvas drops
 * pointers into them.
 */
#include "engine/GLEntryPoints.h"

#include "document/EntityNode.h"

#include "document/Entity.h"

namespace
{
// The corners go round the rectangle in the order GL_QUADS expects, and the caller wraps them in
// glBegin and glEnd.
void AddRectangle(const Vector& topLeft, const Vector& bottomRight)
{
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(topLeft.x, topLeft.y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(bottomRight.x, topLeft.y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(bottomRight.x, bottomRight.y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(topLeft.x, bottomRight.y);
}
} // namespace

void QTE_EGSTitleBar::DrawPickShape()
{
    glBegin(GL_QUADS);
    // The title bar spans the node's width and TITLE_HEIGHT down from its top-left corner.
    AddRectangle(node->position, node->position + Vector(node->size.x, QTE_EntityNode::TITLE_HEIGHT, 0.0f));
    glEnd();
}

void QTE_EGSTitleBar::OnMouseUp(bool)
{
    node->dragging = false;
}

void QTE_EGSTitleBar::OnMouseDown()
{
    node->dragging = true;
    // The offset keeps the grab point under the cursor. For example, cursor (120, 40) and position
    // (100, 30) give an offset of (20, 10).
    node->dragOffset = node->gui->CursorCanvasPoint() - node->position;
}

void QTE_EGSocket::DrawPickShape()
{
    glBegin(GL_QUADS);
    AddQuad();
    glEnd();
}

void QTE_EGSocket::AddQuad() const
{
    Vector topLeft, bottomRight;
    node->SocketQuad(*this, topLeft, bottomRight);
    AddRectangle(topLeft, bottomRight);
}

void QTE_EGSocket::OnMouseUp(bool underCursor)
{
    // Only an input socket under the cursor at release takes a link.
    if (!isInput || !underCursor)
        return;
    QTE_EGSocket* dragged = node->gui->DraggedSocket();
    // A link is made only while an output is being dragged, and never from a socket to itself.
    if (dragged && dragged != this)
        dragged->links.push_back(this);
}

void QTE_EGSocket::OnMouseDown()
{
    // Only output sockets start a drag; pressing an input does nothing.
    if (!isInput)
        node->gui->SetDraggedSocket(this);
}

bool QTE_EGSocket::Unlink(const QTE_EGSocket* target)
{
    bool found = false;
    // The loop walks from the end, so an erase never moves an entry that has not yet been checked.
    for (uint32_t i = links.count; i-- > 0;)
    {
        if (links[i] == target)
        {
            links.erase(i);
            found = true;
        }
    }
    return found;
}

QTE_EntityNode::QTE_EntityNode(QTE_Entity* owner) : titleBar(new QTE_EGSTitleBar(this)), entity(owner)
{
    CreateSockets();
}

QTE_EntityNode::~QTE_EntityNode()
{
    // The canvas is told while the sockets and the node are still valid, before either is deleted.
    if (gui)
    {
        gui->NodeSocketsGoing(this);
        gui->NodeDestroyed(this);
    }
    DeleteSockets();
    delete titleBar;
}

void QTE_EntityNode::RebuildSockets()
{
    // The canvas drops its pointers into the old sockets before they are deleted.
    if (gui)
        gui->NodeSocketsGoing(this);
    DeleteSockets();
    CreateSockets();
}

void QTE_EntityNode::Place(QTE_EntityGraphCanvas* canvas)
{
    gui = canvas;
    // The node's top-left corner starts at the entity's render origin.
    position = entity->RenderOrigin();
}

float QTE_EntityNode::RowY(int key) const
{
    // Rows start 30 below the node's top and are 20 apart. Key 0 gives position.y + 10 + 50 * 0.4
    // = position.y + 30, and key 1 gives position.y + 50.
    return position.y + 10.0f + float(50 * key + 50) * 0.4f;
}

void QTE_EntityNode::SocketQuad(const QTE_EGSocket& socket, Vector& topLeft, Vector& bottomRight) const
{
    const float row = RowY(socket.keyIndex);
    // Inputs sit on the left edge; outputs sit 30 units in from the right edge.
    const float left = socket.isInput ? position.x : position.x + size.x - 30.0f;
    topLeft = Vector(left, row + 4.0f, 0.0f);
    // The quad runs from 4 to 24 below the row's top. For key 0 with position.y 0, the row top is
    // 30 and the quad spans y 34 to 54, SOCKET_WIDTH wide.
    bottomRight = Vector(left + SOCKET_WIDTH, row + 24.0f, 0.0f);
}

Vector QTE_EntityNode::LinkPoint(const QTE_EGSocket& socket) const
{
    const float x = socket.isInput ? position.x + 15.0f : position.x + size.x - 12.0f;
    // The link point falls inside the socket's quad. For key 0 it is at y + 43, between the quad's
    // 34 and 54.
    return Vector(x, position.y + 43.0f + 20.0f * float(socket.keyIndex), 0.0f);
}

void QTE_EntityNode::GrowForTitle(int titleWidth)
{
    // Only a title wider than the node widens it, to 110% of the title. For example, a title 200
    // wide on a node 150 wide gives a width of 220.
    if (float(titleWidth) > size.x)
        size.x = float(titleWidth) * 1.1f;
}

void QTE_EntityNode::GrowForKey(int key, int labelWidth)
{
    // 60 units are kept beside the label for the sockets. For example, a label 100 wide on a node
    // 120 wide (120 - 60 < 100) gives a width of 170.
    if (size.x - 60.0f < float(labelWidth))
        size.x = float(labelWidth) * 1.1f + 60.0f;
    const float row = RowY(key);
    // The node's bottom is kept at least 60 below the key's row top.
    if (position.y + size.y - 60.0f < row)
        size.y = row + 60.0f - position.y;
}

void QTE_EntityNode::CreateSockets()
{
    // Both sockets of a key get the key's index, which is also their index in inputs and outputs.
    const uint32_t keys = entity->m_Keys.count;
    for (uint32_t i = 0; i < keys; ++i)
    {
        inputs.push_back(new QTE_EGSocket(this, true, int(i)));
        outputs.push_back(new QTE_EGSocket(this, false, int(i)));
    }
}

void QTE_EntityNode::DeleteSockets()
{
    for (QTE_EGSocket* socket : inputs)
        delete socket;
    for (QTE_EGSocket* socket : outputs)
        delete socket;
    // The lists are emptied so that they never hold deleted sockets.
    inputs.clear();
    outputs.clear();
}
