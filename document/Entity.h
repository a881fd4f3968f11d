#pragma once

#include "document/ObjectGroup.h"

class QTE_ObjectClassDescriptor;

// A map entity: a point entity, or a brush entity whose members are its brushes. So far what the
// document and its history need of it.
class QTE_Entity : public QTE_ObjectGroup
{
public:
    // What PointKind answers.
    enum
    {
        BRUSH_ENTITY = 0,
        POINT_ENTITY = 2
    };

    // Not owned: the class registry keeps the classes.
    QTE_ObjectClassDescriptor* m_pClass = nullptr;
    int m_iPointKind = POINT_ENTITY;

    QTE_Entity() : QTE_ObjectGroup("") {}

    // Not the group's selection: an entity's members are selected through the entity tools.
    void OnSelect(QTE_DocumentViewport*) override {}
    int Classify() override { return SO_ENTITY; }
    int Role() override { return RO_LEVEL_OBJECT; }
    int PointKind() const { return m_iPointKind; }
    // The entity's origin: its box centre.
    void SetOrigin(const Vector& origin) { CentreBoundsOn(origin); }
};
