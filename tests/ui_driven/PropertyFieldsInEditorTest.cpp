// A light's number fields in its properties window on an X server, typed and clicked as a user does: the
// driven editor (tests/driven/PropertyFieldsScenarios.h) notes what the fields show after each change and
// saves the map at each stage; the test compares the notes and the files.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/FileContents.h"
#include "tests/support/TqmChunks.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The light's class has no "angles" key.
constexpr char LIGHT_GAME_CLASSES[] =
    "@SolidClass = worldspawn : \"World entity\" [ message(string) : \"Map title\" ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255I) : \"Brightness\" : "
    "\"255 255 128 200\" ]\n";

constexpr char LIGHT_MAP[] = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n}\n"
                             "{\n\"classname\" \"light\"\n\"origin\" \"-64 -64 0\"\n"
                             "\"_light\" \"255 255 128 200\"\n}\n";
} // namespace

// The Pitch, Yaw and Roll lines show the key "angles" after every change of it: typed on the Ключи page,
// typed into a line, undone and redone. Pitch typed after a click writes the number typed, a minus after
// the "0" the click left the cursor behind included, with the key's own Yaw and Roll; the minus typed after
// the brightness makes it negative; a key a line refuses is said at the line. Each change is one step that
// Ctrl+Z and Ctrl+Y take back and give again byte for byte.
TEST(PropertyFieldsInEditor, TheAngleLinesFollowTheKeyAndANumberTypedAfterAClickIsWrittenAsTyped)
{
    EditorProgramFolder program;
    program.write("m2.fgd", LIGHT_GAME_CLASSES);
    program.write("light.map", LIGHT_MAP);

    const DrivenRun run = RunDrivenEditor(program, "light-number-fields-typed-after-a-click");
    ExpectFinishedCleanly(run);
    const std::vector<std::string> notes = {
        "fields 0 90 0",
        "angles 0 90 0", // typed on Ключи
        "fields 0 45 0",
        "angles 0 45 0", // changed on Ключи
        "fields 10 45 0",
        "angles 10 45 0", // Pitch 10
        "fields 0 45 0",
        "angles 0 45 0", // Ctrl+Z
        "fields 10 45 0",
        "angles 10 45 0", // Ctrl+Y
        "fields 0 90 0",
        "angles 0 90 0", // Ctrl+Z twice more
        "fields 0 45 0",
        "angles 0 45 0", // Ctrl+Y
        "fields -45 45 0",
        "angles -45 45 0", // Pitch -45
        "fields 0 45 0",
        "angles 0 45 0", // Ctrl+Z
        "fields -45 45 0",
        "angles -45 45 0", // Ctrl+Y
        "light 255 255 128 -200",
        "intensity -200",                           // a minus after the brightness
        "tooltip Угол: целое число от -360 до 360", // x in Roll
        "fields -45 45 0",
        "angles -45 45 0", // left as they were
    };
    EXPECT_EQ(run.notes, notes) << run.report;

    const auto saved = [&program](const char* name)
    { return TqmWithoutMapInfo(ReadWholeFile(program.file(name))); };
    const std::string keys = saved("keys.tqm");
    const std::string pitch = saved("pitch.tqm");
    const std::string minus = saved("minus.tqm");
    ASSERT_FALSE(keys.empty());
    EXPECT_NE(pitch, keys);
    EXPECT_NE(minus, keys);
    EXPECT_NE(minus, pitch);
    EXPECT_TRUE(saved("undone.tqm") == keys) << "Ctrl+Z gives back the map saved before Pitch 10";
    EXPECT_TRUE(saved("redone.tqm") == pitch) << "Ctrl+Y gives back the map saved after it";
    EXPECT_TRUE(saved("minus-undone.tqm") == keys) << "Ctrl+Z gives back the map saved before Pitch -45";
    EXPECT_TRUE(saved("minus-redone.tqm") == minus) << "Ctrl+Y gives back the map saved after it";
    EXPECT_TRUE(saved("brightness.tqm") != minus) << "the brightness is saved";
}

// A point entity's place and class changed in its properties window show in the views as the same change
// undone and redone does: the box gizmo follows the entity to its typed origin and to a light's reach,
// and far from where it stood the entity is drawn and a click on it selects it.
TEST(PropertyFieldsInEditor, ATypedOriginOrClassMovesTheEntitysBoxAsUndoAndRedoDo)
{
    EditorProgramFolder program;
    program.write("m2.fgd",
                  "@SolidClass = worldspawn : \"World entity\" []\n"
                  "@PointClass color(255 0 255) size(-16 -16 -16, 16 16 16) = info_target : \"Target\" []\n"
                  "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255I) : "
                  "\"Brightness\" : \"255 255 128 200\" ]\n");
    program.write("target.map", "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n}\n"
                                "{\n\"classname\" \"info_target\"\n\"origin\" \"-64 -64 0\"\n}\n");

    const DrivenRun run = RunDrivenEditor(program, "point-entity-place-and-class-typed");
    ExpectFinishedCleanly(run);
    const std::vector<std::string> notes = {
        "near box yes",     "near redone box yes", "far box yes",          "beside selected 0 drawn yes",
        "on it selected 1", "light box yes",       "light redone box yes",
    };
    EXPECT_EQ(run.notes, notes) << run.report;

    const auto saved = [&program](const char* name)
    { return TqmWithoutMapInfo(ReadWholeFile(program.file(name))); };
    ASSERT_FALSE(saved("light.tqm").empty());
    EXPECT_TRUE(saved("light-redone.tqm") == saved("light.tqm")) << "Ctrl+Y gives back the class change";
}
