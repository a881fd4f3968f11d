#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// What the about window's music needs of the audio layer: play a tune once from its beginning, stop it
// and free it. The window plays through the layer's music stream; tests put a recording one in place.
class QTE_AboutMusicOutput
{
public:
    virtual ~QTE_AboutMusicOutput() = default;
    // Plays the tune (a Standard MIDI File) once from its start; false, reported by the output, when it
    // cannot be played.
    virtual bool Start(std::vector<uint8_t> tune) = 0;
    // Stops what Start began and frees it.
    virtual void Stop() = 0;
};

// The output the music goes to; null puts the audio layer's back. Only while no music plays.
void QTE_SetAboutMusicOutput(QTE_AboutMusicOutput* output);
// How long the music thread lets the tune play before it stops it: 300 s. Tests shorten it.
void QTE_SetAboutMusicLimit(std::chrono::milliseconds limit);

// Starts the music thread with the tune credits_theme.mid unless the music plays already. GUI thread.
void QTE_PlayAboutMusic();
// Stops and frees the music when it plays, then wakes the music thread and waits for its end, so no
// thread of an earlier showing is left to stop a later playback. GUI thread.
void QTE_StopAboutMusic();
// Whether the music plays (the music thread has not stopped it, nor has the window).
bool QTE_IsAboutMusicPlaying();
