// PACK archives of the game as the render engine reads them, whole and damaged.

#include "plugins/Pavrel/PakFile.h"
#include "core/common/ElfHash.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string Loaded(const RE_PakFile& pak, const char* name)
{
    // Starts at -1 so that a miss which leaves the size untouched fails the check below.
    int32_t size = -1;
    void* bytes = pak.LoadFile(name, &size);
    std::string text = bytes ? std::string(static_cast<char*>(bytes), static_cast<size_t>(size)) : "<none>";
    if (!bytes)
        EXPECT_EQ(size, 0) << name;
    free(bytes);
    return text;
}

// Collects the names of the list's records in the list's own order.
std::vector<std::string> Names(const RE_FileNameList& list)
{
    std::vector<std::string> names;
    for (const re_file_name_s& record : list)
        names.emplace_back(record.name);
    return names;
}

// Every kind of directory damage expects this one message. The %s is filled with the archive's
// path by snprintf in the test.
const char* const DIRECTORY_MESSAGE = "RE_PakFile(): файл %s имеет неправильное описание файлов!";
} // namespace

TEST_F(PavrelTest, ArchiveEntriesByHashInDirectoryOrder)
{
    // Two names of one hash: the first in directory order answers for both.
    ASSERT_EQ(ElfHash("ab"), ElfHash("bR"));
    // Five entries, with "ab" added before "bR" so that it comes first in the directory.
    game.write("a.pak", PakBuilder()
                            .add("models/barney.mdl", "IDST-barney")
                            .add("sound/x.wav", "RIFF")
                            .add("ab", "first")
                            .add("bR", "second")
                            .add("Sound/Y.WAV", "RIFF-y")
                            .build());
    RE_PakFile pak(game.file("a.pak").c_str());
    // Both colliding names are kept as entries; the collision costs only the lookup of the second.
    EXPECT_EQ(pak.Entries().count, 5u);
    EXPECT_EQ(Loaded(pak, "models/barney.mdl"), "IDST-barney");
    EXPECT_EQ(Loaded(pak, "ab"), "first");
    // The second entry of the pair cannot be reached by its name at all.
    EXPECT_EQ(Loaded(pak, "bR"), "first");
    EXPECT_EQ(Loaded(pak, "Sound/Y.WAV"), "RIFF-y");
    // Stored names are compared by hash alone, so letter case counts.
    EXPECT_EQ(Loaded(pak, "sound/y.wav"), "<none>");
    EXPECT_EQ(Loaded(pak, "models/gman.mdl"), "<none>");

    RE_FileNameList list;
    // Matching is case-sensitive too: "*.wav" finds "sound/x.wav" but not "Sound/Y.WAV".
    pak.ListFiles(list, "*.wav");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"sound/x.wav"}));
    // ListFiles appends without clearing the list, so after the three calls it holds one match
    // from each, in call order.
    pak.ListFiles(list, "*.WAV");
    pak.ListFiles(list, "barney.*");
    // "barney.*" still finds "models/barney.mdl", so the folder part of a stored name does not
    // have to match the pattern.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"sound/x.wav", "Sound/Y.WAV", "models/barney.mdl"}));
    // A whole archive prints nothing, even with a hash collision in it.
    EXPECT_TRUE(host.prints.empty());
}

// Damage that would make a read leave the file, or a name run past its field, refuses the whole
// archive with a message; nothing is read out of bounds.
TEST_F(PavrelTest, DamagedArchivesHoldNoEntries)
{
    // The builder is kept so that its field offsets can locate entries within the built bytes.
    PakBuilder builder;
    builder.add("models/a.mdl", "0123456789").add("models/b.mdl", "abcdef");
    const std::string good = builder.build();
    const std::string directoryMessage = DIRECTORY_MESSAGE;

    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Returns a copy of the good archive with one int32 overwritten at the given position.
    auto damaged = [&](size_t position, int32_t value)
    {
        std::string bytes = good;
        PakBuilder::setInt32(bytes, position, value);
        return bytes;
    };
    // Entry 1's name field is filled with 'x' across its whole width, so no zero byte ends the
    // name.
    std::string unterminated = good;
    unterminated.replace(builder.entryNameField(1), PakBuilder::NAME_FIELD_SIZE,
                         std::string(PakBuilder::NAME_FIELD_SIZE, 'x'));
    std::string badMagic = good;
    badMagic[0] = 'K';
    // Offsets and sizes below are set relative to the real length so that they land at or just
    // past the end. For example, entry 1 ("abcdef", size 6) moved to fileSize - 2 runs 4 bytes
    // past the end.
    const int32_t fileSize = static_cast<int32_t>(good.size());
    const Case cases[] = {
        {"empty file", "", DIRECTORY_MESSAGE},
        {"shorter than its header", std::string("PACK\x0c", 5), DIRECTORY_MESSAGE},
        {"wrong magic", badMagic,
         "RE_PakFile(): файл %s имеет неправильную сигнатуру(поврежденный/неподерживаемый формат)!"},
        {"directory length not a multiple of 64", damaged(PakBuilder::DIRECTORY_SIZE_FIELD, 100),
         DIRECTORY_MESSAGE},
        {"negative directory length", damaged(PakBuilder::DIRECTORY_SIZE_FIELD, -64), DIRECTORY_MESSAGE},
        {"directory past the end", damaged(PakBuilder::DIRECTORY_SIZE_FIELD, 64 * 100), DIRECTORY_MESSAGE},
        {"negative directory offset", damaged(PakBuilder::DIRECTORY_OFFSET_FIELD, -12), DIRECTORY_MESSAGE},
        {"directory offset past the end", damaged(PakBuilder::DIRECTORY_OFFSET_FIELD, fileSize),
         DIRECTORY_MESSAGE},
        {"entry past the end", damaged(builder.entryOffsetField(1), fileSize - 2), DIRECTORY_MESSAGE},
        {"entry size past the end", damaged(builder.entrySizeField(0), fileSize), DIRECTORY_MESSAGE},
        {"negative entry size", damaged(builder.entrySizeField(1), -1), DIRECTORY_MESSAGE},
        {"negative entry offset", damaged(builder.entryOffsetField(0), -4), DIRECTORY_MESSAGE},
        {"name without its zero", unterminated, DIRECTORY_MESSAGE},
    };
    // The records are cleared for each case, so the check sees exactly the one message this
    // archive produced.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.ClearRecords();
        game.write("damaged.pak", c.bytes);
        RE_PakFile pak(game.file("damaged.pak").c_str());
        EXPECT_EQ(pak.Entries().count, 0u);
        // A name that was valid in the good archive still gives nothing.
        EXPECT_EQ(Loaded(pak, "models/a.mdl"), "<none>");
        char expected[512];
        // The expected text is the case's format string with the damaged archive's path
        // substituted.
        snprintf(expected, sizeof(expected), c.message, game.file("damaged.pak").c_str());
        EXPECT_EQ(host.prints, std::vector<std::string>{expected});
    }

    host.ClearRecords();
    // A file that does not exist gets its own message and no entries.
    RE_PakFile missing(game.file("none.pak").c_str());
    EXPECT_EQ(missing.Entries().count, 0u);
    EXPECT_EQ(host.prints,
              std::vector<std::string>{"RE_PakFile(): файл " + game.file("none.pak") + " не открывается!"});
}

// The archive is opened again for every read: one cut short since gives nothing.
TEST_F(PavrelTest, ArchiveCutShortAfterOpeningGivesNothing)
{
    // The 4000-byte entry guarantees that cutting the file to 100 bytes removes its data.
    game.write("a.pak", PakBuilder().add("models/a.mdl", std::string(4000, 'm')).add("b.txt", "b").build());
    RE_PakFile pak(game.file("a.pak").c_str());
    ASSERT_EQ(pak.Entries().count, 2u);
    // The file is cut only after the constructor has read the directory, so both entries are still
    // listed.
    std::filesystem::resize_file(game.file("a.pak"), 100);
    EXPECT_EQ(Loaded(pak, "models/a.mdl"), "<none>");
    // With the file removed, even the small entry gives nothing.
    std::filesystem::remove(game.file("a.pak"));
    EXPECT_EQ(Loaded(pak, "b.txt"), "<none>");
}
