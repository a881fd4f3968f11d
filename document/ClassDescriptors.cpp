/*
 * Maps FGD type words to property codes and holds the entity class and property descriptors: a
 * class deletes the property objects it lists, an inherited property is copied with a new origin,
 * and lookups go by name hash.
 */
#include "document/ClassDescriptors.h"

#include "core/common/ElfHash.h"

#include <cstring>
#include <strings.h>

int32_t QTE_PropertyTypeCode(const char* word)
{
    // Matched in order with strcasecmp, so "Float" and "FLOAT" both give PT_FLOAT; "sprite" shares
    // PT_STUDIO with "studio".
    static const struct
    {
        const char* word;
        int32_t code;
    } TYPES[] = {{"string", PT_STRING},
                 {"float", PT_FLOAT},
                 {"integer", PT_INTEGER},
                 {"choices", PT_CHOICES},
                 {"color255", PT_COLOR255},
                 {"color255I", PT_COLOR255I},
                 {"flags", PT_FLAGS},
                 {"sound", PT_SOUND},
                 {"studio", PT_STUDIO},
                 {"sprite", PT_STUDIO},
                 {"skybox", PT_SKYBOX},
                 {"target_source", PT_TARGET_SOURCE},
                 {"target_destination", PT_TARGET_DESTINATION}};
    for (const auto& type : TYPES)
    {
        if (strcasecmp(word, type.word) == 0)
            return type.code;
    }
    return PT_UNTYPED;
}

QTE_ObjectPropertyDescriptor::QTE_ObjectPropertyDescriptor() = default;

QTE_ObjectPropertyDescriptor::QTE_ObjectPropertyDescriptor(const QTE_ObjectPropertyDescriptor& other,
                                                           int32_t origin)
    : m_iOrigin(origin), m_uNameHash(other.m_uNameHash), m_iType(other.m_iType)
{
    // m_szLastValue keeps its empty default; the choice items are copied by value, with room for
    // all of them reserved first.
    memcpy(m_szName, other.m_szName, sizeof(m_szName));
    memcpy(m_szCaption, other.m_szCaption, sizeof(m_szCaption));
    memcpy(m_szDefaultValue, other.m_szDefaultValue, sizeof(m_szDefaultValue));
    m_Choices.reserve(other.m_Choices.count);
    for (const value_desc_s& item : other.m_Choices)
        m_Choices.push_back(item);
}

std::string QTE_ObjectPropertyDescriptor::NewKeyDefault() const
{
    if (m_iType != PT_FLAGS)
        return m_szDefaultValue;
    // For flags, the OR of the numbers of the default items: items 1 and 4 marked default give
    // "5"; none marked gives an empty string, not "0".
    int32_t bits = 0;
    for (const value_desc_s& item : m_Choices)
    {
        if (item.isDefault)
            bits |= item.number;
    }
    return bits ? std::to_string(bits) : std::string();
}

QTE_ObjectClassDescriptor::QTE_ObjectClassDescriptor()
{
    // Starts as a 32-unit cube centred on the origin.
    m_Box.dims = 3;
    m_Box.mins.Set(-16.0f, -16.0f, -16.0f);
    m_Box.maxs.Set(16.0f, 16.0f, 16.0f);
}

QTE_ObjectClassDescriptor::~QTE_ObjectClassDescriptor()
{
    for (QTE_ObjectPropertyDescriptor* property : m_Properties)
        delete property;
}

QTE_ObjectPropertyDescriptor* QTE_ObjectClassDescriptor::FindProperty(const char* name) const
{
    // Compares hashes only, not the names; the first match in list order wins.
    uint32_t hash = ElfHash(name);
    for (QTE_ObjectPropertyDescriptor* property : m_Properties)
    {
        if (property->m_uNameHash == hash)
            return property;
    }
    return nullptr;
}
