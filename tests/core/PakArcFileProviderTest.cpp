/*
 * Checks the pak archive reader against archives built in a temporary application folder. Names
 * are found without regard to case, the first of two matching entries wins, loaded buffers end in
 * a zero byte and are released with free, and one reader serves two threads at once. A damaged
 * header or directory makes an optional archive refuse to open and writes one console log line. A
 * required archive that is missing or damaged ends the process with a fatal status.
 */
#include "core/PakArcFileProvider.h"

#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Deleter for the buffers Load returns; the caller owns them and releases them with free.
struct FreePakBuffer
{
    void operator()(char* buffer) const { free(buffer); }
};
using PakBuffer = std::unique_ptr<char, FreePakBuffer>;

std::string LoadText(QTE_PakArcFileProvider& pak, const char* name)
{
    int32_t size = -1;
    PakBuffer buffer(pak.Load(name, &size));
    if (!buffer)
        return "<none>";
    return std::string(buffer.get(), static_cast<size_t>(size));
}

// Two small entries, whose header and directory the damage cases below alter in place.
PakBuilder TwoFiles()
{
    PakBuilder builder;
    builder.add("shaders/glsl/flat.vsh", "void main() {}").add("textures/zone.png", "PNG");
    return builder;
}
} // namespace

TEST(PakArcFileProvider, FindsNamesWithoutRegardToCase)
{
    AppDirectoryScope app;
    app.dir().write("test.pak", PakBuilder().add("Textures/Zone.png", "zone").build());
    QTE_PakArcFileProvider pak("test.pak", false);
    ASSERT_TRUE(pak.IsOpen());
    EXPECT_EQ(LoadText(pak, "textures/zone.png"), "zone");
    EXPECT_EQ(LoadText(pak, "TEXTURES/ZONE.PNG"), "zone");
    EXPECT_TRUE(pak.Exists("textures/ZONE.png"));
    // Size gives the stored byte count, four for "zone", and 0 for a name not in the archive.
    EXPECT_EQ(pak.Size("textures/zone.png"), 4);
    // Separators are not converted.
    EXPECT_FALSE(pak.Exists("textures\\zone.png"));
    EXPECT_FALSE(pak.Exists("textures/zone"));
    EXPECT_EQ(pak.Size("missing.txt"), 0);
}

TEST(PakArcFileProvider, FirstOfDuplicateEntriesIsServed)
{
    AppDirectoryScope app;
    app.dir().write("test.pak", PakBuilder().add("a.txt", "first").add("A.TXT", "second").build());
    QTE_PakArcFileProvider pak("test.pak", false);
    // Both names match "a.txt" without regard to case, so the lookup must stop at the first
    // directory entry.
    EXPECT_EQ(LoadText(pak, "a.txt"), "first");
}

TEST(PakArcFileProvider, LoadedBufferEndsInZeroAndMissingNameLeavesSize)
{
    AppDirectoryScope app;
    app.dir().write("test.pak", PakBuilder().add("text.txt", "abc").add("empty.txt", "").build());
    QTE_PakArcFileProvider pak("test.pak", false);

    int32_t size = 0;
    PakBuffer text(pak.Load("text.txt", &size));
    ASSERT_TRUE(text);
    EXPECT_EQ(size, 3);
    // One zero byte follows the data, so the buffer also reads as a C string.
    EXPECT_STREQ(text.get(), "abc");

    size = 77;
    PakBuffer empty(pak.Load("empty.txt", &size));
    ASSERT_TRUE(empty);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(empty.get()[0], '\0');

    size = 77;
    EXPECT_EQ(pak.Load("missing.txt", &size), nullptr);
    // On a miss, Load returns null and leaves the size unwritten, even for an empty entry's
    // neighbour.
    EXPECT_EQ(size, 77);
}

TEST(PakArcFileProvider, EmptyDirectoryOpensWithNoEntries)
{
    AppDirectoryScope app;
    app.dir().write("test.pak", PakBuilder().build());
    // A directory with no entries is valid even for a required archive, and the empty name finds
    // nothing.
    QTE_PakArcFileProvider pak("test.pak", true);
    EXPECT_TRUE(pak.IsOpen());
    EXPECT_EQ(pak.FindEntry(""), nullptr);
    EXPECT_FALSE(pak.Exists("anything"));
}

TEST(PakArcFileProvider, DataShortenedAfterOpeningIsAFailureNotZeros)
{
    AppDirectoryScope app;
    PakBuilder builder = TwoFiles();
    app.dir().write("test.pak", builder.build());
    QTE_PakArcFileProvider pak("test.pak", false);
    // Cutting the file to 20 bytes after the directory was read leaves the entry's data
    // unreadable. Load must fail and log instead of handing back a zero-filled buffer.
    std::filesystem::resize_file(app.dir().file("test.pak"), 20);

    int32_t size = 5;
    EXPECT_EQ(pak.Load("textures/zone.png", &size), nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_NE(app.read("conlog.txt").find("Не удалось прочитать textures/zone.png из архива test.pak"),
              std::string::npos);
}

TEST(PakArcFileProvider, TwoThreadsLoadFromOneArchive)
{
    AppDirectoryScope app;
    std::string first(4096, 'a');
    std::string second(4096, 'b');
    app.dir().write("test.pak", PakBuilder().add("first.bin", first).add("second.bin", second).build());
    QTE_PakArcFileProvider pak("test.pak", false);

    auto loadMany = [&pak](const char* name, const std::string& expected, bool* allEqual)
    {
        *allEqual = true;
        for (int i = 0; i < 300; ++i)
        {
            int32_t size = 0;
            PakBuffer buffer(pak.Load(name, &size));
            *allEqual =
                *allEqual && buffer && std::string(buffer.get(), static_cast<size_t>(size)) == expected;
        }
    };
    bool firstEqual = false;
    bool secondEqual = false;
    // Each thread loads its own entry 300 times through the shared reader; a wrong or missing
    // buffer on any pass clears its flag.
    std::thread other(loadMany, "first.bin", std::cref(first), &firstEqual);
    loadMany("second.bin", second, &secondEqual);
    other.join();
    EXPECT_TRUE(firstEqual);
    EXPECT_TRUE(secondEqual);
}

namespace
{
// One way to corrupt a built archive, with the single log line expected when it is opened.
struct DamageCase
{
    const char* name;
    std::function<void(const PakBuilder&, std::string&)> damage;
    const char* message;
};

const char* const BAD_FORMAT = "Недопустимый формат архива: test.pak";
const char* const BAD_DIRECTORY = "Поврежден каталог архива: test.pak";

// Each case breaks one rule: a header that is too short or has the wrong magic; a directory size
// that is negative, not a multiple of 64 or past the file; a directory offset that is negative or
// runs off the end; or an entry with no name terminator, or an offset or size that is negative,
// huge or past the archive.
const DamageCase DAMAGE_CASES[] = {
    {"TooShortForHeader", [](const PakBuilder&, std::string& pak) { pak.resize(11); }, BAD_FORMAT},
    {"MagicInLowerCase", [](const PakBuilder&, std::string& pak) { pak.replace(0, 4, "pack"); }, BAD_FORMAT},
    {"DirectorySizeNotMultipleOf64",
     [](const PakBuilder&, std::string& pak)
     { PakBuilder::setInt32(pak, PakBuilder::DIRECTORY_SIZE_FIELD, 100); },
     BAD_DIRECTORY},
    {"NegativeDirectorySize",
     [](const PakBuilder&, std::string& pak)
     { PakBuilder::setInt32(pak, PakBuilder::DIRECTORY_SIZE_FIELD, -64); },
     BAD_DIRECTORY},
    {"DirectorySizeBeyondFile",
     [](const PakBuilder&, std::string& pak)
     { PakBuilder::setInt32(pak, PakBuilder::DIRECTORY_SIZE_FIELD, 0x7FFFFFC0); },
     BAD_DIRECTORY},
    {"DirectoryOutOfBounds",
     [](const PakBuilder&, std::string& pak) {
         // Starts the directory 64 bytes before the end, so two 64-byte entries would run 64 bytes
         // past it.
         PakBuilder::setInt32(pak, PakBuilder::DIRECTORY_OFFSET_FIELD, static_cast<int32_t>(pak.size()) - 64);
     },
     BAD_DIRECTORY},
    {"NegativeDirectoryOffset",
     [](const PakBuilder&, std::string& pak)
     { PakBuilder::setInt32(pak, PakBuilder::DIRECTORY_OFFSET_FIELD, -12); },
     BAD_DIRECTORY},
    {"EntryNameWithoutZero",
     [](const PakBuilder& b, std::string& pak)
     { pak.replace(b.entryNameField(1), 56, std::string(56, 'x')); },
     BAD_DIRECTORY},
    {"NegativeEntryOffset",
     [](const PakBuilder& b, std::string& pak) { PakBuilder::setInt32(pak, b.entryOffsetField(0), -1); },
     BAD_DIRECTORY},
    {"NegativeEntrySize",
     [](const PakBuilder& b, std::string& pak) { PakBuilder::setInt32(pak, b.entrySizeField(1), -3); },
     BAD_DIRECTORY},
    {"HugeEntrySize",
     [](const PakBuilder& b, std::string& pak)
     { PakBuilder::setInt32(pak, b.entrySizeField(0), 0x7FFFFFFF); },
     BAD_DIRECTORY},
    {"EntryEndsPastArchive",
     [](const PakBuilder& b, std::string& pak)
     { PakBuilder::setInt32(pak, b.entryOffsetField(1), static_cast<int32_t>(pak.size()) - 2); },
     BAD_DIRECTORY},
};
} // namespace

TEST(PakArcFileProvider, DamagedOptionalArchiveIsRefusedWithMessage)
{
    for (const DamageCase& damage : DAMAGE_CASES)
    {
        SCOPED_TRACE(damage.name);
        AppDirectoryScope app;
        PakBuilder builder = TwoFiles();
        std::string archive = builder.build();
        damage.damage(builder, archive);
        app.dir().write("test.pak", archive);

        QTE_PakArcFileProvider pak("test.pak", false);
        EXPECT_FALSE(pak.IsOpen());
        EXPECT_FALSE(pak.Exists("textures/zone.png"));
        // The log must hold exactly this one message.
        EXPECT_EQ(app.read("conlog.txt"), std::string(damage.message) + "\n");
    }
}

TEST(PakArcFileProvider, UndamagedFixtureOpens)
{
    AppDirectoryScope app;
    app.dir().write("test.pak", TwoFiles().build());
    QTE_PakArcFileProvider pak("test.pak", false);
    EXPECT_TRUE(pak.IsOpen());
    EXPECT_EQ(LoadText(pak, "shaders/glsl/flat.vsh"), "void main() {}");
    EXPECT_EQ(LoadText(pak, "textures/zone.png"), "PNG");
    EXPECT_EQ(app.read("conlog.txt"), "");
}

TEST(PakArcFileProviderDeathTest, RequiredArchiveMissingOrDamagedIsFatal)
{
    // The fast style forks without re-running the test body, so the child works in this folder and
    // its log is read back afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    AppDirectoryScope app;
    EXPECT_EXIT(QTE_PakArcFileProvider("test.pak", true),
                testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
    EXPECT_EQ(app.read("conlog.txt"), "Отсутствует необходимый файл: test.pak\n");

    // Reruns three damage cases with the archive marked required: one bad format and two bad
    // directories.
    for (const DamageCase& damage : {DAMAGE_CASES[1], DAMAGE_CASES[2], DAMAGE_CASES[7]})
    {
        SCOPED_TRACE(damage.name);
        PakBuilder builder = TwoFiles();
        std::string archive = builder.build();
        damage.damage(builder, archive);
        app.dir().write("test.pak", archive);
        // Empties the log before each case, so only that case's message is compared.
        app.dir().write("conlog.txt", "");
        EXPECT_EXIT(QTE_PakArcFileProvider("test.pak", true),
                    testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
        EXPECT_EQ(app.read("conlog.txt"), std::string(damage.message) + "\n");
    }
}
