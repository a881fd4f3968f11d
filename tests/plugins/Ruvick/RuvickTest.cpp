/*
 * Runs the Ruvick texture plug-in on packs built in memory by WadBuilder. Each listed pack becomes
 * one category named after its file without extension, and each miptex entry becomes a texture.
 * Loading a texture makes the plug-in hand the host an XRAW block: Decode catches that block and
 * ParseXraw splits it, so the tests can check pixel bytes directly. Named builds the bare records
 * the host makes for a name, which the plug-in looks up across the packs. Further tests cover name
 * case, brace textures, skipped lump types, unreadable packs, damaged lumps and deleted packs,
 * counting the lines and message boxes each one produces.
 */
#include "tests/plugins/texframe/TexturePluginTest.h"

#include "tests/support/WadBuilder.h"

#include <cstring>
#include <filesystem>

namespace
{
class RuvickTest : public TexturePluginTest
{
protected:
    RuvickTest() : TexturePluginTest("Ruvick", "plugins/cfg/ruvick.cfg") {}

    // Writes the pack under the test's folder and answers its path.
    std::string WritePack(const std::string& name, const WadBuilder& pack)
    {
        dir.write(name, pack.build());
        return dir.file(name);
    }

    // Lists the packs for every configuration and loads the plug-in.
    void LoadPacks(const std::vector<std::string>& paths)
    {
        std::string text;
        for (const std::string& path : paths)
            text += "dir \"" + path + "\"\nuse_in_cfg \"*\"\n";
        WriteConfig(text);
        Load();
    }

    qte_texture_s* Texture(size_t category, size_t index)
    {
        std::vector<qte_textures_category_s*> categories = Categories();
        // An index out of range records a failure and gives null, so the test fails instead of
        // reading past the list.
        if (category >= categories.size() || index >= categories[category]->textures.count)
        {
            ADD_FAILURE() << "no texture " << index << " in category " << category;
            return nullptr;
        }
        return categories[category]->textures.data[index];
    }

    // Loads the texture and answers the XRAW block the host was given; empty when none.
    std::string Decode(qte_texture_s* texture)
    {
        // The host's image list is compared before and after the load; no new entry means no image
        // was made, and an empty string stands for that.
        size_t before = host.images.size();
        LoadImage(texture);
        if (host.images.size() == before)
            return {};
        // The image the host returned must also be the one the plug-in stored in the texture.
        EXPECT_EQ(texture->image, host.images.back().image);
        return host.images.back().bytes;
    }

    // A texture record the host makes for a name: no lump of its own.
    static qte_texture_s Named(const char* name)
    {
        // Every field starts at zero, so the record has no image and no lump; only the name is
        // set.
        qte_texture_s texture{};
        strcpy(texture.name, name);
        return texture;
    }
};

// Holds the header of an XRAW block as this test reads it: four magic bytes, a 16-bit width at
// offset 4 and height at 6, one byte of bits per pixel at 8, then the pixels.
struct Xraw
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t bits = 0;
    std::string pixels;
};

Xraw ParseXraw(const std::string& block)
{
    Xraw xraw;
    // Nine bytes is the header size. Anything shorter or with other magic is recorded as a failure
    // and gives an all-zero Xraw.
    if (block.size() < 9 || block.compare(0, 4, "XRAW") != 0)
    {
        ADD_FAILURE() << "not an XRAW block";
        return xraw;
    }
    // memcpy reads the 16-bit fields from unaligned offsets in the machine's byte order.
    memcpy(&xraw.width, block.data() + 4, 2);
    memcpy(&xraw.height, block.data() + 6, 2);
    xraw.bits = static_cast<uint8_t>(block[8]);
    xraw.pixels = block.substr(9);
    return xraw;
}
} // namespace

TEST_F(RuvickTest, EntryNamesAsStoredAndFoundInAnyCase)
{
    WadBuilder pack;
    // The stored name has bytes after its terminating zero, and the expected entry name stops at
    // that zero: "abc".
    pack.add(std::string("abc\0junk", 8), PatternMiptexLump("abc", 16, 16));
    // Sixteen characters fill the name field with no zero, and the name is still read whole.
    pack.add("SIXTEENCHARSLONG", PatternMiptexLump("SIXTEENCHARSLONG", 16, 16));
    pack.add("+0~LAMP_A", PatternMiptexLump("+0~LAMP_A", 16, 16));
    pack.add("{GRATE", PatternMiptexLump("{GRATE", 16, 16));
    pack.add("!WATER1", PatternMiptexLump("!WATER1", 16, 16));
    LoadPacks({WritePack("halflife.wad", pack)});

    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_STREQ(categories[0]->name, "halflife");
    EXPECT_EQ(categories[0]->path, dir.file("halflife.wad"));
    EXPECT_EQ(categories[0]->textureCount, 5);
    EXPECT_EQ(Names(categories[0]),
              (std::vector<std::string>{"abc", "SIXTEENCHARSLONG", "+0~LAMP_A", "{GRATE", "!WATER1"}));

    // A texture of the pack turns lower case when it loads.
    qte_texture_s* lamp = Texture(0, 2);
    EXPECT_EQ(ParseXraw(Decode(lamp)).width, 16);
    EXPECT_STREQ(lamp->name, "+0~lamp_a");

    // Records the host makes for a name find the entry whatever the case.
    for (const char* name : {"ABC", "sixteencharslong", "+0~Lamp_A", "{grate", "!water1"})
    {
        qte_texture_s texture = Named(name);
        EXPECT_EQ(ParseXraw(Decode(&texture)).height, 16) << name;
        EXPECT_NE(texture.image, nullptr) << name;
    }
    // A host record named in upper case is lowered when it loads, and the image is registered with
    // the host under the lower-case name.
    qte_texture_s lower = Named("ABC");
    Decode(&lower);
    EXPECT_STREQ(lower.name, "abc");
    EXPECT_EQ(host.images.back().name, "abc");
}

TEST_F(RuvickTest, MiptexesBecomeXrawBlocksWithTheRowsBottomUp)
{
    WadBuilder pack;
    // A non-square size checks that width and height are not swapped and that rows flip; 512 by
    // 512 gives a large block.
    const std::vector<std::pair<uint32_t, uint32_t>> sizes = {{16, 16}, {48, 80}, {512, 512}};
    for (auto [width, height] : sizes)
        pack.add("t" + std::to_string(width), PatternMiptexLump("t" + std::to_string(width), width, height));
    LoadPacks({WritePack("sizes.wad", pack)});

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        auto [width, height] = sizes[i];
        std::string block = Decode(Texture(0, i));
        // The block is 9 header bytes plus three bytes per pixel; for 48 by 80 that is 9 + 3840 *
        // 3 = 11529.
        EXPECT_EQ(block.size(), 9 + size_t(width) * height * 3);
        Xraw xraw = ParseXraw(block);
        EXPECT_EQ(xraw.width, width);
        EXPECT_EQ(xraw.height, height);
        EXPECT_EQ(xraw.bits, 24);
        // XRAW row r holds miptex row height - 1 - r; pixel index i has colour (i, 255 - i, i / 2).
        for (uint32_t row : {0u, height / 2, height - 1})
        {
            for (uint32_t x : {0u, width - 1})
            {
                // For 16 by 16, XRAW row 0 at x 15 reads miptex row 15, so the index is (15 + 15 *
                // 16) % 256 = 255.
                uint8_t index = static_cast<uint8_t>((x + (height - 1 - row) * width) % 256);
                // Pixels are three bytes each, and rows are packed with no padding between them.
                const char* pixel = xraw.pixels.data() + (size_t(row) * width + x) * 3;
                EXPECT_EQ(uint8_t(pixel[0]), index) << width << " row " << row << " x " << x;
                EXPECT_EQ(uint8_t(pixel[1]), uint8_t(255 - index));
                EXPECT_EQ(uint8_t(pixel[2]), uint8_t(index / 2));
            }
        }
    }
}

TEST_F(RuvickTest, BlueIsTransparentInBraceTexturesOnly)
{
    // Row 0: blue, red; row 1: red, blue.
    std::vector<WadColour> palette = {{200, 10, 10}};
    // Index 0 is (200, 10, 10) and index 255 is pure blue; every other entry is filler that no
    // pixel uses.
    palette.resize(256, WadColour{1, 2, 3});
    palette[255] = {0, 0, 255};
    std::vector<uint8_t> indices = {255, 0, 0, 255};
    WadBuilder pack;
    pack.add("{fence", MiptexLump("{fence", 2, 2, indices, palette));
    pack.add("fence", MiptexLump("fence", 2, 2, indices, palette));
    LoadPacks({WritePack("fence.wad", pack)});

    Xraw brace = ParseXraw(Decode(Texture(0, 0)));
    // The name starting with '{' gives 32 bits. The blue pixels become all four bytes zero, and
    // the other pixels get alpha 255.
    EXPECT_EQ(brace.bits, 32);
    // Bottom row first: red, blue; then blue, red.
    EXPECT_EQ(brace.pixels, std::string("\xc8\x0a\x0a\xff"
                                        "\x00\x00\x00\x00"
                                        "\x00\x00\x00\x00"
                                        "\xc8\x0a\x0a\xff",
                                        16));
    Xraw plain = ParseXraw(Decode(Texture(0, 1)));
    // Without '{' the same pixels stay 24-bit, and blue shows as blue.
    EXPECT_EQ(plain.bits, 24);
    EXPECT_EQ(plain.pixels, std::string("\xc8\x0a\x0a"
                                        "\x00\x00\xff"
                                        "\x00\x00\xff"
                                        "\xc8\x0a\x0a",
                                        12));
}

TEST_F(RuvickTest, PictureAndFontLumpsAreLeftOutWithALineNamingEachAndDecalsStay)
{
    // A picture lump: width, height, pixels, palette; a font lump: its header and glyph table.
    std::string picture =
        std::string("\x08\x00\x00\x00\x04\x00\x00\x00", 8) + std::string(32 + 2 + 768, '\x07');
    std::string font = std::string("\x00\x01\x00\x00\x10\x00\x00\x00", 8) + std::string(24, '\x01');
    WadBuilder pack;
    pack.add("wall", PatternMiptexLump("wall", 16, 16));
    pack.add("conchars", picture, WadBuilder::TYPE_PICTURE);
    pack.add("font", font, WadBuilder::TYPE_FONT);
    // A decal-typed entry holds a miptex and stays a texture, while the picture and font entries
    // are left out.
    pack.add("{blood1", PatternMiptexLump("{blood1", 16, 16), WadBuilder::TYPE_DECAL);
    const std::string path = WritePack("mixed.wad", pack);
    LoadPacks({path});

    EXPECT_EQ(Names(Categories()[0]), (std::vector<std::string>{"wall", "{blood1"}));
    EXPECT_EQ(Categories()[0]->textureCount, 2);
    // One line is printed for each left-out entry, in pack order, and the first also names the
    // pack's path.
    ASSERT_EQ(host.prints.size(), 2u) << host.AllPrints();
    EXPECT_NE(host.prints[0].find("conchars"), std::string::npos) << host.prints[0];
    EXPECT_NE(host.prints[0].find(path), std::string::npos) << host.prints[0];
    EXPECT_NE(host.prints[1].find("font"), std::string::npos) << host.prints[1];
    // Records are cleared so that decoding the decal can be seen to print nothing.
    host.ClearRecords();
    EXPECT_EQ(ParseXraw(Decode(Texture(0, 1))).bits, 32);
    EXPECT_TRUE(host.prints.empty()) << host.AllPrints();
}

TEST_F(RuvickTest, TheEarlierPackWinsAndAnEmptyPackIsAnEmptyCategory)
{
    std::vector<uint8_t> first(4, 1);
    std::vector<uint8_t> second(4, 2);
    std::vector<WadColour> palette = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    WadBuilder one;
    one.add("SAME", MiptexLump("SAME", 2, 2, first, palette));
    WadBuilder two;
    two.add("same", MiptexLump("same", 2, 2, second, palette));
    // The empty pack still becomes a category, placed in list order between the other two.
    LoadPacks({WritePack("one.wad", one), WritePack("empty.wad", WadBuilder()), WritePack("two.wad", two)});

    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_STREQ(categories[1]->name, "empty");
    EXPECT_EQ(categories[1]->textureCount, 0);
    // "Same" matches the entries of both packs whatever the case. Pixel 0's red is 10, which is
    // palette entry 1 from the first pack; the second pack would give 20.
    qte_texture_s texture = Named("Same");
    EXPECT_EQ(ParseXraw(Decode(&texture)).pixels[0], 10);
}

// A listed pack that cannot be read is left out with a line naming it; the packs after it load all the
// same, and the categories are sorted.
TEST_F(RuvickTest, APackThatCannotBeReadIsLeftOutWithALineAndThePacksAfterItLoad)
{
    WadBuilder good;
    good.add("wall", PatternMiptexLump("wall", 16, 16));
    WadBuilder huge = good;
    // Four cases break the header, each in a different way: a count the file cannot hold, a
    // directory offset past the file's end, a negative count, and a different magic.
    huge.setCount(0x7fffffff);
    WadBuilder past = good;
    past.setDirectoryOffset(100000);
    WadBuilder negative;
    negative.setCount(-1);
    std::string foreign = good.build();
    foreign.replace(0, 4, "WAD2");
    const struct
    {
        const char* what;
        std::string bytes; // none: the file is missing
    } cases[] = {{"impossible count", huge.build()},
                 {"directory past the end", past.build()},
                 {"negative count", negative.build()},
                 {"another pack format", foreign},
                 {"missing file", {}}};
    // first.wad is listed only for configs/hl.cfg. Setting that game configuration after Load
    // makes it appear, sorted after the pack that applies to every configuration.
    const qte_game_cfg_s* game = host.AddGameConfig("configs/hl.cfg");
    for (const auto& bad : cases)
    {
        // Each case starts from a released plug-in and cleared records, and bad.wad is removed so
        // that the missing-file case finds nothing.
        plugin.reset();
        host.ClearRecords();
        std::filesystem::remove(dir.file("bad.wad"));
        if (!bad.bytes.empty())
            dir.write("bad.wad", bad.bytes);
        WriteConfig("dir \"" + WritePack("first.wad", good) + "\"\nuse_in_cfg \"configs/hl.cfg\"\n" +
                    "dir \"" + dir.file("bad.wad") + "\"\nuse_in_cfg \"*\"\n" + "dir \"" +
                    WritePack("later.wad", good) + "\"\nuse_in_cfg \"*\"\n");
        Load();
        host.gameConfig = game;
        std::vector<std::string> names;
        for (qte_textures_category_s* category : Categories())
            names.push_back(category->name);
        // Sorted: the pack of every configuration comes first.
        EXPECT_EQ(names, (std::vector<std::string>{"later", "first"})) << bad.what;
        ASSERT_EQ(host.prints.size(), 1u) << bad.what << ": " << host.AllPrints();
        EXPECT_NE(host.prints[0].find(dir.file("bad.wad")), std::string::npos) << host.prints[0];
    }
}

TEST_F(RuvickTest, DamagedLumpsGiveNoImageAndOneLine)
{
    std::string shortPalette = PatternMiptexLump("nopal", 16, 16);
    shortPalette.resize(shortPalette.size() - 100);
    std::string shortPixels = PatternMiptexLump("nopix", 16, 16).substr(0, 100);
    std::string wide = PatternMiptexLump("wide", 16, 16);
    const uint32_t tooWide = 70000;
    // A miptex lump has a 16-byte name, then its width at offset 16 and its height at offset 20.
    memcpy(wide.data() + 16, &tooWide, 4);
    std::string big = PatternMiptexLump("big", 16, 16);
    const uint32_t side = 4096; // 16 Mi pixels of 3 bytes: past the buffer
    memcpy(big.data() + 16, &side, 4);
    memcpy(big.data() + 20, &side, 4);
    std::string empty = PatternMiptexLump("empty", 16, 16);
    // Zeroing offset 16 gives a width of zero.
    memset(empty.data() + 16, 0, 4);

    WadBuilder pack;
    // 39 bytes is shorter than a miptex header, which is a 16-byte name followed by six 32-bit
    // fields.
    pack.add("header", PatternMiptexLump("header", 16, 16).substr(0, 39));
    pack.add("nopix", shortPixels);
    pack.add("nopal", shortPalette);
    pack.add("wide", wide);
    pack.add("big", big);
    pack.add("empty", empty);
    size_t outside = pack.add("outside", PatternMiptexLump("outside", 16, 16));
    // The entry claims a place one GiB into the file, far past its end.
    pack.setEntryPlace(outside, 1 << 30, 1000);
    size_t negative = pack.add("negative", PatternMiptexLump("negative", 16, 16));
    pack.setEntryPlace(negative, -5, 1000);
    LoadPacks({WritePack("damaged.wad", pack)});

    // All eight entries still list as textures; the damage shows only when each one is loaded.
    EXPECT_EQ(Categories()[0]->textureCount, 8);
    for (size_t i = 0; i < 8; ++i)
    {
        host.ClearRecords();
        qte_texture_s* texture = Texture(0, i);
        EXPECT_TRUE(Decode(texture).empty()) << texture->name;
        EXPECT_EQ(texture->image, nullptr) << texture->name;
        // Each failed load prints exactly one line.
        EXPECT_EQ(host.prints.size(), 1u) << texture->name << ": " << host.AllPrints();
    }
}

TEST_F(RuvickTest, AConfiguredPathWithBackslashesAndOtherCaseOpens)
{
    WadBuilder pack;
    pack.add("wall", PatternMiptexLump("wall", 16, 16));
    dir.write("Valve/Halflife.WAD", pack.build());
    // The configured path differs from the file on disk in separators and letter case. The
    // category keeps the configured file name without its extension.
    LoadPacks({dir.path() + "\\valve\\HALFLIFE.wad"});

    std::vector<qte_textures_category_s*> categories = Categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_STREQ(categories[0]->name, "HALFLIFE");
    EXPECT_FALSE(Decode(Texture(0, 0)).empty());
}

TEST_F(RuvickTest, APackDeletedWhileRunningIsReportedOnce)
{
    WadBuilder pack;
    pack.add("one", PatternMiptexLump("one", 16, 16));
    pack.add("two", PatternMiptexLump("two", 16, 16));
    std::string path = WritePack("gone.wad", pack);
    LoadPacks({path});
    // The pack is deleted after the categories were built, so every later load finds no file.
    std::filesystem::remove(path);

    EXPECT_TRUE(Decode(Texture(0, 0)).empty());
    EXPECT_TRUE(Decode(Texture(0, 1)).empty());
    // Three failed loads produce a single message box: the missing pack is reported once, not once
    // per load.
    EXPECT_TRUE(Decode(Texture(0, 0)).empty());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Ошибка");
    EXPECT_EQ(host.messageBoxes[0].icon, QTE_PromptService::ICON_ERROR);
    EXPECT_EQ(
        host.messageBoxes[0].text,
        "LoadWAD3GLTexture(): не могу открыть файл,\nЕсли вы Brennick: ты дурак накосячил в коде плагина\n"
        "Если вы пользователь: возможно файл \n" +
            path + "\n был удален, перемещен или переименован, или у вас нет прав доступа к нему");
    // The failed load leaves no image in the texture.
    EXPECT_EQ(Texture(0, 0)->image, nullptr);
}

TEST_F(RuvickTest, ANameInNoPackAsksForTheHostsEmo)
{
    WadBuilder pack;
    pack.add("wall", PatternMiptexLump("wall", 16, 16));
    LoadPacks({WritePack("one.wad", pack)});
    qte_texture_s texture = Named("NOWHERE");
    // A name found in no pack makes the plug-in ask the host for the image named "Emo" with no
    // bytes. The texture takes that image, and its name is lowered.
    LoadImage(&texture);
    ASSERT_EQ(host.images.size(), 1u);
    EXPECT_EQ(host.images[0].name, "Emo");
    EXPECT_TRUE(host.images[0].bytes.empty());
    EXPECT_EQ(texture.image, host.images[0].image);
    EXPECT_STREQ(texture.name, "nowhere");
}
