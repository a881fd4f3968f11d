// The world's keys through both .map exporters as the editor runs them, for a game whose FGD defines no
// worldspawn class: the world is then no listed entity, and its keys must be written all the same.

#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/plugin_host/BuiltPluginFixture.h"

#include <map>
#include <memory>
#include <string>

namespace
{
struct Exporter
{
    const char* library;
    uint32_t uid;
    // The Half-Life writer puts the document's own texture folders into "wad".
    bool keepsWad;
};

const Exporter EXPORTERS[] = {
    {"Morvi", 197029475, true},
    {"Dostrel", 182017184, false},
};

class WorldKeysThroughLoader : public BuiltPluginFixture, public testing::WithParamInterface<Exporter>
{
};

TEST_P(WorldKeysThroughLoader, WorldKeysComeBackWithoutAWorldClass)
{
    QTE_Serializer* serializer = LoadBuilt(GetParam().library, GetParam().uid);
    ASSERT_NE(serializer, nullptr);
    std::unique_ptr<QTE_Document> document = maps.NewMapWithoutWorldClass();
    ASSERT_EQ(document->m_pWorldspawn->m_pClass, nullptr);

    const std::string path = maps.dir.file("world.map");
    ASSERT_TRUE(document->ExportToFile(path.c_str(), serializer));
    std::unique_ptr<QTE_Document> loaded = maps.NewDocument();
    ASSERT_TRUE(loaded->LoadFromFile(path.c_str(), serializer));

    std::map<std::string, std::string> keys;
    for (const qteObjectKeyValue_s& key : loaded->m_pWorldspawn->m_Keys)
        keys[key.key] = key.value;
    EXPECT_EQ(keys["message"], "\xD1\xEA\xEB\xE0\xE4");
    EXPECT_EQ(keys["mapversion"], "220");
    if (GetParam().keepsWad)
        EXPECT_EQ(keys["wad"], "/half-life/valve/halflife.wad");
    ASSERT_EQ(loaded->m_Entities.count, 1u);
    EXPECT_STREQ(loaded->m_Entities[0]->m_szClassName, "info_player_start");
    ExpectNear(loaded->m_Entities[0]->BoundsCentre(), Vector(32, 32, 100), 1e-3f);
    EXPECT_EQ(Brushes(*loaded).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothMapFormats, WorldKeysThroughLoader, testing::ValuesIn(EXPORTERS),
                         [](const testing::TestParamInfo<Exporter>& info) { return info.param.library; });
} // namespace
