// The document's pools of vertex and edge transform handles, placed by brushes while the vertex tool
// shows their handles.
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/SelectableObject.h"

namespace
{
// Half the edge of a transform handle's box.
constexpr float HANDLE_HALF_SIZE = 8.0f;

// Takes the next free handle of the pool, gives it a 16-unit cube of bounds centred on the point,
// and relinks it in the cull tree when one exists. Once all TRANSFORM_HANDLES of the pool are
// taken it returns null, so further points get no handle until the next reset.
QTE_SelectableObject* PlaceHandle(QTE_Document* document, QTE_SelectableObject* const* pool, int32_t& used,
                                  const Vector& point)
{
    if (used >= QTE_Document::TRANSFORM_HANDLES)
        return nullptr;
    QTE_SelectableObject* handle = pool[used++];
    handle->m_Bounds.dims = 3;
    handle->m_Bounds.mins.Set(-HANDLE_HALF_SIZE, -HANDLE_HALF_SIZE, -HANDLE_HALF_SIZE);
    handle->m_Bounds.maxs.Set(HANDLE_HALF_SIZE, HANDLE_HALF_SIZE, HANDLE_HALF_SIZE);
    handle->CentreBoundsOn(point);
    if (document->m_pCullTree)
        QTE_CullTreeNode::RelinkObject(document->m_pCullTree, handle);
    return handle;
}
} // namespace

QTE_SelectableObject* QTE_Document::AllocVTHandle(const Vector& point)
{
    return PlaceHandle(this, m_pVertexHandles, m_iUsedVertexHandles, point);
}

QTE_SelectableObject* QTE_Document::AllocETHandle(const Vector& point)
{
    return PlaceHandle(this, m_pEdgeHandles, m_iUsedEdgeHandles, point);
}

// Hides only the handles placed since the last reset, then lets placing start again at the front
// of both pools.
void QTE_Document::ResetTransformHandles()
{
    for (int i = 0; i < m_iUsedVertexHandles; ++i)
        m_pVertexHandles[i]->m_bVisible = false;
    for (int i = 0; i < m_iUsedEdgeHandles; ++i)
        m_pEdgeHandles[i]->m_bVisible = false;
    m_iUsedVertexHandles = 0;
    m_iUsedEdgeHandles = 0;
}

// Hides every handle of both pools but leaves the used counts, so new handles are still placed
// after the current ones.
void QTE_Document::HideTransformHandles()
{
    for (int i = 0; i < TRANSFORM_HANDLES; ++i)
    {
        m_pVertexHandles[i]->m_bVisible = false;
        m_pEdgeHandles[i]->m_bVisible = false;
    }
}
