#include "ui/SoundChannel.h"

#include "core/ConsoleOutput.h"
#include "platform/Audio.h"

QTE_SoundChannel::QTE_SoundChannel(const std::string& name) : source(QTE_GetSoundSample(name.c_str())) {}

QTE_SoundChannel::~QTE_SoundChannel()
{
    Stop();
}

void QTE_SoundChannel::Play()
{
    if (!source->sample)
    {
        // Nothing was decoded: the output was closed at the load, or the bytes are no sound.
        QTE_Printf("QTE_SoundChannel::QTE_SoundChannel() ошибка: %d",
                   static_cast<int>(platform::IsAudioOpen() ? platform::AudioError::DecodeFailed
                                                            : platform::AudioError::NotOpen));
        return;
    }
    channel = source->sample->Play();
    if (channel < 0)
        QTE_PrintSoundError("QTE_SoundChannel::Play() ошибка: %d");
}

void QTE_SoundChannel::Stop()
{
    if (source->sample)
        source->sample->Stop(channel);
}
