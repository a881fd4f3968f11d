#include "core/AsyncTexLoader.h"

#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/GLContextLock.h"
#include "core/PictavoBinding.h"
#include "core/TextureImageAccess.h"
#include "core/TexturePluginLoad.h"
#include "core/TextureQueue.h"
#include "core/WorkWait.h"
#include "engine/GLContext.h"
#include "engine/GLEntryPoints.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

namespace
{
QTE_TextureQueue g_queue;
std::atomic<QTE_TexturePluginLoad> g_pluginLoad{nullptr};

std::thread g_thread;
// Held by the worker from taking an entry until its load is done, so that forgetting a document waits
// for a load under way. Taken inside the GL lock, never around it.
std::mutex g_passLock;
// The worker waits in it while the queue is empty or the loader is paused.
QTE_WorkWait g_wait{QTE_PAUSE_TEXTURE_LOADER};
// Made by the worker; deleted by AsyncTexLoader_Stop after the worker has ended.
qe_gl_context_descriptor_s* g_context = nullptr;

// The path field of a record made by a plug-in need not end within its 256 bytes.
std::string TexturePath(const qte_texture_s* texture)
{
    return std::string(texture->path, strnlen(texture->path, sizeof(texture->path)));
}

// Loads a texture the caller has claimed and returns the image to publish; null when nothing could be
// loaded.
PictavoImage* LoadClaimedTexture(qte_texture_s* texture, QTE_Document* document, const char* caller)
{
    if (texture->flags & QTE_TEXTURE_FLAG_OWN_PATH)
        return QTE_LoadImage(TexturePath(texture).c_str(), nullptr, 0);
    if (!document)
    {
        QTE_Printf("%s(): попытка загрузить текстуру не привязаную к документу текстуру через нестандартный "
                   "загрузчик!\n",
                   caller);
        return nullptr;
    }
    QTE_TexturePluginLoad load = g_pluginLoad.load(std::memory_order_acquire);
    if (load && load(document, texture))
        return texture->image; // stored by the plug-in on this thread
    return DevTex_MissingTextureImage();
}

// The loader's context: made on the worker thread itself, so the GUI thread's current context is left
// as it was. Without a window it shares lists with the shared context (or becomes it).
void AsyncTexLoader_CreateContext()
{
    qe_gl_context_params_s request{};
    g_context = qe_gl_create_surfaceless_context(&request);
}

void Thread_AsynchLoader()
{
    pthread_setname_np(pthread_self(), "TextureLoader");
    AsyncTexLoader_CreateContext();
    // Paused by the user's command, the queued textures wait for the resume.
    while (g_wait.Wait([] { return g_queue.Size() > 0; }))
    {
        GLContextLock();
        {
            std::lock_guard pass(g_passLock);
            texture_que_s entry{};
            if (g_queue.TakeLast(&entry) && QTE_ClaimTexture(entry.texture))
            {
                PictavoImage* image =
                    LoadClaimedTexture(entry.texture, entry.document, "Thread_AsynchLoader");
                // The GUI thread binds the texture as soon as it sees the image: the upload must be done.
                glFinish();
                QTE_PublishTextureImage(entry.texture, image);
            }
        }
        GLContextUnlock();
        // Between two uploads the GUI thread gets its turn at the GL lock.
        g_wait.Rest(std::chrono::milliseconds(1));
    }
    qe_gl_release_current();
}
} // namespace

void QTE_SetTexturePluginLoad(QTE_TexturePluginLoad load)
{
    g_pluginLoad.store(load, std::memory_order_release);
}

void AsyncTexLoader_Start()
{
    if (g_thread.joinable())
        return;
    QTE_Printf("Запускаю поток асинхронного загрузчика");
    g_queue.Clear();
    g_wait.Restart();
    g_thread = std::thread(Thread_AsynchLoader);
}

void AsyncTexLoader_Stop()
{
    if (!g_thread.joinable())
        return;
    QTE_Printf("Ожидаю завершение потока асинхронного загрузчика...");
    g_wait.Stop();
    g_thread.join();
    qe_gl_destroy_context(g_context);
    g_context = nullptr;
    QTE_Printf("Дождался!");
}

void AsyncTexLoader_Enqueue(qte_texture_s* texture, QTE_Document* document)
{
    if (g_queue.Enqueue(texture, document))
        g_wait.Wake();
}

void AsyncTexLoader_ForgetDocument(const QTE_Document* document)
{
    std::lock_guard pass(g_passLock);
    g_queue.RemoveDocument(document);
}

void QTE_SynchLoadTexture(qte_texture_s* texture, QTE_Document* document)
{
    if (!QTE_ClaimTexture(texture))
        return;
    QTE_PublishTextureImage(texture, LoadClaimedTexture(texture, document, "QTE_SynchLoadTexture"));
}
