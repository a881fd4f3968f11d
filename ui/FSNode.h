#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A folder of the tree the browsers build from a flat list of relative file paths ("models/a.mdl",
// "sound\ambience\wind.wav"). Each folder holds the full paths of the files directly in it.
struct QTE_FSNode
{
    explicit QTE_FSNode(const char* name);

    // The first child with the name's hash (folders of one hash share a node), or a new last child.
    QTE_FSNode* GetChild(const char* name);
    // Files the path under its folders: a last segment with a "." is a file whose fullPath is listed;
    // one without adds nothing. A segment too long for a folder's name skips the path with a message.
    void AddPath(const char* path, const char* fullPath);

    char name[256];
    uint32_t nameHash;
    // Sub-folders in the order first met.
    std::vector<std::unique_ptr<QTE_FSNode>> children;
    // Full relative paths, in the order met.
    std::vector<std::string> files;
};

// Adds each of a render plug-in's listed paths (count entries of `entrySize` bytes, each ended within its
// entry or by its end) with QTE_FSNode::AddPath(path, path).
void QTE_AddListedPaths(QTE_FSNode& root, const char* entries, int32_t count, size_t entrySize);
