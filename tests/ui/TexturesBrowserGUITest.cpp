// The browser's drawing object without its window: layout, the hidden rule, scrolling, culling, hit
// tests and clicks, over a catalogue the test makes and a document that registered some of it.

#include "ui/TexturesBrowserGUI.h"

#include "core/ActiveDocument.h"
#include "core/DocTexture.h"
#include "document/Document.h"
#include "document/PluginServices.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The window as the object drives it, recorded; the cursor where the test puts it.
struct RecordedWindow : QTE_TextureBrowserWindow
{
    // Every scroll field starts at -1, so a value the object never set stays apart from a real
    // zero.
    int maximum = -1;
    int pageSize = -1;
    int position = -1;
    // Each category item in the order the object adds it, with its name copied and its category
    // pointer. The "<Все>" entry carries a null pointer.
    std::vector<std::pair<std::string, qte_textures_category_s*>> items;
    // The object reads the cursor only through CursorPos, so a test moves the pointer by setting
    // these two fields before Click.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    // Every texture passed to Pick, in order. A pick needs two clicks on the same entry, so an
    // arming click adds nothing here.
    std::vector<qte_texture_s*> picks;

    void SetScrollRange(int newMaximum, int newPageSize) override
    {
        maximum = newMaximum;
        pageSize = newPageSize;
    }
    void SetScrollPosition(int newPosition) override { position = newPosition; }
    void ClearCategories() override { items.clear(); }
    void AddCategoryItem(const char* name, qte_textures_category_s* category) override
    {
        items.emplace_back(name, category);
    }
    void CursorPos(float& x, float& y) const override
    {
        x = cursorX;
        y = cursorY;
    }
    void Pick(qte_texture_s* texture) override { picks.push_back(texture); }
};

// Categories of named textures, as a texture plug-in hands them out.
struct Catalogue
{
    // The records live in unique_ptrs, so the raw pointers handed to categories, to the browser
    // and to tests stay valid when the vectors grow.
    std::vector<std::unique_ptr<qte_textures_category_s>> categories;
    std::vector<std::unique_ptr<qte_texture_s>> textures;
    // Categories in the order Add made them. The services lambda returns this array as it is, so
    // the category list and "<Все>" follow this order.
    std::vector<qte_textures_category_s*> list;

    qte_textures_category_s* Add(const char* name, std::initializer_list<const char*> names)
    {
        categories.push_back(std::make_unique<qte_textures_category_s>());
        qte_textures_category_s* category = categories.back().get();
        strcpy(category->name, name);
        for (const char* textureName : names)
        {
            textures.push_back(std::make_unique<qte_texture_s>());
            qte_texture_s* texture = textures.back().get();
            strcpy(texture->name, textureName);
            texture->category = category;
            category->textures.push_back(texture);
        }
        // The count is copied from the container once every texture has been added, so the two
        // always agree.
        category->textureCount = static_cast<int32_t>(category->textures.count);
        list.push_back(category);
        return category;
    }
    // The comparison is exact and case-sensitive, and the first match wins. A name that is not
    // there gives null.
    qte_texture_s* Find(const char* name) const
    {
        for (const auto& texture : textures)
        {
            if (strcmp(texture->name, name) == 0)
                return texture.get();
        }
        return nullptr;
    }
};

// The services hook is a plain function pointer, so its lambda captures nothing and reaches the
// catalogue and the active document through these globals.
Catalogue* g_pCatalogue = nullptr;
QTE_Document* g_pActive = nullptr;

class TexturesBrowserGUI : public testing::Test
{
protected:
    TexturesBrowserGUI()
    {
        g_pCatalogue = &catalogue;
        services.textureCategories = [](QTE_BasicPlugin*, int32_t* count) -> qte_textures_category_s**
        {
            *count = static_cast<int32_t>(g_pCatalogue->list.size());
            return g_pCatalogue->list.data();
        };
        QTE_SetPluginServices(&services);
        // The browser asks this query for the document whose use counts it shows. A test switches
        // documents or leaves none by changing g_pActive.
        QTE_SetActiveDocumentQuery([] { return g_pActive; });
        walls = catalogue.Add("walls.wad", {"WALL01", "brickwall", "floor1", "Wall_Old"});
        others = catalogue.Add("misc.wad", {"sky", "crate"});
        document = MakeDocument();
        g_pActive = document.get();
        // A 630 by 500 panel with the default 128 thumbnails gives four columns. Four cells of 132
        // plus the 12 margin take 540, and a fifth would reach 672.
        gui.SetPanelSize(Vector(630.0f, 500.0f, 0.0f));
    }
    // The hooks are cleared before the members go, so no later test finds pointers to this
    // fixture's services or document.
    ~TexturesBrowserGUI() override
    {
        QTE_SetActiveDocumentQuery(nullptr);
        QTE_SetPluginServices(nullptr);
        g_pActive = nullptr;
    }

    std::unique_ptr<QTE_Document> MakeDocument()
    {
        auto made = std::make_unique<QTE_Document>();
        // Any plug-in: the services answer the catalogue.
        made->m_pTexturePlugin = reinterpret_cast<QTE_BasicPlugin*>(&catalogue);
        return made;
    }
    // The document registered the texture with that many uses.
    static void Use(QTE_Document* in, qte_texture_s* texture, int uses)
    {
        in->m_Textures.push_back(new QTE_DocTexture(texture));
        in->m_Textures.back()->m_iUseCount = uses;
    }
    // Only entries not marked hidden, in layout order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (const tbTexture_s& entry : gui.entries)
        {
            if (!entry.hidden)
                names.emplace_back(entry.texture->name);
        }
        return names;
    }

    QTE_PluginServices services{};
    Catalogue catalogue;
    qte_textures_category_s* walls = nullptr;
    qte_textures_category_s* others = nullptr;
    std::unique_ptr<QTE_Document> document;
    // The window is declared before gui, so it is built first and destroyed last, and the object's
    // pointer to it never dangles.
    RecordedWindow window;
    QTE_TextureBrowserGUI gui{&window};
};

TEST_F(TexturesBrowserGUI, ThumbnailColumnsComeFromThePanelWidthAndCellsFromTheThumbSize)
{
    struct Case
    {
        float width;
        float thumb;
        int columns;
    };
    gui.ShowCategory(walls);
    // Columns at width 300 are two (2·132+12 = 276). At width 100 there is one, although even one
    // cell does not fit. At 630 with 64 thumbnails there are nine (9·68+12 = 624).
    for (const Case& c : {Case{300, 128, 2}, Case{100, 128, 1}, Case{630, 128, 4}, Case{630, 64, 9}})
    {
        SCOPED_TRACE(c.width);
        gui.SetPanelSize(Vector(c.width, 500, 0));
        gui.SetThumbSize(c.thumb);
        for (int n = 0; n < 4; ++n)
        {
            const tbTexture_s::Layout& cell = gui.entries[n].layouts[QTE_TextureBrowserGUI::THUMBNAILS];
            EXPECT_EQ(cell.position.x, static_cast<float>(n % c.columns) * (c.thumb + 4) + 12) << n;
            EXPECT_EQ(cell.position.y, static_cast<float>(n / c.columns) * (c.thumb + 32) + 12) << n;
            EXPECT_EQ(cell.size.x, c.thumb);
            EXPECT_EQ(cell.size.y, c.thumb);
            const tbTexture_s::Layout& row = gui.entries[n].layouts[QTE_TextureBrowserGUI::LIST];
            EXPECT_EQ(row.position.x, 12);
            EXPECT_EQ(row.position.y, static_cast<float>(n) * (c.thumb + 32) + 12) << n;
        }
        // Rows round up: four entries in three columns make two rows. Height counts full row steps
        // above the last row plus one thumbnail, with no label space below it.
        const int rows = (4 + c.columns - 1) / c.columns;
        EXPECT_EQ(gui.extents[QTE_TextureBrowserGUI::THUMBNAILS].y,
                  static_cast<float>(rows - 1) * (c.thumb + 32) + 12 + c.thumb);
        // The list puts one entry per row whatever the width, so four entries always end three
        // steps down.
        EXPECT_EQ(gui.extents[QTE_TextureBrowserGUI::LIST].y, 3 * (c.thumb + 32) + 12 + c.thumb);
    }
}

TEST_F(TexturesBrowserGUI, FilterFoldsCaseAndOnlyUsedHidesWhatThisDocumentNeverUsed)
{
    Use(document.get(), catalogue.Find("WALL01"), 2);
    Use(document.get(), catalogue.Find("floor1"), 1);
    gui.ShowCategory(walls);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"WALL01", "brickwall", "floor1", "Wall_Old"}));
    // "WALL" matches brickwall and Wall_Old as well, so matching ignores case and finds the text
    // anywhere in the name.
    gui.SetFilter("WALL");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"WALL01", "brickwall", "Wall_Old"}));
    // With the filter still on, floor1 drops out by name and brickwall and Wall_Old by use, which
    // leaves only WALL01.
    gui.SetOnlyUsed(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"WALL01"}));
    // Null and empty filters both leave just the only-used rule.
    gui.SetFilter(nullptr);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"WALL01", "floor1"}));
    gui.SetFilter("");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"WALL01", "floor1"}));
    // Hidden entries take no place: the second shown texture takes the second cell.
    EXPECT_EQ(gui.entries[2].layouts[QTE_TextureBrowserGUI::THUMBNAILS].position.x, 128 + 4 + 12);
}

TEST_F(TexturesBrowserGUI, FilterIsKeptTo255BytesAtAWholeCharacter)
{
    // 254 'a's plus a two-byte character is 256 bytes. Cutting at 255 would split the character,
    // so the whole character goes.
    const std::string longFilter = std::string(254, 'a') + "ж";
    gui.SetFilter(longFilter.c_str());
    EXPECT_EQ(std::string(gui.filter), std::string(254, 'a'));
}

TEST_F(TexturesBrowserGUI, UseCountsAreThisDocumentsEvenAfterAnotherDocumentUsedTheTexture)
{
    std::unique_ptr<QTE_Document> other = MakeDocument();
    Use(other.get(), catalogue.Find("brickwall"), 5);
    // The counts come from the document the query answers, and they are read again on each
    // ShowCategory.
    g_pActive = other.get();
    gui.ShowCategory(walls);
    EXPECT_EQ(catalogue.Find("brickwall")->browserUseCount, 5);

    // Back in a document that never used brickwall, the count falls to 0 and its document texture
    // to null. With only-used set, nothing shows.
    g_pActive = document.get();
    gui.SetOnlyUsed(true);
    gui.ShowCategory(walls);
    EXPECT_EQ(catalogue.Find("brickwall")->browserUseCount, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(catalogue.Find("brickwall")->browserDocTexture, nullptr);
}

TEST_F(TexturesBrowserGUI, CategoryListOffersAllTheBuiltInsAndThePlugInsCategories)
{
    // Filling the list also shows the category it is given, here misc.wad.
    gui.FillCategories(document.get(), others);
    ASSERT_EQ(window.items.size(), 4u);
    EXPECT_EQ(window.items[0],
              std::make_pair(std::string("<Все>"), static_cast<qte_textures_category_s*>(nullptr)));
    EXPECT_EQ(window.items[1].first, "<Служебные>");
    EXPECT_EQ(window.items[2], std::make_pair(std::string("walls.wad"), walls));
    EXPECT_EQ(window.items[3], std::make_pair(std::string("misc.wad"), others));
    // The items' order is the two built-in entries first, then the catalogue's categories in Add
    // order.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"sky", "crate"}));

    // "<Все>": every plug-in category, the built-in one not among them.
    gui.ShowCategory(nullptr);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"WALL01", "brickwall", "floor1", "Wall_Old", "sky", "crate"}));

    // Without a texture plug-in the list stays as it was.
    document->m_pTexturePlugin = nullptr;
    window.items.clear();
    // Without a plug-in nothing is added, and the entries still hold the six from "<Все>".
    gui.FillCategories(document.get(), walls);
    EXPECT_TRUE(window.items.empty());
    EXPECT_EQ(gui.entries.size(), 6u);
}

TEST_F(TexturesBrowserGUI, WithoutAnActiveDocumentACategoryShowsNothing)
{
    gui.ShowCategory(walls);
    ASSERT_EQ(gui.entries.size(), 4u);
    // With no active document, both a category and "<Все>" empty the entries.
    g_pActive = nullptr;
    gui.ShowCategory(walls);
    EXPECT_TRUE(gui.entries.empty());
    gui.ShowCategory(nullptr);
    EXPECT_TRUE(gui.entries.empty());
}

TEST_F(TexturesBrowserGUI, ScrollingStaysBetweenTheTopAndAQuarterThumbnailBelowTheLastRow)
{
    catalogue.Add("many", {"t0",  "t1",  "t2",  "t3",  "t4",  "t5",  "t6",  "t7",  "t8",  "t9",
                           "t10", "t11", "t12", "t13", "t14", "t15", "t16", "t17", "t18", "t19"});
    gui.ShowCategory(catalogue.list.back());
    // Four columns, five rows: the last ends at 4 * 160 + 12 + 128.
    const float bottom = 4 * 160 + 12 + 128;
    EXPECT_EQ(gui.extents[QTE_TextureBrowserGUI::THUMBNAILS].y, bottom);
    // The range's maximum is the layout's height. The page is the panel height less 32.
    EXPECT_EQ(window.maximum, static_cast<int>(bottom));
    EXPECT_EQ(window.pageSize, 500 - 32);

    // scroll.y is the negative of the offset, so a positive step at the top is clamped to 0.
    gui.ScrollBy(85);
    EXPECT_EQ(gui.scroll.y, 0);
    gui.ScrollBy(-85);
    EXPECT_EQ(gui.scroll.y, -85);
    EXPECT_EQ(window.position, 85);
    // Eleven steps would reach -935, but the offset stops at 780 + 32 - 500 = 312, the bottom plus
    // 32 less the page.
    for (int i = 0; i < 10; ++i)
        gui.ScrollBy(-85);
    EXPECT_EQ(gui.scroll.y, 500 - bottom - 32);
    EXPECT_EQ(window.position, static_cast<int>(bottom + 32 - 500));

    // The bar's position moves the view; a new layout goes back to the top.
    gui.SetScroll(100);
    EXPECT_EQ(gui.scroll.y, -100);
    // A new thumbnail size relays the cells and resets the offset to the top.
    gui.SetThumbSize(64);
    EXPECT_EQ(gui.scroll.y, 0);
    EXPECT_EQ(window.position, 0);
    // The list layout has a range of its own; switching keeps the offset.
    gui.SetScroll(40);
    gui.SetMode(QTE_TextureBrowserGUI::LIST);
    // Twenty rows of 64 + 32 give 19·96 + 12 + 64 = 1900.
    EXPECT_EQ(window.maximum, static_cast<int>(19 * 96 + 12 + 64));
    EXPECT_EQ(gui.scroll.y, -40);
}

TEST_F(TexturesBrowserGUI, OnlyEntriesWithACornerInTheVisibleAreaAreDrawn)
{
    catalogue.Add("rows", {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11"});
    gui.ShowCategory(catalogue.list.back());
    // Three rows of four at 12, 172 and 332 (the last ending at 460), all inside the first 500 pixels.
    std::vector<bool> culled;
    for (const tbTexture_s& entry : gui.entries)
        culled.push_back(gui.IsCulled(entry, QTE_TextureBrowserGUI::THUMBNAILS));
    EXPECT_EQ(culled, (std::vector<bool>{false, false, false, false, false, false, false, false, false, false,
                                         false, false}));
    // SetScroll takes the bar's positive position, and scroll.y becomes -340.
    gui.SetScroll(340);
    // Visible from 340 to 840: the first row ends at 140, the second at 300.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(gui.IsCulled(gui.entries[i], QTE_TextureBrowserGUI::THUMBNAILS)) << i;
    for (int i = 8; i < 12; ++i)
        EXPECT_FALSE(gui.IsCulled(gui.entries[i], QTE_TextureBrowserGUI::THUMBNAILS)) << i;
    // Hiding culls an entry whatever its place.
    gui.entries[9].hidden = 1;
    EXPECT_TRUE(gui.IsCulled(gui.entries[9], QTE_TextureBrowserGUI::THUMBNAILS));
}

TEST_F(TexturesBrowserGUI, HitTestsTakeTheCellInThumbnailsAndTheWholeRowInTheList)
{
    gui.ShowCategory(walls);
    // Layout 1 is tested as the 144..272 by 12..140 thumbnail cell, and 0 as the 172..300 list row
    // across any x. Right and bottom edges fall outside.
    const tbTexture_s& second = gui.entries[1];
    struct Case
    {
        float x, y;
        int layout;
        bool hit;
    };
    // The second thumbnail spans x 144..272, y 12..140; its list row y 172..300.
    for (const Case& c : {Case{144, 12, 1, true}, Case{271.5f, 139.5f, 1, true}, Case{272, 50, 1, false},
                          Case{100, 50, 1, false}, Case{200, 140, 1, false}, Case{600, 172, 0, true},
                          Case{0, 299, 0, true}, Case{20, 300, 0, false}, Case{20, 171, 0, false}})
        EXPECT_EQ(gui.HitTest(Vector(c.x, c.y, 0), second, c.layout), c.hit) << c.x << "," << c.y;
}

TEST_F(TexturesBrowserGUI, AFirstClickArmsASecondOnTheSameTexturePicksIt)
{
    gui.ShowCategory(walls);
    // Over the first thumbnail, then the second.
    window.cursorX = 50;
    window.cursorY = 50;
    // (50, 50) lies in the first cell (12..140), so the first click arms it.
    gui.Click();
    EXPECT_EQ(gui.entries[0].armed, 1);
    window.cursorX = 200;
    // A click on another texture moves the mark to it and picks nothing.
    gui.Click();
    EXPECT_EQ(gui.entries[0].armed, 0);
    EXPECT_EQ(gui.entries[1].armed, 1);
    EXPECT_TRUE(window.picks.empty());
    gui.Click();
    EXPECT_EQ(window.picks, (std::vector<qte_texture_s*>{catalogue.Find("brickwall")}));
    // Nowhere: everything loses its mark.
    window.cursorX = 600;
    // x 600 lies past the fourth column's cell (408..536), so the click finds no entry.
    gui.Click();
    for (const tbTexture_s& entry : gui.entries)
        EXPECT_EQ(entry.armed, 0);
    EXPECT_EQ(window.picks.size(), 1u);

    // Scrolled down, the cursor reaches the rows below.
    gui.SetMode(QTE_TextureBrowserGUI::LIST);
    // With a 160 offset, cursor y 20 becomes 180, which falls in the second list row (172..300),
    // brickwall.
    gui.SetScroll(160);
    window.cursorX = 20;
    window.cursorY = 20;
    // The first click arms it and the second picks it.
    gui.Click();
    gui.Click();
    EXPECT_EQ(window.picks.back(), catalogue.Find("brickwall"));
}
} // namespace
