/*
 * Tests QTE_SSCore, which loads a code-completion catalogue through the file system and completes
 * the word ending at a position in a line. The fixture puts the shipped catalogue in the program
 * archive; a test may write a loose catalogue before starting the file system, then build the
 * library. Console messages are collected so that load errors can be checked. MatchLine turns
 * Match's candidates into names, and Find looks items up by name in the library's item order.
 */
#include "scripting/SSCore.h"

#include "core/FileSystem.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FileContents.h"
#include "tests/support/PakBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One path serves both as the entry in the archive and as the loose file that shadows it.
constexpr const char* CATALOGUE = "scripts/stupidly_sense.cfg";
// Console texts matched by substring: the first is printed when no library block is found, the
// second once for each block without a name.
constexpr const char* NO_LIBRARY = "QTE_SSCore(): невалидный файл библиотеки кода!";
constexpr const char* NO_NAME = "LoadSSItem(): для элемента не задано имя!";

// A program folder whose archive holds the shipped catalogue; a loose file of the same name beside it
// is read instead.
class SSCoreTest : public ::testing::Test
{
protected:
    // The archive is written before any file system start, so every test sees the shipped
    // catalogue unless it writes a loose one.
    SSCoreTest()
    {
        app.dir().write(
            "zzzeditor.pak",
            PakBuilder().add(CATALOGUE, ReadSourceFile("data/scripts/stupidly_sense.cfg")).build());
    }
    // Runs after each test so that the next QTE_FS_Init starts from a fresh file system.
    ~SSCoreTest() override { QTE_FS_Shutdown(); }

    // Tests call this before StartFileSystem, so the loose file is present when the file system
    // starts.
    void WriteCatalogue(const std::string& text) const { app.dir().write(CATALOGUE, text); }
    void StartFileSystem() const { QTE_FS_Init(); }

    AppDirectoryScope app;
    ConsoleLines console;
};

// Match's return value and the candidates' names, in the order Match listed them.
struct Answer
{
    int result;
    std::vector<std::string> names;
};

// The position is the index of the word's last character; an empty line is passed -1.
Answer MatchLine(const QTE_SSCore& library, const std::string& line, int position)
{
    MiniVector<ss_items_s*> candidates;
    Answer answer{library.Match(line.c_str(), position, candidates), {}};
    for (const ss_items_s* item : candidates)
        answer.names.emplace_back(item->name);
    return answer;
}

// Returns the first item of that name in Items order, so of the two "Twin" sections only the
// earlier one is found; null if none matches.
const ss_items_s* Find(const QTE_SSCore& library, const std::string& name)
{
    for (const ss_items_s* item : library.Items())
    {
        if (name == item->name)
            return item;
    }
    return nullptr;
}

// Sections with constructors, functions and a nested section; two sections of one name; a name in
// Windows-1251.
const std::string MATCH_CATALOGUE = R"cfg(
CodeLibrary
{
    Section
    {
        Name = "Vector";
        Constructor { Name = "new"; Args = "Vector:new(x, y, z)"; }
        Constructor { Name = "null"; }
        Function { Name = "normalize"; Args = "normalize(v)"; }
        Section
        {
            Name = "nested";
            Function { Name = "inner"; }
        }
        Function { Name = "Len"; }
    }
    Section
    {
        Name = "a";
        Section { Name = "b"; Function { Name = "c2"; } }
        Function { Name = "c1"; }
    }
    Section { Name = "BrushWork"; Function { Name = "CreatePrimitiveBrush"; } Function { Name = "Clone"; } }
    Section { Name = "Twin"; Function { Name = "first"; } }
    Section { Name = "Twin"; Function { Name = "second"; } }
    Function { Name = "print"; }
    Function { Name = "printf"; }
    Function { Name = ")cfg"
                                    "\xcf\xf0\xe8\xe2\xe5\xf2"
                                    R"cfg("; }
    Method { Name = "odd"; }
}
)cfg";
} // namespace

TEST_F(SSCoreTest, MatchCompletesThePartAfterTheLastSeparator)
{
    WriteCatalogue(MATCH_CATALOGUE);
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    // The catalogue, including the Method block, loads without a console message.
    ASSERT_TRUE(console.lines.empty());

    struct Case
    {
        const char* line;
        // Any other value is passed to Match unchanged, including -1, -5 and positions past the
        // end.
        int position; // -2: the line's last character
        Answer expected;
    };
    // The result is the length of the partial word that was typed, 0 when nothing follows the
    // separator, and -1 on an exact name. For example, "prin" gives 4, and "Vector:nu" at 7 gives
    // 1 because only "n" lies up to that index. "Twin." offers the later section's entry.
    // Qualifiers ignore spaces and tabs but not letter case.
    const Case cases[] = {
        {"Vector.", -2, {0, {"normalize", "nested", "Len"}}},
        {"Vector:", -2, {0, {"new", "null"}}},
        {"Vector:n", -2, {1, {"new", "null"}}},
        {"Vector.n", -2, {1, {"normalize", "nested"}}},
        {"Vector.normalize", -2, {-1, {"normalize"}}},
        {"Vector:new", -2, {-1, {"new"}}},
        // The exact name ends the scan even though a longer name was listed before it.
        {"print", -2, {-1, {"print"}}},
        {"prin", -2, {4, {"print", "printf"}}},
        // The colon rule leaves a function out, exact or not.
        {"Vector:normalize", -2, {-1, {}}},
        {"Vector.new", -2, {-1, {}}},
        // Only the first qualifier is looked up.
        {"a.b.c", -2, {1, {"c1"}}},
        {"Vector.nested.i", -2, {1, {}}},
        {"vector.", -2, {0, {}}},
        {"brushwork.Cre", -2, {3, {}}},
        {"BrushWork.cre", -2, {3, {}}},
        {"Twin.", -2, {0, {"second"}}},
        {"Brush Work . Cre", -2, {3, {"CreatePrimitiveBrush"}}},
        {"x = f(a, BrushWork.C", -2, {1, {"CreatePrimitiveBrush", "Clone"}}},
        {"\t BrushWork.\tCl", -2, {2, {"Clone"}}},
        {"\xcf\xf0\xe8", -2, {3, {"\xcf\xf0\xe8\xe2\xe5\xf2"}}},
        {"Nope.abc", -2, {3, {}}},
        {"Nope:", -2, {0, {}}},
        // Without a word the top level is offered; a constructor needs its colon.
        {"",
         -1,
         {0,
          {"Vector", "a", "BrushWork", "Twin", "Twin", "print", "printf", "\xcf\xf0\xe8\xe2\xe5\xf2",
           "odd"}}},
        {"Vector.n",
         -5,
         {0,
          {"Vector", "a", "BrushWork", "Twin", "Twin", "print", "printf", "\xcf\xf0\xe8\xe2\xe5\xf2",
           "odd"}}},
        // Past the end stands for the last character; a position inside the line ends the word there.
        {"Vector:nu", 100, {2, {"null"}}},
        {"Vector:nu", 7, {1, {"new", "null"}}},
        {"od", -2, {2, {"odd"}}},
    };
    for (const Case& c : cases)
    {
        const std::string line = c.line;
        // For example, "Vector." has 7 characters, so the position is 6, the dot.
        const int position = c.position == -2 ? static_cast<int>(line.size()) - 1 : c.position;
        const Answer answer = MatchLine(library, line, position);
        EXPECT_EQ(answer.result, c.expected.result) << line;
        EXPECT_EQ(answer.names, c.expected.names) << line;
    }
}

TEST_F(SSCoreTest, EntriesKeepTheirKindParentAndTexts)
{
    WriteCatalogue(MATCH_CATALOGUE);
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    const ss_items_s* vector = Find(library, "Vector");
    const ss_items_s* nested = Find(library, "nested");
    const ss_items_s* create = Find(library, "new");
    const ss_items_s* odd = Find(library, "odd");
    // This guard comes first because the lines below dereference all four pointers.
    ASSERT_TRUE(vector && nested && create && odd);
    EXPECT_EQ(vector->kind, SS_SECTION);
    EXPECT_EQ(vector->parent, nullptr);
    EXPECT_EQ(vector->args, nullptr);
    EXPECT_EQ(nested->parent, vector);
    EXPECT_EQ(Find(library, "inner")->parent, nested);
    EXPECT_EQ(create->kind, SS_CONSTRUCTOR);
    EXPECT_STREQ(create->args, "Vector:new(x, y, z)");
    EXPECT_EQ(create->help, nullptr);
    EXPECT_EQ(odd->kind, SS_FUNCTION);
    // File order, depth first.
    std::vector<std::string> order;
    for (const ss_items_s* item : library.Items())
        order.emplace_back(item->name);
    // Only the first seven items are compared; they cover the whole "Vector" section and its
    // nested section.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 7),
              (std::vector<std::string>{"Vector", "new", "null", "normalize", "nested", "inner", "Len"}));
}

TEST_F(SSCoreTest, AFileWithoutALibraryLeavesItEmpty)
{
    struct Case
    {
        // On null, the archive is rebuilt empty, so neither a loose nor a packed catalogue exists.
        const char* text; // null: no file at all
        const char* why;
    };
    const Case cases[] = {
        {nullptr, "no file"},
        {"Library { Function { Name = \"f\"; } }", "another block"},
        {"codelibrary { Function { Name = \"f\"; } }", "the name in other letters"},
        {"", "empty file"},
    };
    for (const Case& c : cases)
    {
        // The console is cleared so that each case checks only its own message.
        console.lines.clear();
        if (c.text)
            WriteCatalogue(c.text);
        else
            app.dir().write("zzzeditor.pak", PakBuilder().build());
        StartFileSystem();
        {
            // The library is scoped so that it is destroyed before the file system shuts down.
            const QTE_SSCore library(CATALOGUE);
            EXPECT_EQ(library.Items().count, 0u) << c.why;
            EXPECT_TRUE(console.Contains(NO_LIBRARY)) << c.why;
        }
        // The shutdown lets the next case's QTE_FS_Init pick up the files that case writes.
        QTE_FS_Shutdown();
    }
}

TEST_F(SSCoreTest, ANamelessBlockIsReportedAndANamelessSectionsEntriesMoveToTheTop)
{
    WriteCatalogue(R"cfg(
CodeLibrary
{
    Function { Args = "f()"; }
    Section
    {
        Help = "no name";
        Function { Name = "loose"; }
        Section { Name = "inside"; Function { Name = "deep"; } }
    }
    Function { Name = "after"; }
}
)cfg");
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    int messages = 0;
    for (const std::string& line : console.lines)
        messages += line.find(NO_NAME) != std::string::npos;
    // The nameless function and the nameless section are each reported once and dropped. The
    // section's children stay, so four items remain: loose, inside, deep and after.
    EXPECT_EQ(messages, 2);
    ASSERT_EQ(library.Items().count, 4u);
    EXPECT_EQ(Find(library, "loose")->parent, nullptr);
    EXPECT_EQ(Find(library, "deep")->parent, Find(library, "inside"));
    const Answer top = MatchLine(library, "", -1);
    // "deep" is not offered at the top level because it stays under "inside".
    EXPECT_EQ(top.names, (std::vector<std::string>{"loose", "inside", "after"}));
}

TEST_F(SSCoreTest, ANamedLibraryBlockIsTheParentOfTheTopLevel)
{
    WriteCatalogue("CodeLibrary { Name = \"Lib\"; Function { Name = \"f\"; } }");
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    // The named block becomes an item of its own, so the items are "Lib" and "f".
    ASSERT_EQ(library.Items().count, 2u);
    EXPECT_EQ(Find(library, "f")->parent, Find(library, "Lib"));
    EXPECT_EQ(MatchLine(library, "Lib.", 3).names, std::vector<std::string>{"f"});
    // "f" alone gives nothing because the top level holds only "Lib", so "f" must be reached
    // through "Lib.".
    EXPECT_EQ(MatchLine(library, "f", 0).names, std::vector<std::string>{});
}

TEST_F(SSCoreTest, SectionsNestedVeryDeepLoadAndFree)
{
    // Each of the 20000 sections nests inside the previous one, and the leaf sits inside the last.
    constexpr int DEPTH = 20000;
    std::string text = "CodeLibrary {";
    for (int i = 0; i < DEPTH; ++i)
        text += " Section { Name = \"s" + std::to_string(i) + "\";";
    text += " Function { Name = \"leaf\"; }";
    // The closing braces end every section and then the library block.
    text += std::string(DEPTH, '}') + "}";
    WriteCatalogue(text);
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    ASSERT_EQ(library.Items().count, static_cast<uint32_t>(DEPTH + 1));
    EXPECT_EQ(Find(library, "leaf")->parent, Find(library, "s" + std::to_string(DEPTH - 1)));
    // Position 8 is the "e" of "le". The qualifier "s19999" is found even though that section lies
    // 20000 levels deep.
    EXPECT_EQ(MatchLine(library, "s19999.le", 8).names, std::vector<std::string>{"leaf"});
}

TEST_F(SSCoreTest, TheShippedCatalogueLoadsSilentlyAndCompletesTheLibraries)
{
    // No loose file is written, so the catalogue comes from the archive.
    StartFileSystem();
    const QTE_SSCore library(CATALOGUE);
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
    const Answer brush = MatchLine(library, "BrushWork.Cre", 12);
    EXPECT_EQ(brush.result, 3);
    EXPECT_EQ(brush.names, std::vector<std::string>{"CreatePrimitiveBrush"});
    // Position 7 is "n"; only "new" among the shipped Vector constructors starts with it.
    const Answer vector = MatchLine(library, "Vector:n", 7);
    EXPECT_EQ(vector.names, std::vector<std::string>{"new"});
    for (const char* name : {"Generic", "Con_Printf", "BrushWork", "CreatePrimitiveBrush", "EntWork",
                             "CreateEntity", "SetEntityKey", "SynchronizeRenderKeys", "Vector", "new"})
    {
        const ss_items_s* item = Find(library, name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_NE(item->help, nullptr) << name;
        // Only entries that are not sections are expected to carry argument text.
        if (item->kind != SS_SECTION)
        {
            EXPECT_NE(item->args, nullptr) << name;
        }
    }
}
