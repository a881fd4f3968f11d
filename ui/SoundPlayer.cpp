/*
 * Loads, decodes and caches sound samples, and opens and closes the audio output.
 * QTE_GetSoundSample looks a name up by its ELF hash and then by its text, and builds a new sample
 * on a miss. The sample's constructor reads the bytes either through the active document's render
 * plug-in or from the editor's file system, then decodes them. Shutdown releases the test channel,
 * then the cache, then the audio output.
 */
#include "ui/SoundPlayer.h"

#include "core/ActiveDocument.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "core/common/ElfHash.h"
#include "document/Document.h"
#include "platform/Audio.h"
#include "plugin_host/RePlugin.h"
#include "ui/SoundChannel.h"

#include <cstring>

namespace
{
bool started = false;
// Searched linearly; entries are only added, and are removed all at once at shutdown.
std::vector<std::shared_ptr<QTE_SoundSample>> sampleCache;
// test_play's channel: it plays on after the command returns, until the next run replaces it.
std::unique_ptr<QTE_SoundChannel> testPlayChannel;

void ReadGameFile(const char* path, std::vector<uint8_t>& data)
{
    const QTE_Document* document = QTE_GetActiveDocument();
    // With no active document or no render plug-in, the data stays empty.
    if (!document || !document->m_pRenderPlugin)
        return;
    int32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(document->m_pRenderPlugin->LoadFile(path, &size));
    if (bytes && size > 0)
        data.assign(bytes, bytes + size);
}

void ReadDataFile(const char* name, std::vector<uint8_t>& data)
{
    int32_t size = 0;
    char* bytes = QTE_FS_LoadFile(name, &size);
    if (bytes && size > 0)
        data.assign(bytes, bytes + size);
    QTE_FS_FreeFile(bytes);
}

void TestPlay()
{
    // The old channel goes first: it would otherwise halt the new playback of the same sample.
    testPlayChannel.reset();
    testPlayChannel = std::make_unique<QTE_SoundChannel>("credits_theme.mid");
    testPlayChannel->Play();
}
} // namespace

QTE_SoundSample::QTE_SoundSample(const char* name) : nameHash(ElfHash(name)), name(name)
{
    // The "@" is stripped before the plug-in reads the path.
    if (name[0] == '@')
        ReadGameFile(name + 1, data);
    else
        ReadDataFile(name, data);
    size = static_cast<int>(data.size());
    sample = platform::AudioSample::Decode(data.data(), data.size());
    if (!sample)
        QTE_PrintSoundError("QTE_SoundSample::QTE_SoundSample() ошибка: %d");
}

QTE_SoundSample::~QTE_SoundSample() = default;

std::shared_ptr<QTE_SoundSample> QTE_GetSoundSample(const char* name)
{
    const uint32_t hash = ElfHash(name);
    for (const auto& cached : sampleCache)
    {
        if (cached->nameHash == hash && cached->name == name)
            return cached;
    }
    // A sample that failed to decode is cached too, so its name is never loaded again.
    sampleCache.push_back(std::make_shared<QTE_SoundSample>(name));
    return sampleCache.back();
}

void QTE_InitSound()
{
    started = platform::OpenAudio();
    // test_play is only registered when the audio output opened.
    if (started)
        ConRegisterCommand("test_play", "", TestPlay);
    else
        QTE_PrintSoundError("Ошибка инициализации Bass.dll(): %d");
}

void QTE_ShutdownSound()
{
    testPlayChannel.reset();
    sampleCache.clear();
    if (started)
        platform::CloseAudio();
    started = false;
}

void QTE_PrintSoundError(const char* format)
{
    QTE_Printf(format, static_cast<int>(platform::LastAudioError()));
    QTE_Printf("%s", platform::LastAudioErrorText().c_str());
}
