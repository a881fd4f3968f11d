/*
 * Exercises the editor's sound: start-up with QTE_InitSound, the test_play console command, the
 * sample cache behind QTE_GetSoundSample, the channels that play from it, and QTE_ShutdownSound.
 * Names beginning with '@' are loaded through the document's render plugin, which gets the name
 * without the '@' and whose LoadFile calls the fixture counts. Other names are read from the
 * fixture's files folder. Each test starts the sound itself, and the fixture shuts it down before
 * the console.
 */
#include "core/ActiveDocument.h"
#include "core/Console.h"
#include "core/common/ElfHash.h"
#include "document/Document.h"
#include "platform/Audio.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WavBuilder.h"
#include "tests/ui/BrowserFixture.h"
#include "ui/SoundChannel.h"

namespace
{
// The console, and the sound shut down after each test, which starts it.
class SoundPlayer : public BrowserFixture
{
protected:
    // The console is up before any test starts the sound, so start-up messages reach the console
    // lines; the destructor undoes both in reverse order.
    SoundPlayer() { ConInit(); }
    ~SoundPlayer() override
    {
        QTE_ShutdownSound();
        ConShutdown();
    }

    // Completions for the prefix may include longer names, so only an exact match counts.
    static bool TestPlayRegistered()
    {
        for (const ConCompletion& found : ConFindCompletions("test_play"))
        {
            if (found.name == "test_play")
                return true;
        }
        return false;
    }

    // The dummy driver lets the sound start without an audio device; a test's own EnvironmentScope
    // overrides it for that test.
    EnvironmentScope driver{"SDL_AUDIODRIVER", "dummy"};
    ConsoleLines console;
};

TEST_F(SoundPlayer, StartRegistersTestPlayWhichPlaysTheEditorsTune)
{
    // The tune is looked up by this name only, so WAV bytes stored under a .mid name play.
    files.dir().write("credits_theme.mid", ToneWav(2.0));
    QTE_InitSound();
    ASSERT_TRUE(TestPlayRegistered());
    ConExecuteLine("test_play");
    const auto tune = QTE_GetSoundSample("credits_theme.mid");
    ASSERT_TRUE(tune->sample);
    EXPECT_TRUE(tune->sample->IsPlaying());
    // A second run replaces the first channel and plays the tune again.
    ConExecuteLine("test_play");
    EXPECT_TRUE(tune->sample->IsPlaying());
    // No console line at all; front() is read only when the check fails, when a line exists.
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
}

TEST_F(SoundPlayer, AFailedStartPrintsItsErrorAndPlayingThenTheChannels)
{
    EnvironmentScope noDriver("SDL_AUDIODRIVER", "no-such-driver");
    QTE_InitSound();
    ASSERT_FALSE(console.lines.empty());
    EXPECT_EQ(console.lines[0], "Ошибка инициализации Bass.dll(): 1");
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_FALSE(console.lines[1].empty());
    EXPECT_FALSE(TestPlayRegistered());
    console.lines.clear();
    plugins.SetFile(ToneWav(0.5));
    QTE_SoundChannel channel("@sound/a.wav");
    channel.Play();
    EXPECT_TRUE(console.Contains("QTE_SoundSample::QTE_SoundSample() ошибка: 3"));
    EXPECT_TRUE(console.Contains("QTE_SoundChannel::QTE_SoundChannel() ошибка: 3"));
}

TEST_F(SoundPlayer, ChannelsOfOneNameShareOneSampleAndTheSecondRestartsIt)
{
    QTE_InitSound();
    plugins.SetFile(ToneWav(2.0));
    QTE_SoundChannel first("@sound/a.wav");
    QTE_SoundChannel second("@sound/a.wav");
    // Both channels of one name hold the same cache entry, and the plugin was asked for the file
    // once, without the '@'.
    ASSERT_EQ(first.source, second.source);
    ASSERT_TRUE(first.source->sample);
    EXPECT_EQ(plugins.CallsOf("LoadFile").size(), 1u);
    EXPECT_EQ(plugins.CallsOf("LoadFile")[0].arguments, "sound/a.wav");
    first.Play();
    EXPECT_TRUE(first.source->sample->IsPlaying(first.channel));
    second.Play();
    EXPECT_TRUE(second.source->sample->IsPlaying(second.channel));
    // The game's file and the editor's file of one path are two entries.
    files.dir().write("sound/a.wav", ToneWav(0.5));
    QTE_SoundChannel editorFile("sound/a.wav");
    EXPECT_NE(editorFile.source, first.source);
    EXPECT_NE(editorFile.source->nameHash, first.source->nameHash);
}

TEST_F(SoundPlayer, NamesOfOneHashGetASampleEach)
{
    QTE_InitSound();
    // The two names share one ElfHash value, asserted first, so the cache must tell entries apart
    // by name; bR's data matches the file written under bR.
    ASSERT_EQ(ElfHash("ab"), ElfHash("bR"));
    files.dir().write("ab", ToneWav(0.5));
    files.dir().write("bR", ToneWav(0.5, 880.0));
    const auto ab = QTE_GetSoundSample("ab");
    const auto bR = QTE_GetSoundSample("bR");
    EXPECT_NE(ab, bR);
    EXPECT_EQ(QTE_GetSoundSample("ab"), ab);
    EXPECT_EQ(bR->data.size(), ToneWav(0.5, 880.0).size());
}

TEST_F(SoundPlayer, ACorruptFileIsReportedOnceAndNeverLoadedAgain)
{
    QTE_InitSound();
    plugins.SetFile("RIFF\x10\0\0\0WAVEfmt garbage");
    QTE_SoundChannel first("@sound/broken.wav");
    // The failed load leaves no sample and logs once; the second channel of that name neither logs
    // nor calls LoadFile again, and only its Play reports the error.
    EXPECT_FALSE(first.source->sample);
    EXPECT_TRUE(console.Contains("QTE_SoundSample::QTE_SoundSample() ошибка: 4"));
    console.lines.clear();
    QTE_SoundChannel second("@sound/broken.wav");
    EXPECT_TRUE(console.lines.empty());
    EXPECT_EQ(plugins.CallsOf("LoadFile").size(), 1u);
    second.Play();
    EXPECT_TRUE(console.Contains("QTE_SoundChannel::QTE_SoundChannel() ошибка: 4"));
}

TEST_F(SoundPlayer, AGameFileWithoutARenderPlugInStaysEmpty)
{
    QTE_InitSound();
    // Without a render plugin, a '@' name gives an empty entry and no LoadFile call; with no
    // active document at all, the lookup still returns an entry without a sample.
    document->m_pRenderPlugin = nullptr;
    const auto sample = QTE_GetSoundSample("@sound/a.wav");
    EXPECT_TRUE(sample->data.empty());
    EXPECT_EQ(sample->size, 0);
    EXPECT_FALSE(sample->sample);
    EXPECT_TRUE(plugins.CallsOf("LoadFile").empty());
    QTE_SetActiveDocumentQuery([]() -> QTE_Document* { return nullptr; });
    EXPECT_FALSE(QTE_GetSoundSample("@sound/b.wav")->sample);
}

// Passes if Stop, Play and the destructor of a channel outliving QTE_ShutdownSound complete
// without crashing.
TEST_F(SoundPlayer, AChannelKeptPastTheShutdownTouchesNothingFreed)
{
    QTE_InitSound();
    plugins.SetFile(ToneWav(2.0));
    auto kept = std::make_unique<QTE_SoundChannel>("@sound/a.wav");
    kept->Play();
    QTE_ShutdownSound();
    kept->Stop();
    kept->Play();
    kept.reset();
}

TEST_F(SoundPlayer, APlayedToneReachesTheDiskDriversFile)
{
    EnvironmentScope disk("SDL_AUDIODRIVER", "disk");
    EnvironmentScope file("SDL_DISKAUDIOFILE", files.dir().file("out.raw"));
    QTE_InitSound();
    plugins.SetFile(ToneWav(0.5));
    // The driver's thread writes silence from the start and the tone once it plays: the file is read as
    // it grows until a sample of the tone is there.
    const auto toneWritten = [this]
    { return files.dir().read("out.raw").find_first_not_of('\0') != std::string::npos; };
    {
        // The channel is destroyed before the shutdown, and the tone written so far stays in the
        // file.
        QTE_SoundChannel channel("@sound/a.wav");
        channel.Play();
        EXPECT_TRUE(WaitFor(toneWritten));
    }
    QTE_ShutdownSound();
    EXPECT_TRUE(toneWritten());
}
} // namespace
