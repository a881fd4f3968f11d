/*
 * Checks WildcardMatch against a table of text, pattern and expected answer. In these cases a star
 * matches any run of characters but does not cross '/' or '\', a question mark matches exactly one
 * character other than '/', '\' or ':', and letter case counts. An empty pattern matches only
 * empty text.
 */
#include "plugins/Pavrel/WildcardMatch.h"

#include <gtest/gtest.h>

TEST(WildcardMatch, StarsQuestionMarksAndSeparators)
{
    const struct
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.wav", "*.wav", true},
        {"a.wavx", "*.wav", false},
        {".wav", "*.wav", true},
        {"a.WAV", "*.wav", false}, // letter case counts
        {"abc", "abc*.x", true},   // the star is reached at the text's end
        {"abc", "abc?", false},
        {"abcd", "abc?", true},
        {"a/b", "a?b", false}, // '?' is no separator
        {"a\\b", "a?b", false},
        {"a:b", "a?b", false},
        {"a_b", "a?b", true},
        {"models/barney.mdl", "*.mdl", false}, // a star stays within one component
        {"models/barney.mdl", "*/*.mdl", true},
        {"models\\barney.mdl", "*\\*.mdl", true},
        {"barney.mdl", "*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "a", false},
        {"abab.mdl", "*ab.mdl", true},
        {"b.pak", "*.pak", true},
        {"pak0.pak", "pak?.pak", true},
        {"pak10.pak", "pak?.pak", false},
        {"x.mdl.bak", "*.mdl", false},
    };
    // EXPECT_EQ does not stop the test, so every row runs even after one fails, and the streamed
    // message names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.match)
            << '"' << c.text << "\" against \"" << c.pattern << '"';
}
