/*
 * Builds a folder tree from relative paths separated by slashes or backslashes, walking down
 * folder by folder through GetChild and storing each file's full path in its folder.
 */
#include "ui/FSNode.h"

#include "core/ConsoleOutput.h"
#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"

#include <algorithm>
#include <cstring>

QTE_FSNode::QTE_FSNode(const char* folderName)
{
    QTE_BoundedCopy(name, sizeof(name), folderName);
    nameHash = ElfHash(name);
}

QTE_FSNode* QTE_FSNode::GetChild(const char* childName)
{
    const uint32_t hash = ElfHash(childName);
    for (const auto& child : children)
    {
        // Only hashes are compared, so two names with the same hash land in one node, which keeps
        // the first name.
        if (child->nameHash == hash)
            return child.get();
    }
    children.push_back(std::make_unique<QTE_FSNode>(childName));
    return children.back().get();
}

namespace
{
// The longest segment of the path, so that a path is refused before any of its folders is made.
size_t LongestSegment(const char* path)
{
    size_t longest = 0;
    // An empty path, or two separators in a row, gives a zero-length segment; the ++ steps past
    // each separator.
    for (const char* segment = path;; ++segment)
    {
        const size_t length = strcspn(segment, "/\\");
        longest = std::max(longest, length);
        segment += length;
        if (*segment == '\0')
            return longest;
    }
}
} // namespace

void QTE_FSNode::AddPath(const char* path, const char* fullPath)
{
    // A segment of 256 bytes or more would be cut short by the bounded copy; refusing the whole
    // path leaves no half-made folders behind.
    if (LongestSegment(path) >= sizeof(name))
    {
        QTE_Printf("QTE_FSNode::AddPath(): часть пути длиннее %zu байт, путь пропущен: %s", sizeof(name) - 1,
                   fullPath);
        return;
    }
    QTE_FSNode* folder = this;
    const char* segment = path;
    for (;;)
    {
        const size_t length = strcspn(segment, "/\\");
        const std::string text(segment, length);
        // The last segment is the file name; a trailing separator leaves it empty, and an empty
        // name adds nothing.
        if (segment[length] == '\0')
        {
            if (text.find('.') != std::string::npos)
                folder->files.emplace_back(fullPath);
            return;
        }
        // An empty segment from doubled separators becomes a folder with an empty name.
        folder = folder->GetChild(text.c_str());
        segment += length + 1;
    }
}

void QTE_AddListedPaths(QTE_FSNode& root, const char* entries, int32_t count, size_t entrySize)
{
    // A null entries pointer adds nothing, whatever the count.
    for (int32_t i = 0; i < count && entries; ++i)
    {
        // Each entry is a fixed-size slot; strnlen stops at the slot's end when the slot holds no
        // terminator.
        const char* entry = entries + static_cast<size_t>(i) * entrySize;
        const std::string path(entry, strnlen(entry, entrySize));
        root.AddPath(path.c_str(), path.c_str());
    }
}
