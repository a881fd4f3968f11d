#include "ui/AboutMusic.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "platform/Audio.h"
#include "platform/AudioThread.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
constexpr const char* TUNE_NAME = "credits_theme.mid";

// The tune on the audio layer's music stream.
class LayerMusicOutput : public QTE_AboutMusicOutput
{
public:
    bool Start(std::vector<uint8_t> tune) override
    {
        m_pMusic = platform::AudioMusic::Decode(std::move(tune));
        if (!m_pMusic || !m_pMusic->Play())
        {
            QTE_Printf("QTE_AboutMusicThread(): музыка не воспроизводится (%d): %s\n",
                       static_cast<int>(platform::LastAudioError()), platform::LastAudioErrorText().c_str());
            m_pMusic.reset();
            return false;
        }
        return true;
    }
    // Freeing the music halts it first.
    void Stop() override { m_pMusic.reset(); }

private:
    std::unique_ptr<platform::AudioMusic> m_pMusic;
};

// One lock over the playing flag and the playback, so whichever side stops first stops and frees the
// music, once.
std::mutex g_MusicLock;
std::condition_variable g_MusicWake;
bool musicPlaying = false;
bool g_bTuneStarted = false;
std::chrono::milliseconds g_MusicLimit{300000};
LayerMusicOutput g_LayerOutput;
QTE_AboutMusicOutput* g_pOutput = &g_LayerOutput;
// Touched by the GUI thread only.
std::thread g_MusicThread;

void StopLocked()
{
    if (g_bTuneStarted)
        g_pOutput->Stop();
    g_bTuneStarted = false;
    musicPlaying = false;
}

// The audio layer's state of the music thread goes with it.
struct AudioThreadState
{
    ~AudioThreadState() { platform::ReleaseAudioThreadState(); }
};

void QTE_AboutMusicThread(std::vector<uint8_t> tune)
{
    const AudioThreadState audioState;
    std::unique_lock lock(g_MusicLock);
    // Stopped before it could start.
    if (!musicPlaying)
        return;
    g_bTuneStarted = g_pOutput->Start(std::move(tune));
    if (!g_bTuneStarted)
    {
        musicPlaying = false;
        return;
    }
    if (!g_MusicWake.wait_for(lock, g_MusicLimit, [] { return !musicPlaying; }))
        StopLocked();
}

std::vector<uint8_t> LoadTune()
{
    int32_t size = 0;
    char* file = QTE_FS_LoadFile(TUNE_NAME, &size);
    std::vector<uint8_t> tune;
    if (file && size > 0)
        tune.assign(file, file + size);
    QTE_FS_FreeFile(file);
    return tune;
}
} // namespace

void QTE_SetAboutMusicOutput(QTE_AboutMusicOutput* output)
{
    std::lock_guard lock(g_MusicLock);
    g_pOutput = output ? output : &g_LayerOutput;
}

void QTE_SetAboutMusicLimit(std::chrono::milliseconds limit)
{
    std::lock_guard lock(g_MusicLock);
    g_MusicLimit = limit;
}

void QTE_PlayAboutMusic()
{
    {
        std::lock_guard lock(g_MusicLock);
        if (musicPlaying)
            return;
    }
    // A thread that stopped the music by itself has ended or is about to.
    if (g_MusicThread.joinable())
        g_MusicThread.join();
    std::vector<uint8_t> tune = LoadTune();
    if (tune.empty())
    {
        QTE_Printf("QTE_PlayAboutMusic(): файл %s не найден!\n", TUNE_NAME);
        return;
    }
    {
        std::lock_guard lock(g_MusicLock);
        musicPlaying = true;
    }
    g_MusicThread = std::thread(QTE_AboutMusicThread, std::move(tune));
}

void QTE_StopAboutMusic()
{
    {
        std::lock_guard lock(g_MusicLock);
        if (musicPlaying)
            StopLocked();
    }
    g_MusicWake.notify_all();
    if (g_MusicThread.joinable())
        g_MusicThread.join();
}

bool QTE_IsAboutMusicPlaying()
{
    std::lock_guard lock(g_MusicLock);
    return musicPlaying;
}
