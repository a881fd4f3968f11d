#include "document/Document.h"

#include "core/AsyncTexLoader.h"
#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/CullTree.h"
#include "document/DocumentServices.h"
#include "document/DocumentTool.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorHandles.h"
#include "document/EditorWindowServices.h"
#include "document/Entity.h"
#include "document/EntityEditorServices.h"
#include "document/FGDLoader.h"
#include "document/Gizmo3D.h"
#include "document/HeartBeatWake.h"
#include "document/HistoryTracker.h"
#include "document/LevelBatches.h"
#include "document/LevelMesh.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/PluginServices.h"
#include "document/PointEntityProvider.h"
#include "document/RenderPluginGame.h"
#include "document/RenderQue.h"
#include "document/StatManager.h"
#include "document/StatusText.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "document/TextureHistoryManager.h"
#include "document/Vertex3DTransformHandle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace
{
Vector ColorOf(const uint8_t* rgb)
{
    return Vector(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f);
}

// Removes every occurrence; true when there was one.
template <typename T> bool RemoveAll(MiniVector<T*>& list, const void* pointer)
{
    const uint32_t kept =
        static_cast<uint32_t>(std::remove(list.begin(), list.end(), pointer) - list.begin());
    const bool removed = kept != list.count;
    list.count = kept;
    return removed;
}
} // namespace

QTE_Document::QTE_Document()
{
    m_pTextureHistory = new QTE_TextureHistoryManager(this);
    m_pBoxGizmo = new QTE_BoxGizmo(this);
    m_Picking.Init(this);
    m_pCurrentTexture = new QTE_DocTexture(g_EmoTexture);
    m_FallbackTextures.push_back(m_pCurrentTexture);
    m_p3DGizmo = new QTE_3DGizmo;
    m_pRenderQue = new QTE_RenderQue(this);
    m_pLevelBatches = new QTE_LevelBatches;
    m_Providers.reserve(16);
    m_Groups.reserve(1);
    m_pHistory = new QTE_HistoryTracker(this);
    // The primitives are always the first provider.
    QTE_RegisterCommonBrushObjects(this);
    m_pWorldspawn = new QTE_Entity;
    m_pWorldspawn->m_bVisible = false;

    for (int i = 0; i < 2; ++i)
    {
        auto* handle = new QTE_GenericGizmoHandle;
        handle->m_Bounds = {3, Vector(-1, -1, -1), Vector(1, 1, 1)};
        handle->CentreBoundsOn(Vector(450.0f * i, 10.0f * i, 0));
        handle->m_uRenderFlags = RF_ACTIVE_VIEWPORT_ONLY;
        AddObject(handle);
        m_pGenericHandles[i] = handle;
    }
    HideGenericHandles();

    m_pClickFrame = new QTE_GizmoClickDetectionFrame;
    AddObject(m_pClickFrame);
    m_pClickFrame->m_bVisible = true;
    AddObject(m_p3DGizmo);

    m_Stopwatch.Start();
    m_iModified = DOC_NEW;
    // Its stopwatch counts the editing time from here.
    m_pStatManager = new QTE_StatManager(this);

    for (int i = 0; i < TRANSFORM_HANDLES; ++i)
    {
        m_pVertexHandles[i] = new QTE_Vertex3DTransformHandle;
        m_pVertexHandles[i]->m_bVisible = false;
        AddObject(m_pVertexHandles[i]);
        m_pEdgeHandles[i] = new QTE_Vertex3DTransformHandle;
        m_pEdgeHandles[i]->m_bVisible = false;
        AddObject(m_pEdgeHandles[i]);
    }
}

QTE_Document::~QTE_Document()
{
    // The background loader must not load a texture of this document once it is gone; a load of one
    // that is under way finishes first.
    AsyncTexLoader_ForgetDocument(this);
    // Its objects go below without RemoveObject: a window holding one of them lets go first.
    QTE_GetEditorWindowServices()->DocumentDestroyed(this);

    delete m_pStatManager;
    // The box removes its handles through RemoveObject; a document on its way out reports that to no
    // window and counts nothing for the status bar.
    m_pWindow = nullptr;
    m_bReady = false;
    delete m_pBoxGizmo;
    for (QTE_SelectableObject* object : m_Objects)
    {
        if (object != m_pWorldspawn)
            delete object;
    }
    for (QTE_DocTexture* texture : m_Textures)
        delete texture;
    QTE_CullTree_Destroy(m_pCullTree);
    for (QTE_ObjectProvider* provider : m_Providers)
        delete provider;
    delete m_pHistory;
    for (QTE_ObjectGroup* group : m_Groups)
        delete group;
    delete m_pWorldspawn;
    delete m_pRenderQue;
    delete m_pLevelMesh;
    delete m_pLevelBatches;
    // While the program closes the plug-in skips this itself.
    if (m_hWorld && m_pRenderPlugin && QTE_GetPluginServices().freeWorld)
        QTE_GetPluginServices().freeWorld(m_pRenderPlugin, m_hWorld);
    for (QTE_DocTexture* texture : m_FallbackTextures)
        delete texture;
    delete m_pTextureHistory;
    for (qteDocumentSnapshot_s* snapshot : m_Snapshots)
        free(snapshot);
}

void QTE_Document::NewMap()
{
    QTE_CullTree_Build(m_pCullTree, this);
    m_pFGDLoader = new QTE_FGDLoader(this);
    m_Providers.push_back(new QTE_PointEntOF(m_pFGDLoader));
    m_bReady = true;
    // The heartbeat passes a document that is not ready by.
    QTE_WakeHeartBeat();
    UpdateStatusCounts();
    // Without the class the world entity stays outside every list.
    if (QTE_ObjectClassDescriptor* worldClass = m_pFGDLoader->FindClass("worldspawn"))
    {
        // A new map's world keeps its keys empty, as new maps have always been saved.
        m_pWorldspawn->SetClass(worldClass, QTE_Entity::AddedKeys::EMPTY);
        AddEntity(m_pWorldspawn);
    }
    m_pWorldspawn->m_pDocument = this;
}

void QTE_Document::ApplyObjectColor(QTE_SelectableObject* object)
{
    if (EditorOptions.m_bContrastBrushColors)
    {
        const QTE_Color3& background = EditorOptions.GridOptions.m_cViewportBackground2D;
        object->SetColor(Vector(1.0f - background[0] / 255.0f, 1.0f - background[1] / 255.0f,
                                1.0f - background[2] / 255.0f));
        return;
    }
    // Without a colour table the object keeps the colour it has.
    if (EditorOptions.m_nBrushColors < 1 || !EditorOptions.m_pWireframeColors)
        return;
    int n = object->m_iObjectId % EditorOptions.m_nBrushColors;
    if (n < 0)
        n += EditorOptions.m_nBrushColors;
    object->SetColor(ColorOf(EditorOptions.m_pWireframeColors[n].data()));
}

void QTE_Document::AddObject(QTE_SelectableObject* object)
{
    object->m_iObjectId = ++m_iLastObjectId;
    object->m_pDocument = this;
    bool levelObject = object->Role() == RO_LEVEL_OBJECT;
    if (levelObject && object != m_pWorldspawn && m_pCullTree)
    {
        QTE_Entity* entity = object->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(object) : nullptr;
        // Brush entities are drawn through their brushes.
        if (!entity || entity->PointKind() != QTE_Entity::BRUSH_ENTITY)
            QTE_CullTreeNode::InsertObject(m_pCullTree, object);
    }
    if (object->Classify() == SO_GIZMO_HANDLE)
        m_GizmoHandles.push_back(object);
    m_Objects.push_back(object);
    if (levelObject)
        RequestRedraw();
    ApplyObjectColor(object);
    UpdateStatusCounts();
    MarkModified();
}

void QTE_Document::DropFromSelection(QTE_SelectableObject* object)
{
    if (!RemoveAll(m_Selection, object))
        return;
    if (m_Selection.count == 0)
        m_pBoxGizmo->Hide();
    else
        m_pBoxGizmo->FitToSelection();
}

void QTE_Document::RemoveObject(QTE_SelectableObject* object)
{
    uint32_t index = 0;
    while (index < m_Objects.count && m_Objects[index] != object)
        ++index;
    // The world entity lives as long as the document.
    if (index == m_Objects.count || object == m_pWorldspawn)
    {
        QTE_Printf("QTE_Document::RemoveObject(): объект %d не принадлежит документу\n",
                   object ? object->m_iObjectId : 0);
        return;
    }

    QTE_CullTree_UnlinkObject(object);
    // Out of its group first: refitting the box reselects a selected entity's members.
    if (object->m_pParentGroup)
        object->m_pParentGroup->RemoveObject(object);
    DropFromSelection(object);
    // The face texture window puts a brush's faces in the selection in its place, and the terrain tool
    // lists the terrain face it edits: they go with their owner.
    if (auto* brush = dynamic_cast<QTE_BrushObject*>(object))
    {
        for (QTE_MapFace* face : brush->m_Faces)
            DropFromSelection(face);
    }
    if (auto* terrain = dynamic_cast<QTE_TerrainBrush*>(object))
    {
        for (QTE_TerrainFace* face : terrain->m_pFaces)
        {
            if (face)
                DropFromSelection(face);
        }
    }
    RemoveAll(m_GizmoHandles, object);
    if (object->Classify() == SO_ENTITY)
    {
        auto* entity = static_cast<QTE_Entity*>(object);
        QTE_GetEntityEditorServices()->ForgetEntity(entity);
        // Its brushes that stay in the map must not keep pointing at it.
        entity->UnlinkMembers();
        RemoveAll(m_Entities, object);
    }
    RemoveAll(m_TerrainBrushes, object);
    ReleaseTerrainEditorFace(object);

    delete object;
    m_Objects.erase(index);

    RequestRedraw();
    MarkModified();
    UpdateStatusCounts();
}

void QTE_Document::AddEntity(QTE_Entity* entity)
{
    AddObject(entity);
    m_Entities.push_back(entity);
    entity->m_pDocument = this;
    entity->m_iIndexInDocument = static_cast<int32_t>(m_Entities.count) - 1;
}

void QTE_Document::RemoveEntity(QTE_Entity* entity)
{
    RemoveObject(entity);
}

void QTE_Document::AddTerrainBrush(QTE_SelectableObject* brush)
{
    AddObject(brush);
    m_TerrainBrushes.push_back(brush);
}

QTE_SelectableObject* QTE_Document::FindObjectById(int32_t id) const
{
    for (QTE_SelectableObject* object : m_Objects)
    {
        if (object->m_iObjectId == id)
            return object;
    }
    return nullptr;
}

QTE_ObjectGroup* QTE_Document::FindGroupByIndex(int32_t index) const
{
    for (QTE_ObjectGroup* group : m_Groups)
    {
        if (group->m_iIndexInDocument == index)
            return group;
    }
    return nullptr;
}

void QTE_Document::AddGroup(QTE_ObjectGroup* group)
{
    group->m_iObjectId = ++m_iLastObjectId;
    group->m_pDocument = this;
    group->m_iIndexInDocument = static_cast<int32_t>(m_Groups.count);
    m_Groups.push_back(group);
    group->SetColor(TakeGroupColor());
    MarkModified();
}

void QTE_Document::ClearSelection()
{
    for (QTE_SelectableObject* object : m_Selection)
        object->m_bSelected = false;
    m_Selection.clear();
    RequestRedraw();
}

void QTE_Document::ResetSelection()
{
    for (QTE_SelectableObject* object : m_Selection)
        object->m_bSelected = false;
    m_Selection.clear();
    m_pBoxGizmo->Hide();
}

void QTE_Document::BoxTheSelection()
{
    const QTE_DocumentTool* tool = m_pWindow ? m_pWindow->ActiveTool() : nullptr;
    const bool objects =
        std::any_of(m_Selection.begin(), m_Selection.end(),
                    [](QTE_SelectableObject* object) { return object->Classify() != SO_MAP_FACE; });
    if (!objects || (tool && !tool->BoxesTheSelection()))
    {
        m_pBoxGizmo->Hide();
        return;
    }
    m_pBoxGizmo->Show();
    m_pBoxGizmo->FitToSelection();
}

void QTE_Document::DeleteSelection()
{
    if (m_Selection.count == 0)
        return;
    // An entity whose every brush goes goes with them rather than stay, emptied, as a point entity that
    // saving would give an origin key; and a selected entity takes all its brushes, listed or not (an undo
    // or a carve can bring back brushes of a selected entity unselected), rather than leave them cut loose
    // into the world. What goes is what the list holds: a tool may leave a brush's selected flag set after
    // the list let it go.
    const std::unordered_set<const QTE_SelectableObject*> selection(m_Selection.begin(), m_Selection.end());
    const auto listed = [&selection](const QTE_SelectableObject* object)
    { return selection.count(object) > 0; };
    for (QTE_Entity* entity : m_Entities)
    {
        if (entity == m_pWorldspawn || entity->m_Objects.count == 0)
            continue;
        if (listed(entity))
        {
            for (QTE_SelectableObject* member : entity->m_Objects)
            {
                if (!listed(member))
                    m_Selection.push_back(member);
            }
        }
        else if (std::all_of(entity->m_Objects.begin(), entity->m_Objects.end(), listed))
            m_Selection.push_back(entity);
    }
    m_pHistory->BeginGroup();
    RemoveSelectedObjects(true);
    m_pHistory->EndGroup();
}

void QTE_Document::RemoveSelectedObjects(bool recordDeletion)
{
    // The passes work on a copy, and the list is let go before them: each removal from a list still
    // held would refit the box to it and list a selected entity's brushes again, a walk of the whole
    // list per brush and per member. Members go first, so that an entity never outlives them only to
    // unlink them. The copy holds level objects only: listed faces, groups and gizmos are no objects to
    // remove, and a removal may free them (a brush frees its faces), so nothing of them is read once the
    // passes start.
    std::vector<QTE_SelectableObject*> selected;
    for (QTE_SelectableObject* object : m_Selection)
    {
        if (object->Role() != RO_EDITOR_OBJECT)
            selected.push_back(object);
    }
    ResetSelection();
    for (QTE_SelectableObject*& object : selected)
    {
        if (object->Classify() == SO_ENTITY)
            continue;
        if (recordDeletion)
            object->RecordDelete();
        RemoveObject(object);
        object = nullptr;
    }
    for (QTE_SelectableObject* object : selected)
    {
        if (!object)
            continue;
        if (recordDeletion)
            object->RecordDelete();
        RemoveObject(object);
    }
}

void QTE_Document::UpdateStatusCounts()
{
    if (!m_bReady || m_iStatusCountsDeferred > 0 || (m_pWindow && m_pWindow->IsClosing()))
        return;
    m_iBrushCount = 0;
    m_iEntityCount = 0;
    for (QTE_SelectableObject* object : m_Objects)
    {
        int kind = object->Classify();
        if (kind == SO_BRUSH)
            ++m_iBrushCount;
        else if (kind == SO_ENTITY)
            ++m_iEntityCount;
    }
    QTE_SetStatusText(5, "%d брашей, %d сущностей", m_iBrushCount, m_iEntityCount);
}

bool QTE_Document::SaveToFile(const char* path, QTE_Serializer* serializer)
{
    QTE_DocumentServices* services = QTE_GetDocumentServices();
    if (!services->Serialize(this, path, serializer))
        return false;
    m_iModified = DOC_UNMODIFIED;
    m_bForeignFile = !services->IsOwnFormat(path, serializer);
    return true;
}

bool QTE_Document::ExportToFile(const char* path, QTE_Serializer* serializer)
{
    return QTE_GetDocumentServices()->Serialize(this, path, serializer);
}

bool QTE_Document::LoadFromFile(const char* path, QTE_Serializer* serializer)
{
    QTE_DocumentServices* services = QTE_GetDocumentServices();
    if (!services->DeSerialize(this, path, serializer))
        return false;
    m_iModified = DOC_UNMODIFIED;
    m_bForeignFile = !services->IsOwnFormat(path, serializer);
    QTE_BoundedCopy(m_szPath, sizeof(m_szPath), path);
    if (m_pWindow)
    {
        const char* name = strrchr(path, '/');
        m_pWindow->SetFileName(name ? name + 1 : path);
    }
    QTE_SetRenderPluginGame(this);
    return true;
}

void QTE_Document::MarkModified()
{
    if (m_iModified == DOC_UNMODIFIED)
        m_iModified = DOC_MODIFIED;
}

void QTE_Document::RequestRedraw()
{
    if (m_pWindow)
        m_pWindow->RequestRedraw();
}

void QTE_Document::RefreshHistoryList()
{
    if (m_pWindow)
        m_pWindow->RefreshHistoryList();
    QTE_GetEntityEditorServices()->HistoryChanged(this);
}
