/*
 * Tests the platform audio layer on SDL drivers chosen through the SDL_AUDIODRIVER variable:
 * opening and closing the output, decoding WAV bytes into samples and music, and playing them. The
 * fixture's driver member is built before SetUp runs, so OpenAudio already sees the silent "dummy"
 * driver. Samples play on numbered mixer channels that a later playback can take over. Music has a
 * single slot. Failures are read back through LastAudioError and LastAudioErrorText. The last test
 * checks that the device thread exists only while something plays.
 */
#include "platform/Audio.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WavBuilder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using platform::AudioError;
using platform::AudioMusic;
using platform::AudioSample;

namespace
{
// SDL names the thread of an output device "SDLAudioP" and the device's number.
constexpr const char* DEVICE_THREAD = "SDLAudioP";

// The output opened on the silent driver for one test, closed after it.
class AudioTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(platform::OpenAudio()) << platform::LastAudioErrorText(); }
    void TearDown() override { platform::CloseAudio(); }

    // Held for the whole fixture, so the variable is in place before SetUp's OpenAudio.
    EnvironmentScope m_driver{"SDL_AUDIODRIVER", "dummy"};
};

// Decode returns null when it fails, so callers check the pointer before playing.
std::unique_ptr<AudioSample> DecodeTone(double seconds, double frequency = 440.0)
{
    const std::string wav = ToneWav(seconds, frequency);
    return AudioSample::Decode(wav.data(), wav.size());
}
} // namespace

TEST_F(AudioTest, SecondPlaybackOfOneSampleTakesOverTheFirst)
{
    auto sample = DecodeTone(3.0);
    ASSERT_TRUE(sample) << platform::LastAudioErrorText();
    const int first = sample->Play();
    ASSERT_GE(first, 0);
    EXPECT_TRUE(sample->IsPlaying(first));
    const int second = sample->Play();
    ASSERT_GE(second, 0);
    EXPECT_TRUE(sample->IsPlaying(second));
    // The first playback is expected to stop only when the mixer gave the second one a new
    // channel. With the same number, this check would just repeat the one for the second playback.
    if (second != first)
    {
        EXPECT_FALSE(sample->IsPlaying(first));
    }
    sample->Stop(second);
    EXPECT_FALSE(sample->IsPlaying(second));
}

TEST_F(AudioTest, StopLeavesAChannelThatNowPlaysAnotherSample)
{
    auto first = DecodeTone(3.0);
    auto other = DecodeTone(3.0, 880.0);
    ASSERT_TRUE(first && other);
    const int channel = first->Play();
    first->Stop(channel);
    // The mixer gives the freed channel number to the next playback.
    const int reused = other->Play();
    ASSERT_EQ(reused, channel);
    // The channel now belongs to the other sample, so stopping it through the first sample must
    // leave the other one playing.
    first->Stop(channel);
    EXPECT_TRUE(other->IsPlaying(reused));
    EXPECT_FALSE(first->IsPlaying(reused));
}

TEST_F(AudioTest, MoreSamplesThanChannelsAllPlay)
{
    // All decoded before the first plays: decoding twenty tones on a loaded machine can take longer
    // than the first tone lasts.
    std::vector<std::unique_ptr<AudioSample>> samples;
    // Twenty 3 s tones, played one after another, must each get a channel and all still be playing
    // at the end.
    for (int i = 0; i < 20; ++i)
    {
        samples.push_back(DecodeTone(3.0, 200.0 + 50 * i));
        ASSERT_TRUE(samples.back());
    }
    std::vector<int> channels;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        channels.push_back(samples[i]->Play());
        ASSERT_GE(channels.back(), 0) << i;
    }
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_TRUE(samples[i]->IsPlaying(channels[i])) << i;
}

TEST_F(AudioTest, BytesThatAreNoSoundFailToDecode)
{
    // Only the first 30 bytes of a valid 0.5 s tone.
    std::string truncated = ToneWav(0.5).substr(0, 30);
    const std::string noise = "this is not a sound file at all, only some text";
    // Truncated, non-audio and empty input must each fail in both decoders, with DecodeFailed and
    // a message set.
    for (const std::string& bytes : {truncated, noise, std::string()})
    {
        EXPECT_FALSE(AudioSample::Decode(bytes.data(), bytes.size())) << bytes.size();
        EXPECT_EQ(platform::LastAudioError(), AudioError::DecodeFailed);
        EXPECT_FALSE(platform::LastAudioErrorText().empty());
        EXPECT_FALSE(AudioMusic::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
}

TEST_F(AudioTest, MusicPlaysOnceAndOnlyItsOwnStopHaltsIt)
{
    const std::string wav = ToneWav(3.0);
    auto first = AudioMusic::Decode(std::vector<uint8_t>(wav.begin(), wav.end()));
    auto second = AudioMusic::Decode(std::vector<uint8_t>(wav.begin(), wav.end()));
    ASSERT_TRUE(first && second) << platform::LastAudioErrorText();
    ASSERT_TRUE(first->Play());
    EXPECT_TRUE(first->IsPlaying());
    // Starting the second music displaces the first. The first's later Stop must not halt the
    // second.
    ASSERT_TRUE(second->Play());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    first->Stop();
    EXPECT_TRUE(second->IsPlaying());
    second.reset();
    // Once the second music is freed, the first can take the slot again.
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(AudioTest, SamplesAndMusicOutliveTheOutput)
{
    const std::string wav = ToneWav(3.0);
    auto sample = AudioSample::Decode(wav.data(), wav.size());
    auto music = AudioMusic::Decode(std::vector<uint8_t>(wav.begin(), wav.end()));
    ASSERT_TRUE(sample && music);
    const int channel = sample->Play();
    music->Play();
    // Closing while the sample and music are still alive: afterwards they report not playing, Stop
    // is harmless, and Play fails with NotOpen.
    platform::CloseAudio();
    EXPECT_FALSE(sample->IsPlaying(channel));
    EXPECT_FALSE(music->IsPlaying());
    sample->Stop(channel);
    EXPECT_LT(sample->Play(), 0);
    EXPECT_EQ(platform::LastAudioError(), AudioError::NotOpen);
    EXPECT_FALSE(music->Play());
}

TEST(AudioOutput, WithoutADriverTheLayerStaysSilent)
{
    // An unknown driver makes OpenAudio fail with SubsystemFailed. Decoding then fails with
    // NotOpen, because it needs an open output.
    EnvironmentScope driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(platform::OpenAudio());
    EXPECT_EQ(platform::LastAudioError(), AudioError::SubsystemFailed);
    EXPECT_FALSE(platform::LastAudioErrorText().empty());
    EXPECT_FALSE(platform::IsAudioOpen());
    const std::string wav = ToneWav(0.1);
    EXPECT_FALSE(AudioSample::Decode(wav.data(), wav.size()));
    EXPECT_EQ(platform::LastAudioError(), AudioError::NotOpen);
    // Closing an output that never opened is expected to do no harm.
    platform::CloseAudio();
}

TEST(AudioOutput, ATonePlayedReachesTheDiskDriversFile)
{
    TempDir dir;
    EnvironmentScope driver("SDL_AUDIODRIVER", "disk");
    // The disk driver writes the mixed output into this file.
    EnvironmentScope file("SDL_DISKAUDIOFILE", dir.file("out.raw"));
    ASSERT_TRUE(platform::OpenAudio()) << platform::LastAudioErrorText();
    {
        auto sample = DecodeTone(0.5);
        ASSERT_TRUE(sample);
        ASSERT_GE(sample->Play(), 0);
        // 400 ms of the 0.5 s tone gets mixed before the inner block frees the sample and the
        // output closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    platform::CloseAudio();
    const std::string out = dir.read("out.raw");
    ASSERT_FALSE(out.empty());
    // At least one non-zero byte shows that real sound was written, not just silence.
    EXPECT_NE(out.find_first_not_of('\0'), std::string::npos);
}

// The device's thread wakes for every buffer, silence or not: it is there only while something plays.
// Opening the output, decoding and a playback that ended leave no such thread; a playback starts at once
// and has it, as does music while it lives.
TEST_F(AudioTest, TheDeviceRestsWhileNothingPlays)
{
    const auto deviceRuns = [] { return ThreadNamedRuns(DEVICE_THREAD); };
    const auto deviceRests = [] { return !ThreadNamedRuns(DEVICE_THREAD); };
    EXPECT_TRUE(WaitFor(deviceRests)) << "after the opening";
    auto sample = DecodeTone(3.0);
    auto shortSample = DecodeTone(0.1);
    ASSERT_TRUE(sample && shortSample) << platform::LastAudioErrorText();
    EXPECT_TRUE(WaitFor(deviceRests)) << "after decoding";

    const int channel = sample->Play();
    ASSERT_GE(channel, 0) << platform::LastAudioErrorText();
    EXPECT_TRUE(sample->IsPlaying(channel));
    // The thread names itself once it runs.
    EXPECT_TRUE(WaitFor(deviceRuns));
    sample->Stop(channel);
    EXPECT_TRUE(WaitFor(deviceRests)) << "after a stop";

    ASSERT_GE(shortSample->Play(), 0) << platform::LastAudioErrorText();
    // The 0.1 s sample ends on its own. The device must then rest without any Stop call.
    EXPECT_TRUE(WaitFor([&] { return !shortSample->IsPlaying(); }));
    EXPECT_TRUE(WaitFor(deviceRests)) << "after a playback's end";

    const std::string wav = ToneWav(3.0);
    auto music = AudioMusic::Decode(std::vector<uint8_t>(wav.begin(), wav.end()));
    ASSERT_TRUE(music) << platform::LastAudioErrorText();
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(WaitFor(deviceRuns));
    // Freeing music that is still playing must also let the device rest.
    music.reset();
    EXPECT_TRUE(WaitFor(deviceRests)) << "after the music was freed";

    // Rested, the device opens again for the next sound.
    const int again = sample->Play();
    ASSERT_GE(again, 0) << platform::LastAudioErrorText();
    EXPECT_TRUE(sample->IsPlaying(again));
}
