/*
 * Tests how QTE_FSNode turns file paths into a folder tree. AddPath splits a path on either slash,
 * finds or makes one child per folder segment, and keeps the whole path in the file list of the
 * deepest folder. Folders are matched by ElfHash, so two names of one hash end up in the first
 * name's node. A segment longer than 255 characters refuses the whole path and writes a console
 * line.
 */
#include "ui/FSNode.h"
#include "core/common/ElfHash.h"
#include "tests/support/ConsoleLines.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// Two folder names of one hash, found by search among two-character names.
std::pair<std::string, std::string> NamesOfOneHash()
{
    // The 62 characters give 3844 two-character names. The search returns the first pair whose
    // hashes collide, or an empty pair if none do, which the test stops on.
    const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::map<uint32_t, std::string> seen;
    for (const char first : letters)
    {
        for (const char second : letters)
        {
            const std::string name{first, second};
            // emplace keeps an existing key, so a false result means an earlier name already had
            // this hash. That earlier name comes back first.
            const auto [found, added] = seen.emplace(ElfHash(name.c_str()), name);
            if (!added)
                return {found->second, name};
        }
    }
    return {};
}

std::vector<std::string> Names(const QTE_FSNode& node)
{
    std::vector<std::string> names;
    // Only direct children are listed, in their stored order.
    for (const auto& child : node.children)
        names.emplace_back(child->name);
    return names;
}
} // namespace

TEST(FSNode, PathsLandInTheirFolders)
{
    struct Case
    {
        std::vector<std::string> paths;
        std::vector<std::string> folders;
        std::vector<std::string> firstFolderFiles;
        std::vector<std::string> rootFiles;
    };
    const Case cases[] = {
        // Both separators reach one folder.
        {{"models/a.mdl", "models\\b.mdl"}, {"models"}, {"models/a.mdl", "models\\b.mdl"}, {}},
        // A last segment without a dot adds nothing, not even a folder.
        {{"models/readme", "models/a.mdl"}, {"models"}, {"models/a.mdl"}, {}},
        {{"noextension"}, {}, {}, {}},
        // A folder with a dot in its name is still a folder.
        {{"maps.old/c1a0.bsp"}, {"maps.old"}, {"maps.old/c1a0.bsp"}, {}},
        // Files in the root are kept there (and get no item in the tree).
        {{"top.mdl", "sprites/a.spr"}, {"sprites"}, {"sprites/a.spr"}, {"top.mdl"}},
        // Sub-folders in the order first met.
        {{"b/x.wav", "a/y.wav", "b/z.wav"}, {"b", "a"}, {"b/x.wav", "b/z.wav"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paths.front());
        QTE_FSNode root("root:");
        for (const std::string& path : c.paths)
            root.AddPath(path.c_str(), path.c_str());
        EXPECT_EQ(Names(root), c.folders);
        if (!root.children.empty())
        {
            // This is checked only when a folder exists, because front() on an empty list is
            // undefined.
            EXPECT_EQ(root.children.front()->files, c.firstFolderFiles);
        }
        EXPECT_EQ(root.files, c.rootFiles);
    }
}

TEST(FSNode, NestedFoldersKeepTheFullPath)
{
    QTE_FSNode root("root:");
    root.AddPath("sound/ambience/wind.wav", "sound/ambience/wind.wav");
    // ASSERT is used because the next lines index children[0].
    ASSERT_EQ(Names(root), std::vector<std::string>{"sound"});
    ASSERT_EQ(Names(*root.children[0]), std::vector<std::string>{"ambience"});
    // The intermediate folder holds no file; the full path lands only in the deepest folder.
    EXPECT_TRUE(root.children[0]->files.empty());
    EXPECT_EQ(root.children[0]->children[0]->files, std::vector<std::string>{"sound/ambience/wind.wav"});
}

TEST(FSNode, FoldersOfOneHashShareANode)
{
    const auto [a, b] = NamesOfOneHash();
    ASSERT_FALSE(a.empty());
    QTE_FSNode root("root:");
    const std::string first = a + "/one.mdl";
    const std::string second = b + "/two.mdl";
    root.AddPath(first.c_str(), first.c_str());
    root.AddPath(second.c_str(), second.c_str());
    // The second path reuses the node made for the first, so only a's name appears. Both files are
    // kept in the order they were added.
    ASSERT_EQ(Names(root), std::vector<std::string>{a});
    EXPECT_EQ(root.children[0]->files, (std::vector<std::string>{first, second}));
}

TEST(FSNode, ASegmentTooLongForAFolderNameSkipsThePath)
{
    ConsoleLines console;
    QTE_FSNode root("root:");
    // Each length also makes a file segment of length - 4 letters plus ".mdl", which is just as
    // long. So a too-long last segment is refused as well.
    for (const size_t length : {size_t{256}, size_t{300}})
    {
        const std::string path = "models/" + std::string(length, 'x') + "/a.mdl";
        root.AddPath(path.c_str(), path.c_str());
        const std::string file = "models/" + std::string(length - 4, 'y') + ".mdl";
        root.AddPath(file.c_str(), file.c_str());
    }
    // Nothing of the refused paths was made, not even their first folder.
    EXPECT_TRUE(root.children.empty());
    // One line per refused path: two lengths times two paths.
    EXPECT_EQ(console.lines.size(), 4u);
    // Exactly 255 characters is accepted, so 256 is the first length refused.
    const std::string longest = "models/" + std::string(255, 'x') + "/a.mdl";
    root.AddPath(longest.c_str(), longest.c_str());
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(std::string(root.children[0]->children[0]->name), std::string(255, 'x'));
}
