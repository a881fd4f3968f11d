/*
 * Builds a main window over a one-colour texture pack and one new map, and gives tests helpers
 * that drive the textures browser the way a user would. Plug-in services are installed before the
 * pack, the game configuration and the plug-ins are set up, and the new map's window and document
 * are kept for the tests. Helpers find the pack's category in the browser's list and look textures
 * up in it by name. Before each click they move the scripted cursor, so hover tracking sees the
 * same point.
 */
#include "tests/ui/TexturesWindowsFixture.h"

#include "BuildPaths.h"
#include "brgui/HostBinding.h"
#include "core/TextureImageAccess.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugins/plugin_api/TextureRecords.h"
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

TexturesWindows::TexturesWindows(bool packOfTheGame, const std::vector<ListedFile>& filesAhead)
{
    // Installed first: everything set up below, up to the plug-in loading, runs with the plug-in
    // services in place.
    QTE_InstallPluginServices();
    WriteOneColourTexturePack(app.dir(), packOfTheGame ? "Half-Life" : "*", filesAhead);
    // The .map format whose "wad" key names the packs a map's textures come from.
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Dostrel.so",
                                    app.dir().file("plugins/Dostrel.so"));
    // The browser has no parent, so the destructor must delete it; the replace form is parented to
    // the window yet is also deleted explicitly there.
    browser = new TQteTexturesBrowser(nullptr);
    replace = new TQteReplaceTextureForm(window.get());
    // The folder list names configurations that exist when the plug-in reads it.
    qte_game_cfg_s* game = AddGame("Half-Life");
    // The loader is set on the configuration before QTE_LoadAllPlugins reads the configurations.
    game->m_uidTextureLoader = WAD3_PLUGIN_UID;
    QTE_LoadAllPlugins();
    documentWindow = window->miCreateNewClick();
    document = documentWindow->m_pDocument.get();
}

TexturesWindows::~TexturesWindows()
{
    // The pack's pictures are freed while the window still exists, before the GUI shuts down.
    FreeTexturePackPictures(*window);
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
    // The list item keeps the category pointer as a quintptr under Qt::UserRole; it is cast back
    // here.
    return reinterpret_cast<qte_textures_category_s*>(items[0]->data(Qt::UserRole).value<quintptr>());
}

qte_texture_s* TexturesWindows::Catalogue(const char* name) const
{
    qte_textures_category_s* pack = Pack();
    // The `pack &&` guard makes a missing category return nullptr; the first exact strcmp match
    // wins.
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
    // Flushing deferred deletes removes the closed window before the empty-list check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->DocumentWindows().empty());
    // The path is queued for the scripted open question before miOpen asks for it.
    prompts.openPaths.push_back(path);
    Item("miOpen")->trigger();
    document = window->ActiveDocument();
}

void TexturesWindows::ShowPack()
{
    const QList<QListWidgetItem*> items = browser->lbCats->findItems("textures", Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty());
    browser->lbCats->setCurrentItem(items[0]);
    // The click lands at the centre of the item's rectangle, so the list's click handling acts on
    // that item.
    QTest::mouseClick(browser->lbCats->viewport(), Qt::LeftButton, {},
                      browser->lbCats->visualItemRect(items[0]).center());
}

void TexturesWindows::PointAt(QWidget* panel, QPoint local)
{
    // The cursor keeps global coordinates plus the widget under them.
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
    // One heartbeat is run by hand so the panel draws its current state before it is grabbed.
    browser->HeartBeatTimer();
    return browser->pnTextures->grab().toImage();
}

void TexturesWindows::WaitLoaded(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        ASSERT_TRUE(WaitFor([&] { return QTE_TextureImage(Catalogue(name)) != nullptr; })) << name;
}
