/*
 * Stores a model's path, name and name hash, and gives every model without its own sequences one
 * shared default record.
 */
#include "plugins/Pavrel/Model.h"

#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"

namespace
{
re_sequence_s g_defaultSequence = {0.0f, 30, 1, "default"};
} // namespace

RE_Model::RE_Model(const char* path, const char* name)
{
    // With a null path the name is kept as the path as well.
    QTE_BoundedCopy(m_path, sizeof(m_path), path ? path : name);
    QTE_BoundedCopy(m_name, sizeof(m_name), name);
    m_nameHash = ElfHash(name);
}

void RE_Model::GetSequences(re_sequence_s** sequences, int32_t* count)
{
    *sequences = &g_defaultSequence;
    *count = 1;
}
