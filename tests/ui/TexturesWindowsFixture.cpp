#include "tests/ui/TexturesWindowsFixture.h"

#include "BuildPaths.h"
#include "brgui/HostBinding.h"
#include "core/AsyncTexLoader.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/ThreadPauseFlags.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugin_host/TexturePluginCalls.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/WadBuilder.h"
#include "tests/support/WaitFor.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t RUVICK_UID = 60337561;

std::string OneColour(const char* name, const WadColour& colour)
{
    return MiptexLump(name, 16, 16, std::vector<uint8_t>(256, 0), {colour});
}
} // namespace

TexturesWindows::TexturesWindows(bool packOfTheGame, const std::vector<ListedFile>& filesAhead)
{
    QTE_InstallPluginServices();
    WadBuilder pack;
    pack.add("wall_red", OneColour("wall_red", {255, 0, 0}));
    pack.add("wall_green", OneColour("wall_green", {0, 255, 0}));
    pack.add("floor_blue", OneColour("floor_blue", {0, 0, 255}));
    // The plug-in names its textures in lower case.
    app.dir().write("textures.wad", pack.build());
    const std::string binding = std::string("use_in_cfg \"") + (packOfTheGame ? "Half-Life" : "*") + "\"\n";
    std::string folderList;
    for (const ListedFile& file : filesAhead)
    {
        if (!file.bytes.empty())
            app.dir().write(file.name, file.bytes);
        folderList += "dir \"" + app.dir().file(file.name) + "\"\n" + binding;
    }
    folderList += "dir \"" + app.dir().file("textures.wad") + "\"\n" + binding;
    app.dir().write("plugins/cfg/ruvick.cfg", folderList);
    // The pack's textures, and the .map format whose "wad" key names the packs a map's textures come from.
    for (const char* plugin : {"Ruvick.so", "Dostrel.so"})
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/" + plugin,
                                        app.dir().file(std::string("plugins/") + plugin));
    browser = new TQteTexturesBrowser(nullptr);
    replace = new TQteReplaceTextureForm(window.get());
    // The folder list names configurations that exist when the plug-in reads it.
    qte_game_cfg_s* game = AddGame("Half-Life");
    game->m_uidTextureLoader = RUVICK_UID;
    QTE_LoadAllPlugins();
    documentWindow = window->miCreateNewClick();
    document = documentWindow->m_pDocument.get();
}

TexturesWindows::~TexturesWindows()
{
    QTE_ThreadPauseFlags[QTE_PAUSE_TEXTURE_LOADER] = 0;
    // The pack's pictures are the image library's until the program frees them.
    AsyncTexLoader_Stop();
    window->pnTexturePreview->makeCurrent();
    int32_t count = 0;
    qte_textures_category_s** categories = QTE_GetTexCatList(g_TexturePlugins[0], &count);
    for (int32_t i = 0; i < count; ++i)
    {
        for (uint32_t t = 0; t < categories[i]->textures.count; ++t)
        {
            if (PictavoImage* image = QTE_TextureImage(categories[i]->textures[t]))
            {
                QTE_PublishTextureImage(categories[i]->textures[t], nullptr);
                QTE_FreeImage(image);
            }
        }
    }
    delete replace;
    delete browser;
    BrGuiShutdown();
    QTE_UninstallPluginServices();
}

qte_textures_category_s* TexturesWindows::Pack() const
{
    const QList<QListWidgetItem*> items = browser->lbCats->findItems("textures", Qt::MatchExactly);
    if (items.isEmpty())
        return nullptr;
    return reinterpret_cast<qte_textures_category_s*>(items[0]->data(Qt::UserRole).value<quintptr>());
}

qte_texture_s* TexturesWindows::Catalogue(const char* name) const
{
    qte_textures_category_s* pack = Pack();
    for (uint32_t i = 0; pack && i < pack->textures.count; ++i)
    {
        if (strcmp(pack->textures[i]->name, name) == 0)
            return pack->textures[i];
    }
    return nullptr;
}

QPushButton* TexturesWindows::MainButton(const char* name) const
{
    return window->findChild<QPushButton*>(name);
}

void TexturesWindows::OpenBrowser()
{
    QTest::mouseClick(MainButton("btBrowse"), Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    ASSERT_EQ(browser->lbCats->count(), 3);
}

void TexturesWindows::CloseAndOpen(const std::string& path)
{
    window->miCloseCurrentDocClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->DocumentWindows().empty());
    prompts.openPaths.push_back(path);
    Item("miOpen")->trigger();
    document = window->ActiveDocument();
}

void TexturesWindows::ShowPack()
{
    const QList<QListWidgetItem*> items = browser->lbCats->findItems("textures", Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty());
    browser->lbCats->setCurrentItem(items[0]);
    QTest::mouseClick(browser->lbCats->viewport(), Qt::LeftButton, {},
                      browser->lbCats->visualItemRect(items[0]).center());
}

void TexturesWindows::PointAt(QWidget* panel, QPoint local)
{
    const QPoint global = panel->mapToGlobal(local);
    cursor.x = global.x();
    cursor.y = global.y();
    cursor.widget = panel;
}

void TexturesWindows::ClickTextures(QPoint local)
{
    PointAt(browser->pnTextures, local);
    QTest::mouseClick(browser->pnTextures, Qt::LeftButton, {}, local);
}

QImage TexturesWindows::BrowserFrame()
{
    browser->HeartBeatTimer();
    return browser->pnTextures->grab().toImage();
}

void TexturesWindows::WaitLoaded(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        ASSERT_TRUE(WaitFor([&] { return QTE_TextureImage(Catalogue(name)) != nullptr; })) << name;
}
