/*
 * Runs the Plendo texture plug-in through the shared texture plug-in fixture. Each test writes
 * picture files under a temporary folder, writes a configuration naming that folder, and loads the
 * plug-in. It then inspects the categories and textures the plug-in built, the lines it printed,
 * and the images it handed the host. The tests pin these rules: the configured folder is one
 * category and each subfolder another whose name starts with '/', and texture names are paths
 * below the folder without their extension. They also cover which files are taken, and how
 * over-long paths, missing folders and letter case are handled.
 */
#include "tests/plugins/texframe/TexturePluginTest.h"

#include <filesystem>

namespace
{
class PlendoTest : public TexturePluginTest
{
protected:
    PlendoTest() : TexturePluginTest("Plendo", "plugins/cfg/plendo.cfg") {}

    // One configured folder for every configuration.
    void LoadFolder(const std::string& folder)
    {
        // The folder is quoted so that paths with spaces pass. use_in_cfg "*" makes it apply
        // whatever game configuration the host has.
        WriteConfig("dir \"" + folder + "\"\nuse_in_cfg \"*\"\n");
        Load();
    }

    qte_textures_category_s* Find(const std::string& name)
    {
        for (qte_textures_category_s* category : Categories())
        {
            // category->name is a C string; comparing it with a std::string compares the contents.
            // A miss records a failure and gives null, so callers ASSERT_NE before they use the
            // result.
            if (name == category->name)
                return category;
        }
        ADD_FAILURE() << "no category " << name;
        return nullptr;
    }
};
} // namespace

TEST_F(PlendoTest, AFolderAndItsSubfolderAreCategoriesOfTheirPictures)
{
    dir.write("tex/a.png", "A");
    dir.write("tex/sub/b.TGA", "B");
    dir.write("tex/sub/c.jpg", "C");
    dir.write("tex/z.bmp", "Z"); // listed after the subfolder: still the folder's own
    LoadFolder(dir.file("tex"));

    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_STREQ(categories[0]->name, "tex");
    EXPECT_EQ(categories[0]->path, dir.file("tex"));
    // The folder's own pictures sort by name, so 'a' comes before 'z' even though z.bmp was
    // written after the subfolder.
    EXPECT_EQ(Names(categories[0]), (std::vector<std::string>{"a", "z"}));
    // A texture's path is relative to the category's path and keeps its extension, while its name
    // drops the extension.
    EXPECT_STREQ(categories[0]->textures.data[0]->path, "/a.png");
    EXPECT_EQ(categories[0]->textures.data[0]->category, categories[0]);
    // A subfolder's category is named by its path below the configured folder with a leading '/'.
    // Its path field still holds the configured folder.
    EXPECT_STREQ(categories[1]->name, "/sub");
    EXPECT_EQ(categories[1]->path, dir.file("tex"));
    // sub/b.TGA is not counted because an upper-case extension is not taken, so the subfolder
    // holds only c.jpg.
    EXPECT_EQ(categories[1]->textureCount, 1);
    EXPECT_EQ(Names(categories[1]), (std::vector<std::string>{"sub/c"}));
    EXPECT_STREQ(categories[1]->textures.data[0]->path, "/sub/c.jpg");
}

TEST_F(PlendoTest, PicturesThreeFoldersDeepAndWhatIsNotTaken)
{
    for (const char* name : {"a/one.png", "a/b/two.tga", "a/b/c/three.jpg", "a/b/c/four.bmp"})
        dir.write(std::string("root/") + name, "x");
    // Each of these is written but found nowhere in the result. The list covers upper-case and
    // four-letter extensions, no extension, a bare trailing dot, and files or folders whose names
    // start with a dot.
    for (const char* name :
         {"upper.PNG", "long.jpeg", "noext", "dot.", ".hidden.png", ".git/inside.png", "a/.cache/inside.tga"})
        dir.write(std::string("root/") + name, "x");
    dir.write("root/с пробелом и кириллицей.png", "x");
    // The link points from root/a back to root, so following it would never end. The expected list
    // has no category under /a/loop, which means the link is not walked.
    std::filesystem::create_directory_symlink(dir.file("root"), dir.file("root/a/loop"));
    LoadFolder(dir.file("root"));

    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    for (qte_textures_category_s* category : Categories())
        seen.push_back({category->name, Names(category)});
    // Categories come from the root downward, and names within one category sort bytewise, so
    // 'four' comes before 'three'.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::vector<std::string>>>{
                        {"root", {"с пробелом и кириллицей"}},
                        {"/a", {"a/one"}},
                        {"/a/b", {"a/b/two"}},
                        {"/a/b/c", {"a/b/c/four", "a/b/c/three"}},
                    }));
    // Skipping all those files and the link prints nothing.
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(PlendoTest, APictureWhosePathDoesNotFitIsSkippedWithALine)
{
    // The folder's name fits a category's name; with the file's the path has 302 bytes.
    std::string folder = "d" + std::string(200, 'x');
    // Only short.png may become a texture. The single printed line must contain the name of the
    // skipped file.
    std::string file = std::string(95, 'f') + ".png";
    dir.write("root/" + folder + "/" + file, "x");
    dir.write("root/short.png", "x");
    LoadFolder(dir.file("root"));

    size_t textures = 0;
    for (qte_textures_category_s* category : Categories())
        textures += category->textureCount;
    EXPECT_EQ(textures, 1u);
    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_NE(host.prints[0].find(file), std::string::npos) << host.prints[0];
}

TEST_F(PlendoTest, AFolderWhoseNameDoesNotFitIsSkippedWithALine)
{
    std::string deep = std::string(200, 'x') + "/" + std::string(100, 'y');
    dir.write("root/" + deep + "/p.png", "x");
    LoadFolder(dir.file("root"));

    std::vector<std::string> names;
    for (qte_textures_category_s* category : Categories())
        names.push_back(category->name);
    // The 200-character folder still fits a category name and becomes a category, though it holds
    // no picture. Its 100-character child would make the name too long, so that folder and its
    // p.png are dropped with one line.
    EXPECT_EQ(names, (std::vector<std::string>{"root", "/" + std::string(200, 'x')}));
    EXPECT_EQ(host.prints.size(), 1u) << host.AllPrints();
}

TEST_F(PlendoTest, WindowsSeparatorsAndOtherLetterCaseFindTheFolder)
{
    dir.write("Game/Textures/wall.png", "x");
    // The configured path uses backslashes and a different letter case from the folder on disk.
    // The category keeps the configured last component as its name.
    std::string configured = dir.path() + "\\game\\TEXTURES";
    LoadFolder(configured);

    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_STREQ(categories[0]->name, "TEXTURES");
    EXPECT_EQ(Names(categories[0]), (std::vector<std::string>{"wall"}));
}

TEST_F(PlendoTest, MissingFolderAndMissingListFile)
{
    // A folder that does not exist still yields its category, with no textures.
    LoadFolder(dir.file("nowhere"));
    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0]->textureCount, 0);
    // The plug-in is released before it is loaded again with the new configuration.
    plugin.reset();

    // An empty configuration lists no folder, so there is no category at all.
    host.files.write("plugins/cfg/plendo.cfg", "");
    Load();
    EXPECT_TRUE(Categories().empty());
}

TEST_F(PlendoTest, ThePictureFileBecomesTheImage)
{
    dir.write("tex/metal/plate01.tga", "the picture's bytes");
    LoadFolder(dir.file("tex"));
    qte_textures_category_s* metal = Find("/metal");
    ASSERT_NE(metal, nullptr);
    qte_texture_s* texture = metal->textures.data[0];

    // The host receives the file's bytes unchanged, under the texture's name without extension,
    // and the image it returns is stored in the texture.
    LoadImage(texture);
    ASSERT_EQ(host.images.size(), 1u);
    EXPECT_EQ(host.images[0].name, "metal/plate01");
    EXPECT_EQ(host.images[0].bytes, "the picture's bytes");
    EXPECT_EQ(texture->image, host.images[0].image);

    std::filesystem::remove(dir.file("tex/metal/plate01.tga"));
    // A copy with its image cleared asks for the deleted file. No image is made and the host
    // records no second image.
    qte_texture_s copy = *texture;
    copy.image = nullptr;
    LoadImage(&copy);
    EXPECT_EQ(copy.image, nullptr);
    EXPECT_EQ(host.images.size(), 1u);
}
