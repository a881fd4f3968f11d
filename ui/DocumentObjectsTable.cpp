/*
 * Builds the plain-text contents of the document objects window: the object and selection counts,
 * then one row per object. Each row holds the object's index, class, kind and role names, size,
 * centre, parent index and child count. Brushes and entities get their own class text, and
 * unrecognised kinds and roles show UNKNOWN.
 */
#include "ui/DocumentObjectsTable.h"

#include "core/common/CLocaleNumbers.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/ObjectGroup.h"

const char* const QTE_DOCUMENT_OBJECTS_HEADER[QTE_DocumentObjectsTable::COLUMN_COUNT] = {
    "№", "Класс", "Классификация", "Роль", "Размеры", "Центр", "№ Родителя", "Число детей"};

namespace
{
const char* const UNKNOWN = "<Неизвестно>";
const char* const NONE = "<Нет>";

const char* KindName(int kind)
{
    switch (kind)
    {
    case SO_GENERIC:
        return "SO_GENERIC";
    case SO_GIZMO_HANDLE:
        return "SO_GIZMO_HANDLE";
    case SO_BRUSH:
        return "SO_BRUSH";
    case SO_ENTITY:
        return "SO_ENTITY";
    case SO_TERRAIN_BRUSH:
        return "SO_TERRAIN_BRUSH";
    case SO_TERRAIN_FACE:
        return "SO_TERRAIN_FACE";
    case SO_OBJECT_GROUP:
        return "SO_OBJECT_GROUP";
    default:
        return UNKNOWN;
    }
}

const char* RoleName(int role)
{
    switch (role)
    {
    case RO_LEVEL_OBJECT:
        return "RO_LEVEL_OBJECT";
    case RO_EDITOR_OBJECT:
        return "RO_EDITOR_OBJECT";
    default:
        return UNKNOWN;
    }
}

std::string Whole(const Vector& value)
{
    // Room for three formatted numbers, two spaces and the terminator.
    char text[3 * QTE_FIXED_C_MAX + 3];
    // "%0.f" prints no decimals, so 12.6 shows as 13.
    QTE_FormatC(text, sizeof(text), "%0.f %0.f %0.f", value.x, value.y, value.z);
    return text;
}

std::string Decimal(long long value)
{
    return std::to_string(value);
}
} // namespace

QTE_DocumentObjectsTable QTE_TableOfDocumentObjects(const QTE_Document& document)
{
    QTE_DocumentObjectsTable table;
    table.totalText = "Всего объектов: " + Decimal(document.m_Objects.count);
    table.selectedText = "Выделено объектов: " + Decimal(document.m_Selection.count);
    for (uint32_t index = 0; index < document.m_Objects.count; ++index)
    {
        QTE_SelectableObject* object = document.m_Objects[index];
        const int kind = object->Classify();
        const Vector& mins = object->m_Bounds.mins;
        // This is half the box size, so mins (0,0,0) and maxs (64,32,16) give size "32 16 8" and
        // centre "32 16 8".
        const Vector halfExtent = (object->m_Bounds.maxs - mins) * 0.5f;
        QTE_DocumentObjectsTable::Row& row = table.rows.emplace_back();
        row[0] = Decimal(index);
        if (kind == SO_BRUSH)
            row[1] = "Браш";
        else if (kind == SO_ENTITY)
            row[1] = static_cast<const QTE_Entity*>(object)->m_szClassName;
        else
            row[1] = "-";
        row[2] = KindName(kind);
        row[3] = RoleName(object->Role());
        row[4] = Whole(halfExtent);
        row[5] = Whole(mins + halfExtent);
        // The parent column shows the group's position in the document's object list, or NONE for
        // an object with no group.
        row[6] = object->m_pParentGroup ? Decimal(object->m_pParentGroup->m_iIndexInDocument) : NONE;
        // Only entities and object groups report a child count, read through the object group
        // type.
        row[7] = kind == SO_ENTITY || kind == SO_OBJECT_GROUP
                     ? Decimal(static_cast<const QTE_ObjectGroup*>(object)->m_Objects.count)
                     : NONE;
    }
    return table;
}
