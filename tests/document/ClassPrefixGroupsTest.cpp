/*
 * Checks that QTE_GroupClassesByPrefix puts each class the filter accepts under the text before
 * its first underscore, with groups in the order their prefixes first appear. Names without an
 * underscore go to the unprefixed list, and the world class goes in neither.
 */
#include "document/ClassPrefixGroups.h"

#include "core/common/BoundedCopy.h"
#include "document/ClassDescriptors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(ClassPrefixGroups, ClassesGoUnderTheirPrefixInOrderOfFirstUseTheWorldLeftOut)
{
    const struct
    {
        const char* name;
        int kind;
    } classes[] = {{"func_door", CK_SOLID},   {"light", CK_POINT},     {"WorldSpawn", CK_SOLID},
                   {"info_target", CK_POINT}, {"func_wall", CK_SOLID}, {"Targetname", CK_BASE},
                   {"func", CK_SOLID},        {"_odd", CK_POINT}};
    // owned keeps each descriptor alive for the whole test, while list holds only raw pointers
    // into it, as the grouping function takes them.
    std::vector<std::unique_ptr<QTE_ObjectClassDescriptor>> owned;
    MiniVector<QTE_ObjectClassDescriptor*> list;
    for (const auto& c : classes)
    {
        auto& descriptor = owned.emplace_back(std::make_unique<QTE_ObjectClassDescriptor>());
        // m_szName is a fixed buffer, so the name is copied with a bound on its size.
        QTE_BoundedCopy(descriptor->m_szName, sizeof(descriptor->m_szName), c.name);
        descriptor->m_iKind = c.kind;
        list.push_back(descriptor.get());
    }
    auto names = [](const std::vector<QTE_ObjectClassDescriptor*>& members)
    {
        std::vector<std::string> out;
        for (const QTE_ObjectClassDescriptor* m : members)
            out.push_back(m->m_szName);
        return out;
    };

    // A filter that accepts every class, so only the prefix rules decide where each one lands.
    const QTE_ClassGrouping all =
        QTE_GroupClassesByPrefix(list, [](const QTE_ObjectClassDescriptor*) { return true; });
    ASSERT_EQ(all.groups.size(), 3u);
    EXPECT_EQ(all.groups[0].prefix, "func");
    EXPECT_EQ(names(all.groups[0].classes), (std::vector<std::string>{"func_door", "func_wall"}));
    EXPECT_EQ(all.groups[1].prefix, "info");
    // A name starting with "_" has the empty prefix.
    EXPECT_EQ(all.groups[2].prefix, "");
    // Names without an underscore keep their input order. "func" lands here even though a "func"
    // group exists, because the group is chosen only from text before an underscore.
    EXPECT_EQ(names(all.unprefixed), (std::vector<std::string>{"light", "Targetname", "func"}));

    // Only func_door, WorldSpawn, func_wall and func pass this filter. WorldSpawn is still
    // dropped, both func_ names share one group and the bare "func" stays unprefixed.
    const QTE_ClassGrouping solids = QTE_GroupClassesByPrefix(list, [](const QTE_ObjectClassDescriptor* c)
                                                              { return c->m_iKind == CK_SOLID; });
    ASSERT_EQ(solids.groups.size(), 1u);
    EXPECT_EQ(names(solids.unprefixed), (std::vector<std::string>{"func"}));
}
