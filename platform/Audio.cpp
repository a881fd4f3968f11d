#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <mutex>

namespace platform
{
namespace
{
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

std::atomic<bool> audioOpen{false};
thread_local AudioError lastError = AudioError::None;

// The music the mixer's one stream was last given, so that one piece never halts another.
std::mutex musicMutex;
const _Mix_Music* currentMusic = nullptr;

bool Fail(AudioError error)
{
    lastError = error;
    return false;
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
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0)
    {
        // SDL's message survives the subsystem's shutdown.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Fail(AudioError::OpenFailed);
    }
    audioOpen = true;
    return true;
}

void CloseAudio()
{
    if (!audioOpen)
        return;
    audioOpen = false;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    {
        std::lock_guard lock(musicMutex);
        currentMusic = nullptr;
    }
    Mix_CloseAudio();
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
        SDL_SetError("audio output is not open");
        Fail(AudioError::NotOpen);
        return nullptr;
    }
    if (size == 0 || size > static_cast<size_t>(SDL_MAX_SINT32))
    {
        SDL_SetError(size == 0 ? "no sound data" : "sound data too large");
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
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
    Mix_FreeChunk(chunk_);
}

int AudioSample::Play()
{
    if (!audioOpen)
    {
        SDL_SetError("audio output is not open");
        Fail(AudioError::NotOpen);
        return -1;
    }
    Stop(channel_);
    channel_ = Mix_PlayChannel(-1, chunk_, 0);
    if (channel_ < 0)
    {
        // Every channel is busy: give the mixer as many again.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        channel_ = Mix_PlayChannel(-1, chunk_, 0);
    }
    if (channel_ < 0)
        Fail(AudioError::NoChannel);
    return channel_;
}

void AudioSample::Stop(int channel) const
{
    if (IsPlaying(channel))
        Mix_HaltChannel(channel);
}

bool AudioSample::IsPlaying(int channel) const
{
    if (!audioOpen || channel < 0 || channel >= Mix_AllocateChannels(-1))
        return false;
    return Mix_Playing(channel) && Mix_GetChunk(channel) == chunk_;
}

std::unique_ptr<AudioMusic> AudioMusic::Decode(std::vector<uint8_t> bytes)
{
    if (!audioOpen)
    {
        SDL_SetError("audio output is not open");
        Fail(AudioError::NotOpen);
        return nullptr;
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(SDL_MAX_SINT32))
    {
        SDL_SetError(bytes.empty() ? "no music data" : "music data too large");
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!music)
    {
        Fail(AudioError::DecodeFailed);
        return nullptr;
    }
    return std::unique_ptr<AudioMusic>(new AudioMusic(std::move(bytes), music));
}

AudioMusic::~AudioMusic()
{
    Stop();
    {
        std::lock_guard lock(musicMutex);
        if (currentMusic == music_)
            currentMusic = nullptr;
    }
    Mix_FreeMusic(music_);
}

bool AudioMusic::Play()
{
    if (!audioOpen)
    {
        SDL_SetError("audio output is not open");
        return Fail(AudioError::NotOpen);
    }
    std::lock_guard lock(musicMutex);
    if (Mix_PlayMusic(music_, 1) != 0)
        return Fail(AudioError::NoChannel);
    currentMusic = music_;
    return true;
}

void AudioMusic::Stop()
{
    std::lock_guard lock(musicMutex);
    if (audioOpen && currentMusic == music_)
    {
        Mix_HaltMusic();
        currentMusic = nullptr;
    }
}

bool AudioMusic::IsPlaying() const
{
    std::lock_guard lock(musicMutex);
    return audioOpen && currentMusic == music_ && Mix_PlayingMusic();
}
} // namespace platform
