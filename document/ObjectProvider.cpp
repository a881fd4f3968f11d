#include "document/ObjectProvider.h"

void QTE_ObjectProvider::FillObjectList(QTE_ObjectListView&) {}

void QTE_ObjectProvider::OnObjectChosen(int) {}

QTE_SelectableObject* QTE_ObjectProvider::CreateObject(int, QTE_BoxGizmo*)
{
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
