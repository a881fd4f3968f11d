// The WAD3 plug-in's folder list as a user's settings may leave it: files it cannot read, a pack of
// pictures and fonts, or the game's pack listed before the pack of textures. The user picks a texture in
// the browser, puts it on a box and exports the map; the export's "wad" key names the pack it comes from.
#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "plugin_host/PluginApiTable.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/WadBuilder.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/TexturesWindowsFixture.h"
#include "ui/QteMainWindow.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/TexturesBrowserGUI.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Ahead of the textures pack: a Quake pack, a pack that is not there, and the decals of a game's
// decals.wad with the pictures and fonts of its gfx.wad.
std::vector<TexturesWindows::ListedFile> FilesAhead()
{
    WadBuilder quake;
    quake.add("wall", PatternMiptexLump("wall", 16, 16));
    std::string quakePack = quake.build();
    quakePack.replace(0, 4, "WAD2");

    const std::string picture =
        std::string("\x08\x00\x00\x00\x04\x00\x00\x00", 8) + std::string(32 + 2 + 768, '\x07');
    const std::string font = std::string("\x00\x01\x00\x00\x10\x00\x00\x00", 8) + std::string(24, '\x01');
    WadBuilder decals;
    decals.add("conchars", picture, WadBuilder::TYPE_PICTURE);
    decals.add("{blood", PatternMiptexLump("{blood", 16, 16), WadBuilder::TYPE_DECAL);
    decals.add("font1", font, WadBuilder::TYPE_FONT);
    return {{"quake.wad", quakePack}, {"missing.wad", {}}, {"decals.wad", decals.build()}};
}

class PacksAfterUnreadableFiles : public TexturesWindows
{
protected:
    explicit PacksAfterUnreadableFiles(const std::vector<ListedFile>& filesAhead = FilesAhead())
        : TexturesWindows(true, filesAhead)
    {
    }

    std::vector<std::string> Categories() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < browser->lbCats->count(); ++row)
            names.push_back(browser->lbCats->item(row)->text().toStdString());
        return names;
    }

    std::vector<std::string> ShownTextures() const
    {
        std::vector<std::string> names;
        for (const tbTexture_s& entry : g_TextureBrowserGUI->entries)
            names.emplace_back(entry.texture->name);
        return names;
    }

    void ClickCategory(int row)
    {
        QTest::mouseClick(browser->lbCats->viewport(), Qt::LeftButton, {},
                          browser->lbCats->visualItemRect(browser->lbCats->item(row)).center());
    }

    // The box selected and given the map's current texture through the main window's button: the names
    // on its faces.
    std::vector<std::string> ApplyCurrentTo(QTE_BrushObject* box)
    {
        box->m_bSelected = true;
        document->m_Selection.push_back(box);
        QTest::mouseClick(window->findChild<QToolButton*>("btApplyCurrent"), Qt::LeftButton);
        std::vector<std::string> names;
        for (QTE_MapFace* face : box->m_Faces)
            names.emplace_back(face->m_pTexture->m_pTexture->name);
        return names;
    }

    // The map exported, saved, opened again and exported once more: the two exports' "wad" lines.
    std::vector<std::string> ExportedBeforeAndAfterReopening()
    {
        std::vector<std::string> lines = {ExportedWadLine(app.dir().file("new.map"))};
        SaveMapAs(*window, prompts, app.dir().file("new.tqm"));
        CloseAndOpen(app.dir().file("new.tqm"));
        if (!document)
            return lines;
        lines.push_back(ExportedWadLine(app.dir().file("again.map")));
        return lines;
    }

    // Файл > Экспорт > Half-Life v.220 Map to the path; the file's "wad" line.
    std::string ExportedWadLine(const std::string& path)
    {
        QAction* exportItem = nullptr;
        for (QAction* item : window->miExport->actions())
            if (item->text() == "Half-Life v.220 Map ( *.map )")
                exportItem = item;
        if (!exportItem)
            return "no export item";
        prompts.savePaths = {path};
        exportItem->trigger();
        std::ifstream file(path, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(file), {});
        const size_t start = text.find("\"wad\"");
        return start == std::string::npos ? text : text.substr(start, text.find('\n', start) - start);
    }
};

const QPoint FIRST_CELL{76, 76};
const QPoint WALL_GREEN_CELL{208, 76};
} // namespace

TEST_F(PacksAfterUnreadableFiles, TheLaterPacksLoadTheirTexturesOnlyAndThePickedTexturesPackIsTheExportsWad)
{
    QTE_FillPluginApi();
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "clip");
    const std::string console = window->reConsole->toPlainText().toStdString();
    for (const std::string& named : {"quake.wad", "missing.wad", "conchars", "font1"})
        EXPECT_NE(console.find(named), std::string::npos) << named << " in:\n" << console;

    QTest::mouseClick(MainButton("btBrowse"), Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    EXPECT_EQ(Categories(), (std::vector<std::string>{"<Все>", "<Служебные>", "decals", "textures"}));
    ClickCategory(2);
    EXPECT_EQ(ShownTextures(), std::vector<std::string>{"{blood"});

    ShowPack();
    ClickTextures(WALL_GREEN_CELL);
    ClickTextures(WALL_GREEN_CELL);
    ASSERT_FALSE(browser->isVisible());
    ASSERT_EQ(document->m_pCurrentTexture->m_pTexture, Catalogue("wall_green"));

    ASSERT_EQ(ApplyCurrentTo(box), std::vector<std::string>(6, "wall_green"));
    const std::string wadLine = "\"wad\" \"" + app.dir().file("textures.wad") + "\"";
    EXPECT_EQ(ExportedBeforeAndAfterReopening(), std::vector<std::string>(2, wadLine));
}

namespace
{
// The game's halflife.wad holds some of the names the editor has built-in textures for.
std::vector<TexturesWindows::ListedFile> GamePackAhead()
{
    WadBuilder game;
    game.add("AAATRIGGER", PatternMiptexLump("AAATRIGGER", 16, 16));
    game.add("CRATE01", PatternMiptexLump("CRATE01", 16, 16));
    return {{"halflife.wad", game.build()}};
}

class BuiltInNamesOfTheGamesPack : public PacksAfterUnreadableFiles
{
protected:
    BuiltInNamesOfTheGamesPack() : PacksAfterUnreadableFiles(GamePackAhead()) {}
};
} // namespace

// A new map's box given the map's first built-in texture, "aaatrigger", which the game's pack holds too:
// the export's "wad" key names that pack, also after the map is saved and opened again.
TEST_F(BuiltInNamesOfTheGamesPack, TheExportsWadKeyNamesThePackHoldingABuiltInTexturesName)
{
    QTE_FillPluginApi();
    QTE_BrushObject* box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "clip");

    QTest::mouseClick(MainButton("btBrowse"), Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    EXPECT_EQ(Categories(), (std::vector<std::string>{"<Все>", "<Служебные>", "halflife", "textures"}));
    ClickCategory(1);
    ClickTextures(FIRST_CELL);
    ClickTextures(FIRST_CELL);
    ASSERT_FALSE(browser->isVisible());
    ASSERT_STREQ(document->m_pCurrentTexture->m_pTexture->name, "aaatrigger");

    ASSERT_EQ(ApplyCurrentTo(box), std::vector<std::string>(6, "aaatrigger"));
    const std::string wadLine = "\"wad\" \"" + app.dir().file("halflife.wad") + "\"";
    EXPECT_EQ(ExportedBeforeAndAfterReopening(), std::vector<std::string>(2, wadLine));
}
