#include "document/BoxGizmo.h"

#include "core/BBox.h"
#include "core/common/MiniVector.h"
#include "document/Document.h"
#include "document/SelectableObject.h"

void QTE_BoxGizmo::Show()
{
    m_bVisible = true;
    if (m_pDocument && m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = true;
}

void QTE_BoxGizmo::Hide()
{
    m_bVisible = false;
    if (m_pDocument && m_pDocument->m_pClickFrame)
        m_pDocument->m_pClickFrame->m_bVisible = false;
}

void QTE_BoxGizmo::FitToSelection()
{
    m_vMins.Set(1e9f, 1e9f, 1e9f);
    m_vMaxs.Set(-1e9f, -1e9f, -1e9f);
    // An entity told of its selection may add its members to the list: read it afresh each step.
    const MiniVector<QTE_SelectableObject*>& selection = m_pDocument->m_Selection;
    for (uint32_t i = 0; i < selection.count; ++i)
        ExtendToObject(selection[i]);
}

void QTE_BoxGizmo::ExtendToObject(QTE_SelectableObject* object)
{
    QTE_VecMin(object->m_Bounds.mins, m_vMins);
    QTE_VecMax(object->m_Bounds.maxs, m_vMaxs);
    if (object->Classify() == SO_ENTITY)
        object->OnSelect(nullptr);
}
