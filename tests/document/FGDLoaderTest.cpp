/*
 * Tests the FGD loader, which turns the game definition files named by a configuration into class
 * descriptors: properties with types, captions, defaults and choice lists, inherited bases, box,
 * colour and a model index. The fixture writes the files into a scratch program folder, builds a
 * configuration whose file list points at local strings and constructs the loader; the destructor
 * frees all loaders together, so no test deletes its own. Errors are checked through the console
 * log file, which cases empty before each load. Cases cover argument checks, inheritance order,
 * syntax errors that stop reading, help texts, file order, includes, name case, length limits,
 * progress reports and models loaded through plugin services.
 */
#include "document/FGDLoader.h"

#include "document/ClassDescriptors.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/PluginServices.h"
#include "tests/support/AppDirectoryScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Files = std::vector<std::pair<std::string, std::string>>;

class FGDLoader : public testing::Test
{
protected:
    // Frees every loader the test made at once; the tests never delete the loaders they get back.
    ~FGDLoader() override { QTE_FreeGameClassesLoaders(); }

    // Writes the files into the program folder and loads the listed names in list order.
    QTE_FGDLoader* Load(const Files& files, std::vector<std::string> listed = {})
    {
        // Each file goes into the program folder that AppDirectoryScope sets up, with any
        // subfolders in the name as given.
        for (const auto& [name, text] : files)
            app.dir().write(name, text);
        // With no explicit list, every written file is listed in the order given.
        if (listed.empty())
        {
            for (const auto& file : files)
                listed.push_back(file.first);
        }
        // The configuration holds raw pointers into listed, so listed and names must stay alive
        // while the constructor runs, which they do until Load returns.
        std::vector<char*> names;
        for (std::string& name : listed)
            names.push_back(name.data());
        qte_game_cfg_s config = {};
        // The configuration's file name is what QTE_FindGameClassesLoader looks loaders up by.
        strcpy(config.m_szOriginalFileName, "configs/half-life.cfg");
        config.m_iFGDCount = static_cast<int32_t>(names.size());
        config.m_pszFGDFiles = names.data();
        return new QTE_FGDLoader(&config);
    }

    QTE_FGDLoader* LoadText(const std::string& text) { return Load({{"game.fgd", text}}); }

    // The loader reports to conlog.txt in the program folder, and tests read that file to check
    // messages.
    std::string Log() const { return app.read("conlog.txt"); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    // Class names in the order the loader keeps them, which the progress test shows to be sorted
    // by name.
    static std::vector<std::string> ClassNames(const QTE_GameClassesLoader* loader)
    {
        std::vector<std::string> names;
        for (const QTE_ObjectClassDescriptor* descriptor : loader->m_Classes)
            names.emplace_back(descriptor->m_szName);
        return names;
    }

    static std::vector<std::string> PropertyNames(const QTE_ObjectClassDescriptor* descriptor)
    {
        std::vector<std::string> names;
        for (const QTE_ObjectPropertyDescriptor* property : descriptor->m_Properties)
            names.emplace_back(property->m_szName);
        return names;
    }

    AppDirectoryScope app;
};

// Compares with a few float units of tolerance, since colours come from division by 255.
void ExpectVector(const Vector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// Targetname gives only a named key; T adds a size, a colour, two keys and two flags, the first on
// by default.
const char* const TARGETS_BASE = R"(
@BaseClass = Targetname [ targetname(target_source) : "Name" ]
@BaseClass size(-4 -4 -4, 4 4 4) color(0 255 0) = T
[
    target(target_destination) : "Target"
    delay(string) : "Delay" : "0"
    spawnflags(flags) =
    [
        1 : "A" : 1
        2 : "B" : 0
    ]
]
)";
} // namespace

TEST_F(FGDLoader, ClassInheritsBasePropertiesBoxAndColourAndMergesFlags)
{
    // info_target sets its own size and colour after naming T as its base.
    QTE_GameClassesLoader* loader = LoadText(std::string(TARGETS_BASE) + R"(
@PointClass base(T) size(-8 -8 -8, 8 8 8) color(255 0 0) = info_target : "A target" []
)");
    QTE_ObjectClassDescriptor* target = loader->FindClass("info_target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_iKind, CK_POINT);
    EXPECT_STREQ(target->m_szDescription, "A target");
    // Only T's properties are copied, with T's flags last as spawnflags.
    EXPECT_EQ(PropertyNames(target), (std::vector<std::string>{"target", "delay", "spawnflags"}));
    // An origin of 0 marks a property copied from the first base.
    EXPECT_EQ(target->m_Properties[0]->m_iOrigin, 0);
    EXPECT_EQ(target->m_Properties[1]->m_iOrigin, 0);
    EXPECT_STREQ(target->m_Properties[1]->m_szDefaultValue, "0");
    EXPECT_EQ(target->m_Properties[1]->m_iType, PT_STRING);
    EXPECT_EQ(target->m_Box.dims, 3);
    ExpectVector(target->m_Box.mins, -8, -8, -8);
    ExpectVector(target->m_Box.maxs, 8, 8, 8);
    // Colour 255 0 0 is stored divided by 255, as 1 0 0.
    ExpectVector(target->m_vColor, 1, 0, 0);

    // The base's own flags came through its merged "spawnflags" and were merged again.
    QTE_ObjectPropertyDescriptor* flags = target->m_Properties[2];
    EXPECT_STREQ(flags->m_szCaption, "spawnflags");
    EXPECT_STREQ(flags->m_szDefaultValue, "0");
    EXPECT_EQ(flags->m_iType, PT_FLAGS);
    // The merged flags property counts as the class's own, though each item came from T.
    EXPECT_EQ(flags->m_iOrigin, QTE_OWN_PROPERTY);
    ASSERT_EQ(flags->m_Choices.count, 2u);
    EXPECT_STREQ(flags->m_Choices[0].caption, "A");
    EXPECT_EQ(flags->m_Choices[0].number, 1);
    EXPECT_EQ(flags->m_Choices[0].isDefault, 1);
    // value holds the flag's number as text and number holds it as an integer.
    EXPECT_STREQ(flags->m_Choices[1].value, "2");
    EXPECT_EQ(flags->m_Choices[1].number, 2);
    EXPECT_EQ(flags->m_Choices[1].isDefault, 0);

    QTE_ObjectClassDescriptor* base = loader->FindClass("T");
    // T is kept as a class of its own, of kind CK_BASE, with the flags it declared.
    EXPECT_EQ(base->m_iKind, CK_BASE);
    EXPECT_EQ(PropertyNames(base), (std::vector<std::string>{"target", "delay", "spawnflags"}));
    EXPECT_STREQ(base->m_Properties[2]->m_Choices[0].caption, "A");
}

TEST_F(FGDLoader, BasesAreCopiedInOrderWithTheirOrigins)
{
    // Functions act in the order written: a colour before "base" is overwritten by the first base, and
    // only the first base gives box and colour.
    QTE_GameClassesLoader* loader = LoadText(std::string(TARGETS_BASE) + R"(
@SolidClass color(10 10 10) base(Targetname, T) = func_door
[
    spawnflags(flags) = [ 4 : "Own" : 0 ]
    target(string) : "Own target"
]
)");
    QTE_ObjectClassDescriptor* door = loader->FindClass("func_door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_iKind, CK_SOLID);
    // Both named bases were found.
    EXPECT_EQ(door->m_iBasesFound, 2);
    // Targetname's key, then T's target and delay, then the class's own target; the merged
    // spawnflags comes last.
    EXPECT_EQ(PropertyNames(door),
              (std::vector<std::string>{"targetname", "target", "delay", "target", "spawnflags"}));
    EXPECT_EQ(door->m_Properties[0]->m_iOrigin, 0);
    // An origin of 1 marks what came from the second base.
    EXPECT_EQ(door->m_Properties[1]->m_iOrigin, 1);
    EXPECT_EQ(door->m_Properties[3]->m_iOrigin, QTE_OWN_PROPERTY);
    // The inherited key is found first.
    EXPECT_EQ(door->FindProperty("target"), door->m_Properties[1]);
    EXPECT_STREQ(door->FindProperty("target")->m_szCaption, "Target");
    // Targetname has no size or colour of its own: the defaults came from it.
    ExpectVector(door->m_Box.maxs, 16, 16, 16);
    ExpectVector(door->m_vColor, 200, 0, 200);
    // Flags of the second base, then the class's own.
    const MiniVector<value_desc_s>& items = door->FindProperty("spawnflags")->m_Choices;
    // T's two flags and then the one the class declares, in that order.
    ASSERT_EQ(items.count, 3u);
    EXPECT_EQ(items[0].number, 1);
    EXPECT_EQ(items[2].number, 4);
}

TEST_F(FGDLoader, ClassWithoutFunctionsKeepsDefaults)
{
    QTE_GameClassesLoader* loader = LoadText("@PointClass = info_null []");
    QTE_ObjectClassDescriptor* descriptor = loader->FindClass("info_null");
    ASSERT_NE(descriptor, nullptr);
    // The default box is ±16 on three axes, the default colour is 200 0 200 as written, and there
    // is no model.
    EXPECT_EQ(descriptor->m_Box.dims, 3);
    ExpectVector(descriptor->m_Box.mins, -16, -16, -16);
    ExpectVector(descriptor->m_Box.maxs, 16, 16, 16);
    ExpectVector(descriptor->m_vColor, 200, 0, 200);
    EXPECT_EQ(descriptor->m_iModelIndex, -1);
    // The class still gets a spawnflags property, here with no choices.
    ASSERT_EQ(descriptor->m_Properties.count, 1u);
    EXPECT_STREQ(descriptor->m_Properties[0]->m_szName, "spawnflags");
    EXPECT_EQ(descriptor->m_Properties[0]->m_Choices.count, 0u);
    // A plain class writes nothing to the log.
    EXPECT_EQ(Log(), "");
}

TEST_F(FGDLoader, SizeTakesThreeOrSixNumbers)
{
    // Three numbers give the full size centred on the origin: 32 32 64 becomes -16 -16 -32 to 16
    // 16 32. Six numbers give mins, then maxs. Any other count, a number beyond a float such as
    // 1e39, not-a-number, or a size as large as 4e9 keeps the default ±16 box and logs a line.
    // Seven numbers are refused earlier, by the function parser's argument limit.
    struct Case
    {
        const char* size;
        Vector mins, maxs;
        const char* message;
    } cases[] = {
        {"32 32 64", {-16, -16, -32}, {16, 16, 32}, nullptr},
        {"-8 -8 0, 8 8 24", {-8, -8, 0}, {8, 8, 24}, nullptr},
        {"", {-16, -16, -16}, {16, 16, 16}, "size ожидает 3 или 6 чисел, получено 0"},
        {"8", {-16, -16, -16}, {16, 16, 16}, "size ожидает 3 или 6 чисел, получено 1"},
        {"8 8", {-16, -16, -16}, {16, 16, 16}, "size ожидает 3 или 6 чисел, получено 2"},
        {"8 8 8 8", {-16, -16, -16}, {16, 16, 16}, "size ожидает 3 или 6 чисел, получено 4"},
        {"8 8 8, 8 8", {-16, -16, -16}, {16, 16, 16}, "size ожидает 3 или 6 чисел, получено 5"},
        {"-8 -8 0, 8 1e39 24", {-16, -16, -16}, {16, 16, 16}, "size за пределами мира, размер не изменён"},
        {"32 nan 64", {-16, -16, -16}, {16, 16, 16}, "size за пределами мира, размер не изменён"},
        {"8 8 4e9", {-16, -16, -16}, {16, 16, 16}, "size за пределами мира, размер не изменён"},
        {"1 2 3 4 5 6 7",
         {-16, -16, -16},
         {16, 16, 16},
         "QTE_FGDLoader::ParseFunc() строка 1: избыточное количество аргументов"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Empties the log so each case sees only its own messages.
        app.dir().write("conlog.txt", "");
        // The size text goes between the parentheses of a point class named box.
        QTE_GameClassesLoader* loader = LoadText(std::string("@PointClass size(") + c.size + ") = box []");
        QTE_ObjectClassDescriptor* descriptor = loader->FindClass("box");
        ASSERT_NE(descriptor, nullptr);
        ExpectVector(descriptor->m_Box.mins, c.mins.x, c.mins.y, c.mins.z);
        ExpectVector(descriptor->m_Box.maxs, c.maxs.x, c.maxs.y, c.maxs.z);
        if (c.message)
            EXPECT_TRUE(Logged(c.message)) << Log();
        else
            EXPECT_EQ(Log(), "");
    }
}

TEST_F(FGDLoader, ColourNeedsExactlyThreeNumbers)
{
    // Two numbers are too few and four too many; both classes still load with the default colour.
    QTE_GameClassesLoader* loader = LoadText("@PointClass color(1 2) = few []\n"
                                             "@PointClass color(1 2 3 4) = many []\n"
                                             "@PointClass color(255 51 0) = right []\n");
    ExpectVector(loader->FindClass("few")->m_vColor, 200, 0, 200);
    ExpectVector(loader->FindClass("many")->m_vColor, 200, 0, 200);
    // 255 51 0 divided by 255 gives 1 0.2 0.
    ExpectVector(loader->FindClass("right")->m_vColor, 1, 0.2f, 0);
    EXPECT_TRUE(Logged("QTE_FGDLoader::ParseFunc() строка 1: недостаточное количество аргументов"));
    EXPECT_TRUE(Logged("QTE_FGDLoader::PareseFunc() строка 2: избыточное количество аргументов"));
}

TEST_F(FGDLoader, ChoicesKeepTheirDefaultAndNeedAValuePerItem)
{
    QTE_GameClassesLoader* loader = LoadText(R"(
@PointClass = light
[
    style(choices) : "Style" : 0 = [ 0 : "Normal" 1 : "Flicker" ]
    _light(color255) : "Brightness" : "255 255 128 200"
]
@PointClass = broken [ style(choices) : "Style" : 0 = [ : "Normal" ] ]
)");
    QTE_ObjectClassDescriptor* light = loader->FindClass("light");
    ASSERT_NE(light, nullptr);
    QTE_ObjectPropertyDescriptor* style = light->FindProperty("style");
    EXPECT_EQ(style->m_iType, PT_CHOICES);
    EXPECT_STREQ(style->m_szCaption, "Style");
    EXPECT_STREQ(style->m_szDefaultValue, "0");
    ASSERT_EQ(style->m_Choices.count, 2u);
    EXPECT_STREQ(style->m_Choices[1].value, "1");
    EXPECT_STREQ(style->m_Choices[1].caption, "Flicker");
    // Choice items keep isDefault and number at 0, even the item whose value is 1; the default is
    // held in m_szDefaultValue.
    EXPECT_EQ(style->m_Choices[0].isDefault, 0);
    EXPECT_EQ(style->m_Choices[1].number, 0);
    EXPECT_EQ(light->FindProperty("_light")->m_iType, PT_COLOR255);
    // An item without a value drops the whole class and logs the file and line.
    EXPECT_EQ(loader->FindClass("broken"), nullptr);
    EXPECT_TRUE(Logged("QTE_FGDLoader::ParseProps(): недопустимый символ : - ожидалось значение пункта "
                       "(game.fgd, строка 7)"));
}

TEST_F(FGDLoader, PropertyWithoutCaptionOnlyEndsItsBlock)
{
    // A caption-less message right before ] ends the block of last, but in middle another name
    // follows it, and that class is dropped.
    QTE_GameClassesLoader* loader = LoadText("@PointClass = last [ a(string) : \"A\" message(string) ]\n"
                                             "@PointClass = middle [ message(string) b(string) : \"B\" ]\n");
    QTE_ObjectClassDescriptor* last = loader->FindClass("last");
    ASSERT_NE(last, nullptr);
    // A property without a caption takes its name as caption.
    EXPECT_STREQ(last->FindProperty("message")->m_szCaption, "message");
    EXPECT_EQ(loader->FindClass("middle"), nullptr);
    EXPECT_TRUE(Logged("QTE_FGDLoader::ParseProps(): свойство message ожидалось : , получено: b"));
}

TEST_F(FGDLoader, ClassWithoutBlockIsFollowedByTheNextClass)
{
    QTE_GameClassesLoader* loader =
        LoadText("@PointClass = a : \"No block\"\n@PointClass = b [ x(integer) : \"X\" ]");
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"a", "b"}));
    // a still gets the default spawnflags.
    EXPECT_EQ(PropertyNames(loader->FindClass("a")), (std::vector<std::string>{"spawnflags"}));
    EXPECT_EQ(loader->FindClass("b")->FindProperty("x")->m_iType, PT_INTEGER);
}

TEST_F(FGDLoader, UnknownClassKindIsSkippedToItsClosingBracket)
{
    // The skip reaches the real closing bracket, past a nested list and brackets inside a quoted
    // caption.
    QTE_GameClassesLoader* loader = LoadText(R"(
@MoveClass = path [ mode(choices) : "Mode" : 0 = [ 0 : "[nested]" 1 : "B" ] other(string) ]
@PointClass = after []
)");
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(Logged("QTE_FGDLoader(): неизвестный класс MoveClass, пропускаю"));
}

TEST_F(FGDLoader, ErrorInTheTenthClassKeepsTheNineBeforeItSortedAndClosesTheProgress)
{
    // The lambdas capture nothing, so they reach the record through this static vector.
    static std::vector<std::string> calls;
    // The four callbacks record the start with its caption and total, each step ("step" when
    // nonzero), the end, and a close.
    static const QTE_ProgressWindowCalls window = {
        [](int total, const char* caption)
        { calls.push_back(std::string(caption) + " " + std::to_string(total)); },
        [](int n) { calls.push_back(n ? "step" : "step 0"); }, [] { calls.push_back("end"); },
        [] { calls.push_back("close"); }};
    calls.clear();
    QTE_DocLoaderThread relay;
    // The window is set before loading and cleared right after it, before any check can fail and
    // leave it set.
    QTE_DocLoaderThread::SetProgressWindow(&window);

    std::string text;
    // Nine valid classes in scrambled order; j has a property without parentheses, which stops
    // reading, so z is never seen.
    for (const char* name : {"k", "c", "i", "a", "h", "b", "g", "e", "f"})
        text += std::string("@PointClass = ") + name + " [ key(string) : \"Key\" ]\n";
    text += "@PointClass = j [ key string ]\n@PointClass = z []\n";
    QTE_GameClassesLoader* loader = LoadText(text);
    QTE_DocLoaderThread::SetProgressWindow(nullptr);

    // The nine read before the error are kept, sorted by name.
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"a", "b", "c", "e", "f", "g", "h", "i", "k"}));
    EXPECT_TRUE(Logged("QTE_FGDLoader::ParseProps(): Ожидалось ( , получено: string"));
    ASSERT_GE(calls.size(), 3u);
    // The total passed at the start is the text's length in bytes.
    EXPECT_EQ(calls.front(), "Разбираю FGD " + std::to_string(text.size()));
    EXPECT_EQ(calls.back(), "end");
    // One step per class read, nine in all.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "step"), 9);
}

TEST_F(FGDLoader, DoubledParenthesisBeforeTypeIsReadOn)
{
    QTE_GameClassesLoader* loader = LoadText("@PointClass = t\n[\n    speed((integer) : \"Speed\" : 10\n]");
    QTE_ObjectPropertyDescriptor* speed = loader->FindClass("t")->FindProperty("speed");
    EXPECT_EQ(speed->m_iType, PT_INTEGER);
    EXPECT_STREQ(speed->m_szDefaultValue, "10");
    EXPECT_TRUE(
        Logged("QTE_FGDLoader(): предположительно опечатка на строке 3, пробую обойти, правильный разбор "
               "файла не гарантирован!"));
}

TEST_F(FGDLoader, ListWithoutEqualsSignBecomesAString)
{
    // spawnflags(flags) has no = list, so it becomes a string property.
    QTE_GameClassesLoader* loader = LoadText("@PointClass = t [ spawnflags(flags) next(float) : \"N\" ]");
    QTE_ObjectClassDescriptor* descriptor = loader->FindClass("t");
    ASSERT_NE(descriptor, nullptr);
    // The string property keeps its place, and the usual spawnflags is added again at the end.
    EXPECT_EQ(PropertyNames(descriptor), (std::vector<std::string>{"spawnflags", "next", "spawnflags"}));
    EXPECT_EQ(descriptor->m_Properties[0]->m_iType, PT_STRING);
    // It is given a caption of its own instead of its name.
    EXPECT_STREQ(descriptor->m_Properties[0]->m_szCaption, "Флаги");
    EXPECT_TRUE(Logged("свойства spawnflags - не указаны варианты выбора"));
}

TEST_F(FGDLoader, SyntaxErrorsStopTheReading)
{
    struct Case
    {
        const char* text;
        const char* message;
        int line;
    } cases[] = {
        {"PointClass = a []",
         "QTE_FGDLoader(): Синтаксическая ошибка в FGD файле - ожидалось @ получено: PointClass", 2},
        {"@PointClass size 8 = a []", "QTE_FGDLoader(): ожидалось ( получено: 8", 2},
        {"@PointClass base(,) = a []", "QTE_FGDLoader(): синтаксическая ошибка - пропущен базовый класс", 2},
        {"@PointClass = a ( )", "QTE_FGDLoader(): синтаксическая ошибка - ожидалось [ в описании класа", 2},
        {"@PointClass = a [ k(string : \"K\" ]",
         "QTE_FGDLoader::ParseProps(): строка 2 - Ожидалось ) , получено: :", 2},
        {"@PointClass = a\n[\n\n    f(flags) = ( ]", "QTE_FGDLoader::ParseProps(): ожидалось [ получено (",
         5},
        {"@PointClass = a [ f(flags) = [ 1 \"A\" ] ]",
         "QTE_FGDLoader::ParseProps(): свойство f ожидалось : получен: A", 2},
        {"@PointClass = a [ k(string) : \"K\"\n\n", "QTE_FGDLoader::ParseProps(): неожиданный конец файла",
         2},
        {"@PointClass size(8 8 8", "QTE_FGDLoader(): неожиданный конец файла", 2},
        {"@Unknown = a ( ",
         "QTE_FGDLoader::SkipUnknownClass(): неожиданный конец файла, возможно у вас какая-то фигня "
         "вместо FGD файла",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        app.dir().write("conlog.txt", "");
        // Reading stops at the error, but first is kept.
        QTE_GameClassesLoader* loader = LoadText(std::string("@PointClass = first []\n") + c.text);
        EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"first"}));
        // The message names the file and the line of the last token read.
        EXPECT_TRUE(Logged(std::string(c.message) + " (game.fgd, строка " + std::to_string(c.line) + ")"))
            << Log();
    }
}

TEST_F(FGDLoader, ASyntaxErrorInAnIncludedFileNamesThatFile)
{
    QTE_GameClassesLoader* loader =
        Load({{"game.fgd", "@PointClass = first []\n$include parts.fgd\n@PointClass = after []"},
              {"parts.fgd", "@PointClass = part []\n\n@PointClass = bad [ k string ]"}},
             {"game.fgd"});
    // Classes before the error in both files stay; after, in game.fgd, is not read once reading
    // has stopped.
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"first", "part"}));
    EXPECT_TRUE(Logged("QTE_FGDLoader::ParseProps(): Ожидалось ( , получено: string (parts.fgd, строка 3)"))
        << Log();
}

namespace
{
// A class collection as text: every field the loader fills, in order.
std::string Describe(const QTE_GameClassesLoader* loader)
{
    // One line per class, property and item, so two loads can be compared as text.
    std::string text;
    auto vector = [](const Vector& v)
    { return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z); };
    for (const QTE_ObjectClassDescriptor* c : loader->m_Classes)
    {
        text += std::string("class ") + c->m_szName + " kind " + std::to_string(c->m_iKind) + " \"" +
                c->m_szDescription + "\" bases " + std::to_string(c->m_iBasesFound) + " box " +
                vector(c->m_Box.mins) + " / " + vector(c->m_Box.maxs) + " colour " + vector(c->m_vColor) +
                "\n";
        for (const QTE_ObjectPropertyDescriptor* p : c->m_Properties)
        {
            text += std::string("  ") + p->m_szName + "(" + std::to_string(p->m_iType) + ") \"" +
                    p->m_szCaption + "\" = \"" + p->m_szDefaultValue + "\" origin " +
                    std::to_string(p->m_iOrigin) + "\n";
            for (const value_desc_s& item : p->m_Choices)
                text += std::string("    ") + item.value + " \"" + item.caption + "\" " +
                        std::to_string(item.number) + " " + std::to_string(item.isDefault) + "\n";
        }
    }
    return text;
}

// A game file in the grammar the loader reads; each {N} is where a help text of construct N may stand.
const char* const HELP_TEXT_FGD = R"(
@BaseClass = Targetname [ targetname(target_source) : "Name" ]
@SolidClass = worldspawn : "World"{0} [ message(string) : "Text" ]
@PointClass base(Targetname) size(-8 -8 -8, 8 8 8) = monster_x : "Monster"{0}
[
    health(integer) : "Strength" : 100{1}
    target(target_destination) : "Target"{2}
    mode(choices) : "Mode" : 0{1} =
    [
        0 : "Normal"{3}
        1 : "Fast"
    ]
    spawnflags(flags) =
    [
        1 : "Starts open" : 0{4}
        2 : "Silent" : 1
    ]
]
@PointClass = info_null : "Nothing"{0} []
)";

// The help texts community files add, by construct: after a class's description, after a property's
// default, after an empty default left out, after a choice's caption, after a flag's default mark.
const char* const HELP_TEXTS[] = {
    " : \"http://example.org/help\"", " : \"How much of it there is\"",
    " : : \"Entity to trigger\"",     " : \"Plain\"",
    " : \"Opened at map start\"",
};

// Marks listed in constructs get their help text and the others are removed; an empty list gives
// the plain file.
std::string WithHelpTexts(const std::vector<int>& constructs)
{
    std::string text = HELP_TEXT_FGD;
    for (int n = 0; n < 5; ++n)
    {
        const std::string mark = "{" + std::to_string(n) + "}";
        bool used = std::find(constructs.begin(), constructs.end(), n) != constructs.end();
        // Searches from the start again after each replacement, because a mark can occur more than
        // once: {0} three times and {1} twice.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), used ? HELP_TEXTS[n] : "");
    }
    return text;
}
} // namespace

TEST_F(FGDLoader, HelpTextsOfCommunityFilesArePassedOver)
{
    // The file with no help texts sets the expected description.
    QTE_GameClassesLoader* plain = LoadText(WithHelpTexts({}));
    const std::string expected = Describe(plain);
    ASSERT_EQ(Log(), "");
    QTE_ObjectClassDescriptor* monster = plain->FindClass("monster_x");
    ASSERT_NE(monster, nullptr);
    EXPECT_STREQ(monster->m_szDescription, "Monster");
    EXPECT_EQ(PropertyNames(monster),
              (std::vector<std::string>{"targetname", "health", "target", "mode", "spawnflags"}));
    EXPECT_STREQ(monster->FindProperty("health")->m_szDefaultValue, "100");
    EXPECT_EQ(monster->FindProperty("health")->m_iType, PT_INTEGER);
    // target has no default; in variant 2 its empty default is left out before the help text.
    EXPECT_STREQ(monster->FindProperty("target")->m_szDefaultValue, "");
    EXPECT_STREQ(monster->FindProperty("mode")->m_szDefaultValue, "0");
    ASSERT_EQ(monster->FindProperty("mode")->m_Choices.count, 2u);
    const MiniVector<value_desc_s>& flags = monster->FindProperty("spawnflags")->m_Choices;
    ASSERT_EQ(flags.count, 2u);
    EXPECT_EQ(flags[0].isDefault, 0);
    EXPECT_EQ(flags[1].isDefault, 1);

    // Each construct alone, then all five together.
    const std::vector<std::vector<int>> variants = {{0}, {1}, {2}, {3}, {4}, {0, 1, 2, 3, 4}};
    for (const std::vector<int>& constructs : variants)
    {
        const std::string text = WithHelpTexts(constructs);
        SCOPED_TRACE(text);
        app.dir().write("conlog.txt", "");
        // With help texts the loaded classes must match the plain file field by field, and nothing
        // may be logged.
        EXPECT_EQ(Describe(LoadText(text)), expected);
        EXPECT_EQ(Log(), "");
    }
}

TEST_F(FGDLoader, FilesAreReadFromTheLastListedToTheFirst)
{
    // b.fgd, listed last, is read first.
    QTE_GameClassesLoader* loader =
        Load({{"a.fgd", "@BaseClass = Base [ k(string) : \"K\" ]\n"
                        "@PointClass base(Late) = in_a []"},
              {"b.fgd", "@BaseClass = Late []\n@PointClass base(Base) = in_b []"}});
    EXPECT_EQ(PropertyNames(loader->FindClass("in_b")), (std::vector<std::string>{"spawnflags"}));
    // Late exists by the time a.fgd is read, so in_a finds its one base.
    EXPECT_EQ(loader->FindClass("in_a")->m_iBasesFound, 1);
    EXPECT_TRUE(
        Logged("QTE_FGDLoader::LoadBaseClassProps() строка 2 : ошибка - неизвестный базовый класс Base, "
               "игнорирую"));
}

TEST_F(FGDLoader, UnopenableFileIsSkippedAndTheOthersAreRead)
{
    QTE_GameClassesLoader* loader =
        Load({{"a.fgd", "@PointClass = in_a []"}, {"b.fgd", "@PointClass = in_b []"}},
             {"a.fgd", "missing.fgd", "b.fgd", "folder"});
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"in_a", "in_b"}));
    EXPECT_TRUE(Logged("QTE_FGDLoader(): не могу открыть FGD файл missing.fgd, пропускаю"));
    EXPECT_TRUE(Logged("QTE_FGDLoader(): не могу открыть FGD файл folder, пропускаю"));
}

TEST_F(FGDLoader, WindowsPathsAndIncludesAreFound)
{
    QTE_GameClassesLoader* loader =
        Load({{"Defs/Game.fgd", "$include defs/BASE.fgd\n@PointClass base(B) = main []"},
              {"Defs/base.fgd", "@BaseClass = B [ k(sound) : \"K\" ]"}},
             {"DEFS\\game.FGD"});
    EXPECT_EQ(ClassNames(loader), (std::vector<std::string>{"B", "main"}));
    EXPECT_EQ(loader->FindClass("main")->FindProperty("k")->m_iType, PT_SOUND);
}

TEST_F(FGDLoader, OverlongTextsAreCutWithAMessage)
{
    std::string longName(300, 'n');
    QTE_GameClassesLoader* loader =
        LoadText("@PointClass = " + longName + " : \"" + std::string(400, 'd') + "\" [ k(string) : \"K\" ]");
    ASSERT_EQ(loader->m_Classes.count, 1u);
    // Both are cut to 255 bytes, and a message says so.
    EXPECT_EQ(std::string(loader->m_Classes[0]->m_szName), std::string(255, 'n'));
    EXPECT_EQ(strlen(loader->m_Classes[0]->m_szDescription), 255u);
    EXPECT_TRUE(Logged("длиннее 255 байт и обрезан"));
}

TEST_F(FGDLoader, ModelsAreLoadedThroughTheRenderPlugin)
{
    static std::vector<std::string> loads;
    // The address of this static int serves as the render plugin; it is only passed along and
    // compared.
    static int plugin;
    // The lookup answers only uid 7, the name is Render, the cast passes the pointer through, and
    // loading a model records path and name and returns index 5.
    static const QTE_PluginServices services = {
        [](uint32_t uid) { return uid == 7 ? reinterpret_cast<QTE_BasicPlugin*>(&plugin) : nullptr; },
        [](const QTE_BasicPlugin*) { return "Render"; },
        [](QTE_BasicPlugin* p) { return reinterpret_cast<QTE_RePlugin*>(p); },
        [](QTE_RePlugin*, const char* path, const char* name)
        {
            loads.push_back(std::string(path) + "|" + name);
            return 5;
        }};
    loads.clear();
    QTE_SetPluginServices(&services);
    // Quoted, bare and empty arguments, then three classes whose model argument is a brace.
    app.dir().write("fgd/game.fgd",
                    "@PointClass studio(\"models\\barney.mdl\") = monster []\n"
                    "@PointClass iconsprite() = empty []\n"
                    "@PointClass iconsprite(sprites/bare.spr) = bare []\n"
                    "@PointClass model({ \"path\": \"m.mdl\" }) = braced []\n"
                    "@PointClass model({ \"path\": \"n.mdl\" }) studio({ \"path\": \"n.mdl\" }) "
                    "= twice []\n"
                    "@PointClass size(-8 -8 -8, 8 8 8) model({ \"path\": \"o.mdl\" }) = sized []");
    // The list holds the full path of the file inside fgd/.
    std::string path = app.dir().file("fgd/game.fgd");
    char* names[] = {path.data()};
    qte_game_cfg_s config = {};
    // uid 7 is the one the stub lookup answers.
    config.m_uidRenderEngine = 7;
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = names;
    QTE_FGDLoader* loader = new QTE_FGDLoader(&config);
    // Services are cleared once the loader is built, so later tests get none.
    QTE_SetPluginServices(nullptr);

    EXPECT_EQ(loader->m_pRenderPlugin, reinterpret_cast<QTE_RePlugin*>(&plugin));
    EXPECT_EQ(loader->FindClass("monster")->m_iModelIndex, 5);
    EXPECT_EQ(loader->FindClass("empty")->m_iModelIndex, -1);
    // A bare file name in iconsprite is loaded like a quoted one.
    EXPECT_EQ(loader->FindClass("bare")->m_iModelIndex, 5);
    // A brace is no file name: nothing is asked for it.
    EXPECT_EQ(loader->FindClass("braced")->m_iModelIndex, -1);
    // twice and sized are braced too, sized with a size function before the model.
    EXPECT_EQ(loader->FindClass("twice")->m_iModelIndex, -1);
    EXPECT_EQ(loader->FindClass("sized")->m_iModelIndex, -1);
    // Model paths are joined to the FGD file's folder, and the name as written is passed as well.
    EXPECT_EQ(loads,
              (std::vector<std::string>{app.dir().file("fgd/models/barney.mdl") + "|models\\barney.mdl",
                                        app.dir().file("fgd/sprites/bare.spr") + "|sprites/bare.spr"}));
    // One line for the file, counting classes rather than helpers.
    const std::string line =
        "QTE_FGDLoader(): " + path + ": у 3 классов модель задана не именем файла, их модели не загружаются";
    EXPECT_TRUE(Logged(line)) << Log();
    // find and rfind agree only when the text occurs once.
    EXPECT_EQ(Log().find("модель задана"), Log().rfind("модель задана")) << Log();
    // Braces draw no argument error from the function parser.
    EXPECT_FALSE(Logged("ParseFunc()")) << Log();
}

TEST_F(FGDLoader, DocumentGivesItsConfigurationAndRenderPlugin)
{
    app.dir().write("game.fgd", "@SolidClass = worldspawn []");
    char name[] = "game.fgd";
    char* names[] = {name};
    qte_game_cfg_s config = {};
    strcpy(config.m_szOriginalFileName, "configs/cs.cfg");
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = names;
    QTE_Document document;
    document.m_pGameConfig = &config;
    // Built from the document, the loader takes the document's game configuration and is
    // registered under that configuration's file name.
    QTE_FGDLoader* loader = new QTE_FGDLoader(&document);
    EXPECT_NE(loader->FindClass("worldspawn"), nullptr);
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/cs.cfg"), loader);
}
