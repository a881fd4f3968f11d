#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The mixer's own records, known only to the layer's source.
struct Mix_Chunk;
struct _Mix_Music;

namespace platform
{
// Error numbers of the audio layer, printed by its callers; LastAudioErrorText gives SDL's own words.
enum class AudioError : int
{
    None = 0,
    // The audio subsystem did not start (no driver, no device).
    SubsystemFailed = 1,
    // The mixer could not open the output.
    OpenFailed = 2,
    // A call that needs the output came while it was closed.
    NotOpen = 3,
    // The bytes are no sound the mixer decodes.
    DecodeFailed = 4,
    // No mixer channel, or the music stream, could be had for a playback.
    NoChannel = 5,
};

// Starts SDL's audio subsystem and the mixer at 44100 Hz, stereo. False, with the error set, when no
// output could be had: the program then goes on silent. Opening an open output does nothing.
// The device itself rests (is closed, its thread gone) while no sound plays and no music lives: a
// decode or a playback opens it again at once, and it closes after the last playback ends.
bool OpenAudio();

// Closes the mixer and the audio subsystem; nothing when the output is not open. Samples and music may
// outlive it: they then only free their memory.
void CloseAudio();

bool IsAudioOpen();

// The last failure of this thread's audio calls, and the words SDL gave for it.
AudioError LastAudioError();
std::string LastAudioErrorText();

// A sound decoded once from memory, played on the mixer's channels. At most one playback at a time: a new
// one takes over the channel of the last.
class AudioSample
{
public:
    // Null, with the error set, when the output is closed or the bytes are no sound.
    static std::unique_ptr<AudioSample> Decode(const void* data, size_t size);
    ~AudioSample();
    AudioSample(const AudioSample&) = delete;
    AudioSample& operator=(const AudioSample&) = delete;

    // Plays from the start: halts this sample's last playback while it still plays, then plays on a free
    // channel (the mixer is given more when none is free). The channel, or -1 with the error set.
    int Play();
    // Halts the channel only while it still plays this sample: the mixer gives channel numbers out again.
    void Stop(int channel) const;
    bool IsPlaying(int channel) const;
    // Whether the last playback still plays.
    bool IsPlaying() const { return IsPlaying(channel_); }

private:
    explicit AudioSample(Mix_Chunk* chunk) : chunk_(chunk) {}
    Mix_Chunk* chunk_;
    int channel_ = -1;
};

// A piece of music (MIDI, OGG, MP3, WAV...) decoded from memory and played on the mixer's one music
// stream. MIDI stays silent where no instrument set is installed.
class AudioMusic
{
public:
    // Null, with the error set, when the output is closed or the bytes are no music.
    static std::unique_ptr<AudioMusic> Decode(std::vector<uint8_t> bytes);
    // Halts the music when it is this one's.
    ~AudioMusic();
    AudioMusic(const AudioMusic&) = delete;
    AudioMusic& operator=(const AudioMusic&) = delete;

    // Plays once from the start, in place of any other music. False with the error set on failure.
    bool Play();
    // Halts the music stream while it plays this music.
    void Stop();
    bool IsPlaying() const;

private:
    AudioMusic(std::vector<uint8_t> bytes, _Mix_Music* music) : bytes_(std::move(bytes)), music_(music) {}
    // The mixer may read a stream's bytes while it plays, so they live as long as it does.
    std::vector<uint8_t> bytes_;
    _Mix_Music* music_;
};
} // namespace platform
