#pragma once

#include "core/common/MiniVector.h"

#include <functional>
#include <string>
#include <vector>

class QTE_ObjectClassDescriptor;

// The classes whose names start with one prefix (the name up to its first "_").
struct QTE_ClassPrefixGroup
{
    std::string prefix;
    std::vector<QTE_ObjectClassDescriptor*> classes;
};

struct QTE_ClassGrouping
{
    // In order of the first class of each prefix.
    std::vector<QTE_ClassPrefixGroup> groups;
    // The classes whose names hold no "_", in list order.
    std::vector<QTE_ObjectClassDescriptor*> unprefixed;
};

// Walks the classes in list order; those that keep accepts, the world class ("worldspawn" in any case)
// excepted, go into the group of their prefix or, without one, into the unprefixed list.
QTE_ClassGrouping QTE_GroupClassesByPrefix(const MiniVector<QTE_ObjectClassDescriptor*>& classes,
                                           const std::function<bool(const QTE_ObjectClassDescriptor*)>& keep);
