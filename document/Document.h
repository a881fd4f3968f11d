#pragma once

#include "core/Stopwatch.h"
#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "document/SelectionHelper.h"

#include <cstdint>
#include <vector>

class QTE_3DGizmo;
class QTE_BasicPlugin;
class QTE_BoxGizmo;
class QTE_CullTreeNode;
class QTE_DocTexture;
class QTE_DocumentViewport;
class QTE_DocumentViews;
class QTE_DocumentWindowLink;
class QTE_Entity;
class QTE_FGDLoader;
class QTE_GameSimPlugin;
class QTE_Frustum;
class QTE_HistoryTracker;
class QTE_LevelBatches;
class QTE_LevelMesh;
class QTE_MapFace;
class QTE_MenuNode;
class QTE_ObjectClassDescriptor;
class QTE_ObjectProvider;
class QTE_ObjectGroup;
class QTE_RePlugin;
class QTE_RenderQue;
class QTE_SelectableObject;
class QTE_Serializer;
class QTE_StatManager;
class QTE_TextureHistoryManager;
struct qteDocumentSnapshot_s;
struct qte_game_cfg_s;
struct qte_ray_cast_s;
struct qte_textures_category_s;
struct qte_texture_s;

// Values of QTE_Document::m_iModified.
enum
{
    // Saved or loaded, unchanged since.
    DOC_UNMODIFIED = 0,
    // A new map that was never saved.
    DOC_NEW = 1,
    // Changed since the last load or save.
    DOC_MODIFIED = 2
};

// One open map. It owns every object of the map and the editor-only objects beside them, the undo
// history, the cull tree and the render queue; it hands out the object ids and keeps the lists
// through which the rest of the editor finds objects. GUI thread only.
class QTE_Document
{
public:
    // Per kind of transform handle.
    static constexpr int TRANSFORM_HANDLES = 256;

    // The id given last; ids are handed out by pre-increment to objects and groups alike.
    int32_t m_iLastObjectId = 0;
    float m_fFrameTime = 0.0f;
    float m_fPrevClock = 0.0f;
    QTE_Stopwatch m_Stopwatch;
    // DOC_* value.
    int32_t m_iModified = DOC_MODIFIED;
    int32_t m_iUsedVertexHandles = 0;
    int32_t m_iUsedEdgeHandles = 0;
    QTE_TextureHistoryManager* m_pTextureHistory = nullptr;
    // The render-engine plug-in's handle of the loaded game world; 0 when none.
    uintptr_t m_hWorld = 0;
    // Grows once per viewport frame; compared with the objects' frame stamps.
    uint32_t m_uFrameCounter = 0;
    uint32_t m_uRayStamp = 0;
    Vector m_vCursorRayOrigin;
    Vector m_vCursorRayDirection;
    // The window that shows the document; null while there is none (tests). Not owned.
    QTE_DocumentWindowLink* m_pWindow = nullptr;
    // The face last picked while the face texture window is open, by its brush's id and its index among
    // the brush's faces: undo and redo replace a brush's faces, so no pointer to one is kept. 0: none.
    int32_t m_iSeamlessSourceBrush = 0;
    int32_t m_iSeamlessSourceFace = -1;
    QTE_HistoryTracker* m_pHistory = nullptr;
    QTE_DocumentViewport* m_pCurrentViewport = nullptr;
    QTE_BoxGizmo* m_pBoxGizmo = nullptr;
    // Also in the object list, which owns them.
    QTE_3DGizmo* m_p3DGizmo = nullptr;
    QTE_SelectableObject* m_pClickFrame = nullptr;
    // The colour-index pick queued for a viewport's next frame.
    QTE_SelectionHelper m_Picking;
    // The texture plug-in chosen by the game configuration, bound by the window that makes the document;
    // null when the configuration names none. Not owned.
    QTE_BasicPlugin* m_pTexturePlugin = nullptr;
    // The render-engine plug-in chosen the same way; null when none. Not owned.
    QTE_RePlugin* m_pRenderPlugin = nullptr;
    // The game-simulation plug-in chosen the same way; null when none. Not owned.
    QTE_GameSimPlugin* m_pGameSimPlugin = nullptr;
    // The game configuration of the document's window, bound with the plug-ins. Not owned.
    qte_game_cfg_s* m_pGameConfig = nullptr;
    // Null until NewMap.
    QTE_CullTreeNode* m_pCullTree = nullptr;
    // The entity classes of the game configuration, made by NewMap; the class registry owns it.
    QTE_FGDLoader* m_pFGDLoader = nullptr;
    // What new faces receive: an entry of the registry or of the fallback references.
    QTE_DocTexture* m_pCurrentTexture = nullptr;
    QTE_RenderQue* m_pRenderQue = nullptr;
    // Drawn instead of the cull tree under render method 2 when set; nothing makes one. Owned.
    QTE_LevelMesh* m_pLevelMesh = nullptr;
    // The plain brushes in few draws under the vertex-array render method; owned.
    QTE_LevelBatches* m_pLevelBatches = nullptr;
    // Every level object draws itself face by face, as under the other render methods, and each queued
    // entity its own box outline: the frame the batches and the gathered outlines must reproduce.
    bool m_bDrawLevelPerFace = false;
    // The light preview has said once that this map has more lights in view than shadow maps.
    bool m_bShadowLightsCapLogged = false;
    // One owned entry per catalogue texture used, in order of first use, and one per name used that the
    // catalogue lacks (drawn with the missing-texture picture, so that the faces keep their names).
    std::vector<QTE_DocTexture*> m_Textures;
    // The categories of the registry's textures, rebuilt whenever a plug-in asks for them; not owned.
    MiniVector<qte_textures_category_s*> m_UsedTextureCategories;
    // References of the missing-texture picture that are in no registry (the first is the new map's
    // current texture, the others were handed out while no texture plug-in is bound); owned, so that
    // the faces' uses of them end with the document.
    std::vector<QTE_DocTexture*> m_FallbackTextures;
    // Every object, level and editor objects alike, in order of addition; owned. Groups are apart.
    MiniVector<QTE_SelectableObject*> m_Objects;
    // The objects whose kind is SO_GIZMO_HANDLE.
    MiniVector<QTE_SelectableObject*> m_GizmoHandles;
    // Owned.
    MiniVector<QTE_ObjectGroup*> m_Groups;
    MiniVector<QTE_Entity*> m_Entities;
    MiniVector<QTE_SelectableObject*> m_TerrainBrushes;
    // The selected objects in order of selection; may hold groups after their members.
    MiniVector<QTE_SelectableObject*> m_Selection;
    // The clip tool's line ends.
    QTE_SelectableObject* m_pGenericHandles[2] = {};
    // Owned, invisible and never in the cull tree; in the lists once NewMap found its class.
    QTE_Entity* m_pWorldspawn = nullptr;
    // What the status bar shows last.
    int32_t m_iBrushCount = 0;
    int32_t m_iEntityCount = 0;
    char m_szPath[256] = {};
    // The map's file was read or written in another format than the editor's own (an import, an OBJ,
    // a BSP): saving it asks for a new file through Save As, and a compile waits for one, so that the
    // original is never written over.
    bool m_bForeignFile = false;
    // Set by NewMap; the render thread leaves the document alone until then.
    bool m_bReady = false;
    // While above 0 (a load under way) adding objects leaves the status counts alone; the loader
    // counts once at its end.
    int32_t m_iStatusCountsDeferred = 0;
    // The map information record: where the map came from, editing time, the window's views; owned.
    QTE_StatManager* m_pStatManager = nullptr;
    // The snapshots taken of the map, oldest first; owned blocks of the process heap.
    MiniVector<qteDocumentSnapshot_s*> m_Snapshots;
    // Hidden until a tool places them; also in the object list.
    QTE_SelectableObject* m_pVertexHandles[TRANSFORM_HANDLES] = {};
    QTE_SelectableObject* m_pEdgeHandles[TRANSFORM_HANDLES] = {};
    // The object factories the main window offers; owned.
    MiniVector<QTE_ObjectProvider*> m_Providers;
    // The owning document window's viewports; null until a window holds the document. Not owned.
    QTE_DocumentViews* m_pViews = nullptr;

    QTE_Document();
    ~QTE_Document();
    QTE_Document(const QTE_Document&) = delete;
    QTE_Document& operator=(const QTE_Document&) = delete;

    // Sets up the map once the window has bound the game configuration and plug-ins: the cull tree
    // over the configuration's world, and the world entity when the classes define "worldspawn".
    void NewMap();

    // The culled drawing walk into the current viewport: the branches under node that hold objects and
    // that frustum does not cull, then node's own objects that are visible, of kind kindFilter
    // (SO_GENERIC: every kind), not culled by the viewport's own frustum and not drawn yet this frame.
    void RenderCullTree(QTE_CullTreeNode* node, QTE_Frustum* frustum, int kindFilter);
    // The viewport's frame: it becomes the current viewport and the frame counter grows.
    void RenderViewport(QTE_DocumentViewport* viewport);
    // Runs the pick queued for the viewport, before the grid and the frame are drawn.
    void RunPendingPick(QTE_DocumentViewport* viewport);
    // Draws the current viewport's frame: world, cull-tree walk, queued objects, light preview, box
    // gizmo, editor objects and the active tool's part.
    void RenderFrame();
    // Queues an object pick at window point (x, y) of the viewport for its next frame; no redraw.
    void QueuePick(QTE_DocumentViewport* viewport, int x, int y,
                   QTE_SelectionHelper::ObjectResultCallback result);
    // Queues a custom colour pick and asks for a redraw.
    void QueueCustomPick(QTE_DocumentViewport* viewport, int x, int y, QTE_SelectionHelper::DrawCallback draw,
                         QTE_SelectionHelper::CustomResultCallback result);
    // The terrain editor window forgets its face when the face belongs to the object leaving the map.
    void ReleaseTerrainEditorFace(QTE_SelectableObject* object);

    // Takes ownership, gives the next id and a wireframe colour, and lists the object.
    void AddObject(QTE_SelectableObject* object);
    // Removes the object from every list that holds it (selection, gizmo handles, its group, the
    // entity and terrain lists, the cull tree) and deletes it. A removed selected object refits the
    // box gizmo to what stays selected, or hides it.
    void RemoveObject(QTE_SelectableObject* object);
    // AddObject, then lists the entity.
    void AddEntity(QTE_Entity* entity);
    void RemoveEntity(QTE_Entity* entity);
    void AddTerrainBrush(QTE_SelectableObject* brush);

    // The first object with that id; null when none.
    QTE_SelectableObject* FindObjectById(int32_t id) const;
    // The first group with that group index; null when none.
    QTE_ObjectGroup* FindGroupByIndex(int32_t index) const;
    // Registers a group: its id, its index (the number of groups before it) and a colour.
    void AddGroup(QTE_ObjectGroup* group);
    // Clears the selected flags, empties the selection and asks for a redraw.
    void ClearSelection();
    // The same without a redraw, then hides the box gizmo.
    void ResetSelection();
    // The box gizmo as the active tool shows the selection: fitted around its objects and shown, or
    // hidden when it holds none (faces alone) or the tool shows a selection its own way.
    void BoxTheSelection();
    // Deletes the selected map objects as one history step that undo takes back whole: brushes and
    // entities record their deletion. Groups stay, emptied of the deleted members.
    void DeleteSelection();
    // The same removal without a history step: the selection is let go, then its members go first, then
    // its entities; groups stay, emptied.
    void RemoveSelectedObjects(bool recordDeletion);
    // Each selected brush is replaced by a group of walls of the thickness in whole units around its
    // inside (negative: around the brush itself, which stays empty); 0 does nothing. The walls of a
    // brush entity's brush join that entity instead of a group. A brush too thin for the walls stays,
    // with a message. Other objects are only deselected; the selection ends empty and the box gizmo
    // hidden. One history step.
    void MakeHollow(int thickness);
    // Every brush that a selected brush cuts is replaced by its pieces outside all the selected
    // brushes, in the group or brush entity it belonged to; a brush entity left without brushes goes
    // too. One history step; carved brushes leave the selection.
    void CarveSelection();
    // Mirrors the selection along the horizontal (direction 0) or vertical (1) screen axis of the view
    // under the cursor (else the first 2D view, else x and y), about the centre of the selected
    // objects or about the world origin, as one history step.
    void FlipSelection(uint8_t aboutWorld, int direction);
    // Gives every face of the selected brushes the texture, in selection order, stopping at the first
    // selected object that is not a brush; a redraw only when the whole selection was brushes. One
    // history step, none when no face changed.
    void ApplyTextureToSelection(QTE_DocTexture* texture);
    // The face a seamless copy takes its texture from; null when none was picked, or its brush or the
    // face is gone.
    QTE_MapFace* SeamlessCopySource() const;
    // The face of a brush of this map becomes the seamless copy's source.
    void SetSeamlessCopySource(const QTE_MapFace* face);
    // Recounts brushes and entities for the status bar, once the document is ready and unless a load
    // defers it.
    void UpdateStatusCounts();

    // The document's reference of the catalogue texture, made current and put first in the texture
    // history; registered on first use. Without a texture plug-in: a new fallback reference of the
    // missing-texture picture, neither registered nor current.
    QTE_DocTexture* UseTexture(qte_texture_s* texture);
    // By name, without regard to case: the registry, then the texture plug-in's categories, then the
    // built-in category; when nothing matches, the document's entry of that name drawn with the
    // missing-texture picture. Made current.
    QTE_DocTexture* UseTextureByName(const char* name);
    // The same look-up without making the texture current (the fallback still becomes current).
    QTE_DocTexture* GetTextureByName(const char* name);
    // The same look-up without a fallback: null when no texture has the name, or without a texture
    // plug-in.
    QTE_DocTexture* FindTextureByName(const char* name);
    QTE_DocTexture* GetTexture(const char* name);
    // The first of the texture plug-in's categories, in their order, holding a texture of that name
    // (without regard to case); null when none does or without a texture plug-in. Loads nothing.
    qte_textures_category_s* PluginCategoryOf(const char* name);
    // Draws the texture history strip into the main window's history panel.
    void RenderTextureHistory();

    // Unlinks every object and group from the group, drops it from the selection and, when it is one
    // of the document's groups, deletes it. Any other pointer (null too) only clears the links.
    // True when the group was deleted.
    bool DissolveGroup(QTE_ObjectGroup* group);
    // Puts the top-level objects of the list into a new group, each taking a colour of the table. The
    // new group; null when the objects already share one.
    QTE_ObjectGroup* GroupObjects(QTE_SelectableObject* const* objects, uint32_t count);
    // Groups the top-level objects of the selection; at least two different ones are needed. True when
    // a group was made. Records nothing: the command that calls it records the step.
    bool MergeSelectionToGroup();
    // Dissolves the groups of the selected objects; each object gets a colour of its own. True when the
    // objects changed. Records nothing, as MergeSelectionToGroup.
    bool Ungroup();
    // Selects the level objects whose boxes meet the box gizmo's column along the viewing axis of the
    // viewport under the cursor, as one history step.
    void SelectInGizmoBox();
    // Copies the selection in place and moves the selected objects and the box gizmo one grid step
    // along the screen axes of the 2D view under the cursor. Stops at a grouped brush or a brush entity.
    void CloneSelection();
    // An entity of the class of that name (a class-less 32-unit box when there is none) at the point,
    // with an empty key for each of the class's properties; neither selected nor recorded.
    QTE_Entity* CreatePointEntity(const char* className, const Vector& position);
    // Each entity's animation frame advances by its frame rate times the frame time.
    void AdvanceEntityAnimations();
    // The id counter advances; the colour of the group colour table it then chooses.
    Vector TakeGroupColor();

    // Writes the map's own file; the modified state is cleared only when it was written, and whether
    // the file is a foreign one follows the format written. The path and the caption are the caller's.
    bool SaveToFile(const char* path, QTE_Serializer* serializer);
    // Writes the map into another format or place; the modified state is left alone.
    bool ExportToFile(const char* path, QTE_Serializer* serializer);
    // Reads the file into the document; on success the state is unmodified, the path is kept and the
    // file counts as foreign unless it was read in the editor's own format.
    bool LoadFromFile(const char* path, QTE_Serializer* serializer);

    // DOC_UNMODIFIED becomes DOC_MODIFIED; a new map stays new.
    void MarkModified();
    // Forwarded to the window, when there is one.
    void RequestRedraw();
    void RefreshHistoryList();

    // The next vertex (edge) transform handle not yet used in this frame, placed on the point and
    // relisted in the cull tree; visibility is the caller's. Null once the frame has used all
    // TRANSFORM_HANDLES of that kind.
    QTE_SelectableObject* AllocVTHandle(const Vector& point);
    QTE_SelectableObject* AllocETHandle(const Vector& point);
    // A new frame hands out the transform handles from the first again; those the last frame placed are
    // hidden until placed again, so that a brush that no longer shows its handles (deselected by an undo,
    // say) leaves none behind.
    void ResetTransformHandles();
    void HideTransformHandles();

    // Hides the level objects that are not selected (flag set) or the selected ones, which are then
    // deselected with the box gizmo hidden (flag clear).
    void HideObjects(bool unselected);
    // Shows every level object again; editor objects keep their visibility.
    void ShowAllObjects();
    // Ends a handle drag of the box gizmo, if a handle is active, clears the active handle and deselects
    // every gizmo handle. Every mouse-button release of the window runs it.
    void DeselectGizmoHandles();
    // Hides the clip tool's two line ends.
    void HideGenericHandles();
    // Sets the redraw counter of each of the window's four viewports.
    void SetViewportsRedraw(int value);
    // The cursor ray of the current viewport, from the cursor's point on its panel.
    void UpdateCursorRay();
    // Fills the ray's derived fields, then finds the nearest brush face along it through the cull tree.
    void CastRay(qte_ray_cast_s* ray);

    // The object chosen in the main window's object lists, made in the box gizmo, added and returned;
    // the selection is emptied and the gizmo hidden, one history step. Null, with a message box saying
    // why and the selection and the gizmo left as they were, when no object is chosen, the provider makes
    // none, or the box is thinner than 1 unit on an axis.
    QTE_SelectableObject* CreateObjectInGizmo();
    // The same made and added unrecorded, for a command that records it in its own step.
    QTE_SelectableObject* MakeObjectInGizmo();
    // False, after the message box "Область пуста!", when the box gizmo is thinner than 1 unit on an
    // axis: nothing may be made in it.
    bool GizmoBoxHasRoom();

    // The selected brushes become the members of a new brush entity of the class (null: the game's
    // default brush entity class, then chosen in the properties window). Groups of the selection are
    // dissolved first, in the same history step; a selected brush of an existing brush entity only brings
    // up the dialog. An object the caller made for the entity unrecorded (made) is recorded in the step, or,
    // when no entity is made, as a step of its own.
    void TurnSelectionToBrushEntity(QTE_ObjectClassDescriptor* objectClass,
                                    QTE_SelectableObject* made = nullptr);
    // The entities of the selected brushes are deleted; all their brushes stay in the map.
    void MoveSelectionToWorld();
    // The properties window for the selected entity (or the entity of the first selected object), else
    // the map's properties.
    void ShowSelectionProperties();
    // The world entity in the properties window, or a message box when the game's classes lack it.
    void ShowMapProperties();
    // Fills the menu with the classes of the kind (CK_SOLID or CK_POINT) under the items of their name
    // prefixes and "Остальное", each list sorted by caption.
    void BuildEntityMenu(QTE_MenuNode* menu, int kind);
    // Puts the sub-items in caption order.
    static void SortMenuItems(QTE_MenuNode* menu);
    // The user's collation of the two captions, case-sensitive: below 0 when a comes first.
    static int CompareMenuCaptions(QTE_MenuNode* a, QTE_MenuNode* b);
    // An entity menu item's click: a point entity at the menu's point, or a brush entity of the class
    // made of the object chosen in the main window, in the box gizmo.
    void OnEntityMenuItemClick(QTE_ObjectClassDescriptor* objectClass);

private:
    // The grouping commands' common part: the top-level objects of the list in a new group (null
    // with a message when they are one already); the group takes a further colour of the table when
    // asked.
    QTE_ObjectGroup* JoinNewGroup(QTE_SelectableObject* const* objects, uint32_t count, bool colorOfItsOwn);
    void DropFromSelection(QTE_SelectableObject* object);
    // A new registry entry of the catalogue texture, its flags from the render plug-in once the document
    // is ready; neither current nor in the texture history.
    QTE_DocTexture* RegisterTexture(qte_texture_s* texture);
    // The registry entry of a name the catalogue lacks, made on first use and never given flags by the
    // render plug-in; current as a found texture would be (not without a texture plug-in), but never in
    // the texture history: its picture only says that the texture is missing.
    QTE_DocTexture* UseMissingTexture(const char* name);
    void ApplyObjectColor(QTE_SelectableObject* object);
};
