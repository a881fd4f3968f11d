/*
 * Supplies the do-nothing base object provider and the base object panel, whose accessors only
 * read and write its public fields. A file-level base panel stands in until the shell installs its
 * own; QTE_SetObjectPanel swaps the pointer QTE_GetObjectPanel returns, and null falls back to the
 * base so callers always get a panel.
 */
#include "document/ObjectProvider.h"

void QTE_ObjectProvider::FillObjectList(QTE_ObjectListView&) {}

void QTE_ObjectProvider::OnObjectChosen(int) {}

QTE_SelectableObject* QTE_ObjectProvider::CreateObject(int, QTE_BoxGizmo*)
{
    // Null tells callers this provider makes no object.
    return nullptr;
}

const char* QTE_ObjectProvider::Name() const
{
    return "<Фигня>";
}

int QTE_ObjectProvider::Kind() const
{
    return PROVIDER_BRUSH_PRIMITIVES;
}

namespace
{
// Has static storage, so the fallback pointer stays valid for the whole program.
QTE_ObjectPanel g_BasePanel;
QTE_ObjectPanel* g_pPanel = &g_BasePanel;
} // namespace

QTE_ObjectProvider* QTE_ObjectPanel::ChosenProvider() const
{
    return m_pChosenProvider;
}

int QTE_ObjectPanel::ChosenObject() const
{
    return m_iChosenObject;
}

int QTE_ObjectPanel::FaceCount() const
{
    return m_iFaceCount;
}

void QTE_ObjectPanel::SetFaceCount(int value)
{
    m_iFaceCount = value;
}

int QTE_ObjectPanel::FaceCountMaximum() const
{
    return m_iFaceCountMaximum;
}

void QTE_ObjectPanel::SetFaceCountMaximum(int maximum)
{
    m_iFaceCountMaximum = maximum;
}

bool QTE_ObjectPanel::FaceCountEnabled() const
{
    return m_bFaceCountEnabled;
}

void QTE_ObjectPanel::EnableFaceCount(bool enabled)
{
    m_bFaceCountEnabled = enabled;
}

void QTE_SetObjectPanel(QTE_ObjectPanel* panel)
{
    g_pPanel = panel ? panel : &g_BasePanel;
}

QTE_ObjectPanel* QTE_GetObjectPanel()
{
    return g_pPanel;
}
