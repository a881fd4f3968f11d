#include "ui/SoundChannel.h"

#include <utility>

QTE_SoundChannel::QTE_SoundChannel(std::string name) : m_Name(std::move(name)) {}

QTE_SoundChannel::~QTE_SoundChannel()
{
    Stop();
}

// There is no sound output yet: a channel stays silent.
void QTE_SoundChannel::Play() {}

void QTE_SoundChannel::Stop() {}
