/*
 * Draws the entity graph editor on a GL panel: one node per entity, with a title, a row per key
 * and an input and an output socket per row, plus curved links from outputs to inputs. Draw
 * applies pan and zoom, runs any pending mouse-down or mouse-up pick, draws the nodes, then draws
 * all links in one batch. Picking paints each title bar and socket in its own flat colour, reads
 * the pixel under the cursor and hands the event to that item.
 */
#include "engine/GLEntryPoints.h"

#include "ui/EntityGraphCanvas.h"

#include "brgui/BrGuiDraw.h"
#include "brgui/HostBinding.h"
#include "brgui/UIXFont.h"
#include "core/Console.h"
#include "core/Cursor.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "document/ClassDescriptors.h"
#include "document/Entity.h"
#include "engine/GLContext.h"
#include "ui/EntityGraphGeometry.h"
#include "views/GLPanel.h"

#include <QPoint>

namespace
{
constexpr int CORNER_RADIUS = 30;
constexpr float TITLE_FONT_SCALE = 0.45f;
constexpr float KEY_FONT_SCALE = 0.4f;
constexpr float GREY = 0.3f;
// A software driver rasterizes the nodes flushed so far while the next are submitted (20: measured best).
constexpr uint32_t NODES_PER_FLUSH = 20;

// The font's scale for the scope; other users of the shared font keep theirs.
class FontScale
{
public:
    explicit FontScale(CUIXFont* font) : m_pFont(font), m_fSaved(font ? font->m_fScale : 1.0f) {}
    ~FontScale()
    {
        if (m_pFont)
            m_pFont->m_fScale = m_fSaved;
    }
    FontScale(const FontScale&) = delete;
    FontScale& operator=(const FontScale&) = delete;

    void Set(float scale)
    {
        if (m_pFont)
            m_pFont->m_fScale = scale;
    }

private:
    CUIXFont* m_pFont;
    float m_fSaved;
};

// Without the shared font, text measures 0 wide and is not drawn, so layout still proceeds.
int TextWidth(CUIXFont* font, const char* text)
{
    return font ? font->TextWidth(text) : 0;
}

void AddText(CUIXFont* font, CUIGlyphBatch& batch, float x, float y, const char* text)
{
    if (font)
        font->AddText(batch, int(x), int(y), text);
}

const char* KeyLabel(const qteObjectKeyValue_s& key)
{
    // A key described by its class shows the property's caption; any other key shows its raw name.
    return key.property ? key.property->m_szCaption : key.key;
}
} // namespace

QTE_EGEditorGUI::QTE_EGEditorGUI(TGLPanel* panel) : m_pPanel(panel)
{
    // If the panel's context cannot be made current, the socket texture is not loaded and sockets
    // are drawn untextured.
    if (m_pPanel->makeCurrent())
    {
        // The texture loader thread may be uploading at the same time.
        GLContextLock();
        socketTexture = QTE_LoadImage("textures/EntityGraphSocket.png", nullptr, 0);
        GLContextUnlock();
        qe_gl_release_current();
    }
    // The curve segment count is read from this variable each time a link is built; its default is
    // 10.
    m_pTessFactor = ConRegisterVar("r_bezier_tess_factor", "Число сегментов в кривых безе", "10");
}

QTE_EGEditorGUI::~QTE_EGEditorGUI()
{
    // Nodes are detached first so that none keeps a pointer back to this GUI.
    ClearNodes();
    FreeSocketTexture();
}

void QTE_EGEditorGUI::FreeSocketTexture()
{
    if (!socketTexture)
        return;
    // A closed window may have taken the panel's context with it: the texture then lives on only in the
    // shared contexts, which go at the end, and the picture's record is freed all the same.
    const bool current = m_pPanel->makeCurrent();
    QTE_FreeImage(socketTexture);
    if (current)
        qe_gl_release_current();
    socketTexture = nullptr;
}

qe_gl_context_descriptor_s* QTE_EGEditorGUI::context() const
{
    return m_pPanel->descriptor();
}

void QTE_EGEditorGUI::ClearNodes()
{
    // Nodes are detached here: their outgoing links, GUI pointer and drag state are reset. The
    // pick list and the dragged socket, which point into them, are emptied too.
    for (QTE_EntityNode* node : nodes)
    {
        for (QTE_EGSocket* output : node->outputs)
            output->links.clear();
        node->gui = nullptr;
        node->dragging = false;
    }
    nodes.clear();
    pickItems.clear();
    draggedSocket = nullptr;
}

void QTE_EGEditorGUI::AddNode(QTE_EntityNode* node)
{
    node->Place(this);
    nodes.push_back(node);
}

void QTE_EGEditorGUI::NodeSocketsGoing(QTE_EntityNode* node)
{
    // Every output in the list, this node's own included, loses its links into this node's inputs;
    // the node's outgoing links are left as they are.
    for (QTE_EntityNode* other : nodes)
    {
        for (QTE_EGSocket* output : other->outputs)
        {
            for (QTE_EGSocket* input : node->inputs)
                output->Unlink(input);
        }
    }
    if (draggedSocket && draggedSocket->node == node)
        draggedSocket = nullptr;
    // The list is rebuilt by the next pick pass; until then it must not hold the sockets.
    pickItems.clear();
}

void QTE_EGEditorGUI::NodeDestroyed(QTE_EntityNode* node)
{
    // Walking backwards lets erase remove each copy of the node without skipping the entry moved
    // into its place.
    for (uint32_t i = nodes.count; i-- > 0;)
    {
        if (nodes[i] == node)
            nodes.erase(i);
    }
}

void QTE_EGEditorGUI::CursorClientPos(int& x, int& y) const
{
    int screenX = 0, screenY = 0;
    QTE_GetCursorPos(screenX, screenY);
    const QPoint client = m_pPanel->mapFromGlobal(QPoint(screenX, screenY));
    x = client.x();
    y = client.y();
}

void QTE_EGEditorGUI::PanelCentre(int& x, int& y) const
{
    const QPoint centre = m_pPanel->mapToGlobal(
        QPoint(int(float(m_pPanel->width()) * 0.5f), int(float(m_pPanel->height()) * 0.5f)));
    x = centre.x();
    y = centre.y();
}

Vector QTE_EGEditorGUI::CursorCanvasPoint() const
{
    int x = 0, y = 0;
    CursorClientPos(x, y);
    return QTE_EGCanvasPoint(Vector(float(x), float(y), 0.0f), pan, zoom);
}

void QTE_EGEditorGUI::ZoomStep(int wheel)
{
    int x = 0, y = 0;
    CursorClientPos(x, y);
    QTE_EGZoomStep(zoom, pan, wheel, Vector(float(x), float(y), 0.0f));
}

void QTE_EGEditorGUI::StartPanning()
{
    // The cursor is parked at the centre so that each frame's offset from it is that frame's pan.
    panning = true;
    int x = 0, y = 0;
    PanelCentre(x, y);
    QTE_SetCursorPos(x, y);
}

void QTE_EGEditorGUI::ApplyView()
{
    if (panning)
    {
        int centreX = 0, centreY = 0, cursorX = 0, cursorY = 0;
        PanelCentre(centreX, centreY);
        QTE_GetCursorPos(cursorX, cursorY);
        QTE_EGPanStep(pan, zoom, centreX, centreY, cursorX, cursorY);
        QTE_SetCursorPos(centreX, centreY);
    }
    // Scale then translate: a canvas point p lands at (p - pan) * zoom, so with zoom 2 and pan
    // (100, 0) the point (150, 10) is drawn at (100, 20).
    glScalef(zoom, zoom, 0.00005f);
    glTranslatef(-pan.x, -pan.y, 1.0f);
}

void QTE_EGEditorGUI::Draw()
{
    ApplyView();
    // Picks run after the view is set, so pick shapes sit where the nodes are drawn. They also run
    // before the nodes, because the pick pass clears the whole colour buffer.
    if (mouseDownPickPending)
    {
        mouseDownPickPending = false;
        PickPass(true);
    }
    if (mouseUpPickPending)
    {
        mouseUpPickPending = false;
        PickPass(false);
    }
    for (uint32_t i = 0; i < nodes.count; ++i)
    {
        if (i > 0 && i % NODES_PER_FLUSH == 0)
            glFlush();
        DrawNode(*nodes[i]);
    }
    glDisable(GL_TEXTURE_2D);
    // Links are drawn after all nodes, on top of them, and without a texture.
    for (QTE_EntityNode* node : nodes)
        AddLinks(*node);
    DrawLinkStrips();
}

void QTE_EGEditorGUI::RebuildPickItems()
{
    // Each node adds its title bar, then its outputs, then its inputs; an item's index in this
    // list is its pick colour.
    pickItems.clear();
    for (QTE_EntityNode* node : nodes)
    {
        pickItems.push_back(node->titleBar);
        for (QTE_EGSocket* output : node->outputs)
            pickItems.push_back(output);
        for (QTE_EGSocket* input : node->inputs)
            pickItems.push_back(input);
    }
}

void QTE_EGEditorGUI::PickPass(bool mouseDown)
{
    int x = 0, y = 0;
    CursorClientPos(x, y);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A cursor outside the viewport picks nothing; the pending flag is already cleared, so the
    // event is dropped.
    if (!QTE_EGPickInside(x, y, viewport[2], viewport[3]))
        return;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    RebuildPickItems();
    // Exact colours: nothing may mix them.
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_TEXTURE_2D);
    for (uint32_t i = 0; i < pickItems.count; ++i)
    {
        uint8_t rgba[4];
        QTE_EGPickColour(i, rgba);
        glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
        pickItems[i]->DrawPickShape();
    }
    uint8_t rgb[3] = {};
    // A packing alignment of 1 keeps the single 3-byte pixel read from being padded.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL numbers rows from the bottom, so QTE_EGPickRow takes the viewport height to turn the
    // client y into that row.
    glReadPixels(x, QTE_EGPickRow(y, viewport[3]), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glEnable(GL_DITHER);
    const int64_t index = QTE_EGPickItem(rgb);

    if (mouseDown)
    {
        // An index that is negative or past the list means nothing was under the cursor.
        if (index >= 0 && index < int64_t(pickItems.count))
            pickItems[uint32_t(index)]->OnMouseDown();
    }
    else
    {
        // On release, every item learns whether it is the one under the cursor, so a drag from one
        // socket can end on another; the dragged socket is then forgotten.
        for (uint32_t i = 0; i < pickItems.count; ++i)
            pickItems[i]->OnMouseUp(int64_t(i) == index);
        draggedSocket = nullptr;
    }
    // Repainting the grey background wipes the pick colours before the visible nodes are drawn.
    glClearColor(GREY, GREY, GREY, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void QTE_EGEditorGUI::DrawNode(QTE_EntityNode& node)
{
    const QTE_Entity& entity = *node.entity;
    // Sockets are rebuilt whenever the entity's key count differs from the number of inputs.
    if (entity.m_Keys.count != node.inputs.count)
        node.RebuildSockets();
    if (node.dragging)
        node.position = CursorCanvasPoint() - node.dragOffset;

    // Frame.
    glColor3f(0.1f, 0.1f, 0.1f);
    const brgui_rect_s frame = {int32_t(node.position.x), int32_t(node.position.y), int32_t(node.size.x),
                                int32_t(node.size.y)};
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
    BrGuiDrawRoundedPanel(frame, CORNER_RADIUS);
    // The inner outline is the frame shrunk by the 30-pixel corner radius on each side.
    const brgui_rect_s inset = {frame.x + CORNER_RADIUS, frame.y + CORNER_RADIUS,
                                frame.width - 2 * CORNER_RADIUS, frame.height - 2 * CORNER_RADIUS};
    glDisable(GL_BLEND);
    const uint8_t outline[4] = {192, 192, 192, 192};
    BrGuiDrawFrame(inset, outline, 4);
    glLineWidth(4.0f);
    glBegin(GL_LINES);
    // Two rules, 30 pixels inside the top and bottom edges, mark off the title band and the bottom
    // band.
    glVertex2f(node.position.x, node.position.y + 30.0f);
    glVertex2f(node.position.x + node.size.x, node.position.y + 30.0f);
    glVertex2f(node.position.x, node.position.y + node.size.y - 30.0f);
    glVertex2f(node.position.x + node.size.x, node.position.y + node.size.y - 30.0f);
    glEnd();
    glLineWidth(1.0f);

    // Title and key labels, printed in one run: the font's state is set once for the node.
    CUIXFont* font = g_BrGuiFontLargeBold;
    FontScale scale(font);
    glEnable(GL_TEXTURE_2D);
    scale.Set(TITLE_FONT_SCALE);
    const int titleWidth = TextWidth(font, entity.m_szClassName);
    // The node grows before the title is placed, so centring uses the final width: a node 200 wide
    // with an 80-pixel title puts it 60 in from the left.
    node.GrowForTitle(titleWidth);
    AddText(font, m_NodeTexts, (node.size.x - float(titleWidth)) * 0.5f + node.position.x, node.position.y,
            entity.m_szClassName);

    // A row per key: its label, then its two sockets. The labels go first so that the sockets share one
    // texture binding; neither covers the other.
    scale.Set(KEY_FONT_SCALE);
    for (uint32_t i = 0; i < node.inputs.count; ++i)
    {
        const char* label = KeyLabel(entity.m_Keys[i]);
        const int labelWidth = TextWidth(font, label);
        node.GrowForKey(int(i), labelWidth);
        AddText(font, m_NodeTexts, node.position.x + 34.0f, node.RowY(int(i)), label);
    }
    // The key labels are printed now, before the socket texture replaces the current binding.
    if (font)
        font->PrintBatch(m_NodeTexts);
    if (socketTexture)
        glBindTexture(GL_TEXTURE_2D, socketTexture->texture);
    else
        glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    // Input i and output i share key row i, so outputs must hold at least as many sockets as
    // inputs.
    for (uint32_t i = 0; i < node.inputs.count; ++i)
    {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        node.inputs[i]->AddQuad();
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        node.outputs[i]->AddQuad();
    }
    glEnd();
    glDisable(GL_BLEND);

    if (draggedSocket && draggedSocket->node == &node)
    {
        glDisable(GL_TEXTURE_2D);
        // A socket being dragged trails a link to the cursor, drawn now with this node instead of
        // in the final batch.
        AddLink(node.LinkPoint(*draggedSocket), CursorCanvasPoint());
        DrawLinkStrips();
    }
}

void QTE_EGEditorGUI::AddLinks(const QTE_EntityNode& node)
{
    for (const QTE_EGSocket* output : node.outputs)
    {
        for (const QTE_EGSocket* input : output->links)
            AddLink(node.LinkPoint(*output), input->node->LinkPoint(*input));
    }
}

void QTE_EGEditorGUI::AddLink(const Vector& start, const Vector& end)
{
    const std::vector<QTE_EGStripVertex> strip = QTE_EGLinkStrip(start, end, m_pTessFactor->ivalue);
    // Each consecutive pair becomes a separate segment, so all strips share one GL_LINES call: a
    // strip of n vertices adds 2(n - 1).
    for (size_t i = 1; i < strip.size(); ++i)
    {
        m_LinkSegments.push_back(strip[i - 1]);
        m_LinkSegments.push_back(strip[i]);
    }
}

void QTE_EGEditorGUI::DrawLinkStrips()
{
    if (!m_LinkSegments.empty())
    {
        // Every strip's segments in one call: GL draws a strip's segments as it draws separate lines,
        // and a state change between strips would cost the driver a flush each.
        glLineWidth(4.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(QTE_EGStripVertex), &m_LinkSegments[0].point.x);
        glColorPointer(3, GL_FLOAT, sizeof(QTE_EGStripVertex), &m_LinkSegments[0].colour.x);
        glDrawArrays(GL_LINES, 0, GLsizei(m_LinkSegments.size()));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glLineWidth(1.0f);
    }
    m_LinkSegments.clear();
}
