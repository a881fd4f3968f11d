/*
 * Exercises QTE_ClipboardProxy against a text clipboard held in memory. Copy and Cut write the
 * selection of a fixture document in the QTECD grammar, and ParseText or Paste read such text back
 * into the same document. Copy's output is checked piece by piece: groups, entities, keys, faces
 * and colours. The output is then fed back to ParseText to check what is added, how numbers link
 * brushes, entities and groups, and how errors roll back. The active-document query points at the
 * fixture's document for each test and is cleared afterwards.
 */
#include "persistence/ClipboardProxy.h"

#include "core/ActiveDocument.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"
#include "document/TerrainBrush.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/StringClipboard.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A captureless lambda can reach the fixture's document only through this global.
QTE_Document* g_active = nullptr;

// Classify() == kind is a bool, so each matching object adds one.
size_t CountOf(QTE_Document* document, int kind)
{
    size_t count = 0;
    for (QTE_SelectableObject* object : document->m_Objects)
        count += object->Classify() == kind;
    return count;
}

// An 8-unit cube at the origin in the paste grammar, with its group and entity numbers.
std::string CubeBrushText(int group, int entity)
{
    // Six planes of three points each, bounding the cube 0..8 on every axis.
    static const char* const planes[] = {"(8 0 8) (0 0 8) (0 8 8)", "(0 8 0) (0 0 0) (8 0 0)",
                                         "(8 8 0) (8 0 0) (8 0 8)", "(0 0 8) (0 0 0) (0 8 0)",
                                         "(0 8 8) (0 8 0) (8 8 0)", "(8 0 0) (0 0 0) (0 0 8)"};
    // For example, CubeBrushText(0, 5) begins "brush 0 { group 0; entity 5; plane { points (8 0 8)
    // (0 0 8) (0 8 8) }" and ends with " }" and a newline; the brush number is always 0.
    std::string text =
        "brush 0 { group " + std::to_string(group) + "; entity " + std::to_string(entity) + ";";
    for (const char* points : planes)
        text += std::string(" plane { points ") + points + " }";
    return text + " }\n";
}

class ClipboardProxy : public ::testing::Test
{
protected:
    // Members are built in declaration order, so maps exists before NewDocument() runs and
    // clipboard exists before proxy takes its address.
    ClipboardProxy() : document(maps.NewDocument()), proxy(&clipboard)
    {
        g_active = document.get();
        QTE_SetActiveDocumentQuery([] { return g_active; });
    }
    // Clears the query so that no later test reaches this fixture's document after it is
    // destroyed.
    ~ClipboardProxy() override { QTE_SetActiveDocumentQuery(nullptr); }

    void Select(QTE_SelectableObject* object)
    {
        // Sets the flag and appends to the selection list directly, without going through any
        // document call.
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }

    MapDocumentFixture maps;
    std::unique_ptr<QTE_Document> document;
    StringClipboard clipboard;
    QTE_ClipboardProxy proxy;
    ConsoleLines console;
};

TEST_F(ClipboardProxy, CopyWritesGroupsEntitiesAndBrushesInTheirGrammar)
{
    QTE_BrushObject* box =
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(64, 32, 16), "BRICK");
    QTE_ObjectGroup* outer = MapDocumentFixture::AddGroup(document.get(), "внешняя", nullptr, {});
    MapDocumentFixture::AddGroup(document.get(), "внутри", outer, {box});
    QTE_Entity* thing = MapDocumentFixture::AddEntity(document.get(), "no_such_class", Vector(1, 2, 3));
    thing->AppendKey("target", "door1", nullptr);
    thing->AppendKey("empty", "", nullptr);
    thing->AppendKey("bad key", "x", nullptr);
    thing->AppendKey("quoted", "say \"hi\"", nullptr);
    Select(box);
    Select(thing);
    proxy.Copy(document.get());

    const std::string& text = clipboard.text;
    // rfind(..., 0) == 0 means the text starts with the header, its two comment lines and the
    // opening brace.
    EXPECT_EQ(text.rfind("QTECD\n// Допускаются такие комментарии\n// редактировать осторожно!\n{\n", 0), 0u);
    // The selected brush's group is written; its parent is not in the list.
    EXPECT_NE(text.find("group 0\n{\n\tgroup -1;\n\tcolor ["), std::string::npos);
    // Groups are numbered within the written list: the inner group is group 0, and no group 1 is
    // written for outer.
    EXPECT_EQ(text.find("group 1\n"), std::string::npos);
    // keys_count is taken from the entity itself, and an entity of unknown class is expected to be
    // written with classname "hz".
    const size_t keysCount = thing->m_Keys.count;
    EXPECT_NE(text.find("entity 0\n{\n\tkeys_count " + std::to_string(keysCount) +
                        "\n\tgroup -1;\n\tclassname \"hz\";\n\tcolor ["),
              std::string::npos);
    EXPECT_NE(text.find("\t\ttarget = \"door1\";\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tempty = \"\";\n"), std::string::npos);
    // A name of two words is quoted; a value holding a quote cannot be carried.
    EXPECT_NE(text.find("\t\t\"bad key\" = \"x\";\n"), std::string::npos);
    EXPECT_EQ(text.find("say"), std::string::npos);
    // The key left out is named in the console; the key with the quoted name is carried, so it is
    // not named.
    EXPECT_FALSE(console.Contains("\"bad key\""));
    EXPECT_TRUE(console.Contains("\"quoted\""));
    // group 0 ties the brush to the written inner group, and entity -1 means it belongs to no
    // written entity.
    EXPECT_NE(text.find("brush 0\n{\n\tface_count 6;\n\tgroup 0;\n\tentity -1;\n\tplane\n\t{\n\t\tpoints ("),
              std::string::npos);
    EXPECT_NE(text.find("\t\ttexture \"BRICK\"\n\t\tuaxis ["), std::string::npos);
    // The text closes with the last block's brace and then the outer one.
    EXPECT_EQ(text.substr(text.size() - 4), "}\n}\n");
}

// Each face's block holds its texture numbers as printf's "%f" writes them, however large, small or
// negative, and whole-number plane points and its first corner as "%f" writes them too; the brush's colour
// follows its faces.
TEST_F(ClipboardProxy, FaceBlocksHoldTheNumbersAsPrintfWritesThem)
{
    // Seventeen values are cycled by the lambda, and each face takes ten. So the first face starts
    // at values[0], the second at values[10] and the third at values[3] (20 mod 17).
    const float values[] = {-0.0f,       1e-7f,        -1e-7f,     0.0078125f, 9.9999999f, -4096.5f,
                            3.4e38f,     -FLT_MAX,     1.0f / 3,   -23.7f,     0.25f,      123456789.123f,
                            65536.0625f, FLT_TRUE_MIN, 0.9999999f, -1.0f,      2.5e-7f};
    QTE_BrushObject* box =
        MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8), "WALL");
    std::vector<std::string> blocks;
    size_t next = 0;
    auto value = [&] { return values[next++ % std::size(values)]; };
    for (QTE_MapFace* face : box->m_Faces)
    {
        qte_face_texinfo_s& t = face->m_TexInfo;
        t.uAxis = Vector(value(), value(), value());
        t.uShift = value();
        t.vAxis = Vector(value(), value(), value());
        t.vShift = value();
        t.uScale = value();
        t.vScale = value();
        const Vector* p = face->m_pVertices;
        // Float arguments to snprintf are promoted to double, and -FLT_MAX under %f prints every
        // integer digit, which the 4096-byte block holds.
        char block[4096];
        // The expected block uses the face's first three vertices as its plane points and repeats
        // the first vertex as first.
        snprintf(block, sizeof(block),
                 "\tplane\n\t{\n\t\tpoints (%f %f %f)(%f %f %f)(%f %f %f)\n\t\ttexture \"%s\"\n"
                 "\t\tuaxis [%f %f %f %f] \n\t\tvaxis [%f %f %f %f] \n\t\tscales [%f %f]\n"
                 "\t\tfirst (%f %f %f)\n\t}\n",
                 p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z, t.name, t.uAxis.x,
                 t.uAxis.y, t.uAxis.z, t.uShift, t.vAxis.x, t.vAxis.y, t.vAxis.z, t.vShift, t.uScale,
                 t.vScale, p[0].x, p[0].y, p[0].z);
        blocks.push_back(block);
    }
    Select(box);
    proxy.Copy(document.get());
    std::string faces;
    for (const std::string& block : blocks)
        faces += block;
    // All six blocks must appear back to back, right after the brush's entity line and right
    // before its colour.
    EXPECT_NE(clipboard.text.find("\tentity -1;\n" + faces + "\tcolor ["), std::string::npos)
        << clipboard.text;
    // The colour's closing bracket ends the brush, followed by the brush's brace and the outer
    // one.
    EXPECT_EQ(clipboard.text.substr(clipboard.text.size() - 6), "]\n}\n}\n");
}

TEST_F(ClipboardProxy, ABrushEntityWithTwoBrushesPastesAsANewOneInTheSamePlace)
{
    QTE_BrushObject* a = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = MapDocumentFixture::AddBox(document.get(), Vector(32, 0, 0), Vector(48, 16, 16));
    Select(a);
    Select(b);
    // Both boxes become brushes of one func_door entity, which is their parent group.
    document->TurnSelectionToBrushEntity(document->m_pFGDLoader->FindClass("func_door"));
    ASSERT_EQ(a->m_pParentGroup, b->m_pParentGroup);
    auto* entity = static_cast<QTE_Entity*>(a->m_pParentGroup);
    ASSERT_NE(entity, nullptr);
    document->ResetSelection();
    Select(a);
    proxy.Copy(document.get());

    // Pasting the copied text into the same document adds a new entity rather than reusing the one
    // copied.
    const size_t entitiesBefore = document->m_Entities.count;
    ASSERT_TRUE(proxy.ParseText(clipboard.text.c_str()));
    ASSERT_EQ(document->m_Entities.count, entitiesBefore + 1);
    QTE_Entity* pasted = document->m_Entities[document->m_Entities.count - 1];
    EXPECT_EQ(pasted->m_pClass, entity->m_pClass);
    // Only the selected brush travels with its entity.
    ASSERT_EQ(pasted->m_Objects.count, 1u);
    auto* brush = static_cast<QTE_BrushObject*>(pasted->m_Objects[0]);
    EXPECT_EQ(brush->m_pParentGroup, pasted);
    // The brush's entity number is the pasted entity's index, and its bounds 0..16 in x show it
    // lands where it was copied.
    EXPECT_EQ(brush->m_iEntity, pasted->m_iIndexInDocument);
    EXPECT_FLOAT_EQ(brush->m_Bounds.mins.x, 0.0f);
    EXPECT_FLOAT_EQ(brush->m_Bounds.maxs.x, 16.0f);
    EXPECT_EQ(brush->m_Faces.count, 6u);
    EXPECT_STREQ(brush->m_Faces[0]->m_TexInfo.name, "BRICK");
}

// Every object pasted takes the colour it was copied with, to the last bit, though joining a group or an
// entity passes that one's colour on: a brush entity's brushes, a group holding it and its parent group
// each keep their own.
TEST_F(ClipboardProxy, PastedObjectsKeepTheirOwnColours)
{
    QTE_BrushObject* a = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = MapDocumentFixture::AddBox(document.get(), Vector(32, 0, 0), Vector(48, 16, 16));
    Select(a);
    Select(b);
    document->TurnSelectionToBrushEntity(document->m_pFGDLoader->FindClass("func_door"));
    auto* entity = static_cast<QTE_Entity*>(a->m_pParentGroup);
    ASSERT_NE(entity, nullptr);
    QTE_ObjectGroup* outer = MapDocumentFixture::AddGroup(document.get(), "внешняя", nullptr, {});
    QTE_ObjectGroup* inner = MapDocumentFixture::AddGroup(document.get(), "внутри", outer, {entity});
    // Colours such as 216/255 and 1/3 have no short decimal form, so the exact comparison below
    // requires the text to carry each float to the last bit.
    const std::vector<std::pair<QTE_SelectableObject*, Vector>> coloured = {
        {outer, Vector(216 / 255.0f, 222 / 255.0f, 26 / 255.0f)},
        {inner, Vector(0.1f, 1.0f / 3.0f, 2.0f / 3.0f)},
        {entity, Vector(1, 0, 1)},
        {a, Vector(0, 1, 1)},
        {b, Vector(94 / 255.0f, 15 / 255.0f, 139 / 255.0f)},
    };
    for (const auto& [object, colour] : coloured)
        object->m_vColor = colour;
    document->ResetSelection();
    // Selecting the entity together with both of its brushes puts all three in the text.
    Select(entity);
    Select(a);
    Select(b);
    proxy.Copy(document.get());

    const uint32_t groups = document->m_Groups.count;
    ASSERT_TRUE(proxy.ParseText(clipboard.text.c_str()));
    QTE_Entity* pasted = document->m_Entities[document->m_Entities.count - 1];
    ASSERT_EQ(pasted->m_Objects.count, 2u);
    ASSERT_EQ(document->m_Groups.count, groups + 1) << "the entity's group travels, its parent does not";
    // Groups are appended, so the pasted one sits at the old count.
    QTE_ObjectGroup* pastedGroup = document->m_Groups[groups];
    ASSERT_EQ(pasted->m_pParentGroup, pastedGroup);
    // Plain == rather than EXPECT_FLOAT_EQ, so even a last-bit difference fails.
    const auto same = [](const Vector& found, const Vector& expected)
    { return found.x == expected.x && found.y == expected.y && found.z == expected.z; };
    EXPECT_TRUE(same(pastedGroup->m_vColor, coloured[1].second));
    EXPECT_TRUE(same(pasted->m_vColor, coloured[2].second));
    EXPECT_TRUE(same(pasted->m_Objects[0]->m_vColor, coloured[3].second));
    EXPECT_TRUE(same(pasted->m_Objects[1]->m_vColor, coloured[4].second));
}

TEST_F(ClipboardProxy, TwoEntitiesAndABrushPasteAsTwoEntitiesAndABrush)
{
    QTE_Entity* light = MapDocumentFixture::AddEntity(document.get(), "light", Vector(8, 8, 8));
    QTE_Entity* start = MapDocumentFixture::AddEntity(document.get(), "info_player_start", Vector(64, 0, 0));
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    Select(light);
    Select(start);
    Select(box);
    proxy.Copy(document.get());
    const size_t entities = document->m_Entities.count;
    const size_t brushes = CountOf(document.get(), SO_BRUSH);

    ASSERT_TRUE(proxy.ParseText(clipboard.text.c_str()));
    ASSERT_EQ(document->m_Entities.count, entities + 2);
    EXPECT_EQ(CountOf(document.get(), SO_BRUSH), brushes + 1);
    // Pasted entities are appended in the order they were copied. So the last one is the player
    // start, unselected, at x 64.
    QTE_Entity* second = document->m_Entities[document->m_Entities.count - 1];
    EXPECT_STREQ(second->m_pClass->m_szName, "info_player_start");
    EXPECT_FLOAT_EQ(second->BoundsCentre().x, 64.0f);
    EXPECT_FALSE(second->m_bSelected);
}

// One rejected text and the console line its parse must produce.
struct FailingText
{
    const char* text;
    const char* message;
};

TEST_F(ClipboardProxy, EveryErrorFailsThePasteWithItsMessageAndAddsNothing)
{
    const FailingText cases[] = {
        {"", "ClipboardProxy(): неожиданный конец текста!"},
        {"QTECD {\n group 0 {", "ClipboardProxy(): неожиданный конец текста!"},
        {"MAP {}", "ClipboardProxy(): поврежденный заголовок текста!"},
        {"QTECD\n(", "ClipboardProxy(), строка 2: ожидалось {, получено (!"},
        {"QTECD {\nbrush 0 { plane { points [", "ClipboardProxy(), строка 2: ожидалось (, получено [!"},
        {"QTECD {\nbrush 0 { plane { points (1 2 3 4",
         "ClipboardProxy(), строка 2: ожидалось ), получено 4!"},
        {"QTECD {\nbrush 0 { plane { uaxis (", "ClipboardProxy(), строка 2: ожидалось [, получено (!"},
        {"QTECD {\nbrush 0 { plane { scales [1 2 3", "ClipboardProxy(), строка 2: ожидалось ], получено 3!"},
        {"QTECD {\nentity 0 { keys { a ; }", "ClipboardProxy(), строка 2: ожидалось =, получено ;!"},
        {"QTECD {\nentity 0 { keys { a = \"1\" }", "ClipboardProxy(), строка 2: ожидалось ;, получено }!"},
        {"QTECD {\n\nbrush 0 { plane { vaxis [1 2 ]", "ClipboardProxy(), строка 3: неожиданный конец секции"},
        {"QTECD {\nentity 0 { group }", "ClipboardProxy(): неожиданный конец секции!"},
        {"QTECD {\nbrush 0 { entity 1 }", "ClipboardProxy(): неожиданный конец секции!"},
        {"QTECD {\n$include other.txt\n}", "ClipboardProxy(): неожиданный конец текста!"},
    };
    const uint32_t objects = document->m_Objects.count;
    const uint32_t groups = document->m_Groups.count;
    for (const FailingText& row : cases)
    {
        // Lines are cleared for each row, so each message is checked only against its own parse.
        console.lines.clear();
        EXPECT_FALSE(proxy.ParseText(row.text)) << row.text;
        EXPECT_TRUE(console.Contains(row.message)) << row.text;
        // A failure at any point leaves the document's object and group counts as they were.
        EXPECT_EQ(document->m_Objects.count, objects) << row.text;
        EXPECT_EQ(document->m_Groups.count, groups) << row.text;
    }

    // A valid text that reaches an $include fails too, with nothing of it added.
    EXPECT_FALSE(proxy.ParseText("QTECD {\ngroup 0 { group -1; }\n$include again\n}"));
    EXPECT_EQ(document->m_Groups.count, groups);
}

TEST_F(ClipboardProxy, HeaderInAnyCaseAndAnEmptyClipboard)
{
    // A mixed-case header is accepted, and an empty body parses with nothing added.
    EXPECT_TRUE(proxy.ParseText("qteCD\n{\n}\n"));
    clipboard.text.clear();
    // An empty clipboard fails Paste with the same end-of-text message as an empty string given to
    // ParseText.
    EXPECT_FALSE(proxy.Paste());
    EXPECT_TRUE(console.Contains("ClipboardProxy(): неожиданный конец текста!"));
}

TEST_F(ClipboardProxy, NumbersOutsideTheListsMeanNoneAndAParentLoopIsCut)
{
    // Groups 7 and 9 and entity 5 lie outside the lists, so they leave no parent and no entity.
    // Groups 0 and 1 name each other as parents.
    const std::string text = "QTECD {\n"
                             "group 0 { group 1; }\n"
                             "group 1 { group 0; }\n"
                             "group 2 { group 7; }\n"
                             "entity 0 { group 9; classname \"light\"; keys { origin = \"1 2 3\"; } }\n" +
                             CubeBrushText(0, 5) + "}\n";
    const uint32_t groups = document->m_Groups.count;
    ASSERT_TRUE(proxy.ParseText(text.c_str()));
    ASSERT_EQ(document->m_Groups.count, groups + 3);
    // Groups are appended in text order, so the three new ones sit at groups, groups + 1 and
    // groups + 2.
    QTE_ObjectGroup* g0 = document->m_Groups[groups];
    QTE_ObjectGroup* g1 = document->m_Groups[groups + 1];
    QTE_ObjectGroup* g2 = document->m_Groups[groups + 2];
    EXPECT_EQ(g0->m_pParentGroup, nullptr); // the closing link of the loop
    EXPECT_EQ(g1->m_pParentGroup, g0);
    EXPECT_EQ(g2->m_pParentGroup, nullptr);
    QTE_Entity* light = document->m_Entities[document->m_Entities.count - 1];
    EXPECT_EQ(light->m_pParentGroup, nullptr);
}

TEST_F(ClipboardProxy, ABrushNamingAnEntityAndAGroupJoinsItsEntityOnly)
{
    // The cube names group 0 and entity 0 at once.
    const std::string text = "QTECD {\n"
                             "group 0 { group -1; }\n"
                             "entity 0 { classname \"func_door\"; keys { } }\n" +
                             CubeBrushText(0, 0) + "}\n";
    ASSERT_TRUE(proxy.ParseText(text.c_str()));
    QTE_Entity* door = document->m_Entities[document->m_Entities.count - 1];
    QTE_ObjectGroup* group = document->m_Groups[document->m_Groups.count - 1];
    ASSERT_EQ(door->m_Objects.count, 1u);
    // The entity wins: the brush's parent is the door, and the group stays empty.
    EXPECT_EQ(door->m_Objects[0]->m_pParentGroup, door);
    EXPECT_EQ(group->m_Objects.count, 0u);
}

TEST_F(ClipboardProxy, ABrushWhosePlanesEncloseNoSolidIsSkippedAndTheOthersKeepTheirNumbers)
{
    // Brush 0 has one plane of three equal points and encloses no solid; the cube after it also
    // names entity 0.
    const std::string text = "QTECD {\n"
                             "entity 0 { classname \"func_door\"; keys { } }\n"
                             "brush 0 { group -1; entity 0; plane { points (0 0 0) (0 0 0) (0 0 0) } }\n" +
                             CubeBrushText(-1, 0) + "}\n";
    const size_t brushes = CountOf(document.get(), SO_BRUSH);
    ASSERT_TRUE(proxy.ParseText(text.c_str()));
    EXPECT_TRUE(console.Contains("ClipboardProxy(): браш 0 пропущен: плоскости не замыкают объём"));
    EXPECT_EQ(CountOf(document.get(), SO_BRUSH), brushes + 1);
    QTE_Entity* door = document->m_Entities[document->m_Entities.count - 1];
    ASSERT_EQ(door->m_Objects.count, 1u);
    // The door holds only the cube, whose bounds reach 8 on each axis.
    EXPECT_EQ(door->m_Objects[0]->m_Bounds.maxs, Vector(8, 8, 8));
}

TEST_F(ClipboardProxy, CutRemovesGroupedBrushesAndBrushEntitiesLeavingGroupsEmptyAndTerrainInPlace)
{
    // One brush in a plain group, one made into a func_door and one terrain brush are all selected
    // along with the group and the entity.
    QTE_BrushObject* grouped = MapDocumentFixture::AddBox(document.get(), Vector(0, 0, 0), Vector(8, 8, 8));
    QTE_ObjectGroup* group = MapDocumentFixture::AddGroup(document.get(), "г", nullptr, {grouped});
    QTE_BrushObject* member = MapDocumentFixture::AddBox(document.get(), Vector(16, 0, 0), Vector(24, 8, 8));
    Select(member);
    document->TurnSelectionToBrushEntity(document->m_pFGDLoader->FindClass("func_door"));
    auto* entity = static_cast<QTE_Entity*>(member->m_pParentGroup);
    ASSERT_NE(entity, nullptr);
    document->ResetSelection();
    auto* terrain = new QTE_TerrainBrush;
    document->AddTerrainBrush(terrain);

    Select(grouped);
    Select(group);
    Select(member);
    Select(entity);
    Select(terrain);
    proxy.Cut(document.get());

    // A brush 1 in the text shows that both brushes were written.
    EXPECT_NE(clipboard.text.find("brush 1"), std::string::npos);
    EXPECT_EQ(CountOf(document.get(), SO_BRUSH), 0u);
    EXPECT_EQ(document->m_Entities.count, 1u); // the world entity
    // The group itself is not removed, only emptied.
    ASSERT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(group->m_Objects.count, 0u);
    // The text cannot carry terrain: it stays, selected, and a line names it.
    ASSERT_EQ(document->m_TerrainBrushes.count, 1u);
    ASSERT_EQ(document->m_Selection.count, 1u);
    EXPECT_EQ(document->m_Selection[0], terrain);
    EXPECT_TRUE(console.Contains("ландшафт 1 не вырезан и остался на карте"));
}

TEST_F(ClipboardProxy, TerrainAloneIsNeitherCopiedNorCutAndTheClipboardKeepsItsText)
{
    auto* terrain = new QTE_TerrainBrush;
    document->AddTerrainBrush(terrain);
    Select(terrain);
    // With only terrain selected, neither Copy nor Cut writes to the clipboard, so this text must
    // survive both.
    clipboard.text = "прежний текст";
    proxy.Copy(document.get());
    EXPECT_TRUE(console.Contains("Буфер обмена не переносит ландшафт: ландшафт 1 не скопирован"));
    proxy.Cut(document.get());
    EXPECT_TRUE(console.Contains("ландшафт 1 не вырезан и остался на карте"));
    EXPECT_EQ(clipboard.text, "прежний текст");
    EXPECT_EQ(document->m_TerrainBrushes.count, 1u);
    EXPECT_EQ(document->m_Selection.count, 1u);
}

// As a map's import: a class the game knows is bound and no "classname" key stays; one it does not know
// stays as that key, and is written back as the entity's class.
TEST_F(ClipboardProxy, AClassTheGameLacksStaysAsTheClassnameKeyAndAKnownOneIsBound)
{
    // func_wall does not bind and stays as a classname key. Entity 1 is written as "hz", but its
    // classname key names light, which binds. Entity 2 has neither a class nor a key.
    const std::string text =
        "QTECD {\n"
        "entity 0 { classname \"func_wall\"; keys { targetname = \"стена\"; } }\n"
        "entity 1 { classname \"hz\"; keys { classname = \"light\"; light = \"300\"; } }\n"
        "entity 2 { classname \"hz\"; keys { origin = \"1 2 3\"; } }\n"
        "}\n";
    ASSERT_TRUE(proxy.ParseText(text.c_str()));
    ASSERT_GE(document->m_Entities.count, 3u);
    // The three pasted entities are the last three, in text order.
    QTE_Entity* const* pasted = document->m_Entities.end() - 3;
    QTE_Entity* wall = pasted[0];
    QTE_Entity* light = pasted[1];
    QTE_Entity* none = pasted[2];
    EXPECT_EQ(wall->m_pClass, nullptr);
    ASSERT_GE(wall->FindKey("classname"), 0);
    EXPECT_STREQ(wall->m_Keys[wall->FindKey("classname")].value, "func_wall");
    ASSERT_NE(light->m_pClass, nullptr);
    EXPECT_STREQ(light->m_szClassName, "light");
    EXPECT_LT(light->FindKey("classname"), 0);
    EXPECT_STREQ(light->m_Keys[light->FindKey("light")].value, "300");
    EXPECT_EQ(none->m_pClass, nullptr);
    EXPECT_LT(none->FindKey("classname"), 0);

    document->ResetSelection();
    Select(wall);
    proxy.Copy(document.get());
    // Copying the unbound wall writes its classname key back as the entity's class.
    EXPECT_NE(clipboard.text.find("\tclassname \"func_wall\";\n"), std::string::npos);
}

// A key whose name has a space (the keys page names an added key "Новый ключ") or other signs goes
// through copy and paste whole; only a name or value holding a quote or a line break, which the text
// cannot carry, is left out with a console line.
TEST_F(ClipboardProxy, KeyNamesOfSeveralWordsComeBackWithTheirValues)
{
    QTE_Entity* entity = document->CreatePointEntity("info_null", Vector(0, 0, 0));
    ASSERT_NE(entity, nullptr);
    // A name with a space, one with signs, one that is a lone closing brace and a plain one; each
    // must come back with its value.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"Новый ключ", "Значение"}, {"key-with.signs", "1 2 3"}, {"}", "brace"}, {"plain_key", "x"}};
    for (const auto& [name, value] : keys)
        entity->AppendKey(name, value, nullptr);
    entity->AppendKey("bad\"name", "v", nullptr);
    document->ResetSelection();
    Select(entity);
    proxy.Copy(document.get());
    // Copy names the left-out key in the console.
    EXPECT_TRUE(console.Contains("bad\"name"));

    const uint32_t before = document->m_Entities.count;
    ASSERT_TRUE(proxy.ParseText(clipboard.text.c_str())) << clipboard.text;
    ASSERT_EQ(document->m_Entities.count, before + 1);
    // The one entity pasted is appended, so it sits at the old count.
    const QTE_Entity* pasted = document->m_Entities[before];
    for (const auto& [name, value] : keys)
    {
        const int index = pasted->FindKey(name);
        ASSERT_GE(index, 0) << name << "\n" << clipboard.text;
        EXPECT_STREQ(pasted->m_Keys[index].value, value) << name;
    }
    EXPECT_LT(pasted->FindKey("bad\"name"), 0);
}
} // namespace
