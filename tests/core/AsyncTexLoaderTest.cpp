/*
 * Tests the background texture loader thread against a GL context made by GLTestContext.
 * FakeTexturePlugin hooks itself in as the plug-in texture loader. It records each texture it is
 * asked for under a mutex and publishes one shared image with a release store, so the main thread
 * can check the order and count of loads. LoaderScope starts and stops the loader, optionally
 * paused before its first pass, and clears the pause on exit. Tests queue textures while the
 * loader is paused to fix the order it sees, then resume it and use WaitFor to wait until the
 * image appears.
 */
#include "core/AsyncTexLoader.h"

#include "core/DevTextures.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/TexturePluginLoad.h"
#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TextureReadback.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A texture plug-in that records which textures it was asked for, on whichever thread, and gives each
// the same image, stored atomically as a plug-in sharing the record with the GUI thread should.
class FakeTexturePlugin
{
public:
    // Load reaches the plug-in through s_current because the hook is a plain function, so only one
    // fake plug-in may exist at a time.
    FakeTexturePlugin()
    {
        s_current = this;
        QTE_SetTexturePluginLoad(Load);
    }
    // Unhooks first and only then clears s_current, so the hook never points at a Load with no
    // plug-in behind it.
    ~FakeTexturePlugin()
    {
        QTE_SetTexturePluginLoad(nullptr);
        s_current = nullptr;
    }

    // The document only needs a non-null plug-in pointer: Load checks that it is set and never
    // uses it as a plug-in.
    QTE_BasicPlugin* binding() { return reinterpret_cast<QTE_BasicPlugin*>(this); }
    // Each load then takes that long, so that a test can act while one is under way.
    void SetLoadTime(std::chrono::milliseconds time) { m_loadTime = time; }
    PictavoImage* image() { return &m_image; }
    // Returns a copy taken under the lock, so the caller can read it while the loader thread keeps
    // appending.
    std::vector<qte_texture_s*> loaded()
    {
        std::lock_guard lock(m_lock);
        return m_loaded;
    }

private:
    // Runs on whichever thread loads. It returns false and records nothing for a document without
    // a plug-in, which the no-plug-in test checks through an empty loaded().
    static bool Load(QTE_Document* document, qte_texture_s* texture)
    {
        if (!document->m_pTexturePlugin)
            return false;
        FakeTexturePlugin* plugin = s_current;
        {
            std::lock_guard lock(plugin->m_lock);
            plugin->m_loaded.push_back(texture);
        }
        // An optional delay keeps a load under way long enough for a test to close the document
        // during it.
        std::this_thread::sleep_for(plugin->m_loadTime);
        // A release store through atomic_ref, so a reader on another thread that sees the pointer
        // also sees everything written before it.
        std::atomic_ref<PictavoImage*>(texture->image).store(&plugin->m_image, std::memory_order_release);
        return true;
    }

    static inline FakeTexturePlugin* s_current = nullptr;
    std::mutex m_lock;
    std::vector<qte_texture_s*> m_loaded;
    PictavoImage m_image{};
    std::chrono::milliseconds m_loadTime{0};
};

// The loader running for one test, paused from its first pass when asked; the pause flag is cleared
// again at the end.
class LoaderScope
{
public:
    // Pausing before Start keeps the loader from taking anything on its first pass.
    explicit LoaderScope(bool paused = false)
    {
        if (paused)
            Pause();
        AsyncTexLoader_Start();
    }
    ~LoaderScope()
    {
        AsyncTexLoader_Stop();
        // Clears the pause even when a test stopped a paused loader, so the flag doesn't carry
        // into the next test.
        Resume();
    }
    static void Pause() { QTE_PauseThread(QTE_PAUSE_TEXTURE_LOADER); }
    static void Resume() { QTE_ResumeThreads(); }
};

// A document whose textures the fake plug-in loads.
struct PluginDocument
{
    PluginDocument() { document.m_pTexturePlugin = plugin.binding(); }
    FakeTexturePlugin plugin;
    QTE_Document document;
};

// A texture counts as loaded once QTE_TextureImage returns an image.
bool HasImage(const qte_texture_s& texture)
{
    return QTE_TextureImage(&texture) != nullptr;
}

// Builds a zeroed texture that is marked to load from its own path.
qte_texture_s OwnPathTexture(const char* path)
{
    qte_texture_s texture{};
    texture.flags = QTE_TEXTURE_FLAG_OWN_PATH;
    strcpy(texture.path, path);
    return texture;
}

// Follows the name of the reporting function, QTE_SynchLoadTexture or Thread_AsynchLoader, so each
// message can be found in the log.
const char* const NO_DOCUMENT_MESSAGE =
    "(): попытка загрузить текстуру не привязаную к документу текстуру через нестандартный загрузчик!\n";
} // namespace

TEST(AsyncTexLoader, TexturesQueuedWhilePausedAreUploadedLastFirst)
{
    GLTestContext gl;
    FakeTexturePlugin plugin;
    QTE_Document document;
    document.m_pTexturePlugin = plugin.binding();
    qte_texture_s a{}, b{}, c{};

    // Paused, so all four enqueues are done before the loader looks at the queue.
    LoaderScope loader(true);
    AsyncTexLoader_Enqueue(&a, &document);
    AsyncTexLoader_Enqueue(&b, &document);
    AsyncTexLoader_Enqueue(&c, &document);
    // a is queued a second time; the expected order c, b, a shows that the repeat neither moves a
    // nor loads it twice.
    AsyncTexLoader_Enqueue(&a, &document);
    LoaderScope::Resume();

    ASSERT_TRUE(WaitFor([&] { return HasImage(a) && HasImage(b) && HasImage(c); }));
    EXPECT_EQ(plugin.loaded(), (std::vector<qte_texture_s*>{&c, &b, &a}));
    EXPECT_EQ(QTE_TextureImage(&a), plugin.image());
    EXPECT_EQ(QTE_TextureLoadState(&a), QTE_TEXTURE_LOADED);
}

TEST(AsyncTexLoader, AnIdleOrPausedLoaderSleepsUntilATextureIsQueuedOrTheResumeAndAStopWakesIt)
{
    GLTestContext gl;
    PluginDocument loading;
    qte_texture_s first{}, second{}, paused{};
    {
        LoaderScope loader;
        // Once it has uploaded a texture the loader has made its context and is idle.
        AsyncTexLoader_Enqueue(&first, &loading.document);
        ASSERT_TRUE(WaitFor([&] { return HasImage(first); }));
        // Between uploads the loader thread must stay asleep rather than poll.
        EXPECT_TRUE(IdleThreadStaysAsleep("TextureLoader"));
        AsyncTexLoader_Enqueue(&second, &loading.document);
        ASSERT_TRUE(WaitFor([&] { return HasImage(second); }));
        EXPECT_TRUE(IdleThreadStaysAsleep("TextureLoader"));

        LoaderScope::Pause();
        AsyncTexLoader_Enqueue(&paused, &loading.document);
        // A texture queued while the loader is paused must not wake it either; only the resume
        // does.
        EXPECT_TRUE(IdleThreadStaysAsleep("TextureLoader"));
        EXPECT_FALSE(HasImage(paused));
        LoaderScope::Resume();
        EXPECT_TRUE(WaitFor([&] { return HasImage(paused); }));
    }
    // Checked after the scope has stopped the loader, so the stop must have woken the thread and
    // ended it.
    EXPECT_EQ(VoluntarySwitchesOfThread("TextureLoader"), -1);
}

TEST(AsyncTexLoader, TextureLoadedSynchronouslyIsSkippedByTheLoader)
{
    GLTestContext gl;
    FakeTexturePlugin plugin;
    QTE_Document document;
    document.m_pTexturePlugin = plugin.binding();
    qte_texture_s marker{}, texture{};

    LoaderScope loader(true);
    // The loader takes the texture before the marker, so once the marker is loaded it has seen both.
    AsyncTexLoader_Enqueue(&marker, &document);
    AsyncTexLoader_Enqueue(&texture, &document);
    // Loaded on this thread while still queued; the loader later finds it loaded and doesn't ask
    // the plug-in for it.
    QTE_SynchLoadTexture(&texture, &document);
    EXPECT_EQ(QTE_TextureImage(&texture), plugin.image());
    LoaderScope::Resume();

    ASSERT_TRUE(WaitFor([&] { return HasImage(marker); }));
    // The texture appears once, from the synchronous load; the loader's pass adds only the marker.
    EXPECT_EQ(plugin.loaded(), (std::vector<qte_texture_s*>{&texture, &marker}));

    // A second synchronous load of a texture that is already loaded asks the plug-in for nothing.
    QTE_SynchLoadTexture(&texture, &document);
    EXPECT_EQ(plugin.loaded().size(), 2u) << "a loaded texture is not loaded again";
}

// Own-path textures come from the image library, never from the plug-in, and the worker's upload is
// complete when another context first sees the image.
TEST(AsyncTexLoader, OwnPathTextureIsUploadedByTheLoaderForEveryContext)
{
    GLTestContext gl;
    ImageLibraryScope library;
    // A 2x2 RGB picture with the top row first: red, green, then blue, white.
    const std::vector<uint8_t> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    library.dir().write("textures/own.png", EncodePicture(PictureFormat::Png, 2, 2, 3, pixels));
    FakeTexturePlugin plugin;
    QTE_Document document;
    document.m_pTexturePlugin = plugin.binding();
    qte_texture_s texture = OwnPathTexture("textures/own.png");

    LoaderScope loader;
    AsyncTexLoader_Enqueue(&texture, &document);
    ASSERT_TRUE(WaitFor([&] { return HasImage(texture); }));

    PictavoImage* image = QTE_TextureImage(&texture);
    EXPECT_EQ(image->pictureWidth, 2);
    // Stored bottom row first.
    EXPECT_EQ(TexturePixels(image->texture),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    EXPECT_TRUE(plugin.loaded().empty());
    QTE_FreeImage(image);
}

TEST(AsyncTexLoader, TextureOfDocumentWithoutPluginShowsMissingTexture)
{
    GLTestContext gl;
    ImageLibraryScope library;
    // An 8x8 three-channel picture, 192 bytes all set to 200, which DevTex_Init loads as
    // g_EmoTexture.
    library.dir().write("textures/dev/emo_checkers.png",
                        EncodePicture(PictureFormat::Png, 8, 8, 3, std::vector<uint8_t>(192, 200)));
    // Unlike the other tests, this document has no plug-in, so both loads end up with the
    // missing-texture image.
    QTE_Document document;
    FakeTexturePlugin plugin;
    LoaderScope loader;
    DevTex_Init();

    qte_texture_s background{}, synchronous{};
    AsyncTexLoader_Enqueue(&background, &document);
    QTE_SynchLoadTexture(&synchronous, &document);
    ASSERT_TRUE(WaitFor([&] { return HasImage(background); }));

    PictavoImage* missing = QTE_TextureImage(g_EmoTexture);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->pictureWidth, 8);
    // Both textures point at the single missing-texture image, not at copies of it.
    EXPECT_EQ(QTE_TextureImage(&background), missing);
    EXPECT_EQ(QTE_TextureImage(&synchronous), missing);
    EXPECT_TRUE(plugin.loaded().empty());

    // Stopped here rather than by the scope, whose destructor would run only after
    // DevTex_Shutdown.
    AsyncTexLoader_Stop();
    DevTex_Shutdown();
}

TEST(AsyncTexLoader, TextureWithoutDocumentIsNotLoaded)
{
    GLTestContext gl;
    ImageLibraryScope library;
    FakeTexturePlugin plugin;
    QTE_Document document;
    document.m_pTexturePlugin = plugin.binding();
    qte_texture_s marker{}, background{}, synchronous{};

    LoaderScope loader(true);
    AsyncTexLoader_Enqueue(&marker, &document);
    // Null documents on both paths: each texture ends up loaded with no image, and each path logs
    // its own message.
    AsyncTexLoader_Enqueue(&background, nullptr);
    QTE_SynchLoadTexture(&synchronous, nullptr);
    LoaderScope::Resume();
    ASSERT_TRUE(WaitFor([&] { return HasImage(marker); }));

    for (const qte_texture_s* texture : {&background, &synchronous})
    {
        EXPECT_EQ(QTE_TextureLoadState(texture), QTE_TEXTURE_LOADED);
        EXPECT_EQ(QTE_TextureImage(texture), nullptr);
    }
    const std::string log = library.read("conlog.txt");
    EXPECT_NE(log.find(std::string("QTE_SynchLoadTexture") + NO_DOCUMENT_MESSAGE), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("Thread_AsynchLoader") + NO_DOCUMENT_MESSAGE), std::string::npos) << log;
}

TEST(AsyncTexLoader, StoppingWhilePausedEndsTheThreadAndDropsTheQueue)
{
    GLTestContext gl;
    ImageLibraryScope library;
    qte_texture_s texture{};
    {
        // Paused, the loader never takes the texture, so Stop must end the thread without working
        // through the queue.
        LoaderScope loader(true);
        AsyncTexLoader_Enqueue(&texture, nullptr);
        AsyncTexLoader_Stop();
    }
    // The texture keeps its queued state because the dropped queue never processed it.
    EXPECT_EQ(QTE_TextureLoadState(&texture), QTE_TEXTURE_QUEUED);
    EXPECT_EQ(QTE_TextureImage(&texture), nullptr);
    const std::string log = library.read("conlog.txt");
    // The start, wait and finish messages must appear in this order.
    EXPECT_NE(log.find("Запускаю поток асинхронного загрузчика\n"
                       "Ожидаю завершение потока асинхронного загрузчика...\n"
                       "Дождался!\n"),
              std::string::npos)
        << log;
}

TEST(AsyncTexLoader, LoaderUploadsNothingWhileTheGLLockIsHeld)
{
    GLTestContext gl;
    FakeTexturePlugin plugin;
    QTE_Document document;
    document.m_pTexturePlugin = plugin.binding();
    qte_texture_s texture{};

    LoaderScope loader;
    // While this thread holds the GL lock the loader must not even ask the plug-in, so loaded
    // stays empty through the 50 ms wait.
    GLContextLock();
    AsyncTexLoader_Enqueue(&texture, &document);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(plugin.loaded().empty());
    GLContextUnlock();
    EXPECT_TRUE(WaitFor([&] { return HasImage(texture); }));
}

TEST(AsyncTexLoader, ADocumentClosedWhileItsTexturesLoadHasNoneLoadedAfterwards)
{
    GLTestContext gl;
    FakeTexturePlugin plugin;
    // At 2 ms per load, 64 loads take about 128 ms, long enough to close the document partway
    // through.
    plugin.SetLoadTime(std::chrono::milliseconds(2));
    auto document = std::make_unique<QTE_Document>();
    document->m_pTexturePlugin = plugin.binding();
    std::vector<qte_texture_s> textures(64);

    LoaderScope loader;
    for (qte_texture_s& texture : textures)
        AsyncTexLoader_Enqueue(&texture, document.get());
    // Waits for the first load to start, so the document is closed while loads are still queued.
    ASSERT_TRUE(WaitFor([&] { return !plugin.loaded().empty(); }));
    // Closing waits for the load under way (which reads the document) and takes the rest off the queue.
    document.reset();
    const size_t loadedBeforeClosing = plugin.loaded().size();
    // Gives the loader 30 ms to load more of this document, which it would do if closing had left
    // any textures queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    AsyncTexLoader_Stop();

    EXPECT_EQ(plugin.loaded().size(), loadedBeforeClosing);
    // Some textures must remain unloaded, which shows that closing cut the queue short.
    EXPECT_LT(loadedBeforeClosing, textures.size());
    for (qte_texture_s& texture : textures)
    {
        int state = QTE_TextureLoadState(&texture);
        // Each texture was either loaded before the close or taken off the queue and set back to
        // not requested.
        EXPECT_TRUE(state == QTE_TEXTURE_LOADED || state == QTE_TEXTURE_NOT_REQUESTED) << state;
    }
}
