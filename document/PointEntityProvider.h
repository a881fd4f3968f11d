#pragma once

#include "core/common/MiniVector.h"
#include "document/ObjectProvider.h"

class QTE_GameClassesLoader;
class QTE_ObjectClassDescriptor;

// Offers the point-entity classes of the document's game; choosing one hands it to the point-entity
// tool.
class QTE_PointEntOF : public QTE_ObjectProvider
{
public:
    // Collects the point classes in the collection's order (sorted by name); not updated later.
    explicit QTE_PointEntOF(const QTE_GameClassesLoader* classes);

    // The class names with their positions as item data; the game configuration's default point
    // entity is selected when listed.
    void FillObjectList(QTE_ObjectListView& list) override;
    // Only while the active window's tool is the point-entity tool: that class becomes the tool's.
    void OnObjectChosen(int index) override;
    const char* Name() const override;
    int Kind() const override;

    // Not owned.
    MiniVector<QTE_ObjectClassDescriptor*> m_Classes;
};
