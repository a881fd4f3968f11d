/*
 * Tests the expansion of $words in command text against a table of name and value pairs, with and
 * without shell quoting. Expand builds the output through ExpandCommandVariables into a
 * MiniVector<char> and checks that it is terminated and holds at least 1024 bytes of capacity. The
 * shell-quoting cases are also checked by behaviour: the expanded script is written into a
 * temporary folder and run with /bin/sh. The marker files p1 to p6 show whether any command hidden
 * in a value ran.
 */
#include "core/CommandVariables.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class VariableTable
{
public:
    // Each entry is copied with snprintf, so a name or value longer than the record's fixed arrays
    // is cut and still terminated.
    VariableTable(std::initializer_list<std::pair<const char*, std::string>> entries)
    {
        for (const auto& [name, value] : entries)
        {
            qteCommandVariable_s variable = {};
            snprintf(variable.m_szName, sizeof(variable.m_szName), "%s", name);
            snprintf(variable.m_szValue, sizeof(variable.m_szValue), "%s", value.c_str());
            table.push_back(variable);
        }
    }
    MiniVector<qteCommandVariable_s> table;
};

std::string Expand(const std::string& source, const VariableTable& variables,
                   CommandQuoting quoting = CommandQuoting::None, UnknownCommandVariable callback = nullptr)
{
    MiniVector<char> out;
    // The callback comes before the quoting here, the reverse of Expand's own parameter order.
    ExpandCommandVariables(source.c_str(), variables.table, out, callback, quoting);
    // Even an empty expansion is expected to reserve at least 1024 bytes and to leave a terminator
    // right after the last counted character.
    EXPECT_GE(out.capacity, 1024u);
    EXPECT_EQ(out.data[out.count], '\0');
    return std::string(out.data, out.count);
}

const VariableTable& MapVariables()
{
    // Function-local static, so the table is built once on first use and shared by every case;
    // names are stored in lower case, yet the cases below match them in any case.
    static const VariableTable variables = {
        {"$map_path", "/home/user/maps/"}, {"$map_name", "dm_box"},  {"$map_ext", ".map"},
        {"$game_path", "/games/hl"},       {"$csg", "/tools/hlcsg"},
    };
    return variables;
}

// A map path that runs commands wherever the shell would read it unquoted or break out of quotes.
const std::string HOSTILE = "/maps/x\"; touch p1; \"$(touch p2)`touch p3`'; touch p4; '\\\n"
                            "touch p5 #;touch p6";

// Runs the text with /bin/sh in the folder and answers its exit status.
int RunShell(const TempDir& dir, const std::string& script)
{
    dir.write("map_compile.sh", script);
    // system returns -1 only when the shell could not be started; both output streams go to
    // /dev/null, so only the files the script writes show what happened.
    return system(("cd '" + dir.path() + "' && /bin/sh map_compile.sh >/dev/null 2>&1").c_str());
}

std::vector<std::string> CommandsThatRan(const TempDir& dir)
{
    std::vector<std::string> ran;
    // Marks are checked in a fixed order, so the result compares directly with an expected vector.
    for (const char* mark : {"p1", "p2", "p3", "p4", "p5", "p6"})
    {
        if (dir.exists(mark))
            ran.push_back(mark);
    }
    return ran;
}
} // namespace

TEST(CommandVariables, WordsAreReplacedByTheirValues)
{
    struct Case
    {
        const char* source;
        const char* expected;
    };
    // A word runs until a character that cannot belong to a name, and only a whole word matches:
    // $map_names is unknown rather than $map_name followed by s. Matching ignores case.
    const Case cases[] = {
        {"$map_path$map_name$map_ext", "/home/user/maps/dm_box.map"},
        {"$MAP_NAME", "dm_box"},
        {"$Map_Name.bsp", "dm_box.bsp"},
        {"$game_path/valve/maps", "/games/hl/valve/maps"},
        {"$csg \"$map_path$map_name\"", "/tools/hlcsg \"/home/user/maps/dm_box\""},
        {"copy", "copy"},
        {"C:\\maps\\a.map d:/b", "C:\\maps\\a.map d:/b"},
        // A word the table lacks disappears, up to the character that ends it.
        {"$unknown.bsp $save", ".bsp "},
        {"$map_names", ""},
        // Bytes from 128 up belong to the word; a tab ends it.
        {"$map_nameё\t$map_name", "\tdm_box"},
        {"$", ""},
        {"", ""},
        // A quote ends a word as a blank does: a dropped word never takes it along.
        {"echo 'price $$' next", "echo 'price ' next"},
        {"'$map_name'", "'dm_box'"},
        {"$map_name's map", "dm_box's map"},
        {"\"$$\"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.source, MapVariables()), c.expected) << c.source;
}

TEST(CommandVariables, UnknownWordsGoToTheCallback)
{
    static std::vector<std::string> words;
    words.clear();
    // The lambda captures nothing so it converts to a function pointer, which is why words is
    // static; the callback gets the word with its leading $ and appends its own replacement.
    auto callback = [](MiniVector<char>& out, const char* word)
    {
        words.push_back(word);
        AppendToCharVector(out, "<?>");
    };
    EXPECT_EQ(Expand("$save $map_name $export.map", MapVariables(), CommandQuoting::None, callback),
              "<?> dm_box <?>.map");
    EXPECT_EQ(words, (std::vector<std::string>{"$save", "$export"}));
}

TEST(CommandVariables, LongOutputStaysTerminated)
{
    VariableTable variables = {{"$long", std::string(500, 'x')}};
    std::string expanded = Expand("$long $long $long $long $long", variables);
    // Five values of 500 bytes plus four blanks make 2504 bytes, past the 1024-byte minimum, so
    // the buffer must grow and still end with the terminator Expand checks.
    EXPECT_EQ(expanded.size(), 5 * 500u + 4);
}

TEST(CommandVariables, ShellQuotingFollowsTheContext)
{
    VariableTable variables = {{"$v", "a\"b$c\\d`e'f"}, {"$empty", ""}};
    struct Case
    {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"\"$v\"", "\"a\\\"b\\$c\\\\d\\`e'f\""},
        {"$v", "'a\"b$c\\d`e'\\''f'"},
        {"'$v/'", "'a\"b$c\\d`e'\\''f/'"},
        {"'$v'", "'a\"b$c\\d`e'\\''f'"},
        // Dollars dropped before a closing quote leave it standing: the value after is quoted as bare.
        {"echo 'x$$' $v", "echo 'x' 'a\"b$c\\d`e'\\''f'"},
        {"x$empty y", "x y"},
        {"\"$empty\"", "\"\""},
        // An escaped quote does not open a quoted part.
        {"\\\"$v", "\\\"'a\"b$c\\d`e'\\''f'"},
        // A backslash just before a value becomes a line continuation instead of escaping its quote.
        {"\\$v", "\\\n'a\"b$c\\d`e'\\''f'"},
        {"# note $v\necho", "# note a\"b$c\\d`e'f\necho"},
        {"echo a#$v", "echo a#'a\"b$c\\d`e'\\''f'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.source, variables, CommandQuoting::Shell), c.expected) << c.source;
}

TEST(CommandVariables, HostileMapPathRunsNothingInTheShell)
{
    TempDir dir;
    VariableTable variables = {{"$map_path", HOSTILE}, {"$map_name", "dm_box"}};
    // One line per context: double quoted, bare, single quoted with a trailing slash, an escaped
    // dollar, and a shell comment.
    const std::string script = "printf '%s|' \"$map_path$map_name\" > inside.txt\n"
                               "printf '%s|' $map_path$map_name > bare.txt\n"
                               "printf '%s|' '$map_path/' > single.txt\n"
                               "printf '%s|' \\$map_path > escaped.txt\n"
                               "# the map: $map_path\n";

    // The plain expansion really is dangerous with this path.
    EXPECT_NE(RunShell(dir, Expand(script, variables)), -1);
    // With plain expansion the hostile value must set off at least one marker, showing that the
    // quoted run below really tests something.
    EXPECT_FALSE(CommandsThatRan(dir).empty());
    // The markers are removed so the quoted run starts with none.
    for (const char* mark : {"p1", "p2", "p3", "p4", "p5", "p6"})
        remove(dir.file(mark).c_str());

    // The quoted script must exit with status 0 and run no marker command, and printf must receive
    // the hostile path as a single argument in each context.
    ASSERT_EQ(RunShell(dir, Expand(script, variables, CommandQuoting::Shell)), 0);
    EXPECT_EQ(CommandsThatRan(dir), std::vector<std::string>{});
    EXPECT_EQ(dir.read("inside.txt"), HOSTILE + "dm_box|");
    EXPECT_EQ(dir.read("bare.txt"), HOSTILE + "dm_box|");
    EXPECT_EQ(dir.read("single.txt"), HOSTILE + "/|");
    // The escaped dollar becomes a backslash and a line feed, a line continuation, so printf gets
    // the value alone without any backslash.
    EXPECT_EQ(dir.read("escaped.txt"), HOSTILE + "|");
}

TEST(CommandVariables, DefaultPresetKeepsWorkingWithQuoting)
{
    TempDir dir;
    VariableTable variables = {
        {"$csg", "printf"},      {"$map_path", "/maps/with space/"},
        {"$map_name", "dm_box"}, {"$game_exe", "printf"},
        {"$game_name", "valve"},
    };
    // Mirrors a default preset: a bare tool word, a double-quoted path containing a space, and a
    // double-quoted program name, which quoting must leave working.
    const std::string script = "$csg '%s|' \"$map_path$map_name\" > csg.txt\n"
                               "\"$game_exe\" '%s|' -game $game_name +map $map_name > game.txt\n";
    ASSERT_EQ(RunShell(dir, Expand(script, variables, CommandQuoting::Shell)), 0);
    EXPECT_EQ(dir.read("csg.txt"), "/maps/with space/dm_box|");
    // Each bare value stays one argument, and printf writes each argument followed by |.
    EXPECT_EQ(dir.read("game.txt"), "-game|valve|+map|dm_box|");
}
