/*
 * Lists the game's point-entity classes in the object box and, when one is chosen, hands its name
 * and FGD class to the active window's point-entity tool. The classes are filtered once at
 * construction, and the item data placed in the box is each class's position in that list, which
 * OnObjectChosen checks against its bounds before indexing.
 */
#include "document/PointEntityProvider.h"

#include "core/ActiveDocument.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/FGDLoader.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"

#include <cstring>

QTE_PointEntOF::QTE_PointEntOF(const QTE_GameClassesLoader* classes)
{
    for (QTE_ObjectClassDescriptor* objectClass : classes->m_Classes)
    {
        if (objectClass->m_iKind == CK_POINT)
            m_Classes.push_back(objectClass);
    }
}

void QTE_PointEntOF::FillObjectList(QTE_ObjectListView& list)
{
    QTE_Document* document = QTE_GetActiveDocument();
    const char* chosen =
        document && document->m_pGameConfig ? document->m_pGameConfig->m_szDefaultPointEntity : "";
    int selected = -1;
    for (uint32_t i = 0; i < m_Classes.count; ++i)
    {
        list.AddItem(m_Classes[i]->m_szName, static_cast<int>(i));
        // The first class matching the default wins, so a duplicate name later in the list is not
        // selected; with no match SelectItem gets -1 and nothing is selected.
        if (selected < 0 && strcmp(m_Classes[i]->m_szName, chosen) == 0)
            selected = static_cast<int>(i);
    }
    list.SelectItem(selected);
}

void QTE_PointEntOF::OnObjectChosen(int index)
{
    QTE_Document* document = QTE_GetActiveDocument();
    // Item data outside the list, such as -1 when nothing is chosen, is ignored before indexing.
    if (!document || !document->m_pWindow || index < 0 || static_cast<uint32_t>(index) >= m_Classes.count)
        return;
    QTE_DocumentWindowLink* window = document->m_pWindow;
    // Choosing a class while another tool is active leaves every tool unchanged.
    if (window->ActiveToolId() != QTE_DocumentWindowLink::TOOL_POINT_ENTITY)
        return;
    const char* name = m_Classes[index]->m_szName;
    window->SetPointEntityClass(name,
                                document->m_pFGDLoader ? document->m_pFGDLoader->FindClass(name) : nullptr);
}

const char* QTE_PointEntOF::Name() const
{
    return "<Точечные сущности>";
}

int QTE_PointEntOF::Kind() const
{
    return PROVIDER_POINT_ENTITIES;
}
