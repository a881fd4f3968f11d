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
    EXPECT_EQ(root->FindSection("C"), nullptr);
    EXPECT_EQ(a->FindToken("d"), nullptr);
}

TEST(ConfigSection, WrittenFormatReadsBack)
{
    auto root =
        ParseConfigText("Options\n{\n\tname = \"Quillon { Tovrin }\";\n\tcolour = \"[0 160 0]\";\n}\n\n"
                        "Keys\n{\n\tcount = 2;\n}\n");
    EXPECT_EQ(SubsectionNames(*root), (std::vector<std::string>{"Options", "Keys"}));
    EXPECT_EQ(TokensOf(*root->FindSection("Options")),
              (Entries{{"name", "Quillon { Tovrin }"}, {"colour", "[0 160 0]"}}));
    EXPECT_EQ(TokensOf(*root->FindSection("Keys")), (Entries{{"count", "2"}}));
}

TEST(ConfigSection, MissingSemicolonEndsTheSection)
{
    // b has no ";": it is dropped and A ends; c is taken by the test for ";", and the root goes on
    // with "= 2" and stops at the "}".
    auto root = ParseConfigText("A { a = 0; b = 1 c = 2; } x = 5;");
    EXPECT_EQ(TokensOf(*root->FindSection("A")), (Entries{{"a", "0"}}));
    EXPECT_EQ(TokensOf(*root), (Entries{{"=", "2"}}));
}

TEST(ConfigSection, OnlyFirstCharactersAreTested)
{
    EXPECT_EQ(TokensOf(*ParseConfigText("a == 1; b value c = \"=x\";")),
              (Entries{{"a", "1"}, {"b", "value"}, {"c", "=x"}}));

    // A value beginning with "{" opens a section, one beginning with "}" closes it.
    auto root = ParseConfigText("s \"{ quoted\" t = 1; \"}\" u = 2;");
    EXPECT_EQ(TokensOf(*root->FindSection("s")), (Entries{{"t", "1"}}));
    EXPECT_EQ(TokensOf(*root), (Entries{{"u", "2"}}));

    // A stray "}" at the top level ends the root early.
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; } b = 2;")), (Entries{{"a", "1"}}));
}

TEST(ConfigSection, FirstOfDuplicateNamesIsFound)
{
    auto root = ParseConfigText("S { k = first; k = second; } S { k = other; }");
    ASSERT_EQ(root->Subsections().size(), 2u);
    CConfigSection* first = root->FindSection("S");
    EXPECT_EQ(first, root->Subsections()[0]);
    EXPECT_STREQ(first->FindToken("k")->Value(), "first");
}

TEST(ConfigSection, TruncatedTextKeepsWhatWasRead)
{
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b = 2")), (Entries{{"a", "1"}}));
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b =")), (Entries{{"a", "1"}}));
    EXPECT_EQ(TokensOf(*ParseConfigText("a = 1; b")), (Entries{{"a", "1"}}));
    auto root = ParseConfigText("A { B { c = 1;");
    EXPECT_STREQ(root->FindSection("A")->FindSection("B")->FindToken("c")->Value(), "1");
}

TEST(ConfigSection, VeryDeepNestingNeedsNoDeepStack)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "a{";
    auto root = ParseConfigText(text);
    int depth = 0;
    for (const CConfigSection* section = root.get(); section->Subsections().size() == 1;
         section = section->Subsections()[0])
        ++depth;
    EXPECT_EQ(depth, 200000);
}
