#pragma once

#include "core/BBox.h"
#include "core/common/MiniVector.h"
#include "core/common/Vector.h"

#include <cstdint>
#include <string>

// Property type codes: the FGD word after a property name, compared without regard to case.
enum
{
    PT_UNTYPED = 0,
    PT_STRING = 1,
    PT_FLOAT = 2,
    PT_INTEGER = 3,
    PT_CHOICES = 4,
    PT_COLOR255 = 5,
    PT_COLOR255I = 6,
    PT_FLAGS = 7,
    PT_SOUND = 8,
    PT_STUDIO = 9,
    PT_SKYBOX = 10,
    PT_TARGET_SOURCE = 11,
    PT_TARGET_DESTINATION = 12
};

// The code of an FGD type word; PT_UNTYPED for any word not listed.
int32_t QTE_PropertyTypeCode(const char* word);

// Class kinds.
enum
{
    CK_SOLID = 0,
    CK_BASE = 1,
    CK_POINT = 2
};

// Origin of a property declared in the class itself.
constexpr int32_t QTE_OWN_PROPERTY = 999999;

// One item of a choices or flags list, kept by value in its property's list.
struct value_desc_s
{
    char caption[256];
    // As written; for flags the bit value in decimal.
    char value[256];
    // Flags only: the value read as a decimal integer (0 when it is no number); 0 for other lists.
    int32_t number;
    // 1 when the item's third part begins with '1'.
    int32_t isDefault;
};

// One key of an entity class; owned by its class.
class QTE_ObjectPropertyDescriptor
{
public:
    QTE_ObjectPropertyDescriptor();
    // A copy with the same items, an empty last value and the given origin (inheritance).
    QTE_ObjectPropertyDescriptor(const QTE_ObjectPropertyDescriptor& other, int32_t origin);
    QTE_ObjectPropertyDescriptor& operator=(const QTE_ObjectPropertyDescriptor&) = delete;

    // The value a key of a newly made entity takes from the FGD: its default, or for flags the bits its
    // items mark as set by default (empty when none is, as a key of no flags has always been saved).
    std::string NewKeyDefault() const;

    char m_szName[256] = {};
    // The FGD's caption, the name when the line has none, "Флаги" for a flags line.
    char m_szCaption[256] = {};
    char m_szDefaultValue[256] = {};
    // The value of the entity last shown in the properties window.
    char m_szLastValue[256] = {};
    // QTE_OWN_PROPERTY, or for an inherited one the number of bases found before its base.
    int32_t m_iOrigin = QTE_OWN_PROPERTY;
    uint32_t m_uNameHash = 0;
    int32_t m_iType = PT_UNTYPED;
    MiniVector<value_desc_s> m_Choices;
};

// One entity class; owns its properties.
class QTE_ObjectClassDescriptor
{
public:
    QTE_ObjectClassDescriptor();
    ~QTE_ObjectClassDescriptor();
    QTE_ObjectClassDescriptor(const QTE_ObjectClassDescriptor&) = delete;
    QTE_ObjectClassDescriptor& operator=(const QTE_ObjectClassDescriptor&) = delete;

    // The first property, in list order, whose name hash equals that of the name; null when none.
    QTE_ObjectPropertyDescriptor* FindProperty(const char* name) const;

    // Base classes found and copied so far while the class is read.
    int32_t m_iBasesFound = 0;
    char m_szName[256] = {};
    char m_szDescription[256] = {};
    uint32_t m_uNameHash = 0;
    int32_t m_iKind = CK_POINT;
    BBox m_Box;
    // Components 0..1 once the FGD sets a colour.
    Vector m_vColor{200.0f, 0.0f, 200.0f};
    // -1 without a model; otherwise the render plug-in's index of the class's model or sprite.
    int32_t m_iModelIndex = -1;
    MiniVector<QTE_ObjectPropertyDescriptor*> m_Properties;
};
