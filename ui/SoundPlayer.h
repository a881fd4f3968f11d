#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class AudioSample;
}

// One sound file decoded once and cached under its name for the rest of the run. A name beginning with
// "@" is a game file read through the active document's render plug-in; any other name is a file of the
// editor's data.
struct QTE_SoundSample
{
    explicit QTE_SoundSample(const char* name);
    ~QTE_SoundSample();
    QTE_SoundSample(const QTE_SoundSample&) = delete;
    QTE_SoundSample& operator=(const QTE_SoundSample&) = delete;

    std::vector<uint8_t> data;
    int size = 0;
    // Null when loading failed; a failed sample is never loaded again.
    std::unique_ptr<platform::AudioSample> sample;
    uint32_t nameHash;
    // Kept so that two names of one hash get a sample each.
    std::string name;
};

// The cached sample of the name, made and cached on first use; never null. Channels share it with the
// cache, so one kept by a window past the sound's shutdown still points at a live sample.
std::shared_ptr<QTE_SoundSample> QTE_GetSoundSample(const char* name);

// Opens the audio output once start-up is over and registers test_play; a failure is printed and the
// editor goes on silent.
void QTE_InitSound();
// Frees test_play's channel and the cache, then closes the output when it was opened.
void QTE_ShutdownSound();

// Prints the message with the audio layer's last error number, and SDL's words for it on the next line.
void QTE_PrintSoundError(const char* format);
