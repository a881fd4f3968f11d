#include "document/SelectionHelper.h"

#include "engine/GLEntryPoints.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/DocumentTool.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorWindowServices.h"
#include "document/Entity.h"
#include "document/EntityEditorServices.h"
#include "document/ObjectGroup.h"
#include "document/SelectableObject.h"
#include "document/SelectionStatus.h"
#include "document/ViewServices.h"

namespace
{
// The pick colour of a code: red the low byte, then green, then blue.
void PickColor(uint32_t code)
{
    const GLubyte rgb[3] = {static_cast<GLubyte>(code & 0xFF), static_cast<GLubyte>((code >> 8) & 0xFF),
                            static_cast<GLubyte>((code >> 16) & 0xFF)};
    glColor3ubv(rgb);
}

// Colours must come back exactly as they were drawn.
void ExactColorState()
{
    glDisable(GL_DITHER);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_MULTISAMPLE);
}

bool ToolAccepts(QTE_Document* document, int kind)
{
    QTE_DocumentTool* tool = document->m_pWindow ? document->m_pWindow->ActiveTool() : nullptr;
    return !tool || tool->CanPick(kind);
}
} // namespace

void QTE_SelectionHelper::Init(QTE_Document* document)
{
    m_iState = STATE_IDLE;
    m_pDocument = document;
    m_iCustomX = 0;
    m_iCustomY = 0;
    m_CustomDraw = nullptr;
    m_CustomResult = nullptr;
}

void QTE_SelectionHelper::RequestPick(int x, int y, DrawCallback draw, CustomResultCallback result)
{
    m_iCustomX = x;
    m_iCustomY = y;
    m_CustomDraw = std::move(draw);
    m_CustomResult = std::move(result);
    m_bRequeued = true;
    m_iState = STATE_CUSTOM_PICK;
    m_pDocument->RequestRedraw();
}

void QTE_SelectionHelper::ProcessPick()
{
    m_bRequeued = false;
    if (m_iState == STATE_IDLE)
        return;
    // A pick queued for another viewport waits for that viewport's frame.
    if (m_pDocument->m_pCurrentViewport != m_pViewport)
        return;

    ExactColorState();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    ClearBuffers();

    if (m_iState == STATE_OBJECT_PICK)
    {
        QTE_SelectableObject* picked = PickObject();
        if (picked == m_pDocument->m_pWorldspawn)
            picked = nullptr;
        if (picked && ToolAccepts(m_pDocument, picked->Classify()) &&
            (picked->Role() == RO_EDITOR_OBJECT ||
             (picked->Classify() == SO_BRUSH && !QTE_GetEditorWindowServices()->TextureWindowVisible())))
            QTE_Outermost(picked)->OnSelect(m_pViewport);
        // The picked object wrote its own line; the panel names the whole selection the pick left, as the
        // box shows it.
        if (m_pDocument == QTE_GetActiveDocument())
            QTE_ShowSelectionStatus(*m_pDocument);
    }
    else if (m_iState == STATE_CUSTOM_PICK)
    {
        glDisable(GL_DEPTH_TEST);
        if (m_CustomDraw)
            m_CustomDraw();
        uint32_t value = ReadPixel(m_iCustomX, m_iCustomY);
        if (m_CustomResult)
            m_CustomResult(value);
    }

    if (!m_bRequeued)
    {
        m_iState = STATE_IDLE;
        m_pViewport = nullptr;
        m_pDocument->RequestRedraw();
    }
    // Nothing of the pick passes may remain in the frame.
    QTE_GetViewServices()->ApplyViewportClearColor(m_pDocument->m_pCurrentViewport);
    ClearBuffers();
}

QTE_SelectableObject* QTE_SelectionHelper::PickObject()
{
    MiniVector<QTE_SelectableObject*>& objects = m_pDocument->m_Objects;
    // Later passes overwrite earlier ones: handles win over other editor objects, which win over level
    // objects whatever the depth.
    auto pass = [&objects](auto wanted)
    {
        for (uint32_t i = 0; i < objects.count; ++i)
        {
            QTE_SelectableObject* object = objects[i];
            if (!object->m_bVisible || !wanted(object))
                continue;
            object->m_uPickIndex = i + 1;
            PickColor(object->m_uPickIndex);
            object->DrawShape();
        }
    };
    glEnable(GL_DEPTH_TEST);
    pass([](QTE_SelectableObject* o) { return o->Role() != RO_EDITOR_OBJECT; });
    glDisable(GL_DEPTH_TEST);
    pass([](QTE_SelectableObject* o)
         { return o->Role() == RO_EDITOR_OBJECT && o->Classify() != SO_GIZMO_HANDLE; });
    pass([](QTE_SelectableObject* o)
         { return o->Role() == RO_EDITOR_OBJECT && o->Classify() == SO_GIZMO_HANDLE; });

    uint32_t code = ReadPixel(m_iPickX, m_iPickY);
    QTE_SelectableObject* picked = code >= 1 && code <= objects.count ? objects[code - 1] : nullptr;

    // While the entity properties window is open, only entities and the brushes of brush entities
    // answer a click.
    if (picked && picked->Role() == RO_LEVEL_OBJECT && picked->Classify() != SO_ENTITY &&
        (!picked->m_pParentGroup || picked->m_pParentGroup->Classify() != SO_ENTITY) &&
        QTE_GetEntityEditorServices()->PropertiesWindowVisible())
        return nullptr;

    ClearBuffers();
    glEnable(GL_DEPTH_TEST);
    if (m_ObjectResult)
        m_ObjectResult(picked, 1);
    ClearBuffers();
    return picked;
}

int QTE_SelectionHelper::PickGizmoHandle(QTE_SelectableObject* gizmo)
{
    const int parts = gizmo->PartCount();
    for (int i = 0; i < parts; ++i)
    {
        PickColor(16u * static_cast<uint32_t>(i) + 16u);
        gizmo->DrawPart(i);
    }
    return static_cast<int>(ReadPixel(m_iPickX, m_iPickY) >> 4) - 1;
}

uint32_t QTE_SelectionHelper::ReadPixel(int x, int y)
{
    glGetIntegerv(GL_VIEWPORT, m_iViewport);
    // Window rows count from the top, GL rows from the bottom: the top row is height - 1.
    const int row = m_iViewport[3] - 1 - y;
    if (x < 0 || x >= m_iViewport[2] || row < 0 || row >= m_iViewport[3])
        return 0;
    GLubyte rgb[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(m_iViewport[0] + x, m_iViewport[1] + row, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return rgb[0] | (rgb[1] << 8) | (static_cast<uint32_t>(rgb[2]) << 16);
}

void QTE_SelectionHelper::ClearBuffers()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
