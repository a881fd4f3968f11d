#include "platform/Audio.h"

#include "platform/AudioThread.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform
{
namespace
{
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

// The output as the callers see it: the subsystem started and the device known to open.
std::atomic<bool> audioOpen{false};
thread_local AudioError lastError = AudioError::None;

// Every mixer call, and the opening and closing of the device, under one lock: the device rests (is
// closed) whenever nothing plays, and the rest waiter may close it on its own thread at any time.
std::mutex mixerMutex;
bool deviceOpen = false;
// Music objects alive: the mixer's music decoders are shut down with the device, so it stays open while
// one lives.
int liveMusic = 0;
// The music the mixer's one stream was last given, so that one piece never halts another.
const _Mix_Music* currentMusic = nullptr;

// The device's thread wakes for every buffer, silent or not, while the device is open: a thread of its
// own closes it once the last playback has ended. It sleeps until a playback ends or the output closes.
std::mutex restMutex;
std::condition_variable restWake;
bool restAsked = false;
bool restWaiterStops = false;

void RestWhileNothingPlays();

// Stopped by CloseAudio, or at the program's end where the output was left open.
class RestWaiter
{
public:
    ~RestWaiter() { Stop(); }

    void Start()
    {
        restWaiterStops = false;
        m_Thread = std::thread(RestWhileNothingPlays);
    }

    void Stop()
    {
        if (!m_Thread.joinable())
            return;
        {
            std::lock_guard lock(restMutex);
            restWaiterStops = true;
        }
        restWake.notify_one();
        m_Thread.join();
    }

private:
    std::thread m_Thread;
};
RestWaiter restWaiter;

bool Fail(AudioError error)
{
    lastError = error;
    return false;
}

// Called by the mixer when a channel's playback ends, on the device's thread with its lock held: the
// device cannot be closed from there.
void AskForRest(int = 0)
{
    {
        std::lock_guard lock(restMutex);
        restAsked = true;
    }
    restWake.notify_one();
}

// Opens the device at the output's fixed format, so that samples decoded for it play in any later
// opening. With mixerMutex held.
bool OpenDevice()
{
    if (deviceOpen)
        return true;
    if (Mix_OpenAudioDevice(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames, nullptr, 0) != 0)
        return Fail(AudioError::OpenFailed);
    Mix_ChannelFinished(AskForRest);
    deviceOpen = true;
    return true;
}

// With mixerMutex held.
void CloseDevice()
{
    if (!deviceOpen)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    currentMusic = nullptr;
    Mix_CloseAudio();
    deviceOpen = false;
}

void RestWhileNothingPlays()
{
    for (;;)
    {
        {
            std::unique_lock lock(restMutex);
            restWake.wait(lock, [] { return restAsked || restWaiterStops; });
            if (restWaiterStops)
                break;
            restAsked = false;
        }
        std::lock_guard lock(mixerMutex);
        if (deviceOpen && liveMusic == 0 && Mix_Playing(-1) == 0)
            CloseDevice();
    }
    ReleaseAudioThreadState();
}

// With mixerMutex held.
bool ChannelPlays(int channel, const Mix_Chunk* chunk)
{
    if (!deviceOpen || channel < 0 || channel >= Mix_AllocateChannels(-1))
        return false;
    return Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

bool NotOpen()
{
    SDL_SetError("audio output is not open");
    return Fail(AudioError::NotOpen);
}
} // namespace

bool OpenAudio()
{
    if (audioOpen)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Fail(AudioError::SubsystemFailed);
    // Decoders load on first use; asking for them here only makes that earlier.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_MID);
    {
        std::lock_guard lock(mixerMutex);
        // The device is opened once to know that it can be: a failure is said at the start.
        if (!OpenDevice())
        {
            // SDL's message survives the subsystem's shutdown.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    restWaiter.Start();
    audioOpen = true;
    AskForRest();
    return true;
}

void CloseAudio()
{
    if (!audioOpen)
        return;
    audioOpen = false;
    restWaiter.Stop();
    {
        std::lock_guard lock(mixerMutex);
        CloseDevice();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioOpen()
{
    return audioOpen;
}

AudioError LastAudioError()
{
    return lastError;
}

std::string LastAudioErrorText()
{
    return SDL_GetError();
}

std::unique_ptr<AudioSample> AudioSample::Decode(const void* data, size_t size)
{
    if (!audioOpen)
    {
        NotOpen();
        return nullptr;
    }
    if (size == 0 || size > static_cast<size_t>(SDL_MAX_SINT32))
    {
        SDL_SetError(size == 0 ? "no sound data" : "sound data too large");
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    {
        // The mixer decodes into the open device's format.
        std::lock_guard lock(mixerMutex);
        if (!OpenDevice())
            return nullptr;
        SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
        chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    }
    AskForRest();
    if (!chunk)
    {
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    return std::unique_ptr<AudioSample>(new AudioSample(chunk));
}

AudioSample::~AudioSample()
{
    // The mixer halts every channel still playing the chunk before it lets it go.
    std::lock_guard lock(mixerMutex);
    Mix_FreeChunk(chunk_);
}

int AudioSample::Play()
{
    if (!audioOpen)
    {
        NotOpen();
        return -1;
    }
    bool opened = false;
    {
        std::lock_guard lock(mixerMutex);
        if (ChannelPlays(channel_, chunk_))
            Mix_HaltChannel(channel_);
        opened = OpenDevice();
        channel_ = opened ? Mix_PlayChannel(-1, chunk_, 0) : -1;
        if (channel_ < 0 && opened)
        {
            // Every channel is busy: give the mixer as many again.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            channel_ = Mix_PlayChannel(-1, chunk_, 0);
        }
    }
    if (channel_ < 0)
    {
        if (opened)
            Fail(AudioError::NoChannel);
        // A device opened for nothing rests again.
        AskForRest();
    }
    return channel_;
}

void AudioSample::Stop(int channel) const
{
    std::lock_guard lock(mixerMutex);
    if (ChannelPlays(channel, chunk_))
        Mix_HaltChannel(channel);
}

bool AudioSample::IsPlaying(int channel) const
{
    std::lock_guard lock(mixerMutex);
    return ChannelPlays(channel, chunk_);
}

std::unique_ptr<AudioMusic> AudioMusic::Decode(std::vector<uint8_t> bytes)
{
    if (!audioOpen)
    {
        NotOpen();
        return nullptr;
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(SDL_MAX_SINT32))
    {
        SDL_SetError(bytes.empty() ? "no music data" : "music data too large");
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    Mix_Music* music = nullptr;
    {
        std::lock_guard lock(mixerMutex);
        if (!OpenDevice())
            return nullptr;
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
        if (music)
            ++liveMusic;
    }
    if (!music)
    {
        AskForRest();
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    return std::unique_ptr<AudioMusic>(new AudioMusic(std::move(bytes), music));
}

AudioMusic::~AudioMusic()
{
    {
        std::lock_guard lock(mixerMutex);
        if (deviceOpen && currentMusic == music_)
            Mix_HaltMusic();
        if (currentMusic == music_)
            currentMusic = nullptr;
        Mix_FreeMusic(music_);
        --liveMusic;
    }
    AskForRest();
}

bool AudioMusic::Play()
{
    if (!audioOpen)
        return NotOpen();
    std::lock_guard lock(mixerMutex);
    if (!OpenDevice())
        return false;
    if (Mix_PlayMusic(music_, 1) != 0)
        return Fail(AudioError::NoChannel);
    currentMusic = music_;
    return true;
}

void AudioMusic::Stop()
{
    std::lock_guard lock(mixerMutex);
    if (deviceOpen && currentMusic == music_)
    {
        Mix_HaltMusic();
        currentMusic = nullptr;
    }
}

bool AudioMusic::IsPlaying() const
{
    std::lock_guard lock(mixerMutex);
    return deviceOpen && currentMusic == music_ && Mix_PlayingMusic();
}
} // namespace platform
