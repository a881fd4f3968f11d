#pragma once

#include <string>

// One playback of a game sound, stopped when the channel is destroyed.
class QTE_SoundChannel
{
public:
    // The sound of that name; nothing plays yet.
    explicit QTE_SoundChannel(std::string name);
    ~QTE_SoundChannel();

    QTE_SoundChannel(const QTE_SoundChannel&) = delete;
    QTE_SoundChannel& operator=(const QTE_SoundChannel&) = delete;

    // Plays the sound from its start.
    void Play();
    void Stop();

    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
};
