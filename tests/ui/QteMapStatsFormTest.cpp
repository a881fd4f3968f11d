// The map statistics window as "Статистика..." fills and shows it, and the figures it shows.
#include "ui/QteMapStatsForm.h"

#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/Stopwatch.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/StatManager.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "plugin_host/RenderHostSlots.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/MapStatistics.h"
#include "views/DocumentWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <deque>
#include <map>
#include <string>

namespace
{
// A catalogue texture of a category with its image of that size; kept for the whole run, since the
// documents that use one outlive each test's own objects.
qte_texture_s* CatalogueTexture(const char* name, int size, qte_textures_category_s* category)
{
    static std::deque<std::pair<qte_texture_s, PictavoImage>> textures;
    auto& [record, image] = textures.emplace_back();
    QTE_BoundedCopy(record.name, sizeof(record.name), name);
    record.category = category;
    image.textureWidth = image.pictureWidth = size;
    image.textureHeight = image.pictureHeight = size;
    QTE_PublishTextureImage(&record, &image);
    return &record;
}

class MapStatsWindow : public MainWindowFixture
{
protected:
    MapStatsWindow()
    {
        AddGameWithClasses("Half-Life", "@SolidClass = worldspawn : \"World\" []\n"
                                        "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" []\n");
        form = new TQteMapStatsForm(window.get());
        document = window->miCreateNewClick();
    }

    QTE_Document* Map() const { return document->m_pDocument.get(); }

    // "Статистика..." chosen: every value label by name and the category list, read while the window is
    // up, then closed with Escape. The editing time starts counting again just before, so that it gains
    // well under a second.
    std::map<std::string, std::string> Show()
    {
        Map()->m_pStatManager->m_pStopwatch->Start();
        std::map<std::string, std::string> shown;
        WhenModalShown(
            [&](QWidget* modal)
            {
                shown["modal"] = modal == form && form->isModal() ? "yes" : "no";
                for (const QLabel* label : form->findChildren<QLabel*>())
                    shown[label->objectName().toStdString()] = label->text().toStdString();
                for (int i = 0; i < form->lbUsedCats->count(); ++i)
                    shown["lbUsedCats"] += form->lbUsedCats->item(i)->text().toStdString() + ";";
                QTest::keyClick(modal, Qt::Key_Escape);
            });
        Item("miMapStats")->trigger();
        EXPECT_FALSE(form->isVisible());
        return shown;
    }

    // The picture a missing texture is drawn with, and sized by, comes from the background loader.
    static bool MissingPictureLoaded()
    {
        return WaitFor([] { return QTE_TextureImage(g_EmoTexture) != nullptr; });
    }

    ScriptedQuestions prompts;
    TQteMapStatsForm* form = nullptr;
    TQteDocumentWindow* document = nullptr;
};
} // namespace

TEST_F(MapStatsWindow, ACubeAndALightAreCountedUnderTheirCaptions)
{
    EXPECT_EQ(form->windowTitle(), "Статистика карты");
    EXPECT_EQ(form->size(), QSize(540, 386));
    MapDocumentFixture::AddBox(Map(), Vector(0, 0, 0), Vector(64, 64, 64));
    MapDocumentFixture::AddEntity(Map(), "light", Vector(0, 0, 100));
    ASSERT_TRUE(MissingPictureLoaded());

    std::map<std::string, std::string> shown = Show();
    EXPECT_EQ(shown["modal"], "yes");
    const std::map<std::string, std::pair<const char*, const char*>> rows = {
        {"Brushes", {"Брашевых объектов:", "1"}},
        {"BrushFaces", {"Брашевых фейсов:", "6"}},
        {"BrushVerts", {"Брашевых вершин:", "24"}},
        {"Terrains", {"Ландшафтов:", "0"}},
        {"TerrainFaces", {"Фейсов ландшафтов:", "0"}},
        {"TerrainVerts", {"Вершин в ландшафтах:", "0"}},
        {"BrushEnts", {"Брашевые энтити:", "0"}},
        {"PointEnts", {"Точечные энтити:", "1"}},
        // The box's texture, missing from the empty catalogue, with the 64-pixel missing picture.
        {"UniqueTextures", {"Уникальных текстур:", "1"}},
        {"Pixels", {"Текстурная память:", "0.00 Мб."}},
        {"DocSource", {"Первоначальный источник:", "С нуля"}},
    };
    for (const auto& [name, row] : rows)
    {
        EXPECT_EQ(shown["lb" + name], row.first) << name;
        EXPECT_EQ(shown["n" + name], row.second) << name;
    }
    EXPECT_EQ(shown["lbTimeSpend"], "Затрачено на создание:");
    EXPECT_EQ(shown["nTimeSpend"], "00:00:00");
    EXPECT_EQ(shown["lbUsedCatsCaption"], "Использованы категории текстур:");

    // A terrain counts six faces and the grid vertices of its top.
    QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
    box->m_vMins = Vector(0, 0, 0);
    box->m_vMaxs = Vector(256, 256, 64);
    auto* terrain = QTE_TerrainBrush::CreateFromGizmo(box, Map()->m_pCurrentTexture);
    terrain->m_pFaces[0]->SetResolution(4);
    Map()->AddTerrainBrush(terrain);
    shown = Show();
    EXPECT_EQ(shown["nTerrains"], "1");
    EXPECT_EQ(shown["nTerrainFaces"], "6");
    EXPECT_EQ(shown["nTerrainVerts"], "25");
    EXPECT_EQ(shown["nBrushes"], "1");
}

TEST_F(MapStatsWindow, TextureMemoryCategoriesAndTimeComeFromTheDocument)
{
    ASSERT_EQ(Map()->m_Textures.size(), 0u);
    static qte_textures_category_s walls{}, floors{};
    QTE_BoundedCopy(walls.name, sizeof(walls.name), "стены");
    // A name from a file made on Windows: "пол" in Windows-1251.
    QTE_BoundedCopy(floors.name, sizeof(floors.name), "\xEF\xEE\xEB");
    for (qte_texture_s* texture : {CatalogueTexture("A", 256, &floors), CatalogueTexture("B", 256, &walls),
                                   CatalogueTexture("C", 512, &floors), CatalogueTexture("D", 0, nullptr)})
        Map()->m_Textures.push_back(new QTE_DocTexture(texture));
    Map()->m_pStatManager->m_Record.editTime = 3600000 + 2 * 60000 + 5000;
    QTE_BoundedCopy(Map()->m_pStatManager->m_Record.source, sizeof(Map()->m_pStatManager->m_Record.source),
                    "C:\\maps\\old.map");

    std::map<std::string, std::string> shown = Show();
    EXPECT_EQ(shown["nUniqueTextures"], "4");
    // 256² + 256² + 512² + 0 pixels over 2^20.
    EXPECT_EQ(shown["nPixels"], "0.38 Мб.");
    EXPECT_EQ(shown["lbUsedCats"], "пол;стены;");
    const MiniVector<qte_textures_category_s*>* slot = QTE_pApi_GetDocumentWads(Map());
    ASSERT_EQ(slot->count, 2u);
    EXPECT_EQ((*slot)[0], &floors);
    EXPECT_EQ((*slot)[1], &walls);
    // The time since the last heartbeat is added first.
    EXPECT_EQ(shown["nTimeSpend"], "01:02:05");
    EXPECT_EQ(shown["nDocSource"], "C:\\maps\\old.map");
}

// Every name the catalogue lacks is a texture of the map, once whatever its case, sized as the missing
// picture it is drawn with.
TEST_F(MapStatsWindow, EachMissingTextureNameCountsOnce)
{
    float x = 0;
    for (const char* name : {"BRICK", "GRASS", "brick", "sky", "Grass"})
    {
        MapDocumentFixture::AddBox(Map(), Vector(x, 0, 0), Vector(x + 32, 32, 32), name);
        x += 64;
    }
    ASSERT_TRUE(MissingPictureLoaded());
    std::map<std::string, std::string> shown = Show();
    EXPECT_EQ(shown["nUniqueTextures"], "3");
    // 3 × 64² pixels over 2^20.
    EXPECT_EQ(shown["nPixels"], "0.01 Мб.");
    EXPECT_EQ(shown["lbUsedCats"], "");
}

TEST(MapStatisticsTexts, TimeAndTextureMemory)
{
    const struct
    {
        uint32_t ms;
        const char* text;
    } times[] = {{0, "00:00:00"},         {3725000, "01:02:05"}, {3725999, "01:02:05"},
                 {324000000, "90:00:00"}, {59999, "00:00:59"},   {360000000, "100:00:00"}};
    for (const auto& t : times)
        EXPECT_EQ(QTE_EditTimeText(t.ms).toStdString(), t.text) << t.ms;

    const struct
    {
        uint64_t pixels;
        const char* text;
    } sizes[] = {{393216, "0.38 Мб."},
                 {2 * 512 * 512, "0.50 Мб."},
                 // Past 32 bits the sum must not wrap.
                 {uint64_t{5000} * 1024 * 1024, "5000.00 Мб."}};
    for (const auto& s : sizes)
        EXPECT_EQ(QTE_TextureMemoryText(s.pixels).toStdString(), s.text) << s.pixels;
}
