/*
 * Checks the update package reader against packages from PackageBuilder: the header check, the
 * names and bounds in the file table, and the progress text. CheckHeader builds the bytes, may cut
 * them short, and checks them against a fixed program build. ReadTable skips the first 32 bytes
 * and reads the table with the count the builder wrote. Each case changes one field of a package
 * that otherwise reads, so the result it expects comes from that field alone.
 */
#include "ui/UpdatePackage.h"
#include "tests/support/PackageBuilder.h"

#include <gtest/gtest.h>

namespace
{
constexpr int PROGRAM_BUILD = 5000;

QTE_UpdateHeaderCheck CheckHeader(PackageBuilder& package, size_t keep = SIZE_MAX)
{
    // SIZE_MAX keeps the whole package. A smaller keep cuts it: 31 leaves the header one byte
    // short of the 32 bytes ReadTable skips.
    const std::string bytes = package.make().substr(0, keep);
    QTE_UpdatePackageHeader header;
    return QTE_ReadUpdateHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), PROGRAM_BUILD,
                                header);
}

std::optional<std::vector<QTE_UpdatePackageEntry>> ReadTable(PackageBuilder& package)
{
    const std::string bytes = package.make();
    // With AUTO the reader is asked for as many entries as were added. A count set by a case is
    // passed as written, so the reader meets the mismatch.
    const int32_t count = package.fileCount != PackageBuilder::AUTO
                              ? package.fileCount
                              : static_cast<int32_t>(package.files.size());
    return QTE_ReadUpdateTable(reinterpret_cast<const uint8_t*>(bytes.data()) + 32, bytes.size() - 32, count);
}
} // namespace

TEST(UpdatePackage, HeaderOfThisProgramAndBuildIsAccepted)
{
    struct Case
    {
        const char* what;
        void (*change)(PackageBuilder&);
        size_t keep;
        QTE_UpdateHeaderCheck expected;
    };
    const Case cases[] = {
        {"equal build", [](PackageBuilder&) {}, SIZE_MAX, QTE_UpdateHeaderCheck::Accepted},
        {"newer build", [](PackageBuilder& p) { p.build = PROGRAM_BUILD + 1; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::Accepted},
        {"older build", [](PackageBuilder& p) { p.build = PROGRAM_BUILD - 1; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::Older},
        {"short header", [](PackageBuilder&) {}, 31, QTE_UpdateHeaderCheck::Short},
        {"wrong magic", [](PackageBuilder& p) { p.magic = "GPUX"; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::WrongMagic},
        {"other program", [](PackageBuilder& p) { p.program = "TovrEX"; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::OtherProgram},
        {"identity without its zero", [](PackageBuilder& p) { p.program = "TovrED12"; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::OtherProgram},
        {"negative file count", [](PackageBuilder& p) { p.fileCount = -5; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::BadTable},
        {"huge file count", [](PackageBuilder& p) { p.fileCount = 0x7FFFFFFF; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::BadTable},
        {"description past 32 bits",
         [](PackageBuilder& p)
         {
             // Each value fits in 32 bits on its own, but 0x7FFFFFF0 + 0x20 = 0x80000010 is past
             // INT32_MAX, so only the sum must be refused.
             p.descriptionOffset = 0x7FFFFFF0;
             p.descriptionLength = 0x20;
         },
         SIZE_MAX, QTE_UpdateHeaderCheck::BadTable},
        {"huge description", [](PackageBuilder& p) { p.descriptionLength = 0x7FFFFFFF; }, SIZE_MAX,
         QTE_UpdateHeaderCheck::BadTable},
    };
    for (const Case& c : cases)
    {
        PackageBuilder package;
        package.build = PROGRAM_BUILD;
        package.description = "about";
        package.add("a.txt", "a");
        // The change runs after the defaults, so it overrides the build, description or file it
        // touches.
        c.change(package);
        EXPECT_EQ(CheckHeader(package, c.keep), c.expected) << c.what;
    }
}

TEST(UpdatePackage, TableNamesStayInsideTheDownloadFolder)
{
    // Parent steps, absolute paths, backslashes, empty or dot parts, a trailing slash, an empty
    // name and a control byte are all refused. A valid entry comes first, so the whole table is
    // refused for the second entry alone.
    const char* refused[] = {"../x", "/x", "a/../../x", "a\\b", "a//b", "./a", "a/", "", "a/\x01b", "a/."};
    for (const char* name : refused)
    {
        PackageBuilder package;
        package.add("good.txt", "g");
        package.add(name, "bad");
        EXPECT_FALSE(ReadTable(package)) << name;
    }
    PackageBuilder package;
    package.add("textures/dev/a.png", "png");
    package.add("plugins/cfg/x.cfg", "cfg");
    const auto table = ReadTable(package);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0].name, "textures/dev/a.png");
    // The table keeps each file's MD5 of its contents, and it must match the builder's own hash of
    // "cfg".
    EXPECT_EQ((*table)[1].md5, PackageBuilder::Md5("cfg"));
}

TEST(UpdatePackage, TableWithoutRoomOrBoundsIsRefused)
{
    struct Case
    {
        const char* what;
        void (*change)(PackageBuilder&);
    };
    const Case cases[] = {
        {"name without its zero", [](PackageBuilder& p) { p.files[0].name = std::string(96, 'n'); }},
        {"more entries than bytes", [](PackageBuilder& p) { p.fileCount = 3; }},
        {"negative offset", [](PackageBuilder& p) { p.files[0].dataOffset = -1 - 0x100; }},
        {"negative unpacked size", [](PackageBuilder& p) { p.files[0].unpackedSize = -2; }},
        {"huge unpacked size", [](PackageBuilder& p) { p.files[0].unpackedSize = 0x7FFFFFFF; }},
        {"huge packed size", [](PackageBuilder& p) { p.files[0].packedSize = 0x7FFFFFFF; }},
        {"offset and size past 32 bits",
         [](PackageBuilder& p)
         {
             // 0x7FFFFF00 + 0x1000 = 0x80000F00, past INT32_MAX, though each value alone fits.
             p.files[0].dataOffset = 0x7FFFFF00;
             p.files[0].packedSize = 0x1000;
         }},
    };
    for (const Case& c : cases)
    {
        PackageBuilder package;
        package.add("a.txt", "a");
        c.change(package);
        EXPECT_FALSE(ReadTable(package)) << c.what;
    }
}

TEST(UpdatePackage, ProgressSharesOneUnitForDoneAndTotal)
{
    // The total picks the unit for both numbers: 2500000 gives мб, so the 1500 done shows as 0.
    // The speed gets its own unit, as 2500000 b/s shows as 2 мб on the last line.
    EXPECT_EQ(QTE_FormatTransferProgress(1500, 2500000, 0), "0 мб / 2 мб - 0 б/c");
    EXPECT_EQ(QTE_FormatTransferProgress(900, 950, 950), "900 б / 950 б - 950 б/c");
    EXPECT_EQ(QTE_FormatTransferProgress(1001, 1001, 2500000), "1 кб / 1 кб - 2 мб/c");
}
