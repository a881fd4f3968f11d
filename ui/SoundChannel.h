#pragma once

#include "ui/SoundPlayer.h"

#include <memory>
#include <string>

// Plays one cached sample. A sample has one playback at a time, so every channel of one name plays and
// stops the same sound.
class QTE_SoundChannel
{
public:
    explicit QTE_SoundChannel(const std::string& name);
    // Stops the sound; the sample stays cached.
    ~QTE_SoundChannel();
    QTE_SoundChannel(const QTE_SoundChannel&) = delete;
    QTE_SoundChannel& operator=(const QTE_SoundChannel&) = delete;

    // Plays the sample from its start.
    void Play();
    void Stop();
    const std::string& Name() const { return source->name; }

    std::shared_ptr<QTE_SoundSample> source;
    // The mixer channel of the last Play, -1 before it.
    int channel = -1;
};
