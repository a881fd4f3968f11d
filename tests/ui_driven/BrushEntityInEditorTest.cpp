// A brush entity made and a light's angles typed in the editor on an X server, as a user does it, for a
// game that names no default brush entity: the driven editor (tests/driven/BrushEntityScenarios.h) saves
// the map at each stage and the test compares the files.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/FileContents.h"
#include "tests/support/TqmChunks.h"
#include "tests/ui_driven/BrushAndLightMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The program folder's game with two solid classes; its light has no "angles" key.
constexpr char DOOR_GAME_CLASSES[] =
    "@SolidClass = worldspawn : \"World entity\" [ message(string) : \"Map title\" ]\n"
    "@SolidClass = func_door : \"Door\" [ speed(integer) : \"Speed\" : 100 ]\n"
    "@SolidClass = func_wall : \"Wall\" []\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ _light(color255) : \"Brightness\" : "
    "\"255 255 128 200\" ]\n";
} // namespace

// The button asks the class in the properties window (modal, none chosen, the solid classes listed); the
// class chosen there and the entity are one step, which Ctrl+Z and Ctrl+Y take back and give again byte
// for byte. Typed into the light's Pitch, -45 turns nothing: no dial or line shows it, the note says the
// light has no angles, and the map is as saved before the typing.
TEST(BrushEntityInEditor, TheClassIsAskedForAndAnglesTypedForALightWithoutThemChangeNothing)
{
    EditorProgramFolder program;
    program.write("m2.fgd", DOOR_GAME_CLASSES);
    program.write("keys.map", BRUSH_AND_LIGHT_MAP);

    const DrivenRun run = RunDrivenEditor(program, "door-class-chosen-light-pitch-typed");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> notes = {
        "asked 1 -1",
        "classes func_door,func_wall",
        "history Выбор|Преобразование в брашевую сущность|------------",
        "pitch line 0 dial 0",
        "angles none",
        "note Углы не задаются: у класса light нет ключа angles",
    };
    EXPECT_EQ(run.notes, notes) << run.report;

    const auto saved = [&program](const char* name)
    { return TqmWithoutMapInfo(ReadWholeFile(program.file(name))); };
    const std::string before = saved("before.tqm");
    const std::string door = saved("door.tqm");
    ASSERT_FALSE(before.empty());
    EXPECT_NE(door, before) << "the entity is saved";
    EXPECT_TRUE(saved("undone.tqm") == before) << "Ctrl+Z gives back the map saved before";
    EXPECT_TRUE(saved("redone.tqm") == door) << "Ctrl+Y gives back the map saved with the entity";
    EXPECT_TRUE(saved("pitch.tqm") == saved("light.tqm")) << "the typed pitch changed the map";
}
