/*
 * Sorts entity classes into groups keyed by the text before the first underscore, keeping list
 * order inside each group and leaving the world class out.
 */
#include "document/ClassPrefixGroups.h"

#include "document/ClassDescriptors.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

QTE_ClassGrouping QTE_GroupClassesByPrefix(const MiniVector<QTE_ObjectClassDescriptor*>& classes,
                                           const std::function<bool(const QTE_ObjectClassDescriptor*)>& keep)
{
    QTE_ClassGrouping grouping;
    for (QTE_ObjectClassDescriptor* objectClass : classes)
    {
        // worldspawn is left out whatever keep says, matched in any letter case.
        if (!keep(objectClass) || strcasecmp(objectClass->m_szName, "worldspawn") == 0)
            continue;
        const char* underscore = strchr(objectClass->m_szName, '_');
        if (!underscore)
        {
            grouping.unprefixed.push_back(objectClass);
            continue;
        }
        // Up to the first underscore: "light_spot_x" gives "light", and a leading underscore gives
        // an empty prefix; prefixes then compare case-sensitively.
        const std::string prefix(objectClass->m_szName,
                                 static_cast<size_t>(underscore - objectClass->m_szName));
        // A linear search, so groups stay in the order their prefix first appears.
        auto group = std::find_if(grouping.groups.begin(), grouping.groups.end(),
                                  [&](const QTE_ClassPrefixGroup& g) { return g.prefix == prefix; });
        if (group == grouping.groups.end())
            group = grouping.groups.insert(grouping.groups.end(), QTE_ClassPrefixGroup{prefix, {}});
        group->classes.push_back(objectClass);
    }
    return grouping;
}
