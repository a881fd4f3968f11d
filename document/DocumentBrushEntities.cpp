// Brush entities from and back to the selection, the properties commands, the entity menu and
// creating the object chosen in the main window.
#include "document/Document.h"

#include "core/ConsoleOutput.h"
#include "core/MenuNode.h"
#include "core/PromptService.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/ClassPrefixGroups.h"
#include "document/CreationStep.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/Entity.h"
#include "document/EntityEditorServices.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "document/HistoryTracker.h"
#include "document/MembershipAction.h"
#include "document/ObjectProvider.h"
#include "document/ReplaceAction.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
constexpr const char* BRUSH_ENTITY_STEP = "Преобразование в брашевую сущность";

QTE_Entity* ParentEntity(const QTE_SelectableObject* object)
{
    QTE_ObjectGroup* parent = object->m_pParentGroup;
    return parent && parent->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(parent) : nullptr;
}

bool IsBrushOfBrushEntity(QTE_SelectableObject* object)
{
    QTE_Entity* entity = object->Classify() == SO_BRUSH ? ParentEntity(object) : nullptr;
    return entity && entity->PointKind() == QTE_Entity::BRUSH_ENTITY;
}

// A brush the command takes: one of the world, loose or in a plain group.
bool IsWorldBrush(QTE_SelectableObject* object)
{
    return object->Classify() == SO_BRUSH && !ParentEntity(object);
}

// The box gizmo is too thin on some axis to hold an object.
bool GizmoBoxIsEmpty(const QTE_BoxGizmo* gizmo)
{
    const Vector extent = gizmo->m_vMaxs - gizmo->m_vMins;
    return extent.x < 1.0f || extent.y < 1.0f || extent.z < 1.0f;
}

bool HasSolidClasses(const QTE_GameClassesLoader* loader)
{
    return loader &&
           std::any_of(loader->m_Classes.begin(), loader->m_Classes.end(),
                       [](const QTE_ObjectClassDescriptor* c)
                       { return c->m_iKind == CK_SOLID && strcasecmp(c->m_szName, "worldspawn") != 0; });
}

void ShowErrorBox(const char* text)
{
    QTE_GetPromptService().ShowMessage(text, "Ошибка", QTE_PromptService::ICON_ERROR);
}

// The object chosen in the main window's lists, made in the box; null, the reason shown, when none is
// chosen or its provider makes none there.
QTE_SelectableObject* CreateChosenObject(QTE_BoxGizmo* gizmo)
{
    QTE_ObjectPanel* panel = QTE_GetObjectPanel();
    QTE_ObjectProvider* provider = panel->ChosenProvider();
    if (!provider || panel->ChosenObject() < 0)
    {
        ShowErrorBox("Объект не создан: в списке «Обьект» ничего не выбрано");
        return nullptr;
    }
    QTE_SelectableObject* object = provider->CreateObject(panel->ChosenObject(), gizmo);
    if (!object)
        ShowErrorBox((std::string("Объект не создан: «") + provider->Name() +
                      "» не может сделать выбранный объект в этой области")
                         .c_str());
    return object;
}
} // namespace

bool QTE_Document::GizmoBoxHasRoom()
{
    if (!GizmoBoxIsEmpty(m_pBoxGizmo))
        return true;
    ShowErrorBox("Область пуста!");
    return false;
}

QTE_SelectableObject* QTE_Document::CreateObjectInGizmo()
{
    QTE_CreationStep step(this);
    QTE_SelectableObject* object = MakeObjectInGizmo();
    step.Push(object);
    return object;
}

QTE_SelectableObject* QTE_Document::MakeObjectInGizmo()
{
    if (!GizmoBoxHasRoom())
        return nullptr;
    // An object not made changes nothing: the selection and the box stay for another choice.
    QTE_SelectableObject* object = CreateChosenObject(m_pBoxGizmo);
    if (!object)
        return nullptr;
    ClearSelection();
    m_pBoxGizmo->Hide();
    AddObject(object);
    return object;
}

void QTE_Document::TurnSelectionToBrushEntity(QTE_ObjectClassDescriptor* objectClass,
                                              QTE_SelectableObject* made)
{
    // A refusal leaves the made object in the map, its making one step.
    const auto keepMade = [this, made]
    {
        if (!made)
            return;
        auto creation = std::make_unique<QTE_ReplaceAction>(QTE_CreationName(made));
        creation->RecordAddition(made);
        QTE_ReplaceAction::Push(std::move(creation), this);
    };
    QTE_EntityEditorServices* editor = QTE_GetEntityEditorServices();
    if (editor->PropertiesWindowVisible() || m_Selection.count == 0)
        return keepMade();
    // Ungrouping would take the brushes out of their entity and leave it empty, so the refusal comes
    // before it.
    if (std::any_of(m_Selection.begin(), m_Selection.end(), IsBrushOfBrushEntity))
    {
        editor->ShowMultipleEntitiesDialog();
        return keepMade();
    }
    // An entity without brushes would be a point entity without a place; nothing is ungrouped for none.
    if (std::none_of(m_Selection.begin(), m_Selection.end(), IsWorldBrush))
        return keepMade();
    const bool classGiven = objectClass != nullptr;
    if (!classGiven && m_pFGDLoader && m_pGameConfig)
        objectClass = m_pFGDLoader->FindClass(m_pGameConfig->m_szDefaultBrushEntity);
    // Without a class the user chooses one in the properties window; a game without solid classes offers
    // none to choose.
    if (!objectClass && !HasSolidClasses(m_pFGDLoader))
    {
        ShowErrorBox("Сущность не создана: в FGD игры нет классов брашевых сущностей");
        return keepMade();
    }
    // One step: the regrouping of the brushes, then the entity that takes them, which its redo makes
    // again before they join it.
    const int32_t modified = m_iModified;
    auto regrouping = std::make_unique<QTE_MembershipAction>(BRUSH_ENTITY_STEP);
    regrouping->CaptureBefore(this);
    Ungroup();

    std::vector<QTE_BrushObject*> taken;
    for (QTE_SelectableObject* object : m_Selection)
    {
        if (!IsWorldBrush(object))
            continue;
        if (QTE_ObjectGroup* group = object->m_pParentGroup)
        {
            group->RemoveObject(object);
            object->m_pParentGroup = nullptr;
        }
        taken.push_back(static_cast<QTE_BrushObject*>(object));
    }

    auto* entity = new QTE_Entity;
    if (objectClass)
        entity->SetClass(objectClass, QTE_Entity::AddedKeys::STAGED_OR_DEFAULT);
    for (QTE_BrushObject* brush : taken)
    {
        entity->AddObject(brush);
        brush->m_pParentGroup = entity;
    }
    entity->UpdateBounds();
    AddEntity(entity);
    // Adding gave it a document colour; the entity and its brushes show the class's, as the properties
    // window gives them when it writes the entity back.
    if (objectClass)
        entity->SetColor(objectClass->m_vColor);
    for (QTE_BrushObject* brush : taken)
        brush->m_iEntity = entity->m_iIndexInDocument;
    auto addition = std::make_unique<QTE_ReplaceAction>(BRUSH_ENTITY_STEP);
    addition->RecordAddition(entity);
    // Made for the entity, it comes and goes with it: undo of the regrouping puts it in the world first.
    if (made)
        addition->RecordAddition(made);
    regrouping->CaptureAfter(this);
    m_pHistory->BeginGroup();
    const int32_t step = m_pHistory->m_iGroupCounter;
    QTE_ReplaceAction::Push(std::move(addition), this);
    m_pHistory->PushAction(regrouping.release());
    m_pHistory->EndGroup();

    if (classGiven)
        return;
    editor->FillClassList(CK_SOLID);
    if (objectClass)
    {
        editor->ShowForEntity(entity);
        return;
    }
    const int32_t id = entity->m_iObjectId;
    editor->ChooseClassOfNewEntity(entity);
    // The entity and the class chosen for it are one step; without a class it was never made.
    QTE_SelectableObject* shown = FindObjectById(id);
    if (shown && shown->Classify() == SO_ENTITY && static_cast<QTE_Entity*>(shown)->m_pClass)
    {
        m_pHistory->JoinLaterSteps(step);
        return;
    }
    m_pHistory->Withdraw(step);
    m_iModified = modified;
    QTE_Printf("Сущность не создана: класс не выбран\n");
}

void QTE_Document::MoveSelectionToWorld()
{
    if (m_Selection.count == 0)
    {
        QTE_Printf("Сначала выберите объекты!\n");
        return;
    }
    std::vector<QTE_Entity*> entities;
    for (QTE_SelectableObject* object : m_Selection)
    {
        QTE_Entity* entity = object->Classify() == SO_BRUSH ? ParentEntity(object) : nullptr;
        if (entity && std::find(entities.begin(), entities.end(), entity) == entities.end())
            entities.push_back(entity);
    }
    // Each entity is recorded with all its brushes, which undo gives back to it. Removing it unlinks
    // them, the selected ones and the others.
    auto action = std::make_unique<QTE_ReplaceAction>("Перенос в мир");
    for (QTE_Entity* entity : entities)
    {
        action->RecordRemoval(entity);
        RemoveEntity(entity);
    }
    QTE_ReplaceAction::Push(std::move(action), this);
}

void QTE_Document::ShowSelectionProperties()
{
    // An open window takes the entity too: it keeps what was typed for the one it showed, and comes to
    // the front.
    QTE_EntityEditorServices* editor = QTE_GetEntityEditorServices();
    QTE_Entity* entity = nullptr;
    if (m_Selection.count > 0)
    {
        QTE_SelectableObject* first = m_Selection[0];
        entity = first->Classify() == SO_ENTITY ? static_cast<QTE_Entity*>(first) : ParentEntity(first);
    }
    if (!entity)
    {
        if (!editor->PropertiesWindowVisible())
            ShowMapProperties();
        return;
    }
    editor->FillClassList(entity->PointKind());
    // Showing changes nothing: the window marks the map when it changes the keys.
    editor->ShowForEntity(entity);
}

void QTE_Document::ShowMapProperties()
{
    if (m_pWorldspawn->m_pClass)
        QTE_GetEntityEditorServices()->ShowMapProperties(m_pWorldspawn);
    else
        ShowErrorBox("Ваш fgd файл не поддерживает свойства карты!");
}

void QTE_Document::BuildEntityMenu(QTE_MenuNode* menu, int kind)
{
    menu->ClearChildren();
    QTE_MenuNode* other = menu->AddChild("Остальное", {});
    if (!m_pFGDLoader)
        return;

    auto addClass = [this](QTE_MenuNode* parent, QTE_ObjectClassDescriptor* objectClass)
    { parent->AddChild(objectClass->m_szName, [this, objectClass] { OnEntityMenuItemClick(objectClass); }); };

    const QTE_ClassGrouping grouping = QTE_GroupClassesByPrefix(
        m_pFGDLoader->m_Classes, [kind](const QTE_ObjectClassDescriptor* c) { return c->m_iKind == kind; });
    std::vector<QTE_MenuNode*> prefixItems;
    for (const QTE_ClassPrefixGroup& group : grouping.groups)
    {
        QTE_MenuNode* prefixItem = menu->AddChild(group.prefix.c_str(), {});
        prefixItems.push_back(prefixItem);
        for (QTE_ObjectClassDescriptor* objectClass : group.classes)
            addClass(prefixItem, objectClass);
    }
    // A class without a prefix joins the item its whole name captions, if any.
    for (QTE_ObjectClassDescriptor* objectClass : grouping.unprefixed)
    {
        auto item = std::find_if(prefixItems.begin(), prefixItems.end(),
                                 [objectClass](QTE_MenuNode* i)
                                 { return strcmp(i->Caption(), objectClass->m_szName) == 0; });
        addClass(item != prefixItems.end() ? *item : other, objectClass);
    }

    SortMenuItems(other);
    for (QTE_MenuNode* item : prefixItems)
        SortMenuItems(item);
    SortMenuItems(menu);
}

void QTE_Document::SortMenuItems(QTE_MenuNode* menu)
{
    std::vector<QTE_MenuNode*> items;
    for (int i = 0; i < menu->ChildCount(); ++i)
        items.push_back(menu->Child(i));
    std::sort(items.begin(), items.end(),
              [](QTE_MenuNode* a, QTE_MenuNode* b) { return CompareMenuCaptions(a, b) < 0; });
    for (int target = 0; target < static_cast<int>(items.size()); ++target)
    {
        for (int from = target; from < menu->ChildCount(); ++from)
        {
            if (menu->Child(from) == items[target])
            {
                menu->MoveChild(from, target);
                break;
            }
        }
    }
}

int QTE_Document::CompareMenuCaptions(QTE_MenuNode* a, QTE_MenuNode* b)
{
    return strcoll(a->Caption(), b->Caption());
}

void QTE_Document::OnEntityMenuItemClick(QTE_ObjectClassDescriptor* objectClass)
{
    if (objectClass->m_iKind != CK_SOLID)
    {
        QTE_DocumentViewport* viewport = nullptr;
        float x = 0.0f, y = 0.0f;
        if (m_pWindow && m_pWindow->ContextMenuPoint(viewport, x, y) && viewport)
        {
            QTE_CreationStep step(this);
            step.Push(CreatePointEntity(objectClass->m_szName, viewport->WorldPointAt(x, y)));
        }
        return;
    }
    // Selected brushes are what the class is chosen for, as the command's key and button take them; the
    // box of a selection is theirs, and filling it would lay a new object over them.
    if (std::any_of(m_Selection.begin(), m_Selection.end(),
                    [](QTE_SelectableObject* object) { return object->Classify() == SO_BRUSH; }))
    {
        TurnSelectionToBrushEntity(objectClass);
        return;
    }
    if (GizmoBoxIsEmpty(m_pBoxGizmo))
    {
        ShowErrorBox("Область пуста!");
        return;
    }
    QTE_SelectableObject* object = CreateChosenObject(m_pBoxGizmo);
    if (!object)
        return;
    ClearSelection();
    m_pBoxGizmo->Hide();
    AddObject(object);
    m_Selection.push_back(object);
    // The object and its entity are one step.
    TurnSelectionToBrushEntity(objectClass, object);
}
