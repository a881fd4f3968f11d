/*
 * Tests the provider list behind QTE_FS_LoadFile and QTE_FS_FileExists: after QTE_FS_Init the
 * program folder is searched before zzzeditor.pak, and credits.pak joins the list when present and
 * readable. A load returns a buffer freed with QTE_FS_FreeFile, ending in a zero byte after its
 * size, and reports the size through an out parameter that is 0 when no buffer comes back. The
 * fixture's destructor shuts the list down, so each test builds its own; QTE_ReadDiskFile is
 * checked separately.
 */
#include "core/FileSystem.h"
#include "BuildPaths.h"

#include "core/ConsoleOutput.h"
#include "core/DiskDataProvider.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/FileContents.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// Deleter that lets unique_ptr free buffers through QTE_FS_FreeFile instead of delete.
struct FreeFile
{
    void operator()(char* buffer) const { QTE_FS_FreeFile(buffer); }
};
using Buffer = std::unique_ptr<char, FreeFile>;

// A program folder of the test's own; the provider list is taken down after each test.
class FileSystem : public testing::Test
{
protected:
    ~FileSystem() override { QTE_FS_Shutdown(); }

    // The file's text through the provider list, "<none>" for a null answer.
    std::string Load(const char* name, int32_t* sizeOut = nullptr)
    {
        // A size of -1 is never reported, so a size the call left unset would fail the checks.
        int32_t size = -1;
        Buffer buffer(QTE_FS_LoadFile(name, &size));
        if (sizeOut)
            *sizeOut = size;
        if (!buffer)
            return "<none>";
        // A zero byte one past the reported size is required of every returned buffer, including
        // an empty one.
        EXPECT_EQ(buffer.get()[size], '\0');
        return std::string(buffer.get(), static_cast<size_t>(size));
    }

    AppDirectoryScope app;
};
} // namespace

TEST_F(FileSystem, FolderBeatsArchiveAndEmptyFileFallsThrough)
{
    app.dir().write("zzzeditor.pak", PakBuilder()
                                         .add("layouts/main.txt", "from archive")
                                         .add("shaders/glsl/flat.fsh", "archived shader")
                                         .add("only/archived.txt", "archived")
                                         .build());
    app.dir().write("layouts/main.txt", "from folder");
    // An empty loose file does not hide the archived one: the folder copy is passed over and the
    // archive's text comes back.
    app.dir().write("shaders/glsl/flat.fsh", "");
    app.dir().write("only/folder.txt", "loose");
    QTE_FS_Init();

    EXPECT_EQ(Load("layouts/main.txt"), "from folder");
    EXPECT_EQ(Load("shaders/glsl/flat.fsh"), "archived shader");
    EXPECT_EQ(Load("only/archived.txt"), "archived");
    EXPECT_EQ(Load("only/folder.txt"), "loose");
    // The disk provider passes names on unchanged; only the archive ignores case.
    EXPECT_EQ(Load("ONLY/ARCHIVED.TXT"), "archived");
    EXPECT_EQ(Load("ONLY/FOLDER.TXT"), "<none>");
}

TEST_F(FileSystem, EmptyEverywhereOrMissingYieldsNothing)
{
    app.dir().write("zzzeditor.pak", PakBuilder().add("empty/in_archive.txt", "").build());
    app.dir().write("empty/in_folder.txt", "");
    QTE_FS_Init();

    int32_t size = -1;
    // An empty loose file gives no buffer but size 0, and it still counts as existing.
    EXPECT_EQ(Load("empty/in_folder.txt", &size), "<none>");
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(QTE_FS_FileExists("empty/in_folder.txt"));

    // The last provider holds the file empty: its one-byte answer is passed on.
    EXPECT_EQ(Load("empty/in_archive.txt", &size), "");
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(QTE_FS_FileExists("empty/in_archive.txt"));

    EXPECT_EQ(Load("missing.txt", &size), "<none>");
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(QTE_FS_FileExists("missing.txt"));
    // A folder is not a file.
    EXPECT_FALSE(QTE_FS_FileExists("empty"));
    // A directory is neither reported as an existing file nor loaded.
    EXPECT_EQ(Load("empty"), "<none>");
}

TEST_F(FileSystem, CreditsArchiveJoinsTheListWhenPresent)
{
    app.dir().write("zzzeditor.pak", PakBuilder().build());
    QTE_FS_Init();
    // Without credits.pak the flag is 0; a second QTE_FS_Init picks up the newly written archive,
    // whose lookups ignore case.
    EXPECT_EQ(g_bCreditsPakPresent, 0);
    EXPECT_FALSE(QTE_FS_FileExists("credits/Gothic.xft"));

    app.dir().write("credits.pak", PakBuilder().add("credits/Gothic.xft", "font").build());
    QTE_FS_Init();
    EXPECT_EQ(g_bCreditsPakPresent, 1);
    EXPECT_EQ(Load("credits/gothic.xft"), "font");
}

TEST_F(FileSystem, DamagedCreditsArchiveIsLeftOut)
{
    app.dir().write("zzzeditor.pak", PakBuilder().add("a.txt", "a").build());
    // An archive that has a header but no directory is left out with one log line, and the rest of
    // the list still works.
    app.dir().write("credits.pak", "PACK but nothing more");
    QTE_FS_Init();
    EXPECT_EQ(g_bCreditsPakPresent, 0);
    EXPECT_EQ(Load("a.txt"), "a");
    EXPECT_EQ(app.read("conlog.txt"), "Поврежден каталог архива: credits.pak\n");
}

TEST_F(FileSystem, ShutdownEmptiesTheList)
{
    app.dir().write("zzzeditor.pak", PakBuilder().build());
    app.dir().write("a.txt", "a");
    QTE_FS_Init();
    EXPECT_TRUE(QTE_FS_FileExists("a.txt"));
    QTE_FS_Shutdown();
    int32_t size = -1;
    // After shutdown the list is empty, so even a loose file is not found and the size is 0.
    EXPECT_EQ(Load("a.txt", &size), "<none>");
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(QTE_FS_FileExists("a.txt"));
}

TEST_F(FileSystem, BuiltProgramDataIsReadFromItsArchive)
{
    // Uses the archive built with the program, so a file with a Cyrillic name, read from the
    // source data folder, must match both as stored and with its folder in capitals.
    app.dir().write("zzzeditor.pak", ReadWholeFile(std::string(QTE_PROGRAM_DIR) + "/zzzeditor.pak"));
    QTE_FS_Init();
    std::string preset = ReadSourceFile("data/map_scripts/По умолчанию.txt");
    ASSERT_FALSE(preset.empty());
    EXPECT_EQ(Load("map_scripts/По умолчанию.txt"), preset);
    EXPECT_EQ(Load("MAP_SCRIPTS/По умолчанию.txt"), preset);
}

TEST(FileSystemDeathTest, MissingProgramArchiveIsFatal)
{
    // With the fast style the child runs the statement and must exit with
    // FATAL_STATUS_SEEN_BY_PARENT; the parent then reads the log line the child wrote.
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    EXPECT_EXIT(QTE_FS_Init(), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
    EXPECT_EQ(app.read("conlog.txt"), "Отсутствует необходимый файл: zzzeditor.pak\n");
}

TEST(ReadDiskFile, ReadsWholeFileOrNothing)
{
    TempDir dir;
    // Six bytes including a zero byte come back whole with their size, followed by an added zero,
    // so a seventh byte is compared too.
    dir.write("map.tqm", std::string("TOVR\0\1", 6));
    int32_t size = -1;
    std::unique_ptr<char, FreeFile> buffer(QTE_ReadDiskFile(dir.file("map.tqm").c_str(), &size));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(std::string(buffer.get(), 7), std::string("TOVR\0\1\0", 7));

    size = -1;
    // A missing path and a directory both return null with size 0.
    EXPECT_EQ(QTE_ReadDiskFile(dir.file("missing.tqm").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_EQ(QTE_ReadDiskFile(dir.path().c_str(), &size), nullptr);
    EXPECT_EQ(size, 0);
}
