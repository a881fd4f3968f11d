/*
 * Tests ParseConfigSections through ParseConfigText, whose root section is named "Global". Tokens
 * and subsections are kept in file order, and lookups search only direct children. An entry that
 * lacks its ";" is dropped while reading recovers, and the optional flag reports that the text was
 * not whole. Further tests cover the first-character rule for braces, duplicate names, truncated
 * input and very deep nesting. TokensOf and SubsectionNames flatten a section into vectors, so
 * that whole sections compare in one expectation.
 */
#include "engine/ConfigSection.h"

#include "tests/support/ConfigText.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

// Keeps order and duplicates as the section holds them, so comparisons check file order exactly.
Entries TokensOf(const CConfigSection& section)
{
    Entries entries;
    for (const CConfigToken* token : section.Tokens())
        entries.emplace_back(token->Name(), token->Value());
    return entries;
}

std::vector<std::string> SubsectionNames(const CConfigSection& section)
{
    std::vector<std::string> names;
    for (const CConfigSection* subsection : section.Subsections())
        names.emplace_back(subsection->Name());
    return names;
}
} // namespace

TEST(ConfigSection, NestedSectionsKeepFileOrder)
{
    auto root = ParseConfigText("A { b = 1; C { d = 3; } e = 2; }");
    EXPECT_STREQ(root->Name(), "Global");
    ASSERT_EQ(SubsectionNames(*root), std::vector<std::string>{"A"});
    CConfigSection* a = root->FindSection("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TokensOf(*a), (Entries{{"b", "1"}, {"e", "2"}}));
    CConfigSection* c = a->FindSection("C");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->FindToken("d")->Value(), "3");
    // Lookups do not descend: C lies inside A and is not found from the root, and d lies inside C
    // and is not found from A.
    EXPECT_EQ(root->FindSection("C"), nullptr);
    EXPECT_EQ(a->FindToken("d"), nullptr);
}

TEST(ConfigSection, WrittenFormatReadsBack)
{
    // A quoted value that contains braces stays text and opens no section; this is the layout the
    // config writer produces.
    auto root =
        ParseConfigText("Options\n{\n\tname = \"Quillon { Tovrin }\";\n\tcolour = \"[0 160 0]\";\n}\n\n"
                        "Keys\n{\n\tcount = 2;\n}\n");
    EXPECT_EQ(SubsectionNames(*root), (std::vector<std::string>{"Options", "Keys"}));
    EXPECT_EQ(TokensOf(*root->FindSection("Options")),
              (Entries{{"name", "Quillon { Tovrin }"}, {"colour", "[0 160 0]"}}));
    EXPECT_EQ(TokensOf(*root->FindSection("Keys")), (Entries{{"count", "2"}}));
}

// An entry whose value lacks its ";" is lost alone: reading goes on at the next line, or at a "}" that
// closes the body on the same line; the text is not whole.
TEST(ConfigSection, AValueWithoutItsSemicolonIsLostAloneAndReadingGoesOnAtTheNextLine)
{
    struct Case
    {
        const char* what;
        const char* text;
        Entries a;
        Entries root;
    };
    // In "one line", everything from b up to the "}" is lost, so A keeps only a and x = 5 still
    // lands at the root. In "more on the line", the whole line after b is lost, including the
    // well-formed d = 3.
    const Case cases[] = {
        {"a value", "A\n{\n\ta = 0;\n\tb = 1\n\tc = 2;\n}\nx = 5;\n", {{"a", "0"}, {"c", "2"}}, {{"x", "5"}}},
        {"the last value of a section", "A\n{\n\ta = 0;\n\tb = 1\n}\nx = 5;\n", {{"a", "0"}}, {{"x", "5"}}},
        {"no value", "A\n{\n\tb =\n\tc = 2;\n}\nx = 5;\n", {{"c", "2"}}, {{"x", "5"}}},
        {"a comment after the value", "A\n{\n\tb = 1 // ;\n\tc = 2;\n}\n", {{"c", "2"}}, {}},
        {"a multi-line value", "A\n{\n\tb = \"1\n2\"\n\tc = 2;\n}\n", {{"c", "2"}}, {}},
        {"more on the line", "A\n{\n\tb = 1 c = 2; d = 3;\n\te = 4;\n}\n", {{"e", "4"}}, {}},
        {"one line", "A { a = 0; b = 1 c = 2; } x = 5;", {{"a", "0"}}, {{"x", "5"}}},
        {"a brace after the value", "A { b = 1 }\nx = 5;\n", {}, {{"x", "5"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The flag starts true, so a false result proves the parser cleared it; the final check
        // starts it false to prove that a clean text sets it.
        bool whole = true;
        auto root = ParseConfigText(c.text, &whole);
        EXPECT_FALSE(whole);
        ASSERT_NE(root->FindSection("A"), nullptr);
        EXPECT_EQ(TokensOf(*root->FindSection("A")), c.a);
        EXPECT_EQ(TokensOf(*root), c.root);
    }
    bool whole = false;
    ParseConfigText("A\n{\n\ta = 0;\n}\nx = 5;\n", &whole);
    EXPECT_TRUE(whole);
}

TEST(ConfigSection, OnlyFirstCharactersAreTested)
{
    // "a == 1" still gives a = 1, "b value" gives b = value with no "=", and a quoted "=x" is kept
    // as a value.
    EXPECT_EQ(TokensOf(*ParseConfigText("a == 1; b value c = \"=x\";")),
              (Entries{{"a", "1"}, {"b", "value"}, {"c", "=x"}}));

    // A value beginning with "{" opens a section, one beginning with "}" closes it.
    auto root = ParseConfigText("s \"{ quoted\" t = 1; \"}\" u = 2;");
    // The quoted "{ quoted" after s opens s, and the quoted "}" closes it, so u lands at the root.
    EXPECT_EQ(TokensOf(*root->FindSection("s")), (Entries{{"t", "1"}}));
    EXPECT_EQ(TokensOf(*root), (Entries{{"u", "2"}}));

    // A stray "}" at the top level ends the root early.
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; } b = 2;")), (Entries{{"a", "1"}}));
}

TEST(ConfigSection, FirstOfDuplicateNamesIsFound)
{
    // Both sections named S are kept, and FindSection returns the first in file order; within it,
    // the first k is found.
    auto root = ParseConfigText("S { k = first; k = second; } S { k = other; }");
    ASSERT_EQ(root->Subsections().size(), 2u);
    CConfigSection* first = root->FindSection("S");
    EXPECT_EQ(first, root->Subsections()[0]);
    EXPECT_STREQ(first->FindToken("k")->Value(), "first");
}

TEST(ConfigSection, TruncatedTextKeepsWhatWasRead)
{
    // An entry cut off before its ";" is dropped, however much of it was read.
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b = 2")), (Entries{{"a", "1"}}));
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b =")), (Entries{{"a", "1"}}));
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b")), (Entries{{"a", "1"}}));
    // Sections that are never closed still keep what was read inside them.
    auto root = ParseConfigText("A { B { c = 1;");
    EXPECT_STREQ(root->FindSection("A")->FindSection("B")->FindToken("c")->Value(), "1");
}

TEST(ConfigSection, VeryDeepNestingNeedsNoDeepStack)
{
    std::string text;
    // 200000 nested openings; the depth is counted with a loop, not recursion, and the walk stops
    // at the innermost section, which has no subsection.
    for (int i = 0; i < 200000; ++i)
        text += "a{";
    auto root = ParseConfigText(text);
    int depth = 0;
    for (const CConfigSection* section = root.get(); section->Subsections().size() == 1;
         section = section->Subsections()[0])
        ++depth;
    EXPECT_EQ(depth, 200000);
}
